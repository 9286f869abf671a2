#pragma once

#include "app/BoardSender.h"

// Sends frames as DDP data packets of 8-bit RGB pixels: runs of at most 1440 bytes, each with
// its byte offset in the frame, the last one telling the controller to show the frame.
class DdpSender final : public BoardSender
{
public:
    static constexpr quint16 defaultPort = 4048;
    static constexpr int maxDataBytes = 1440;

    DdpSender(const QHostAddress &host, quint16 port);

    bool send(const QByteArray &pixels, QString *error) override;

    static QByteArray dataPacket(
        quint8 sequence, int offset, const char *data, int count, bool push);

private:
    quint8 m_sequence = 1; // of the next packet, 1 to 15; 0 would mean "not numbered"
};
