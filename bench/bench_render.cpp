// The renderer, led-layout-render:
//   1. one frame in stream mode (a line of values filled in, the canvas rendered, the frame
//      converted to RGB and written) for an 800 x 400 layout with 20 items and a
//      1920 x 1080 layout with 200 items, against the floor of one QWidget::render of the
//      same canvas into a QImage, round by round in this process; target: within 1.5 x;
//   2. start to finish of a one-shot render to PNG, as whole processes, against a bare Qt
//      program (this program started with --bare) that renders a widget of the same size
//      and writes one PNG.
//
// Run: bench_render [rounds [stream|start]]   (headless; the renderer is found beside bench/
// in the build; the second argument runs one part only)

#include "app/ApplicationStyle.h"
#include "app/LayoutRenderer.h"
#include "screen/Screen.h"
#include "settings/FontFamilyRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <vector>

namespace {
const QStringList fields = { "Game Clock", "Period", "Shot Timer", "Home Score", "Visitor Score",
    "Home Team Fouls", "Visitor Team Fouls", "H Player #1 Points" };

// Texts, half of them tagged with a field, and shapes in turn, spread over the canvas.
QJsonObject makeLayout(int count, QSize canvas)
{
    const QStringList fonts = { "Arial", "DSEG7 Classic", "DSEG14 Modern", "Roboto Slab" };
    const QStringList colours = { "white", "#ff0800", "#00ff7f", "yellow", "#1e90ff" };
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        QJsonObject record;
        record["X"] = (i * 37) % qMax(1, canvas.width() - 260);
        record["Y"] = (i * 53) % qMax(1, canvas.height() - 100);
        record["W"] = 60 + (i * 7) % 200;
        record["H"] = 20 + (i * 11) % 80;
        if (i % 2 == 0) {
            record["Type"] = "Text";
            record["ScreenItemName"] = QStringLiteral("Text %1").arg(i / 2);
            record["Text"] = QStringLiteral("<p align=\"center\">%1</p>").arg(i % 100);
            record["Text Type"] = i % 4 == 0 ? fields.at((i / 4) % fields.size()) : "Text";
            record["Font"] = fonts.at(i % fonts.size());
            record["Size"] = QString::number(8 + (i * 5) % 40);
            record["Auto Size"] = "false";
            record["Bold"] = i % 3 ? "false" : "true";
            record["Italic"] = "false";
            record["Underlined"] = "false";
            record["Align_int"] = 22;
            record["Color"] = colours.at(i % colours.size());
        } else {
            record["Type"] = "Shape";
            record["ScreenItemName"] = QStringLiteral("Shape %1").arg(i / 2);
            record["Shape"] = i % 3 ? "Rectangle" : "Ellipse";
            record["Align"] = "Center";
            record["Opacity"] = 50 + i % 51;
            record["Fill"] = i % 3 != 0;
            record["Color"] = colours.at((i + 2) % colours.size());
            record["Border"] = i % 2 == 0;
            record["Line Width"] = 1 + i % 4;
            record["Border Color"] = "#ffffff";
        }
        items.append(record);
    }
    const QJsonObject parameters { { "Width", canvas.width() }, { "Height", canvas.height() },
        { "Background Color", "#102030" } };
    return { { "items", items }, { "parameters", parameters } };
}

