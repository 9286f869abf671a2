#pragma once

#include "app/E131Sender.h"
#include "app/FramePlayer.h"
#include "app/PixelMap.h"

#include <QCommandLineOption>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class BoardOutput;
class QCommandLineParser;

// The renderer's options for playing a layout on a board: the frame rate, the network
// outputs and how the board is wired.
class PlayerOptions final
{
public:
    // A controller's address as the user named it, resolved.
    struct Target
    {
        QString name; // HOST:PORT as given, with the default port filled in
        QHostAddress address;
        quint16 port = 0;
    };

    static QList<QCommandLineOption> options();
    // Reads and checks the options (resolving host names); false, with the reason, for a bad
    // one.
    bool read(const QCommandLineParser &parser, QString *problem);
    // Checks the options against the layout's canvas; false, with the reason, when the
    // board's wiring or universes do not fit it.
    bool fits(const QSize &canvas, QString *problem) const;

    bool plays() const { return m_clock.fps > 0; }
    bool hasNetwork() const { return m_hasE131 || m_hasDdp; }
    const FramePlayer::Clock &clock() const { return m_clock; }
    // The network outputs for a canvas that fits; reports go to `report`.
    std::unique_ptr<BoardOutput> makeOutput(
        const QSize &canvas, std::function<void(const QString &)> report) const;

private:
    bool readTarget(const QString &text, quint16 defaultPort, Target *target, QString *problem);

    FramePlayer::Clock m_clock;
    bool m_hasE131 = false;
    bool m_hasDdp = false;
    Target m_e131;
    Target m_ddp;
    E131Sender::Settings m_e131Settings;
    PixelMap::Wiring m_wiring;
    int m_brightness = 100;
    double m_gamma = 1.0;
};
