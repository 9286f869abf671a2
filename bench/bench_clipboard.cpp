// Copying, cutting and pasting many items through the clipboard (Ctrl+C,
// Ctrl+X, Ctrl+V on a shown canvas), against loading the same items from a
// layout document, which builds the same items from the same records.
//
// Run: QT_QPA_PLATFORM=offscreen bench_clipboard [repetitions-scale [Text|Shape
// count]] The debug log costs time; compare with
// QT_LOGGING_RULES="*.debug=false".

#include "screen/Screen.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {
const char *const itemsFormat = "Screen/ItemsJson";

// Items of one type spread over a 1920 x 1080 canvas, with varied geometry and
// parameters.
QJsonObject makeDocument(const QString &type, int count)
{
    const QStringList colours = { "white", "#ff0800", "#00ff7f", "yellow", "#1e90ff" };
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        QJsonObject record;
        record["Type"] = type;
        record["ScreenItemName"] = QStringLiteral("%1 %2").arg(type).arg(i);
        record["X"] = (i * 37) % 1600;
        record["Y"] = (i * 53) % 900;
        record["W"] = 60 + (i * 7) % 200;
        record["H"] = 20 + (i * 11) % 80;
        record["Color"] = colours.at(i % colours.size());
        if (type == QLatin1String("Text")) {
            record["Text"] = QStringLiteral("<p align=\"center\">Item %1</p>").arg(i);
            record["Size"] = QString::number(8 + (i * 5) % 40);
            record["Bold"] = i % 3 ? "false" : "true";
        } else {
            record["Line Width"] = 1 + i % 4;
            record["Shape"] = i % 2 ? "Ellipse" : "Rectangle";
        }
        items.append(record);
    }
    const QJsonObject parameters { { "Width", 1920 }, { "Height", 1080 },
        { "Background Color", "#000000" } };
    return QJsonObject { { "items", items }, { "parameters", parameters } };
}

double medianMs(int repetitions, const std::function<void()> &setUp,
    const std::function<void()> &measured, const std::function<void()> &tearDown)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        setUp();
        QElapsedTimer timer;
        timer.start();
        measured();
        times.push_back(timer.nsecsElapsed() / 1e6);
        tearDown();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A shown canvas, the way the program shows it.
std::unique_ptr<Screen> shownScreen()
{
    auto screen = std::make_unique<Screen>();
    screen->setFixedSize(1920, 1080);
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen.get()))
        std::fprintf(stderr, "warning: the canvas was not exposed\n");
    return screen;
}

struct Result
{
    double copy = 0;
    double cut = 0;
    double paste = 0;
    double pasteShown = 0;
    double load = 0;
    bool complete = true;
};

Result measure(const QString &type, int count, int repetitions)
{
    const QJsonObject document = makeDocument(type, count);
    QByteArray payload;
    QClipboard *clipboard = QApplication::clipboard();
    Result result;
    std::unique_ptr<Screen> screen;

    // Ctrl+C with every item selected.
    screen = shownScreen();
    screen->fromJson(document);
    screen->selectAllShortcutActivated();
    // What a copy of every item must hold: the items' records in full, as saving
    // writes them.
    payload = QJsonDocument(screen->toJson().value("items").toArray()).toJson();
    result.copy = medianMs(
        repetitions, [] {}, [&] { screen->copyShortcutActivated(); }, [] {});
    const QMimeData *copied = clipboard->mimeData();
    result.complete &= copied && copied->data(itemsFormat) == payload;
    screen.reset();

    // Ctrl+X with every item selected, until the items are gone.
    result.cut = medianMs(
        repetitions,
        [&] {
            screen = shownScreen();
            screen->fromJson(document);
            screen->selectAllShortcutActivated();
        },
        [&] {
            screen->cutShortcutActivated();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
        [&] {
            result.complete &= screen->allItems().isEmpty();
            screen.reset();
        });

    // Ctrl+V onto an empty canvas; then including the repaint that shows the
    // items.
    auto putPayload = [&] {
        auto *data = new QMimeData;
        data->setData(itemsFormat, payload);
        clipboard->setMimeData(data);
    };
    for (bool shown : { false, true }) {
        double &slot = shown ? result.pasteShown : result.paste;
        slot = medianMs(
            repetitions,
            [&] {
                putPayload();
                screen = shownScreen();
            },
            [&] {
                screen->pasteShortcutActivated();
                if (shown)
                    QCoreApplication::processEvents();
            },
            [&] {
                result.complete &= screen->allItems().size() == count
                    && screen->selectedItems().size() == count;
                screen.reset();
            });
    }

    // Loading the same records as a document.
    result.load = medianMs(
        repetitions, [&] { screen = shownScreen(); }, [&] { screen->fromJson(document); },
        [&] { screen.reset(); });
    return result;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int scale = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    // For a profiler: one type and size only, e.g. "bench_clipboard 1 Text 2000".
    if (argc > 3) {
        const Result r
            = measure(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])), scale);
        std::printf("copy %.1f ms, cut %.1f ms, paste %.1f ms, paste+paint %.1f "
                    "ms, load %.1f ms%s\n",
            r.copy, r.cut, r.paste, r.pasteShown, r.load, r.complete ? "" : " (INCOMPLETE)");
        return 0;
    }
    const QByteArray logging = qgetenv("QT_LOGGING_RULES");
    std::printf(
        "logging rules: %s\n", logging.isEmpty() ? "(default: debug log on)" : logging.constData());
    std::printf("medians in ms\n%-6s %6s %9s %9s %9s %15s %9s %12s\n", "type", "items", "copy",
        "cut", "paste", "paste+paint", "load", "paste/load");
    for (const QString type : { "Text", "Shape" }) {
        for (const auto &[count, repetitions] : { std::pair { 500, 9 }, { 2000, 3 } }) {
            const Result r = measure(type, count, repetitions * scale);
            std::printf("%-6s %6d %9.1f %9.1f %9.1f %15.1f %9.1f %12.2f%s\n", qPrintable(type),
                count, r.copy, r.cut, r.paste, r.pasteShown, r.load, r.paste / r.load,
                r.complete ? "" : "  (INCOMPLETE: a step did not do all its items)");
        }
    }
    return 0;
}
