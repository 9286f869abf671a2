// The renderer, led-layout-render, against the same jobs done with bare Qt widgets (one styled
// QTextEdit per text, one painted QWidget per shape, on a canvas that is never shown, under the
// program's style sheet):
//   1. one frame in stream mode: a line of values read, the texts of their fields typed over,
//      the canvas rendered, the frame converted to RGB and written; for an 800 x 400 layout
//      with 20 items and a 1920 x 1080 layout with 200 items, program and floor round by round
//      in this process; target: within 1.5 x;
//   2. start to finish of a one-shot render to PNG, as whole processes, against a bare Qt
//      program (this program started with --bare) that reads the same layout, builds its bare
//      items with the same fonts, renders them and writes one PNG.
//
// Run: QT_QPA_PLATFORM=offscreen bench_render [--quick] [--rounds N] [--only stream,one-shot]
// (the renderer is found beside bench/ in the build)

#include "BenchKit.h"
#include "FloorItems.h"

#include "app/ApplicationStyle.h"
#include "app/LayoutRenderer.h"
#include "settings/FontFamilyRegistry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {
const QStringList fields = { "Game Clock", "Period", "Shot Timer", "Home Score", "Visitor Score",
    "Home Team Fouls", "Visitor Team Fouls", "H Player #1 Points" };
const QString streamFrame = QStringLiteral("stream frame");
const QString oneShot = QStringLiteral("one-shot PNG process");

// Texts, half of them tagged with a field, and shapes in turn, spread over the canvas.
QJsonObject makeLayout(int count, QSize canvas)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        QJsonObject record = bench::makeRecord(i % 2 ? bench::Kind::Shapes : bench::Kind::Texts, i);
        record["X"] = (i * 37) % qMax(1, canvas.width() - 260);
        record["Y"] = (i * 53) % qMax(1, canvas.height() - 100);
        if (record["Type"] == "Text") {
            record["Text"] = QStringLiteral("<p align=\"center\">%1</p>").arg(i % 100);
            record["Text Type"] = i % 4 == 0 ? fields.at((i / 4) % fields.size()) : "Text";
        }
        items.append(record);
    }
    const QJsonObject parameters { { "Width", canvas.width() }, { "Height", canvas.height() },
        { "Background Color", "#102030" } };
    return { { "items", items }, { "parameters", parameters } };
}

// A scoreboard's typical line: the clock ticks, one other field of the layout changes.
QByteArray streamLine(int round, int fieldCount)
{
    const QJsonObject values { { "Game Clock",
                                   QStringLiteral("%1:%2")
                                       .arg(59 - round / 60 % 60, 2, 10, QLatin1Char('0'))
                                       .arg(59 - round % 60, 2, 10, QLatin1Char('0')) },
        { fields.at(1 + round % (fieldCount - 1)), round } };
    return QJsonDocument(values).toJson(QJsonDocument::Compact);
}

// The layout's items as bare Qt widgets on a canvas that is never shown, as the renderer's
// canvas is not, in a holder that makes them transparent as the program's container does.
class BareCanvas
{
public:
    explicit BareCanvas(const QJsonObject &layout)
    {
        const QJsonObject parameters = layout["parameters"].toObject();
        m_canvas = new bench::BlackCanvas(
            QSize(parameters["Width"].toInt(), parameters["Height"].toInt()));
        m_holder.reset(bench::transparentHolder(m_canvas));
        for (const QJsonValue &value : layout["items"].toArray()) {
            const QJsonObject record = value.toObject();
            if (record["Type"] == "Text")
                m_fields[record["Text Type"].toString()].append(
                    new bench::FloorText(m_canvas, record));
            else
                new bench::FloorShape(m_canvas, record);
        }
        m_holder->setAttribute(Qt::WA_DontShowOnScreen);
        m_holder->show();
    }

    // Types each value of the line over the texts of its field.
    void fill(const QByteArray &line)
    {
        const QJsonObject values = QJsonDocument::fromJson(line).object();
        for (auto value = values.begin(); value != values.end(); ++value) {
            const QString text
                = value->isString() ? value->toString() : QString::number(value->toDouble());
            for (QTextEdit *edit : m_fields.value(value.key())) {
                QTextCursor cursor(edit->document());
                cursor.select(QTextCursor::Document);
                cursor.insertText(text);
            }
        }
    }

