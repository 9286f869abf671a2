/*
 * Tests the playing of layouts frame by frame: which pixel goes where on the wire, how levels are
 * scaled, which animation frame a tick shows, and what reaches a stream or an LED board. Some
 * slots call the classes directly. Others run the renderer binary with render() and check its
 * output, its error lines and the UDP packets it sent to a socket on the loopback. The packet
 * parsers rebuild the last complete frame, which is then compared with a still picture rendered
 * separately and read through PixelMap's order. Layouts and pictures lie in one temporary
 * directory that initTestCase() fills first.
 */
#include "RendererRun.h"
#include "TestSupport.h"

#include "app/AnimationTimeline.h"
#include "app/ApplicationStyle.h"
#include "app/BoardPixels.h"
#include "app/CanvasPicture.h"
#include "app/FramePlayer.h"
#include "app/LayoutFields.h"
#include "app/LayoutRenderer.h"
#include "app/PixelMap.h"
#include "settings/FontFamilyRegistry.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <sstream>
#include <unistd.h>

using Order = PixelMap::Order;
using Origin = PixelMap::Origin;
// QTest::addColumn and QFETCH carry values in a QVariant, so these two types must be known to Qt's
// meta-type system before the data slots use them as columns.
Q_DECLARE_METATYPE(PixelMap::Wiring)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {
using TestFiles::readFile;
using TestFiles::writeFile;

// 800 / 170 rounds up to 5, and the fifth universe holds just the remaining 120 pixels, or 360
// channels. As RGB the frame is 2400 bytes, more than the 1440 that receiveDdp() accepts as one
// packet's data. Both protocols therefore have to split it.
const QSize boardSize(40, 20); // 800 pixels: 5 universes of 170, 2 DDP packets

using RendererRun::render;
using RendererRun::Run;

// Builds one text item of a layout. The size and the switches are written as strings, "true" or
// "false", while the position and extent are numbers. The field name goes into "Text Type", and
// the item gets a different name, "<field> item", so that a test can tell field and item apart in
// a message.
QJsonObject text(const QString &field, const QString &html, const QRect &rect, int size,
    const QString &color, bool autoSize = true)
{
    return { { "Type", "Text" }, { "ScreenItemName", field + " item" }, { "Text", html },
        { "Text Type", field }, { "X", rect.x() }, { "Y", rect.y() }, { "W", rect.width() },
        { "H", rect.height() }, { "Font", "Play" }, { "Size", QString::number(size) },
        { "Auto Size", autoSize ? "true" : "false" }, { "Bold", "true" }, { "Italic", "false" },
        { "Underlined", "false" }, { "Align_int", 33 }, { "Color", color } };
}

// The background may be written as #AARRGGBB as well; everyFrameEqualsAFullRepaint() uses that to
// get a translucent canvas.
QJsonObject layout(
    const QSize &size, const QJsonArray &items, const QString &background = "#102030")
{
    return { { "items", items },
        { "parameters",
            QJsonObject { { "Width", size.width() }, { "Height", size.height() },
                { "Background Color", background } } } };
}

// A small board: a score over a gradient-like set of shapes, so that every pixel's place
// matters when the order is checked.
QJsonObject boardLayout()
{
    QJsonArray items;
    // Bar i starts at x = 10i and y = 5i and is 20 - 5i high, so the four bars span the width and
    // all end at the bottom edge. Hue and brightness change with i: bar 2 is at (20, 10), 10 high,
    // with hue 160 and value 180. A mirrored or swapped order therefore gives other bytes.
    for (int i = 0; i < 4; ++i) {
        items.append(QJsonObject { { "Type", "Shape" },
            { "ScreenItemName", QString("Bar %1").arg(i) }, { "X", i * 10 }, { "Y", i * 5 },
            { "W", 10 }, { "H", 20 - i * 5 }, { "Shape", "Rectangle" },
            { "Color", QColor::fromHsv(i * 80, 255, 60 + i * 60).name() }, { "Fill", true },
            { "Opacity", 100 }, { "Border", false }, { "Border Color", "#ffffff" },
            { "Line Width", 1 }, { "Align", "Center" } });
    }
    items.append(text("Home Score", "<p>0</p>", QRect(2, 1, 36, 18), 10, "#ffff00"));
    return layout(boardSize, items);
}

// Drops the alpha channel, which leaves the three bytes a board is sent for each pixel.
QImage rgbOf(const QString &png)
{
    return QImage(png).convertToFormat(QImage::Format_RGB888);
}

// One received frame's channels, by the universe or byte offset that carried them.
struct Received
{
    // A QMap iterates in ascending key order, so joining the parts one after another gives the
    // frame in wire order even if packets arrived in another order.
    QMap<int, QByteArray> parts;
    QStringList problems;
};

// Reads two bytes without a bounds check: the caller must have checked the packet's size before.
// The same holds for be32().
quint16 be16(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

quint32 be32(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Checks an E1.31 data packet layer by layer; its channels, or a problem.
QString parseE131(const QByteArray &packet, int *universe, int *sequence, QByteArray *cid,
    int *priority, bool *terminated, QByteArray *channels)
{
    // 126 bytes come before the first channel and a universe has at most 512 channels, which gives
    // 638 as the upper limit. This check has to come first, as the reads below use fixed offsets
    // up to 125.
    if (packet.size() < 126 || packet.size() > 638)
        return QString("size %1").arg(packet.size());
    // Three layers state their own length, counted from the position of the length field to the
    // packet's end, in the low 12 bits below the flags 0x7. For a full packet of 638 bytes the
    // root layer at 16 has 622, the framing layer at 38 has 600 and the DMP layer at 115 has 523.
    const int length = packet.size();
    if (be16(packet, 0) != 0x0010 || be16(packet, 2) != 0)
        return "preamble or postamble";
    // The length is given explicitly because the identifier ends in three NUL bytes, at which a
    // plain C string would stop.
    if (packet.mid(4, 12) != QByteArray("ASC-E1.17\0\0\0", 12))
        return "ACN packet identifier";
    if (be16(packet, 16) != (0x7000 | (length - 16)) || be32(packet, 18) != 4)
        return "root flags, length or vector";
    *cid = packet.mid(22, 16);
    if (be16(packet, 38) != (0x7000 | (length - 38)) || be32(packet, 40) != 2)
        return "framing flags, length or vector";
    // The name field is 64 bytes wide and is compared together with its NUL padding, so stray
    // bytes after the name count as a problem too.
    if (packet.mid(44, 64) != QByteArray("LED Layout Designer").leftJustified(64, '\0'))
        return "source name";
    *priority = quint8(packet[108]);
    // No synchronisation universe; no options but "the stream ends".
    if (be16(packet, 109) != 0 || (packet[112] != 0 && packet[112] != 0x40))
        return "synchronisation address or options";
    *terminated = packet[112] == 0x40;
    *sequence = quint8(packet[111]);
    *universe = be16(packet, 113);
    if (be16(packet, 115) != (0x7000 | (length - 115)) || packet[117] != 0x02
        || quint8(packet[118]) != 0xa1 || be16(packet, 119) != 0 || be16(packet, 121) != 1)
        return "DMP flags, length, vector, types, address or increment";
    // The property count includes the start code in front of the channels: a full packet counts
    // 513, which is 638 - 125.
    if (be16(packet, 123) != length - 125 || packet[125] != 0)
        return "property count or start code";
    *channels = packet.mid(126);
    // An empty string means that the packet passed. The output parameters are filled in along the
    // way, so after a problem some may be set and others not; receiveE131() uses them only when
    // there was none.
    return {};
}

// Takes one datagram off the socket. One must be pending, as the buffer is sized from it; both
// receive functions ask hasPendingDatagrams() before each call.
QByteArray datagram(QUdpSocket &socket)
{
    QByteArray bytes(int(socket.pendingDatagramSize()), '\0');
    socket.readDatagram(bytes.data(), bytes.size());
    return bytes;
}

// The channels of the last complete frame sent by E1.31, by universe; every packet checked,
// and the stream's end: three packets of each universe that say so, after all the others.
Received receiveE131(QUdpSocket &socket, int firstUniverse, int universes, int priority)
{
    Received frame;
    QByteArray cid;
    QMap<int, int> sequences;
    QMap<int, int> ends;
    // Reads what is already queued and does not wait for more. The callers run it after the
    // renderer has finished, so the queue holds the whole play.
    while (socket.hasPendingDatagrams()) {
        int universe = 0, sequence = 0, packetPriority = 0;
        bool terminated = false;
        QByteArray packetCid, channels;
        const QString problem = parseE131(datagram(socket), &universe, &sequence, &packetCid,
            &packetPriority, &terminated, &channels);
        if (!problem.isEmpty()) {
            // A packet that cannot be parsed is left out of all the counts below. The next good
            // packet of its universe may then report a sequence gap as well.
            frame.problems << problem;
            continue;
        }
        // The first good packet sets the sender's CID, and later ones have to repeat it.
        if (cid.isEmpty())
            cid = packetCid;
        if (packetCid != cid || packetPriority != priority)
            frame.problems << "CID or priority differs";
        if (universe < firstUniverse || universe >= firstUniverse + universes)
            frame.problems << QString("universe %1").arg(universe);
        // Each universe counts its own packets.
        if (sequences.contains(universe) && sequence != (sequences[universe] + 1) % 256)
            frame.problems
                << QString("sequence %1 after %2").arg(sequence).arg(sequences[universe]);
        // Stored even after a mismatch, so that one lost packet is reported once and not again for
        // each packet that follows. The comparison above wraps at 256: 0 is the right number after
        // 255.
        sequences[universe] = sequence;
        // A packet that ends the stream is counted but its channels are not kept, so parts still
        // holds the last real frame. Channels that come after the first such packet are a problem.
        if (terminated)
            ++ends[universe];
        else if (ends.contains(universe))
            frame.problems << QString("universe %1 goes on after its end").arg(universe);
        else
            frame.parts[universe] = channels;
    }
    // ends.value() gives 0 for a universe that never announced its end, so that is reported in the
    // same way as one, two or four announcements.
    for (auto part = frame.parts.begin(); part != frame.parts.end(); ++part) {
        if (ends.value(part.key()) != 3)
            frame.problems
                << QString("universe %1 ends %2 times").arg(part.key()).arg(ends.value(part.key()));
    }
    return frame;
}

// The data of the last complete DDP frame, by byte offset; every header checked.
Received receiveDdp(QUdpSocket &socket, int frameBytes)
{
    Received frame;
    // Packets gather here and replace frame.parts only when the push flag closes the frame. A
    // frame that was cut off therefore never mixes with the last complete one.
    QMap<int, QByteArray> building;
    while (socket.hasPendingDatagrams()) {
        const QByteArray packet = datagram(socket);
        if (packet.size() < 10 || packet.size() > 1450) {
            frame.problems << QString("size %1").arg(packet.size());
            continue;
        }
        // A packet has a 10-byte header with the data's byte offset at 4 and its length at 8. If
        // the 2400 bytes of the test board are split at 1440, the second packet has offset 1440
        // and length 960. Their sum is 2400, so that packet, and not the first, must have the push
        // flag.
        const int offset = int(be32(packet, 4));
        const int length = be16(packet, 8);
        const bool push = packet[0] & 0x01;
        // The push bit is masked out here because it is checked on its own below. The low four
        // bits of the second byte are the sequence number, and 0 would mean that the sender does
        // not number its packets.
        if ((packet[0] & 0xfe) != 0x40 || (packet[1] & 0x0f) == 0 || packet[2] != 0x0b
            || packet[3] != 0x01 || length != packet.size() - 10)
            frame.problems << "header";
        // The push flag on the frame's last packet, and only there.
        if (push != (offset + length == frameBytes))
            frame.problems << QString("push at offset %1").arg(offset);
        // Kept even if the header was reported: the caller fails on the problems list before it
        // looks at the parts.
        building[offset] = packet.mid(10);
        if (push) {
            frame.parts = building;
            building.clear();
        }
    }
    return frame;
}

// The level expected on the wire, worked out apart from BoardPixels. Gamma is applied to the value
// first, then brightness as a percentage, and rounding comes once at the end. For 255 at 60 % the
// result is 153, whatever the gamma.
int level(int value, int brightness, double gamma)
{
    return int(std::lround(std::pow(value / 255.0, gamma) * 255.0 * brightness / 100.0));
}

// Asks for pending datagrams first, since waitForReadyRead() waits for new data and what has
// already arrived might not wake it. Gives up after five seconds.
bool waitForDatagrams(QUdpSocket &socket)
{
    return socket.hasPendingDatagrams() || socket.waitForReadyRead(5000);
}

// Tries it out by running "true" in a new network namespace. QProcess::execute() gives a negative
// number if unshare cannot be started, so a missing tool counts as not allowed.
bool namespacesAllowed()
{
    return QProcess::execute("unshare", { "-n", "true" }) == 0;
}
}

// Qt Test runs the private slots in the order of their declaration, initTestCase() before all
// others, and calls a slot named X_data to fill the table for X. The test slots use board.lay and
// rgb.gif from initTestCase() and otherwise write their own files, so a slot can also be run by
// itself.
class tst_Player : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pixelOrder_data();
    void pixelOrder();
    void levels_data();
    void levels();
    void animationFrames_data();
    void animationFrames();
    void everyFrameEqualsAFullRepaint();
    void animationsPlayOnThePlayersClock();
    void aPlayerFarBehindKeepsToTheClock();
    void overflowInPlay_data();
    void overflowInPlay();
    void framesOfTheClock_data();
    void framesOfTheClock();
    void boardGetsTheFrameAsWired_data();
    void boardGetsTheFrameAsWired();
    void sendErrorsAreReportedAndSendingGoesOn();
    void errorsSendNothing_data();
    void errorsSendNothing();
    void olaReceivesTheFrame();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

// If a check fails here, Qt Test does not run the other test slots, which would have neither files
// nor binary to work with.
void tst_Player::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFileInfo(qEnvironmentVariable("RENDERER_BINARY")).isExecutable());
    // Prepares this process, too, for drawing: two tests load a layout and play it here with
    // LayoutRenderer and FramePlayer instead of starting the binary.
    ApplicationStyle::install();
    FontFamilyRegistry::registerFonts();
    QVERIFY(writeFile(path("board.lay"), QJsonDocument(boardLayout()).toJson()));
    // Red, green, blue for 100 ms each, for ever.
    QCOMPARE(QProcess::execute("/usr/bin/convert",
                 { "-delay", "10", "-size", "6x6", "xc:#ff0000", "xc:#00ff00", "xc:#0000ff",
                     "-loop", "0", path("rgb.gif") }),
        0);
}

