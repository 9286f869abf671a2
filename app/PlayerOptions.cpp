#include "app/PlayerOptions.h"

#include "app/BoardOutput.h"
#include "app/DdpSender.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostInfo>
#include <QRegularExpression>
#include <QUuid>

#include <limits>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("PlayerOptions", text);
}

const QString fps = QStringLiteral("fps");
const QString frames = QStringLiteral("frames");
const QString seconds = QStringLiteral("seconds");
const QString e131 = QStringLiteral("e131");
const QString ddp = QStringLiteral("ddp");
const QString universe = QStringLiteral("universe");
const QString pixelsPerUniverse = QStringLiteral("pixels-per-universe");
const QString priority = QStringLiteral("priority");
const QString map = QStringLiteral("map");
const QString origin = QStringLiteral("origin");
const QString panels = QStringLiteral("panels");
const QString panel = QStringLiteral("panel");
const QString panelChain = QStringLiteral("panel-chain");
const QString brightness = QStringLiteral("brightness");
const QString gamma = QStringLiteral("gamma");

// The options that shape what a board is sent, meaningless without a network output.
const QStringList boardOptions { universe, pixelsPerUniverse, priority, map, origin, panels, panel,
    panelChain, brightness, gamma };

bool readInt(const QCommandLineParser &parser, const QString &name, int low, int high, int *value,
    QString *problem)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int number = parser.value(name).toInt(&ok);
    if (!ok || number < low || number > high) {
        *problem = tr("--%1 takes a whole number from %2 to %3, not \"%4\"")
                       .arg(name)
                       .arg(low)
                       .arg(high)
                       .arg(parser.value(name));
        return false;
    }
    *value = number;
    return true;
}

bool readSize(const QCommandLineParser &parser, const QString &name, QSize *size, QString *problem)
{
    if (!parser.isSet(name))
        return true;
    const QRegularExpression form(QStringLiteral("^([1-9][0-9]{0,4})x([1-9][0-9]{0,4})$"));
    const QRegularExpressionMatch match = form.match(parser.value(name));
    if (!match.hasMatch()) {
        *problem = tr("--%1 takes COLUMNSxROWS or WIDTHxHEIGHT (e.g. 2x2), not \"%2\"")
                       .arg(name, parser.value(name));
        return false;
    }
    *size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return true;
}
}

QList<QCommandLineOption> PlayerOptions::options()
{
    return {
        { fps,
            tr("Plays the layout at N frames a second (1 to 120) on a steady clock, whether or "
               "not a value changed; value lines on standard input are applied at the next "
               "frame. Needs --stream, --e131 or --ddp."),
            tr("N") },
        { frames, tr("With --fps: stops after K frames."), tr("K") },
        { seconds, tr("With --fps: stops after S seconds."), tr("S") },
        { e131,
            tr("With --fps: sends each frame to HOST by E1.31 (sACN) unicast; port 5568 unless "
               "given."),
            tr("HOST[:PORT]") },
        { ddp, tr("With --fps: sends each frame to HOST by DDP; port 4048 unless given."),
            tr("HOST[:PORT]") },
        { universe, tr("The first E1.31 universe (default 1); the frame takes the next ones."),
            tr("U") },
        { pixelsPerUniverse, tr("RGB pixels in each E1.31 universe, 1 to 170 (default 170)."),
            tr("P") },
        { priority, tr("E1.31 priority, 0 to 200 (default 100)."), tr("PRIORITY") },
        { map,
            tr("How the pixels are wired: rows (the default: row by row) or serpentine (every "
               "second row runs back)."),
            tr("rows|serpentine") },
        { origin,
            tr("The corner of the first pixel (and of the first panel): top-left (the "
               "default), top-right, bottom-left or bottom-right."),
            tr("CORNER") },
        { panels, tr("The board is a grid of chained panels, COLUMNS x ROWS of them."),
            tr("COLSxROWS") },
        { panel, tr("The pixels of one panel (with --panels), each panel's pixels in one run."),
            tr("WxH") },
        { panelChain, tr("How the panels are chained: rows (the default) or serpentine."),
            tr("rows|serpentine") },
        { brightness, tr("Brightness of what is sent, 0 to 100 percent (default 100)."),
            tr("PERCENT") },
        { gamma, tr("Gamma curve of what is sent, e.g. 2.2 (default 1: none)."), tr("G") },
    };
}