    QImage picture() const
    {
        QCoreApplication::sendPostedEvents();
        QImage image(m_canvas->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        m_canvas->render(&image);
        return image;
    }

private:
    std::unique_ptr<QWidget> m_holder;
    QWidget *m_canvas = nullptr;
    QHash<QString, QList<QTextEdit *>> m_fields;
};

bool writeRgb(const QImage &picture, FILE *sink)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const size_t rowBytes = size_t(rgb.width()) * 3;
    for (int y = 0; y < rgb.height(); ++y) {
        if (fwrite(rgb.constScanLine(y), 1, rowBytes, sink) != rowBytes)
            return false;
    }
    return fflush(sink) == 0;
}

void benchStreamFrame(
    bench::Table &table, const QString &folder, int count, QSize canvas, int rounds)
{
    const QJsonObject layout = makeLayout(count, canvas);
    const QString path = QStringLiteral("%1/stream-%2.lay").arg(folder).arg(count);
    if (!bench::writeFile(path, QJsonDocument(layout).toJson()))
        qFatal("cannot write %s", qPrintable(path));
    std::istringstream noInput;
    FILE *sink = std::fopen("/dev/null", "wb");
    LayoutRenderer renderer(noInput, sink, stderr);
    if (!renderer.loadLayout(path))
        qFatal("cannot load %s", qPrintable(path));
    BareCanvas bare(layout);
    // Every fourth item is a text with a field, the fields taken in turn.
    const int fieldCount = int(qMin<qsizetype>(fields.size(), (count + 3) / 4));

    for (int round = -3; round < rounds; ++round) {
        const QByteArray line = streamLine(round + 3, fieldCount);
        QElapsedTimer timer;
        timer.start();
        if (!renderer.streamLine(line, round + 4, false))
            qFatal("frame not written");
        const double frame = bench::elapsedMs(timer);

        timer.start();
        bare.fill(line);
        if (!writeRgb(bare.picture(), sink))
            qFatal("bare frame not written");
        const double bareFrame = bench::elapsedMs(timer);
        // The first rounds warm caches (glyphs, shapes) for both.
        if (round >= 0) {
            table.program(streamFrame, count).add(frame);
            table.floor(streamFrame, count).add(bareFrame);
        }
    }
    std::fclose(sink);
}

// The floor of a whole process: a bare Qt program that reads the layout, registers the same
// font files, builds the bare items and writes their picture as one PNG.
int barePng(const QString &layoutPath, const QString &output)
{
    qApp->setStyleSheet(bench::styleSheet());
    const QDir fonts(QStringLiteral(":/assets/fonts/"));
    for (const QString &file : fonts.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    QFile file(layoutPath);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const BareCanvas canvas(QJsonDocument::fromJson(file.readAll()).object());
    QImageWriter writer(output, "png");
    return writer.write(canvas.picture()) ? 0 : 1;
}

double runMs(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return bench::elapsedMs(timer);
}

void benchOneShot(bench::Table &table, const QString &folder, int rounds)
{
    const QString renderer
        = QFileInfo(QCoreApplication::applicationDirPath() + "/../led-layout-render")
              .canonicalFilePath();
    if (renderer.isEmpty())
        qFatal("led-layout-render is not built beside bench/");
    const int count = 20;
    const QString layout = folder + "/start.lay";
    if (!bench::writeFile(layout, QJsonDocument(makeLayout(count, QSize(800, 400))).toJson()))
        qFatal("cannot write the layout");
    for (int round = -1; round < rounds; ++round) {
        const double render = runMs(renderer, { layout, folder + "/start.png" });
        const double bare = runMs(
            QCoreApplication::applicationFilePath(), { "--bare", layout, folder + "/bare.png" });
        if (round >= 0) {
            table.program(oneShot, count).add(render);
            table.floor(oneShot, count).add(bare);
        }
    }
}
}

int main(int argc, char *argv[])
{
    bench::defaultToOffscreen();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ndefault.warning=false"));
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--bare"))
        return barePng(arguments.at(2), arguments.at(3));

    const bench::Options options = bench::Options::parse(arguments);
    ApplicationStyle::install();
    FontFamilyRegistry::registerFonts();
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    bench::Table table;
    table.setTargetRatio(streamFrame, 1.5);
    table.checkRatioAt({ 20, 200 });
    const int rounds = options.roundsOr(30, 9);
    if (options.wants(streamFrame)) {
        benchStreamFrame(table, folder.path(), 20, QSize(800, 400), rounds);
        benchStreamFrame(table, folder.path(), 200, QSize(1920, 1080), rounds);
    }
    if (options.wants(oneShot))
        benchOneShot(table, folder.path(), qMax(3, rounds / 3));
    table.print("The renderer against bare Qt widgets, milliseconds (N = items; stream frames "
                "of 800 x 400 at 20 items and 1920 x 1080 at 200; whole processes of 800 x 400)",
        { streamFrame, oneShot });
    return 0;
}