void tst_Player::pixelOrder_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<PixelMap::Wiring>("wiring");
    // Entry n is the canvas index of the pixel that is sent as number n. In the 3 x 2 canvas,
    // index 5 is x = 2, y = 1.
    QTest::addColumn<std::vector<int>>("order"); // canvas indexes y * width + x
    const QSize canvas(3, 2); // 0 1 2 / 3 4 5
    auto wiring = [](Order order, Origin origin) {
        PixelMap::Wiring wiring;
        wiring.order = order;
        wiring.origin = origin;
        return wiring;
    };
    QTest::newRow("rows from top left")
        << canvas << wiring(Order::Rows, Origin::TopLeft) << std::vector<int> { 0, 1, 2, 3, 4, 5 };
    QTest::newRow("rows from top right")
        << canvas << wiring(Order::Rows, Origin::TopRight) << std::vector<int> { 2, 1, 0, 5, 4, 3 };
    QTest::newRow("rows from bottom left") << canvas << wiring(Order::Rows, Origin::BottomLeft)
                                           << std::vector<int> { 3, 4, 5, 0, 1, 2 };
    QTest::newRow("rows from bottom right") << canvas << wiring(Order::Rows, Origin::BottomRight)
                                            << std::vector<int> { 5, 4, 3, 2, 1, 0 };
    // A serpentine turns at the end of each row. From the top left it sends 0 1 2, then the second
    // row backwards as 5 4 3.
    QTest::newRow("serpentine from top left")
        << canvas << wiring(Order::Serpentine, Origin::TopLeft)
        << std::vector<int> { 0, 1, 2, 5, 4, 3 };
    QTest::newRow("serpentine from top right")
        << canvas << wiring(Order::Serpentine, Origin::TopRight)
        << std::vector<int> { 2, 1, 0, 3, 4, 5 };
    QTest::newRow("serpentine from bottom left")
        << canvas << wiring(Order::Serpentine, Origin::BottomLeft)
        << std::vector<int> { 3, 4, 5, 2, 1, 0 };
    QTest::newRow("serpentine from bottom right")
        << canvas << wiring(Order::Serpentine, Origin::BottomRight)
        << std::vector<int> { 5, 4, 3, 0, 1, 2 };

    // A 4 x 2 board of 2 x 2 panels of 2 x 1 pixels:  0 1 | 2 3  /  4 5 | 6 7
    PixelMap::Wiring panels;
    panels.panels = QSize(2, 2);
    panels.panel = QSize(2, 1);
    QTest::newRow("panels chained in rows")
        << QSize(4, 2) << panels << std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 };
    // Now the second row of panels is visited from the right: 6 7 comes before 4 5. Inside a panel
    // the pixels still run from left to right, because chain orders the panels and order the
    // pixels in them.
    panels.chain = Order::Serpentine;
    QTest::newRow("panels chained as a snake")
        << QSize(4, 2) << panels << std::vector<int> { 0, 1, 2, 3, 6, 7, 4, 5 };
    // These settings build on the wiring above, so the chain is still a serpentine. With panels
    // one pixel wide and only one row of them, neither serpentine has anything to reverse: the
    // left panel gives 0 2, the right one 1 3.
    panels.order = Order::Serpentine;
    panels.panel = QSize(1, 2);
    panels.panels = QSize(2, 1);
    // 2 x 2 board of two 1 x 2 panels:  0 | 1  /  2 | 3
    QTest::newRow("snaking panels of columns")
        << QSize(2, 2) << panels << std::vector<int> { 0, 2, 1, 3 };
    // Starts from the defaults again, or the chain would stay a serpentine. The origin applies to
    // both levels: the chain begins with the bottom right panel, and each panel with its own
    // bottom right pixel, hence 15 14 and then, on the way back, 10 11. The third panel is again
    // one on the right, beginning with 7.
    panels = PixelMap::Wiring();
    panels.panels = QSize(2, 2);
    panels.panel = QSize(2, 2);
    panels.order = Order::Serpentine;
    panels.origin = Origin::BottomRight;
    // 4 x 4 board:  0 1 2 3 / 4 5 6 7 / 8 9 10 11 / 12 13 14 15; first panel bottom right
    QTest::newRow("snaking panels from bottom right") << QSize(4,
        4) << panels << std::vector<int> { 15, 14, 10, 11, 13, 12, 8, 9, 7, 6, 2, 3, 5, 4, 0, 1 };
}

