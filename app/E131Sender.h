#pragma once

#include "app/BoardSender.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Sends frames as E1.31 (streaming ACN) data packets, one per universe, each universe holding
// a run of whole pixels.
class E131Sender final : public BoardSender
{
public:
    static constexpr quint16 defaultPort = 5568;
    static constexpr int lastUniverse = 63999;
    static constexpr int maxPixelsPerUniverse = 170; // 510 of a universe's 512 channels

    struct Settings
    {
        int firstUniverse = 1;
        int pixelsPerUniverse = maxPixelsPerUniverse;
        int priority = 100; // 0 to 200
        QByteArray cid; // 16 bytes naming this sender for the whole run
        QString sourceName;
    };

    E131Sender(const QHostAddress &host, quint16 port, const Settings &settings);

    bool send(const QByteArray &pixels, QString *error) override;
    // Three packets of each universe marked as the stream's last, as receivers expect of a
    // source that stops, so that they let the universes go at once.
    void finish() override;

    // The universes a frame of this many pixels takes.
    static int universesFor(int pixels, int pixelsPerUniverse);
    // One data packet: the root, framing and DMP layers with the channels' levels.
    static QByteArray dataPacket(const Settings &settings, int universe, quint8 sequence,
        const char *channels, int count, bool terminated = false);

private:
    Settings m_settings;
    std::vector<quint8> m_sequences; // the next number of each universe
    QByteArray m_last; // the pixels last sent
};
