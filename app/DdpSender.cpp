/*
 * Cuts a frame into packets, each a ten-byte header and its data, and sends them in order. An
 * empty frame sends nothing and counts as sent.
 */
#include "app/DdpSender.h"

#include <QtEndian>

namespace {
const quint8 version1 = 0x40;
const quint8 pushFlag = 0x01;
const quint8 rgb8 = 0x0b; // type RGB, 8 bits a channel
const quint8 defaultDisplay = 0x01;
const int headerBytes = 10;
}

DdpSender::DdpSender(const QHostAddress &host, quint16 port) : BoardSender(host, port)
{
}

bool DdpSender::send(const QByteArray &pixels, QString *error)
{
    bool sent = true;
    for (int offset = 0; offset < pixels.size(); offset += maxDataBytes) {
        const int count = qMin(maxDataBytes, int(pixels.size()) - offset);
        // A 3000-byte frame goes out as 1440, 1440 and 120 bytes at offsets 0, 1440 and 2880.
        const bool last = offset + count == pixels.size();
        // The call stands left of && so that an earlier failure does not skip it.
        sent = sendDatagram(
                   dataPacket(m_sequence, offset, pixels.constData() + offset, count, last), error)
            && sent;
        // Numbering runs on across frames, and a failed packet uses up its number too.
        m_sequence = m_sequence == 15 ? 1 : m_sequence + 1;
    }
    return sent;
}

QByteArray DdpSender::dataPacket(
    quint8 sequence, int offset, const char *data, int count, bool push)
{
    char p[headerBytes] = {};
    p[0] = char(version1 | (push ? pushFlag : 0));
    p[1] = char(sequence & 0x0f);
    p[2] = char(rgb8);
    p[3] = char(defaultDisplay);
    qToBigEndian(quint32(offset), p + 4);
    qToBigEndian(quint16(count), p + 8);
    QByteArray packet(p, headerBytes);
    packet.append(data, count);
    return packet;
}