void tst_Player::pixelOrder()
{
    QFETCH(QSize, canvas);
    QFETCH(PixelMap::Wiring, wiring);
    QFETCH(std::vector<int>, order);
    // An empty string means that the wiring fits the canvas. It is checked before a PixelMap is
    // built from the pair.
    QCOMPARE(PixelMap::problem(canvas, wiring), QString());
    QCOMPARE(PixelMap(canvas, wiring).order(), order);
}

void tst_Player::levels_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<double>("gamma");
    QTest::addColumn<int>("sent");
    QTest::newRow("linear, full") << 200 << 100 << 1.0 << 200;
    QTest::newRow("half brightness") << 200 << 50 << 1.0 << 100;
    QTest::newRow("off") << 255 << 0 << 1.0 << 0;
    // (128 / 255) ^ 2.2 is about 0.2195, and times 255 that makes 55.98, which is rounded to 56.
    QTest::newRow("gamma 2.2, middle") << 128 << 100 << 2.2 << 56;
    QTest::newRow("gamma 2.2, top stays") << 255 << 100 << 2.2 << 255;
    // Full value stays 1.0 under any gamma, so only brightness counts: 255 x 0.4 = 102.
    QTest::newRow("gamma 2.2 and 40 %") << 255 << 40 << 2.2 << 102;
    QTest::newRow("gamma, black stays") << 0 << 100 << 2.2 << 0;
}