bool PlayerOptions::read(const QCommandLineParser &parser, QString *problem)
{
    if (!readInt(parser, fps, 1, 120, &m_clock.fps, problem))
        return false;
    if (parser.isSet(frames)) {
        int count = 0;
        if (!readInt(parser, frames, 1, std::numeric_limits<int>::max(), &count, problem))
            return false;
        m_clock.frames = count;
    }
    if (parser.isSet(seconds)) {
        bool ok = false;
        m_clock.seconds = parser.value(seconds).toDouble(&ok);
        if (!ok || !(m_clock.seconds > 0) || m_clock.seconds > 1e7) {
            *problem
                = tr("--seconds takes a positive number, not \"%1\"").arg(parser.value(seconds));
            return false;
        }
    }
    m_hasE131 = parser.isSet(e131);
    m_hasDdp = parser.isSet(ddp);
    if (!plays()) {
        for (const QString &name : { frames, seconds, e131, ddp }) {
            if (parser.isSet(name)) {
                *problem = tr("--%1 needs --fps").arg(name);
                return false;
            }
        }
    }
    if (!hasNetwork()) {
        for (const QString &name : boardOptions) {
            if (parser.isSet(name)) {
                *problem = tr("--%1 applies only to --e131 and --ddp").arg(name);
                return false;
            }
        }
    }
    if (!parser.isSet(e131)) {
        for (const QString &name : { universe, pixelsPerUniverse, priority }) {
            if (parser.isSet(name)) {
                *problem = tr("--%1 applies only to --e131").arg(name);
                return false;
            }
        }
    }
    if (m_hasE131 && !readTarget(parser.value(e131), E131Sender::defaultPort, &m_e131, problem))
        return false;
    if (m_hasDdp && !readTarget(parser.value(ddp), DdpSender::defaultPort, &m_ddp, problem))
        return false;
    if (!readInt(
            parser, universe, 1, E131Sender::lastUniverse, &m_e131Settings.firstUniverse, problem)
        || !readInt(parser, pixelsPerUniverse, 1, E131Sender::maxPixelsPerUniverse,
            &m_e131Settings.pixelsPerUniverse, problem)
        || !readInt(parser, priority, 0, 200, &m_e131Settings.priority, problem)
        || !readInt(parser, brightness, 0, 100, &m_brightness, problem))
        return false;
    if (parser.isSet(gamma)) {
        bool ok = false;
        m_gamma = parser.value(gamma).toDouble(&ok);
        if (!ok || !(m_gamma >= 0.1 && m_gamma <= 10)) {
            *problem
                = tr("--gamma takes a number from 0.1 to 10, not \"%1\"").arg(parser.value(gamma));
            return false;
        }
    }
    if (parser.isSet(map) && !PixelMap::parseOrder(parser.value(map), &m_wiring.order)) {
        *problem = tr("--map takes rows or serpentine, not \"%1\"").arg(parser.value(map));
        return false;
    }
    if (parser.isSet(panelChain)
        && !PixelMap::parseOrder(parser.value(panelChain), &m_wiring.chain)) {
        *problem = tr("--panel-chain takes rows or serpentine, not \"%1\"")
                       .arg(parser.value(panelChain));
        return false;
    }
    if (parser.isSet(origin) && !PixelMap::parseOrigin(parser.value(origin), &m_wiring.origin)) {
        *problem = tr("--origin takes top-left, top-right, bottom-left or bottom-right, not \"%1\"")
                       .arg(parser.value(origin));
        return false;
    }
    if (!readSize(parser, panels, &m_wiring.panels, problem)
        || !readSize(parser, panel, &m_wiring.panel, problem))
        return false;
    if (parser.isSet(panels) != parser.isSet(panel)) {
        *problem = tr("--panels and --panel go together");
        return false;
    }
    if (parser.isSet(panelChain) && !parser.isSet(panels)) {
        *problem = tr("--panel-chain needs --panels and --panel");
        return false;
    }
    return true;
}

