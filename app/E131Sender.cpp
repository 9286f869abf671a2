#include "app/E131Sender.h"

#include <QtEndian>

#include <cstring>

namespace {
const int rootVector = 0x00000004; // E1.31 data
const int framingVector = 0x00000002; // data packet
const quint8 dmpSetProperty = 0x02;
const int nameBytes = 64;
const int headerBytes = 126; // everything before the first channel's level

void put16(char *at, int value)
{
    qToBigEndian(quint16(value), at);
}

void put32(char *at, int value)
{
    qToBigEndian(quint32(value), at);
}

// A layer's flags (0x7) and its length, counted from the start of the layer.
void putLength(char *at, int length)
{
    put16(at, 0x7000 | length);
}
}

E131Sender::E131Sender(const QHostAddress &host, quint16 port, const Settings &settings)
    : BoardSender(host, port), m_settings(settings)
{
}

int E131Sender::universesFor(int pixels, int pixelsPerUniverse)
{
    return (pixels + pixelsPerUniverse - 1) / pixelsPerUniverse;
}

bool E131Sender::send(const QByteArray &pixels, QString *error)
{
    m_last = pixels;
    const int pixelCount = pixels.size() / 3;
    const int universes = universesFor(pixelCount, m_settings.pixelsPerUniverse);
    m_sequences.resize(size_t(universes), 0);
    bool sent = true;
    for (int index = 0; index < universes; ++index) {
        const int first = index * m_settings.pixelsPerUniverse;
        const int count = qMin(m_settings.pixelsPerUniverse, pixelCount - first);
        const QByteArray packet = dataPacket(m_settings, m_settings.firstUniverse + index,
            m_sequences[size_t(index)]++, pixels.constData() + first * 3, count * 3);
        sent = sendDatagram(packet, error) && sent;
    }
    return sent;
}

void E131Sender::finish()
{
    const int pixelCount = m_last.size() / 3;
    const int universes = universesFor(pixelCount, m_settings.pixelsPerUniverse);
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (int index = 0; index < universes; ++index) {
            const int first = index * m_settings.pixelsPerUniverse;
            const int count = qMin(m_settings.pixelsPerUniverse, pixelCount - first);
            QString error;
            sendDatagram(
                dataPacket(m_settings, m_settings.firstUniverse + index,
                    m_sequences[size_t(index)]++, m_last.constData() + first * 3, count * 3, true),
                &error);
        }
    }
}

QByteArray E131Sender::dataPacket(const Settings &settings, int universe, quint8 sequence,
    const char *channels, int count, bool terminated)
{
    const int size = headerBytes + count;
    char p[headerBytes] = {};
    // Root layer.
    put16(p, 0x0010);
    put16(p + 2, 0x0000);
    memcpy(p + 4, "ASC-E1.17\0\0\0", 12);
    putLength(p + 16, size - 16);
    put32(p + 18, rootVector);
    memcpy(p + 22, settings.cid.constData(), size_t(qMin(16, int(settings.cid.size()))));
    // Framing layer.
    putLength(p + 38, size - 38);
    put32(p + 40, framingVector);
    // The name is cut short at a character, and always ends with a null.
    QString text = settings.sourceName;
    QByteArray name = text.toUtf8();
    while (name.size() > nameBytes - 1) {
        text.chop(1);
        name = text.toUtf8();
    }
    memcpy(p + 44, name.constData(), size_t(name.size()));
    p[108] = char(settings.priority);
    put16(p + 109, 0); // no synchronisation universe
    p[111] = char(sequence);
    p[112] = char(terminated ? 0x40 : 0); // options: the stream ends, or none
    put16(p + 113, universe);
    // DMP layer: one property (the start code, then the channels) set at address 0.
    putLength(p + 115, size - 115);
    p[117] = char(dmpSetProperty);
    p[118] = char(0xa1);
    put16(p + 119, 0);
    put16(p + 121, 1);
    put16(p + 123, count + 1);
    p[125] = 0; // the start code of levels
    QByteArray packet(p, headerBytes);
    packet.append(channels, count);
    return packet;
}