void tst_Player::levels()
{
    QFETCH(int, value);
    QFETCH(int, brightness);
    QFETCH(double, gamma);
    QFETCH(int, sent);
    QImage frame(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Red and blue carry the value and green its complement. If green were sent in the place of
    // red, the first row would see 55 instead of 200.
    frame.fill(QColor(value, 255 - value, value));
    const BoardPixels pixels(PixelMap(frame.size(), {}), brightness, gamma);
    QByteArray wired;
    pixels.wire(frame, &wired);
    QCOMPARE(wired.size(), 3);
    QCOMPARE(int(quint8(wired[0])), sent);
    QCOMPARE(int(quint8(wired[2])), sent);
}

void tst_Player::animationFrames_data()
{
    QTest::addColumn<QList<int>>("delays");
    QTest::addColumn<int>("loops");
    QTest::addColumn<int>("fps");
    // Tick n stands for the time n x 1000 / fps milliseconds, and the list gives the animation
    // frame due at that time.
    QTest::addColumn<QList<int>>("frames"); // at ticks 0, 1, 2, ...
    QTest::newRow("100 ms frames at 20 fps")
        << QList<int> { 100, 100, 100 } << -1 << 20 << QList<int> { 0, 0, 1, 1, 2, 2, 0, 0, 1 };
    // Ticks are 40 ms apart and the animation lasts 100 ms. Tick 1 falls at the start of frame 2
    // and tick 3, at 120 ms, is 20 ms into the second round, which is frame 1.
    QTest::newRow("frames shorter than a tick are skipped")
        << QList<int> { 20, 20, 20, 20, 20 } << -1 << 25 << QList<int> { 0, 2, 4, 1, 3, 0 };
    // A boundary belongs to the frame that starts there. Tick 3 is at exactly 100 ms and shows
    // frame 1; tick 9 is at 300 ms, two full rounds of 150 ms, and shows frame 0. Times rounded
    // the wrong way would show the frame before.
    QTest::newRow("uneven delays at 30 fps, on the boundaries")
        << QList<int> { 100, 50 } << -1 << 30 << QList<int> { 0, 0, 0, 1, 1, 0, 0, 0, 1, 0 };
    // The loop count is the number of repeats after the first play: 0 plays once, 1 plays twice,
    // and -1 goes on without end.
    QTest::newRow("plays once, then stays on the last frame")
        << QList<int> { 100, 100 } << 0 << 10 << QList<int> { 0, 1, 1, 1, 1 };
    QTest::newRow("loops once more")
        << QList<int> { 100, 100 } << 1 << 10 << QList<int> { 0, 1, 0, 1, 1, 1 };
    QTest::newRow("no delay counts as 100 ms")
        << QList<int> { 0, 0 } << -1 << 20 << QList<int> { 0, 0, 1, 1, 0 };
    QTest::newRow("a still picture") << QList<int> { 100 } << -1 << 20 << QList<int> { 0, 0, 0 };
}

void tst_Player::animationFrames()
{
    QFETCH(QList<int>, delays);
    QFETCH(int, loops);
    QFETCH(int, fps);
    QFETCH(QList<int>, frames);
    const AnimationTimeline timeline(std::vector<int>(delays.begin(), delays.end()), loops);
    QList<int> shown;
    for (int tick = 0; tick < frames.size(); ++tick)
        shown << timeline.frameAt(tick, fps);
    QCOMPARE(shown, frames);
}

// Plays a layout in this process and compares each frame the player hands out with the whole
// canvas drawn anew from the same screen. A changed or moving area that the player failed to
// repaint, or repainted over old content, shows up as a difference.
void tst_Player::everyFrameEqualsAFullRepaint()
{
    // Texts over and under other items, and an animation that moves on by itself.
    const QJsonObject movie { { "Type", "Animation Viewer" }, { "ScreenItemName", "Flag" },
        { "X", 60 }, { "Y", 30 }, { "W", 30 }, { "H", 30 }, { "Path", path("rgb.gif") } };
    const QJsonObject shape { { "Type", "Shape" }, { "ScreenItemName", "Ring" }, { "X", 20 },
        { "Y", 10 }, { "W", 80 }, { "H", 50 }, { "Shape", "Ellipse" }, { "Color", "#00ff00" },
        { "Fill", true }, { "Opacity", 60 }, { "Border", true }, { "Border Color", "#ffffff" },
        { "Line Width", 3 }, { "Align", "Center" } };
    const QJsonArray items { text("Home Score", "<p>0</p>", QRect(5, 5, 40, 30), 20, "#ffff00"),
        shape, movie, text("Game Clock", "<p>12:00</p>", QRect(30, 20, 60, 30), 14, "#ff0800"),
        text("Period", "<p>1</p>", QRect(100, 40, 20, 20), 12, "white", false) };
    // A translucent canvas: what a repainted area held before must not shine through.
    QVERIFY(writeFile(
        path("repaint.lay"), QJsonDocument(layout(QSize(128, 64), items, "#80203040")).toJson()));

    // The player reads its lines from the first end and the frame callback writes them to the
    // second. Both happen in this one thread, so it is fixed after which frame a line arrives.
    int pipeEnds[2];
    QCOMPARE(pipe(pipeEnds), 0);
    std::istringstream noInput;
    LayoutRenderer renderer(noInput, stdout, stderr, pipeEnds[0]);
    QVERIFY(renderer.loadLayout(path("repaint.lay")));
    LayoutFields fields(renderer.screen());
    const QStringList lines { R"({"Home Score": "188", "Game Clock": "9:59"})",
        R"({"Home Score": "7"})", R"({"Game Clock": "10:00:00", "Period": "2"})",
        R"({"Home Score": "1", "Game Clock": "0"})", R"({"Period": "OT"})" };
    // Twelve ticks of 50 ms make 600 ms, twice the length of the animation. The last tick, at 550
    // ms, shows its blue frame and the first its red one.
    FramePlayer::Clock clock;
    clock.fps = 20;
    clock.frames = 12;
    FramePlayer player(renderer.screen(), clock, pipeEnds[0]);
    QList<int> ticksOfLines;
    QList<QImage> frames;
    QStringList mismatches;
    const bool played = player.play(
        [&](const QByteArray &line, int, QList<ScreenItem *> *changed) {
            // One line may set several fields. The list of changed items is passed on to fill()
            // for each of them, so that it covers the whole line.
            const QJsonObject values = QJsonDocument::fromJson(line).object();
            for (auto value = values.begin(); value != values.end(); ++value)
                fields.fill(value.key(), value->toString(), changed);
            // The number of frames so far is the index of the tick now being prepared: 1 means
            // that the line came after frame 0 and before frame 1.
            ticksOfLines << frames.size();
        },
        [&](const QImage &frame) {
            // Differences are collected and checked after the play, because QVERIFY and QCOMPARE
            // leave a function without a value and this callback has to return a bool.
            const QImage full = CanvasPicture::draw(renderer.screen());
            if (frame != full)
                mismatches << QString("frame %1").arg(frames.size());
            frames << frame;
            // The next line arrives after this frame, so every change gets a frame of its own.
            if (frames.size() <= lines.size()) {
                // After frame n, counted from 1, line n - 1 is sent. A failed write returns false,
                // which stops the play and makes the check of played fail.
                const QByteArray line = lines.at(frames.size() - 1).toUtf8() + '\n';
                if (write(pipeEnds[1], line.constData(), size_t(line.size())) != line.size())
                    return false;
            }
            // Closing the writing end after the fifth line ends the player's input. The clock has
            // a frame count, so the play still goes on to its twelfth frame.
            if (frames.size() == lines.size())
                close(pipeEnds[1]);
            return true;
        });
    close(pipeEnds[0]);
    QVERIFY(played);
    // Each line is applied at the tick after it arrived.
    QCOMPARE(ticksOfLines, QList<int>({ 1, 2, 3, 4, 5 }));
    QCOMPARE(frames.size(), 12);
    QCOMPARE(mismatches, QStringList());
    // Not a still: the values and the animation did change the picture.
    QVERIFY(frames.first() != frames.last());
}

void tst_Player::animationsPlayOnThePlayersClock()
{
    const QJsonObject movie { { "Type", "Animation Viewer" }, { "ScreenItemName", "Flag" },
        { "X", 0 }, { "Y", 0 }, { "W", 6 }, { "H", 6 }, { "Path", path("rgb.gif") } };
    QVERIFY(writeFile(path("movie.lay"), QJsonDocument(layout(QSize(10, 10), { movie })).toJson()));
    // The length is needed because these colours contain NUL bytes.
    const QByteArray red("\xff\x00\x00", 3), green("\x00\xff\x00", 3), blue("\x00\x00\xff", 3);
    // At 20 fps a tick is 50 ms, so each 100 ms picture is shown twice, and the seventh frame, at
    // 300 ms, begins again with red.
    const QList<QByteArray> expected { red, red, green, green, blue, blue, red, red, green };
    // Played twice: the sequence has to come out the same in both runs, as it depends on the tick
    // numbers and not on how fast a run was.
    for (int run = 0; run < 2; ++run) {
        const Run played
            = render({ "--fps", "20", "--frames", "9", "--stream", path("movie.lay") });
        QCOMPARE(played.errorLines, QList<QByteArray>());
        QCOMPARE(played.status, 0);
        QCOMPARE(played.out.size(), 9 * 10 * 10 * 3);
        // A frame is 300 bytes, and pixel (3, 3) begins at byte (3 x 10 + 3) x 3 = 99 in it. For
        // frame 2 that is byte 699 of the stream.
        QList<QByteArray> shown;
        // The pixel in the middle of the movie in each frame.
        for (int frame = 0; frame < 9; ++frame)
            shown << played.out.mid(frame * 300 + (3 * 10 + 3) * 3, 3);
        QCOMPARE(shown, expected);
    }
}

void tst_Player::aPlayerFarBehindKeepsToTheClock()
{
    // Neither the empty stream nor the descriptor -1 supplies any lines, so the clock alone
    // decides how long this play lasts.
    std::istringstream noInput;
    LayoutRenderer renderer(noInput, stdout, stderr, -1);
    QVERIFY(renderer.loadLayout(path("board.lay")));
    FramePlayer::Clock clock;
    clock.fps = 10;
    clock.frames = 20;
    FramePlayer player(renderer.screen(), clock, -1);
    int handedOut = 0;
    const bool played = player.play([](const QByteArray &, int, QList<ScreenItem *> *) {},
        [&](const QImage &) {
            // The first frame is slow: the player is 1.5 s behind a clock of 2 s in all.
            if (handedOut++ == 0)
                QThread::msleep(1500);
            return true;
        });
    QVERIFY(played);
    // After 1.5 s the ticks up to 15 are due. Showing the latest of them and then 16 to 19 makes
    // five frames, six with the first. A player that caught up by sending the overdue frames would
    // hand out far more.
    QVERIFY2(handedOut <= 6, qPrintable(QString::number(handedOut)));
    // A tick is either handed out or counted as skipped, so that none of the 20 is lost without
    // notice.
    QCOMPARE(handedOut + player.skippedTicks(), qint64(20));
}

void tst_Player::overflowInPlay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // An upper limit, because with --fail-on-overflow the number depends on when the input line is
    // read: a frame with the layout's own "0", which fits, may go out before it.
    QTest::addColumn<int>("maximumFrames");
    QTest::newRow("warned once, the play goes on")
        << QStringList { "--fps", "20", "--frames", "4" } << 0 << 4;
    // Stopped at the first frame that does not fit, which is not sent.
    QTest::newRow("--fail-on-overflow stops it")
        << QStringList { "--fps", "20", "--frames", "4", "--fail-on-overflow" } << 6 << 1;
}