bool PlayerOptions::readTarget(
    const QString &text, quint16 defaultPort, Target *target, QString *problem)
{
    // HOST, HOST:PORT, [IPv6] or [IPv6]:PORT; a bare IPv6 address has no port.
    QString host = text;
    QString portText;
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QLatin1Char(']'));
        host = text.mid(1, close - 1);
        const QString rest = close < 0 ? QStringLiteral("?") : text.mid(close + 1);
        if (rest.startsWith(QLatin1Char(':')))
            portText = rest.mid(1);
        else if (!rest.isEmpty())
            host.clear();
    } else if (text.count(QLatin1Char(':')) == 1) {
        host = text.section(QLatin1Char(':'), 0, 0);
        portText = text.section(QLatin1Char(':'), 1);
    }
    bool portOk = true;
    const int port = portText.isEmpty() && !text.endsWith(QLatin1Char(':'))
        ? defaultPort
        : portText.toInt(&portOk);
    if (host.isEmpty() || !portOk || port < 1 || port > 65535) {
        *problem = tr("\"%1\" is no HOST or HOST:PORT").arg(text);
        return false;
    }
    QHostAddress address;
    if (!address.setAddress(host)) {
        const QHostInfo info = QHostInfo::fromName(host);
        const QList<QHostAddress> found = info.addresses();
        if (found.isEmpty()) {
            *problem = tr("cannot resolve the host \"%1\": %2").arg(host, info.errorString());
            return false;
        }
        // An IPv4 address where there is one: controllers seldom speak IPv6.
        address = found.first();
        for (const QHostAddress &candidate : found) {
            if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
                address = candidate;
                break;
            }
        }
    }
    target->address = address;
    target->port = quint16(port);
    target->name = (address.protocol() == QAbstractSocket::IPv6Protocol
                           ? QLatin1Char('[') + host + QLatin1Char(']')
                           : host)
        + QLatin1Char(':') + QString::number(port);
    return true;
}

bool PlayerOptions::fits(const QSize &canvas, QString *problem) const
{
    if (!hasNetwork())
        return true;
    const QString wiring = PixelMap::problem(canvas, m_wiring);
    if (!wiring.isEmpty()) {
        *problem = tr("the board's wiring does not fit the layout: %1").arg(wiring);
        return false;
    }
    if (m_hasE131) {
        const int universes = E131Sender::universesFor(
            canvas.width() * canvas.height(), m_e131Settings.pixelsPerUniverse);
        const int last = m_e131Settings.firstUniverse + universes - 1;
        if (last > E131Sender::lastUniverse) {
            *problem = tr("the layout takes universes %1 to %2; the last one is %3")
                           .arg(m_e131Settings.firstUniverse)
                           .arg(last)
                           .arg(E131Sender::lastUniverse);
            return false;
        }
    }
    return true;
}

std::unique_ptr<BoardOutput> PlayerOptions::makeOutput(
    const QSize &canvas, std::function<void(const QString &)> report) const
{
    auto output = std::make_unique<BoardOutput>(
        BoardPixels(PixelMap(canvas, m_wiring), m_brightness, m_gamma), std::move(report));
    if (m_hasE131) {
        E131Sender::Settings settings = m_e131Settings;
        settings.cid = QUuid::createUuid().toRfc4122();
        settings.sourceName = QStringLiteral("LED Layout Designer");
        output->add(tr("%1 (E1.31)").arg(m_e131.name),
            std::make_unique<E131Sender>(m_e131.address, m_e131.port, settings));
    }
    if (m_hasDdp) {
        output->add(
            tr("%1 (DDP)").arg(m_ddp.name), std::make_unique<DdpSender>(m_ddp.address, m_ddp.port));
    }
    return output;
}