bool writeLayout(const QString &path, const QJsonObject &layout)
{
    QFile file(path);
    const QByteArray text = QJsonDocument(layout).toJson();
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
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

struct Stats
{
    double median = 0;
    double min = 0;
    double max = 0;
};

Stats stats(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return { samples[samples.size() / 2], samples.front(), samples.back() };
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void report(const char *operation, const char *size, const Stats &program, const Stats &floor)
{
    std::printf("%-22s %-16s %8.2f (%7.2f-%7.2f) ms   floor %8.2f (%7.2f-%7.2f) ms   "
                "ratio %.2f\n",
        operation, size, program.median, program.min, program.max, floor.median, floor.min,
        floor.max, program.median / floor.median);
    std::fflush(stdout);
}

void benchStreamFrame(const QString &folder, int count, QSize canvas, int rounds)
{
    const QString path = QStringLiteral("%1/stream-%2.lay").arg(folder).arg(count);
    if (!writeLayout(path, makeLayout(count, canvas)))
        qFatal("cannot write %s", qPrintable(path));
    std::istringstream noInput;
    FILE *sink = std::fopen("/dev/null", "wb");
    LayoutRenderer renderer(noInput, sink, stderr);
    if (!renderer.loadLayout(path))
        qFatal("cannot load %s", qPrintable(path));
    Screen *screen = renderer.screen();
    // Every fourth item is a text with a field, the fields taken in turn.
    const int fieldCount = int(qMin<qsizetype>(fields.size(), (count + 3) / 4));

    std::vector<double> program;
    std::vector<double> floor;
    for (int round = -3; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!renderer.streamLine(streamLine(round + 3, fieldCount), round + 4, false))
            qFatal("frame not written");
        const double frame = msSince(timer);

        timer.start();
        QImage image(screen->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        screen->render(&image);
        const double bare = msSince(timer);
        // The first rounds warm caches (glyphs, shapes) for both.
        if (round >= 0) {
            program.push_back(frame);
            floor.push_back(bare);
        }
    }
    std::fclose(sink);
    const QByteArray label = QStringLiteral("%1x%2, %3 items")
                                 .arg(canvas.width())
                                 .arg(canvas.height())
                                 .arg(count)
                                 .toLatin1();
    report("stream frame", label.constData(), stats(program), stats(floor));
}

// The floor of a whole process: a bare Qt program that writes one PNG of a widget.
int barePng(const QString &output, QSize size)
{
    QWidget widget;
    widget.setFixedSize(size);
    widget.setStyleSheet(QStringLiteral("background: #102030;"));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    QImageWriter writer(output, "png");
    return writer.write(image) ? 0 : 1;
}

double runMs(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return msSince(timer);
}

void benchStart(const QString &folder, int rounds)
{
    const QString renderer
        = QFileInfo(QCoreApplication::applicationDirPath() + "/../led-layout-render")
              .canonicalFilePath();
    if (renderer.isEmpty())
        qFatal("led-layout-render is not built beside bench/");
    const QSize canvas(800, 400);
    const QString layout = folder + "/start.lay";
    if (!writeLayout(layout, makeLayout(20, canvas)))
        qFatal("cannot write the layout");
    std::vector<double> program;
    std::vector<double> floor;
    for (int round = -1; round < rounds; ++round) {
        const double render = runMs(renderer, { layout, folder + "/start.png" });
        const double bare = runMs(QCoreApplication::applicationFilePath(),
            { "--bare", folder + "/bare.png", QString::number(canvas.width()),
                QString::number(canvas.height()) });
        if (round >= 0) {
            program.push_back(render);
            floor.push_back(bare);
        }
    }
    report("one-shot PNG process", "800x400, 20", stats(program), stats(floor));
}
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ndefault.warning=false"));
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("--bare"))
        return barePng(arguments.at(2), QSize(arguments.at(3).toInt(), arguments.at(4).toInt()));

    const int rounds = arguments.size() > 1 ? qMax(3, arguments.at(1).toInt()) : 30;
    ApplicationStyle::install();
    FontFamilyRegistry::registerFonts();
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    const QString part = arguments.value(2);
    std::printf("%d rounds, medians (min-max)\n", rounds);
    if (part != QLatin1String("start")) {
        benchStreamFrame(folder.path(), 20, QSize(800, 400), rounds);
        benchStreamFrame(folder.path(), 200, QSize(1920, 1080), rounds);
    }
    if (part != QLatin1String("stream"))
        benchStart(folder.path(), qMax(3, rounds / 3));
    return 0;
}