void tst_Player::overflowInPlay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(int, maximumFrames);
    // Automatic sizing is off, so the text keeps size 14 and "12345" cannot shrink to fit the 20 x
    // 20 box.
    const QJsonObject score
        = text("Home Score", "<p>0</p>", QRect(0, 0, 20, 20), 14, "#ffff00", false);
    QVERIFY(writeFile(path("cut.lay"), QJsonDocument(layout(QSize(40, 20), { score })).toJson()));
    const Run run
        = render(arguments << "--stream" << path("cut.lay"), "{\"Home Score\": \"12345\"}\n");
    QCOMPARE(run.status, status);
    const int frameBytes = 40 * 20 * 3;
    QVERIFY2(
        run.out.size() <= maximumFrames * frameBytes, qPrintable(QString::number(run.out.size())));
    // A play that was not stopped must deliver all its frames; the limit above alone would also
    // accept too few.
    if (status == 0)
        QCOMPARE(run.out.size(), maximumFrames * frameBytes);
    // Once for the item and value, however many frames show it.
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(run.errorLines.first().contains("Home Score: \"12345\" does not fit item"),
        run.errorLines.first().constData());
}

void tst_Player::framesOfTheClock_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("frames");
    QTest::newRow("--frames, no input")
        << QStringList { "--fps", "50", "--frames", "7" } << QByteArray() << 7;
    QTest::newRow("--frames outlasts the input") << QStringList { "--fps", "50", "--frames", "6" }
                                                 << QByteArray("{\"Home Score\": 3}\n") << 6;
    // 0.25 s at 40 fps are 10 frames.
    QTest::newRow("--seconds") << QStringList { "--fps", "40", "--seconds", "0.25" } << QByteArray()
                               << 10;
    // One second at 40 fps would be 40 frames, so --frames with its 3 ends the play first.
    QTest::newRow("the sooner of --frames and --seconds")
        << QStringList { "--fps", "40", "--frames", "3", "--seconds", "1" } << QByteArray() << 3;
    // The stream's end ends the play, with the frame of its last lines.
    QTest::newRow("until the input ends")
        << QStringList { "--fps", "50" } << QByteArray("{\"Home Score\": 3}\n{\"Home Score\": 4}")
        << 1;
}

