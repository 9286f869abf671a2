// The layout file actions and picture export of the main window, as the user runs them:
// opening and saving a layout of 2000 items, and exporting a 4000 x 4000 canvas with 200
// items as PNG, JPEG and BMP.
//
// Run: QT_QPA_PLATFORM=offscreen bench_files [repetition factor]
// The debug log costs time; compare with QT_LOGGING_RULES="*.debug=false".

#include "app/MainWindow.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// Texts and shapes in turn, with mixed geometry, fonts, sizes and colours.
QByteArray makeDocument(int count, QSize canvas)
{
    const QStringList fonts = { "Arial", "DSEG7 Classic", "DSEG14 Modern", "Roboto Slab" };
    const QStringList colours = { "white", "#ff0800", "#00ff7f", "yellow", "#1e90ff" };
    const QStringList figures = { "Rectangle", "Round Rectangle", "Square", "Round Square",
        "Horizontal Line", "Vertical Line" };
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        QJsonObject record;
        // The largest W is 259 and the largest H is 99, so the margins of 260 and 100 keep items
        // on the canvas: at width 1920 the last X is 1659 and the right edge at most 1918. qMax
        // avoids a remainder by zero or by a negative number on a small canvas.
        record["X"] = (i * 37) % qMax(1, canvas.width() - 260);
        record["Y"] = (i * 53) % qMax(1, canvas.height() - 100);
        record["W"] = 60 + (i * 7) % 200;
        record["H"] = 20 + (i * 11) % 80;
        // Even indexes become texts and odd ones shapes, and i / 2 numbers each kind without gaps:
        // 6 gives "Text 3" and 7 gives "Shape 3".
        if (i % 2 == 0) {
            record["Type"] = "Text";
            record["ScreenItemName"] = QStringLiteral("Text %1").arg(i / 2);
            record["Text"] = QStringLiteral("<p align=\"center\">%1</p>").arg(i % 100);
            record["Text Type"] = "Text";
            record["Font"] = fonts.at(i % fonts.size());
            // The size is stored as a string, unlike the numeric geometry. With even i it takes
            // the values 8, 18, 28 and 38.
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
            record["Shape"] = figures.at(i % figures.size());
            record["Align"] = "Center";
            // Opacity runs from 50 to 100 percent, so no shape is fully transparent.
            record["Opacity"] = 50 + i % 51;
            record["Fill"] = i % 3 != 0;
            // The shift by two keeps fill and border apart: item 1 is filled with yellow (index 3)
            // and bordered with #ff0800 (index 1).
            record["Color"] = colours.at((i + 2) % colours.size());
            record["Border"] = true;
            record["Line Width"] = 1 + i % 4;
            record["Border Color"] = colours.at(i % colours.size());
        }
        items.append(record);
    }
    const QJsonObject parameters { { "Width", canvas.width() }, { "Height", canvas.height() },
        { "Background Color", "#000000" } };
    return QJsonDocument(QJsonObject { { "items", items }, { "parameters", parameters } }).toJson();
}

// Measures wall time, so disk access and painting count. The repetitions must be at least 1,
// because the middle element of an empty vector does not exist; for an even number the upper of
// the two middle values is returned.
double medianMs(int repetitions, const std::function<void()> &measured)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        measured();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A short write counts as failure, like a file that cannot be opened. The file is flushed and
// closed when the function returns, so the next reader finds all of it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives 0 for a file that does not exist, so an export that wrote nothing prints as 0 KB.
qint64 fileSize(const QString &path)
{
    return QFile(path).size();
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // atoi() yields 0 for text that is no number; the lower bound of 1 keeps medianMs() from
    // running zero times.
    const int scale = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QByteArray logging = qgetenv("QT_LOGGING_RULES");
    std::printf(
        "logging rules: %s\n", logging.isEmpty() ? "(default: debug log on)" : logging.constData());

    // As in the program: the window on screen, each action followed by the event loop's
    // pass that lays out and paints what it changed.
    MainWindow window;
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    const QString layout = dir.filePath("layout.lay");
    const QByteArray layoutBytes = makeDocument(2000, QSize(1920, 1080));
    writeFile(layout, layoutBytes);
    // The first repetition has no 2000 items to replace yet; the median gives that one odd run
    // little weight.
    const double open = medianMs(5 * scale, [&] {
        window.openFile(layout);
        QCoreApplication::processEvents();
    });
    std::printf("open 2000 items (%lld KB), replacing 2000: %8.1f ms\n",
        static_cast<long long>(layoutBytes.size() / 1024), open);
    // What any reader of the file must do, the rest being the canvas building its items.
    const double parse = medianMs(5 * scale, [&] {
        // The file is reopened each time, so the time covers opening, reading, parsing and
        // dropping the parsed document.
        QFile file(layout);
        file.open(QIODevice::ReadOnly);
        QJsonDocument::fromJson(file.readAll());
    });
    std::printf("  of which reading and parsing the file: %8.1f ms\n", parse);
    // Checked once after the timing. A wrong count only warns, and the times are still printed.
    if (window.screen()->allItems().size() != 2000)
        std::fprintf(stderr, "warning: %d items loaded\n", int(window.screen()->allItems().size()));

    const QString saved = dir.filePath("saved.lay");
    // No event loop pass follows here, as saving is measured up to the return of the call.
    const double save = medianMs(9 * scale, [&] { window.saveFile(saved); });
    std::printf("save 2000 items:                        %8.1f ms\n", save);

    const QString picture = dir.filePath("picture.lay");
    // The larger canvas spreads the items out: X wraps first at item 102 (3774 % 3740 = 34) and Y
    // at item 74 (3922 % 3900 = 22).
    writeFile(picture, makeDocument(200, QSize(4000, 4000)));
    // Loading and the first paint happen before the loop, so the times below hold the export
    // alone.
    window.openFile(picture);
    QCoreApplication::processEvents();
    // The suffix of the target is all that differs between the three exports.
    for (const char *suffix : { "png", "jpg", "bmp" }) {
        const QString target = dir.filePath(QStringLiteral("export.") + suffix);
        const double ms = medianMs(5 * scale, [&] { window.exportPicture(target); });
        std::printf("export 4000 x 4000, 200 items, %s:      %8.1f ms (%lld KB)\n", suffix, ms,
            static_cast<long long>(fileSize(target) / 1024));
    }
    return 0;
}
