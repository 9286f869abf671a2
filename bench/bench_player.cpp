// The player, led-layout-render --fps, against a floor that does the same tick with bare Qt:
// the tick's value lines read from a pipe and parsed, only the areas of the changed texts
// painted again on a bare QImage (background, then the item's rich text, whose value replaces
// the text keeping its font, colour and alignment, placed in the item's height by the rows its
// glyphs light, and whether those fit, which the player warns about), the frame wired row by row and sent as DDP packets to a socket on
// 127.0.0.1.
//   1. a 192 x 64 scoreboard with four fields changing every tick at 40 fps;
//   2. a 1920 x 1080 layout with 200 items, ten texts changing every tick at 40 fps.
// Each round plays 40 ticks of the program, then 40 of the floor, in this process, with a
// line of values arriving half a tick before each tick. Measured: CPU time of the playing
// thread per frame (target: within 1.3 x the floor) and the tick jitter, the time from a
// tick's moment to its frame having been sent (percentiles p50 and p99).
//
// Run: QT_QPA_PLATFORM=offscreen bench_player [--quick] [--rounds N] [--only 192,1920]

#include "BenchKit.h"
#include "ProgramDriver.h"

#include "app/ApplicationStyle.h"
#include "app/BoardOutput.h"
#include "app/DdpSender.h"
#include "app/FramePlayer.h"
#include "app/LayoutFields.h"
#include "app/LayoutRenderer.h"
#include "settings/FontFamilyRegistry.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QUdpSocket>
#include <QtEndian>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <poll.h>
#include <sstream>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {
const int fps = 40;
const int ticksPerRound = 40;
const QStringList fields
    = { "Game Clock", "Home Score", "Visitor Score", "Shot Timer", "Period", "Home Team Fouls",
          "Visitor Team Fouls", "H Player #1 Points", "H Player #2 Points", "V Player #1 Points" };