void tst_Player::framesOfTheClock()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, frames);
    const Run run = render(arguments << "--stream" << path("board.lay"), input);
    QCOMPARE(run.errorLines, QList<QByteArray>());
    QCOMPARE(run.status, 0);
    const int frameBytes = boardSize.width() * boardSize.height() * 3;
    // Division and remainder are checked apart: the first counts whole frames, the second shows a
    // frame that was written only in part.
    QCOMPARE(run.out.size() / frameBytes, frames);
    QCOMPARE(run.out.size() % frameBytes, 0);
}

void tst_Player::boardGetsTheFrameAsWired_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QStringList>("wiring"); // the options after the output's
    QTest::addColumn<PixelMap::Wiring>("map"); // the same wiring, to unmap what is received
    QTest::addColumn<int>("brightness");
    QTest::addColumn<double>("gamma");
    PixelMap::Wiring map;
    QTest::newRow("E1.31, rows") << "e131" << QStringList() << map << 100 << 1.0;
    QTest::newRow("DDP, rows") << "ddp" << QStringList() << map << 100 << 1.0;
    const QStringList origins { "top-left", "top-right", "bottom-left", "bottom-right" };
    // The loop index is cast to Origin, so the list of names above must stay in the order of the
    // enum's values. Otherwise the option given to the renderer and the map used for checking
    // would differ.
    for (int origin = 0; origin < 4; ++origin) {
        map.order = Order::Serpentine;
        map.origin = Origin(origin);
        const QStringList options { "--map", "serpentine", "--origin", origins.at(origin) };
        QTest::newRow(qPrintable("E1.31, serpentine from " + origins.at(origin)))
            << "e131" << options << map << 100 << 1.0;
        QTest::newRow(qPrintable("DDP, serpentine from " + origins.at(origin)))
            << "ddp" << options << map << 100 << 1.0;
    }
    // Two by two panels of 20 x 10 pixels cover the 40 x 20 board exactly.
    map = PixelMap::Wiring();
    map.panels = QSize(2, 2);
    map.panel = QSize(20, 10);
    map.chain = Order::Serpentine;
    const QStringList panels { "--panels", "2x2", "--panel", "20x10", "--panel-chain",
        "serpentine" };
    QTest::newRow("E1.31, 2 x 2 panel chain") << "e131" << panels << map << 100 << 1.0;
    QTest::newRow("DDP, 2 x 2 panel chain") << "ddp" << panels << map << 100 << 1.0;
    // Back to plain rows; the rows below would otherwise be checked against the panel wiring
    // although their options do not ask for it.
    map = PixelMap::Wiring();
    const QStringList levels { "--brightness", "60", "--gamma", "2.2" };
    QTest::newRow("E1.31, brightness and gamma") << "e131" << levels << map << 60 << 2.2;
    QTest::newRow("DDP, brightness and gamma") << "ddp" << levels << map << 60 << 2.2;
    // 800 pixels at 100 each fill 8 universes, 7 to 14.
    QTest::newRow("E1.31, universe 7 on, 100 pixels each, priority 150")
        << "e131"
        << QStringList { "--universe", "7", "--pixels-per-universe", "100", "--priority", "150" }
        << map << 100 << 1.0;
}

void tst_Player::boardGetsTheFrameAsWired()
{
    QFETCH(QString, protocol);
    QFETCH(QStringList, wiring);
    QFETCH(PixelMap::Wiring, map);
    QFETCH(int, brightness);
    QFETCH(double, gamma);
    // Only the presence of an option is looked up here; its value is repeated from the data row. A
    // new row with another universe, size or priority has to change these lines too. The second
    // values are those expected when the option is not given.
    const int firstUniverse = wiring.contains("--universe") ? 7 : 1;
    const int perUniverse = wiring.contains("--pixels-per-universe") ? 100 : 170;
    const int priority = wiring.contains("--priority") ? 150 : 100;

    QUdpSocket receiver;
    // Bound without a port, so the system picks a free one, which localPort() then gives for the
    // renderer's target.
    QVERIFY(receiver.bind(QHostAddress(QHostAddress::LocalHost)));
    // Nothing is read until render() returns, so the datagrams of the whole play wait in this
    // buffer. It is made large, since UDP drops what does not fit.
    receiver.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
    const QString target = QString("127.0.0.1:%1").arg(receiver.localPort());

    // Two lines for one field within the first ticks: the later one shows.
    const QByteArray input("{\"Home Score\": \"17\"}\n{\"Home Score\": \"42\"}\n");
    const Run run = render(QStringList { "--fps", "20", "--frames", "3", "--" + protocol, target }
            << wiring << path("board.lay"),
        input);
    QCOMPARE(run.errorLines, QList<QByteArray>());
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.isEmpty());
    // The reference is a still picture with the later value, made by a separate run without a
    // clock or a network output.
    const Run once = render({ "--set", "Home Score=42", path("board.lay"), path("board.png") });
    QCOMPARE(once.status, 0);
    const QImage picture = rgbOf(path("board.png"));

    QVERIFY(waitForDatagrams(receiver));
    const int pixelCount = boardSize.width() * boardSize.height();
    const Received frame = protocol == "e131" ? receiveE131(receiver, firstUniverse,
                               (pixelCount + perUniverse - 1) / perUniverse, priority)
                                              : receiveDdp(receiver, pixelCount * 3);
    QCOMPARE(frame.problems, QStringList());

    // The parts follow one another without gap or overlap and cover the frame.
    QByteArray wired;
    for (auto part = frame.parts.begin(); part != frame.parts.end(); ++part) {
        // Turns a part's key into its byte position in the frame. Universe 3 with 170 pixels each
        // begins at (3 - 1) x 170 x 3 = 1020; a DDP key is a byte offset already. Comparing it
        // with the bytes joined so far finds both gaps and overlaps.
        const int at
            = protocol == "e131" ? (part.key() - firstUniverse) * perUniverse * 3 : part.key();
        QCOMPARE(at, wired.size());
        // Every universe but the last must be full: 510 channels by default, with 360 left for the
        // fifth.
        if (protocol == "e131" && part != std::prev(frame.parts.end()))
            QCOMPARE(part->size(), perUniverse * 3);
        wired += *part;
    }
    QCOMPARE(wired.size(), pixelCount * 3);

    const std::vector<int> order = PixelMap(boardSize, map).order();
    QStringList wrong;
    // Stops after five wrong pixels, which keeps the message readable when the whole order is off.
    for (int n = 0; n < pixelCount && wrong.size() < 5; ++n) {
        // Pixel n of the wire is looked up at its place on the canvas: index 47 on the 40 pixel
        // wide board is x = 7, y = 1.
        const QColor colour = picture.pixelColor(
            order[size_t(n)] % boardSize.width(), order[size_t(n)] / boardSize.width());
        QByteArray expected;
        expected.append(char(level(colour.red(), brightness, gamma)))
            .append(char(level(colour.green(), brightness, gamma)))
            .append(char(level(colour.blue(), brightness, gamma)));
        if (wired.mid(n * 3, 3) != expected)
            wrong << QString("pixel %1 sent as %2, expected %3")
                         .arg(n)
                         .arg(QString(wired.mid(n * 3, 3).toHex()), QString(expected.toHex()));
    }
    QCOMPARE(wrong, QStringList());
}

void tst_Player::sendErrorsAreReportedAndSendingGoesOn()
{
    if (!namespacesAllowed())
        QSKIP("no private network namespaces here (unshare -n is not allowed)");
    // In a namespace of its own with no interface up, every packet fails: no route.
    QElapsedTimer timer;
    // Started before the renderer, so the measured time covers the whole play and the limit on
    // error lines also holds on a slow machine.
    timer.start();
    // The target has no port, and the messages checked below name 4048, the port used for DDP in
    // that case. The stream is a second output next to the failing one: 2.6 s at 10 fps are 26
    // frames.
    const Run run = render(
        { "--fps", "10", "--seconds", "2.6", "--ddp", "127.0.0.1", "--stream", path("board.lay") },
        {}, {}, { "unshare", "-n" });
    const qint64 elapsedMs = timer.elapsed();
    QCOMPARE(run.status, 0);
    // Every frame still goes to the stream.
    QCOMPARE(run.out.size(), 26 * boardSize.width() * boardSize.height() * 3);
    // At most once a second (at the start, after one and after two seconds of the 2.6), and
    // not only once.
    QVERIFY2(run.errorLines.size() >= 2 && run.errorLines.size() <= 1 + elapsedMs / 1000,
        run.errorLines.join('\n').constData());
    for (const QByteArray &line : run.errorLines)
        QVERIFY2(line.startsWith("led-layout-render: cannot send to 127.0.0.1:4048 (DDP): "), line);
}