qint64 monotonicNs()
{
    timespec time {};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

double threadCpuMs()
{
    timespec time {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

void sleepUntil(qint64 ns)
{
    const timespec at { time_t(ns / 1000000000), long(ns % 1000000000) };
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
}

struct Scene
{
    QString name;
    QSize size;
    QJsonObject layout;
    int changing = 0; // fields changing every tick
};

QJsonObject fieldText(const QString &field, const QRect &rect, const QString &font, int size)
{
    return { { "Type", "Text" }, { "ScreenItemName", field }, { "Text", "<p>0</p>" },
        { "Text Type", field }, { "X", rect.x() }, { "Y", rect.y() }, { "W", rect.width() },
        { "H", rect.height() }, { "Font", font }, { "Size", QString::number(size) },
        { "Auto Size", "false" }, { "Bold", "false" }, { "Italic", "false" },
        { "Underlined", "false" }, { "Align_int", 22 }, { "Color", "#ffcc00" } };
}

Scene scoreboard()
{
    QJsonArray items;
    items.append(fieldText("Game Clock", QRect(56, 2, 80, 26), "DSEG7 Classic", 16));
    items.append(fieldText("Home Score", QRect(2, 34, 56, 28), "DSEG7 Classic", 16));
    items.append(fieldText("Visitor Score", QRect(134, 34, 56, 28), "DSEG7 Classic", 16));
    items.append(fieldText("Shot Timer", QRect(72, 34, 48, 28), "Play", 14));
    QJsonObject home = fieldText("Text", QRect(2, 2, 50, 20), "Play", 9);
    home["Text"] = "<p>HOME</p>";
    QJsonObject guests = fieldText("Text", QRect(140, 2, 50, 20), "Play", 9);
    guests["Text"] = "<p>GUEST</p>";
    items.append(home);
    items.append(guests);
    const QJsonObject parameters { { "Width", 192 }, { "Height", 64 },
        { "Background Color", "#000000" } };
    return { "192 x 64, 4 changing", QSize(192, 64),
        { { "items", items }, { "parameters", parameters } }, 4 };
}

Scene bigBoard()
{
    QJsonArray items;
    for (int i = 0; i < 200; ++i) {
        QJsonObject record = bench::makeRecord(i % 2 ? bench::Kind::Shapes : bench::Kind::Texts, i);
        // Every tenth text stands for a field that changes.
        if (i % 20 == 0)
            record["Text Type"] = fields.at(i / 20);
        items.append(record);
    }
    const QJsonObject parameters { { "Width", 1920 }, { "Height", 1080 },
        { "Background Color", "#000000" } };
    return { "1920 x 1080, 10 changing", QSize(1920, 1080),
        { { "items", items }, { "parameters", parameters } }, 10 };
}

QByteArray lineFor(int tick, int changing)
{
    QJsonObject values;
    for (int i = 0; i < changing; ++i)
        values[fields.at(i)]
            = QStringLiteral("%1:%2").arg(i + tick / 60).arg(tick % 60, 2, 10, QLatin1Char('0'));
    return QJsonDocument(values).toJson(QJsonDocument::Compact) + '\n';
}

// Writes tick n's line half a tick before tick n (n >= 1) into the pipe, from a thread.
class Feeder
{
public:
    Feeder(int changing) : m_changing(changing)
    {
        if (pipe(m_pipe) != 0)
            qFatal("no pipe");
    }
    ~Feeder()
    {
        if (m_thread.joinable())
            m_thread.join();
        close(m_pipe[0]);
    }
    int readEnd() const { return m_pipe[0]; }
    void start(qint64 startNs)
    {
        m_thread = std::thread([this, startNs] {
            const qint64 period = 1000000000 / fps;
            for (int tick = 1; tick < ticksPerRound; ++tick) {
                sleepUntil(startNs + tick * period - period / 2);
                const QByteArray line = lineFor(tick, m_changing);
                if (write(m_pipe[1], line.constData(), size_t(line.size())) != line.size())
                    qFatal("pipe write failed");
            }
            close(m_pipe[1]);
        });
    }

private:
    int m_changing;
    int m_pipe[2];
    std::thread m_thread;
};

struct Measured
{
    double cpuMsPerFrame = 0;
    std::vector<qint64> lateness;
    int overflowing = 0; // values that did not fit their items (the floor's count)
};

Measured playProgram(LayoutRenderer &renderer, const Scene &scene, quint16 sinkPort)
{
    LayoutFields fields(renderer.screen());
    BoardPixels pixels(PixelMap(scene.size, {}), 100, 1.0);
    BoardOutput output(pixels, [](const QString &) {});
    output.add("sink", std::make_unique<DdpSender>(QHostAddress::LocalHost, sinkPort));
    Feeder feeder(scene.changing);
    FramePlayer::Clock clock;
    clock.fps = fps;
    clock.frames = ticksPerRound;
    FramePlayer player(renderer.screen(), clock, feeder.readEnd());
    const double cpu = threadCpuMs();
    feeder.start(monotonicNs());
    player.play(
        [&](const QByteArray &line, int, QList<ScreenItem *> *changed) {
            const QJsonObject values = QJsonDocument::fromJson(line).object();
            for (auto value = values.begin(); value != values.end(); ++value)
                fields.fill(value.key(), value->toString(), changed);
        },
        [&](const QImage &frame) {
            output.send(frame);
            return true;
        });
    return { (threadCpuMs() - cpu) / ticksPerRound, player.lateness() };
}

// The bare job: the layout's texts and shapes on a QImage, repainting changed texts only.
class FloorBoard
{
public:
    FloorBoard(const Scene &scene, quint16 sinkPort)
        : m_picture(scene.size, QImage::Format_ARGB32_Premultiplied), m_sinkPort(sinkPort)
    {
        m_background = QColor(scene.layout["parameters"].toObject()["Background Color"].toString());
        for (const QJsonValue &value : scene.layout["items"].toArray()) {
            const QJsonObject record = value.toObject();
            Item item;
            item.rect = bench::geometryOf(record);
            item.colour = QColor(record["Color"].toString());
            item.text = record["Type"] == "Text";
            if (item.text) {
                // The item's rich text in its font, colour and alignment; a value replaces
                // the text and keeps its format.
                item.document = std::make_shared<QTextDocument>();
                item.document->setHtml(record["Text"].toString());
                item.document->setTextWidth(item.rect.width());
                QTextCharFormat characters;
                characters.setFontFamily(record["Font"].toString());
                characters.setFontPointSize(record["Size"].toString().toInt());
                characters.setFontWeight(record["Bold"] == "true" ? QFont::Bold : QFont::Normal);
                characters.setForeground(item.colour);
                QTextBlockFormat paragraph;
                paragraph.setAlignment(Qt::AlignHCenter);
                QTextCursor cursor(item.document.get());
                cursor.select(QTextCursor::Document);
                cursor.mergeCharFormat(characters);
                cursor.mergeBlockFormat(paragraph);
                const QString field = record["Text Type"].toString();
                if (field != "Text")
                    m_fields.insert(field, int(m_items.size()));
            }
            m_items.push_back(item);
        }
    }

    Measured play(int readEnd)
    {
        Measured measured;
        const double cpu = threadCpuMs();
        const qint64 start = monotonicNs();
        const qint64 period = 1000000000 / fps;
        QByteArray pending;
        for (int tick = 0; tick < ticksPerRound; ++tick) {
            const qint64 due = start + tick * period;
            sleepUntil(due);
            pollfd input { readEnd, POLLIN, 0 };
            char buffer[65536];
            while (poll(&input, 1, 0) > 0) {
                const ssize_t count = read(readEnd, buffer, sizeof buffer);
                if (count <= 0)
                    break;
                pending.append(buffer, int(count));
            }
            QPainter painter(&m_picture);
            if (tick == 0) {
                m_picture.fill(m_background);
                for (const Item &item : m_items)
                    paint(painter, item);
            }
            for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
                const QJsonObject values = QJsonDocument::fromJson(pending.left(end)).object();
                pending.remove(0, end + 1);
                for (auto value = values.begin(); value != values.end(); ++value) {
                    Item &item = m_items[size_t(m_fields.value(value.key()))];
                    QTextCursor cursor(item.document.get());
                    cursor.select(QTextCursor::Document);
                    cursor.insertText(value->toString());
                    painter.fillRect(item.rect, m_background);
                    if (!paint(painter, item) || item.document->idealWidth() > item.rect.width())
                        ++measured.overflowing;
                }
            }
            painter.end();
            send();
            measured.lateness.push_back(monotonicNs() - due);
        }
        measured.cpuMsPerFrame = (threadCpuMs() - cpu) / ticksPerRound;
        return measured;
    }

private:
    struct Item
    {
        QRect rect;
        QColor colour;
        bool text = false;
        std::shared_ptr<QTextDocument> document;
    };

    // Paints the item; for a text, answers whether all the rows its glyphs light fit the item.
    bool paint(QPainter &painter, const Item &item)
    {
        if (!item.text) {
            painter.fillRect(item.rect, item.colour);
            return true;
        }
        // The text drawn once into a picture of its own, with room for glyphs that reach past
        // its lines: the rows they light centre it in the item's height, as the player keeps a
        // fitting text's rows inside its item, and say whether it fits, which the player warns
        // about. Then it is copied to its place, cut at the item's edges.
        const int lines = qCeil(item.document->size().height());
        const int reach = qMax(4, lines / 4);
        m_glyphs = QImage(item.rect.width(), lines + 2 * reach, QImage::Format_ARGB32_Premultiplied);
        m_glyphs.fill(Qt::transparent);
        {
            QPainter glyphs(&m_glyphs);
            glyphs.translate(0, reach);
            item.document->drawContents(&glyphs);
        }
        int first = 0;
        int last = -1;
        for (int y = 0; y < m_glyphs.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(m_glyphs.constScanLine(y));
            if (std::any_of(row, row + m_glyphs.width(), [](QRgb pixel) { return qAlpha(pixel); })) {
                if (last < first)
                    first = y;
                last = y;
            }
        }
        const int lit = last - first + 1;
        painter.save();
        painter.setClipRect(item.rect);
        painter.drawImage(item.rect.x(), item.rect.y() + (item.rect.height() - lit) / 2 - first,
            m_glyphs);
        painter.restore();
        return lit <= item.rect.height();
    }

    void send()
    {
        const int width = m_picture.width();
        m_rgb.resize(width * m_picture.height() * 3);
        char *out = m_rgb.data();
        for (int y = 0; y < m_picture.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(m_picture.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                *out++ = char(qRed(row[x]));
                *out++ = char(qGreen(row[x]));
                *out++ = char(qBlue(row[x]));
            }
        }
        for (int offset = 0; offset < m_rgb.size(); offset += 1440) {
            const int count = qMin(1440, int(m_rgb.size()) - offset);
            char header[10] = { char(0x40 | (offset + count == m_rgb.size() ? 1 : 0)), 1, 0x0b, 1 };
            qToBigEndian(quint32(offset), header + 4);
            qToBigEndian(quint16(count), header + 8);
            QByteArray packet(header, 10);
            packet.append(m_rgb.constData() + offset, count);
            m_socket.writeDatagram(packet, QHostAddress::LocalHost, m_sinkPort);
        }
    }

    QImage m_picture;
    QImage m_glyphs;
    QColor m_background;
    std::vector<Item> m_items;
    QHash<QString, int> m_fields;
    QByteArray m_rgb;
    QUdpSocket m_socket;
    quint16 m_sinkPort;
};

double percentileMs(std::vector<qint64> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = qMin(values.size() - 1, size_t(fraction * double(values.size())));
    return double(values[index]) / 1e6;
}

void benchScene(bench::Table &table, const Scene &scene, const QString &folder, int rounds)
{
    const QString path = folder + "/" + QString::number(scene.size.width()) + ".lay";
    if (!bench::writeFile(path, QJsonDocument(scene.layout).toJson()))
        qFatal("cannot write %s", qPrintable(path));
    std::istringstream noInput;
    LayoutRenderer renderer(noInput, stdout, stderr, -1);
    if (!renderer.loadLayout(path))
        qFatal("cannot load %s", qPrintable(path));
    // Packets go to a socket on 127.0.0.1 that nobody reads; the kernel drops what overflows.
    QUdpSocket sink;
    if (!sink.bind(QHostAddress(QHostAddress::LocalHost)))
        qFatal("no sink socket");
    FloorBoard floor(scene, sink.localPort());
    std::vector<qint64> programLateness, floorLateness;
    int floorOverflowing = 0;
    const QString operation = QStringLiteral("tick CPU, %1").arg(scene.name);
    for (int round = -1; round < rounds; ++round) {
        const Measured program = playProgram(renderer, scene, sink.localPort());
        Feeder feeder(scene.changing);
        feeder.start(monotonicNs());
        const Measured bare = floor.play(feeder.readEnd());
        // The first round warms caches (glyphs, pictures) for both.
        if (round < 0)
            continue;
        table.program(operation, scene.changing).add(program.cpuMsPerFrame);
        table.floor(operation, scene.changing).add(bare.cpuMsPerFrame);
        programLateness.insert(
            programLateness.end(), program.lateness.begin(), program.lateness.end());
        floorLateness.insert(floorLateness.end(), bare.lateness.begin(), bare.lateness.end());
        floorOverflowing += bare.overflowing;
    }
    std::printf("%s: tick jitter (sent minus due), program p50 %.3f ms, p99 %.3f ms; floor p50 "
                "%.3f ms, p99 %.3f ms (%zu ticks each); values the floor found too big for "
                "their items: %d\n",
        qPrintable(scene.name), percentileMs(programLateness, 0.5),
        percentileMs(programLateness, 0.99), percentileMs(floorLateness, 0.5),
        percentileMs(floorLateness, 0.99), programLateness.size(), floorOverflowing);
}
}

int main(int argc, char *argv[])
{
    bench::defaultToOffscreen();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ndefault.warning=false"));
    QApplication application(argc, argv);
    const bench::Options options = bench::Options::parse(QApplication::arguments());
    ApplicationStyle::install();
    FontFamilyRegistry::registerFonts();
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    bench::Table table;
    const int rounds = options.roundsOr(10, 3);
    QStringList order;
    for (const Scene &scene : { scoreboard(), bigBoard() }) {
        const QString operation = QStringLiteral("tick CPU, %1").arg(scene.name);
        if (!options.wants(scene.name))
            continue;
        table.setTargetRatio(operation, 1.3);
        order << operation;
        benchScene(table, scene, folder.path(), rounds);
    }
    table.checkRatioAt({ 4, 10 });
    table.print("The player against bare Qt painting, CPU milliseconds per frame at 40 fps "
                "(N = texts changing each tick)",
        order);
    return 0;
}