// Command lines that must be refused before the first packet, each with a part of the message that
// has to explain why.
void tst_Player::errorsSendNothing_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@" is the receiver's address
    QTest::addColumn<QString>("message");
    QTest::newRow("rate 0") << QStringList { "--fps", "0", "--e131", "@" } << "--fps takes";
    QTest::newRow("rate over 120")
        << QStringList { "--fps", "121", "--e131", "@" } << "--fps takes";
    // The top-level domain "invalid" is reserved and never resolves, so this row does not depend
    // on the network of the machine.
    QTest::newRow("host does not resolve") << QStringList { "--fps", "20", "--e131",
        "no-such-host.invalid" } << "cannot resolve the host \"no-such-host.invalid\"";
    QTest::newRow("bad port") << QStringList { "--fps", "20", "--ddp", "127.0.0.1:70000" }
                              << "no HOST or HOST:PORT";
    QTest::newRow("bad map") << QStringList { "--fps", "20", "--ddp", "@", "--map", "spiral" }
                             << "--map takes rows or serpentine";
    QTest::newRow("bad origin") << QStringList { "--fps", "20", "--ddp", "@", "--origin", "middle" }
                                << "--origin takes";
    // Two panels of 16 pixels make 32 each way, which matches neither the width of 40 nor the
    // height of 20.
    QTest::newRow("panels do not fit the picture")
        << QStringList { "--fps", "20", "--e131", "@", "--panels", "2x2", "--panel", "16x16" }
        << "2 x 2 panels of 16 x 16 pixels make 32 x 32, but the layout is 40 x 20";
    QTest::newRow("panels without a panel size")
        << QStringList { "--fps", "20", "--e131", "@", "--panels", "2x2" } << "go together";
    // The board needs five universes, so from 63998 on the last would be 64002, above 63999, the
    // highest number E1.31 has for data.
    QTest::newRow("universes beyond the last") << QStringList { "--fps", "20", "--e131", "@",
        "--universe", "63998" } << "universes 63998 to 64002";
    QTest::newRow("network output without a rate")
        << QStringList { "--e131", "@" } << "--e131 needs --fps";
    QTest::newRow("rate without an output")
        << QStringList { "--fps", "20" } << "--fps needs an output";
    QTest::newRow("wiring without a network output")
        << QStringList { "--fps", "20", "--stream", "--gamma", "2" } << "applies only to";
    QTest::newRow("gamma out of range")
        << QStringList { "--fps", "20", "--ddp", "@", "--gamma", "0" } << "--gamma takes";
}

void tst_Player::errorsSendNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress(QHostAddress::LocalHost)));
    // The port is known only at run time, so the table holds "@" in its place. The pattern is
    // anchored and replaces only an argument that is "@" as a whole.
    arguments.replaceInStrings(
        QRegularExpression("^@$"), QString("127.0.0.1:%1").arg(receiver.localPort()));
    const Run run = render(arguments << path("board.lay"));
    QCOMPARE(run.status, 2);
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(run.errorLines.first().contains(message.toUtf8()), run.errorLines.first());
    QVERIFY(run.out.isEmpty());
    // The renderer has exited by now, and a packet sent over the loopback would already be queued,
    // so no waiting is needed.
    QVERIFY(!receiver.hasPendingDatagrams());
}

// Checks the E1.31 output against a receiver that is not part of this project. Without namespaces
// the test is skipped, but if they are allowed and olad is missing it fails, so that the gap is
// noticed.
void tst_Player::olaReceivesTheFrame()
{
    if (!namespacesAllowed())
        QSKIP("no private network namespaces here (unshare -n is not allowed): OLA cannot "
              "receive without one");
    QVERIFY2(!QStandardPaths::findExecutable("olad").isEmpty(),
        "OLA is not installed (tools/setup.sh installs the package ola)");
    // The address is the namespace's own (see the script); E1.31 frames of 5 universes.
    QProcess receiver;
    // Output and errors go into one log, which is printed if the script fails or too few frames
    // were recorded.
    receiver.setProcessChannelMode(QProcess::MergedChannels);
    receiver.start("unshare",
        { "-n", "bash", qEnvironmentVariable("OLA_RECEIVE"), path("show.txt"), "5",
            qEnvironmentVariable("RENDERER_BINARY"), "--fps", "20", "--frames", "20", "--e131",
            "10.213.0.1", "--map", "serpentine", "--set", "Home Score=42", path("board.lay") });
    QVERIFY(receiver.waitForFinished(120000));
    const QByteArray log = receiver.readAll();
    QVERIFY2(receiver.exitCode() == 0, log.constData());

    // The recorder writes a line "UNIVERSE level,level,..." for each frame it got.
    QMap<int, QByteArray> last;
    int frames = 0;
    // Lines of another form are passed over, among them the empty string that split() gives after
    // the last line break.
    const QRegularExpression frameLine("^([0-9]+) ([0-9,]+)$");
    for (const QByteArray &line : readFile(path("show.txt")).split('\n')) {
        const QRegularExpressionMatch match = frameLine.match(QString::fromLatin1(line));
        if (!match.hasMatch())
            continue;
        QByteArray levels;
        for (const QString &level : match.captured(2).split(','))
            levels.append(char(level.toInt()));
        // A later line replaces an earlier one of the same universe, so the last recorded frame of
        // each remains.
        last[match.captured(1).toInt()] = levels;
        ++frames;
    }
    QVERIFY2(frames >= 5, log.constData());
    // Exactly these universes, in ascending order. Joining them below gives the frame in wire
    // order.
    QCOMPARE(last.keys(), QList<int>({ 1, 2, 3, 4, 5 }));
    QByteArray wired;
    for (const QByteArray &levels : qAsConst(last))
        wired += levels;

    QCOMPARE(render({ "--set", "Home Score=42", path("board.lay"), path("ola.png") }).status, 0);
    const QImage picture = rgbOf(path("ola.png"));
    PixelMap::Wiring serpentine;
    serpentine.order = Order::Serpentine;
    // The same wiring as --map serpentine in the command above; no level options are given there,
    // so the colours are expected unchanged.
    const std::vector<int> order = PixelMap(boardSize, serpentine).order();
    QByteArray expected;
    for (const int index : order) {
        const QColor colour
            = picture.pixelColor(index % boardSize.width(), index / boardSize.width());
        expected.append(char(colour.red()))
            .append(char(colour.green()))
            .append(char(colour.blue()));
    }
    // Compared as hex text, so that a failure prints readable digits instead of raw bytes.
    QCOMPARE(wired.toHex(), expected.toHex());
}

// The application object must exist before the tests run, since some of them draw text in this
// process. The result of qExec() becomes the exit status, 0 only if no test failed.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    tst_Player test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Player.moc"
