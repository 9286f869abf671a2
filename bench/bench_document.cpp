// Loading and saving layout documents of many text items, against a floor of what any
// reader of the same document must do: parse the JSON and build one rich-text editor per
// item with its text.
//
// Run: QT_QPA_PLATFORM=offscreen bench_document [repetition factor] [only this many items]
// Times are medians of the thread's CPU time in milliseconds.
// The debug log costs time; compare with QT_LOGGING_RULES="*.debug=false".

#include "screen/Screen.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {
// Texts with mixed geometry, fonts, sizes, styles, alignments and colours.
QByteArray makeDocument(int count)
{
    const QStringList fonts = { "Arial", "DSEG7 Classic", "DSEG14 Modern", "Roboto Slab" };
    const QStringList colours = { "white", "#ff0800", "#00ff7f", "yellow", "#1e90ff" };
    const QStringList fields
        = { "Text", "Game Clock", "Home Score", "Period", "V Player #3 Fouls" };
    const int codes[] = { 11, 12, 13, 21, 22, 23, 31, 32, 33 };
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        QJsonObject record;
        record["Type"] = "Text";
        record["ScreenItemName"] = QStringLiteral("Text %1").arg(i);
        record["Text"] = i % 3 == 0 ? QStringLiteral("<p>Home <b>%1</b></p>").arg(i)
                                    : QStringLiteral("<p align=\"center\">Item %1</p>").arg(i);
        record["Text Type"] = fields.at(i % fields.size());
        record["X"] = (i * 37) % 1600;
        record["Y"] = (i * 53) % 900;
        record["W"] = 60 + (i * 7) % 200;
        record["H"] = 20 + (i * 11) % 80;
        record["Font"] = fonts.at(i % fonts.size());
        record["Size"] = QString::number(8 + (i * 5) % 40);
        record["Auto Size"] = i % 2 ? "true" : "false";
        record["Bold"] = i % 3 ? "false" : "true";
        record["Italic"] = i % 5 ? "false" : "true";
        record["Underlined"] = i % 7 ? "false" : "true";
        record["Align_int"] = codes[i % 9];
        record["Color"] = colours.at(i % colours.size());
        items.append(record);
    }
    const QJsonObject parameters { { "Width", 1920 }, { "Height", 1080 },
        { "Background Color", "#000000" } };
    return QJsonDocument(QJsonObject { { "items", items }, { "parameters", parameters } }).toJson();
}

// CPU time of this thread: the medians stay comparable on a machine busy with other work.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The measured work, as named functions, so that a profiler can be pointed at each of them
// (valgrind --tool=callgrind --toggle-collect=loadDocument* ...).
Q_NEVER_INLINE void loadDocument(Screen *canvas, const QByteArray &bytes)
{
    canvas->fromJson(QJsonDocument::fromJson(bytes).object());
}

Q_NEVER_INLINE void buildFloor(QWidget *parent, const QByteArray &bytes)
{
    const QJsonArray items = QJsonDocument::fromJson(bytes).object().value("items").toArray();
    for (const QJsonValue &item : items) {
        auto *editor = new QTextEdit(parent);
        editor->setHtml(item.toObject().value("Text").toString());
    }
}

double medianMs(int repetitions, const std::function<void()> &setUp,
    const std::function<void()> &measured, const std::function<void()> &tearDown)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        setUp();
        const double start = threadCpuMs();
        measured();
        times.push_back(threadCpuMs() - start);
        tearDown();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Result
{
    int items;
    double load;
    double save;
    double floor;
    double shownLoad;
};

Result measure(int count, int repetitions)
{
    const QByteArray bytes = makeDocument(count);
    QWidget host;
    Screen *canvas = nullptr;
    QWidget *parent = nullptr;
    Result result { count, 0, 0, 0, 0 };

    result.load = medianMs(
        repetitions, [&] { canvas = new Screen(&host); }, [&] { loadDocument(canvas, bytes); },
        [&] {
            delete canvas;
            canvas = nullptr;
        });

    canvas = new Screen(&host);
    canvas->fromJson(QJsonDocument::fromJson(bytes).object());
    QByteArray saved;
    result.save = medianMs(
        repetitions, [] {}, [&] { saved = QJsonDocument(canvas->toJson()).toJson(); }, [] {});
    if (saved != bytes)
        std::fprintf(stderr, "warning: %d items did not save back to the same bytes\n", count);
    delete canvas;

    result.floor = medianMs(
        repetitions, [&] { parent = new QWidget(&host); }, [&] { buildFloor(parent, bytes); },
        [&] {
            delete parent;
            parent = nullptr;
        });

    // As in the program: the canvas on screen, and the first pass of the event loop that
    // lays out and polishes the new items.
    QWidget window;
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "warning: the window was not exposed\n");
    result.shownLoad = medianMs(
        repetitions,
        [&] {
            canvas = new Screen(&window);
            canvas->show();
        },
        [&] {
            canvas->fromJson(QJsonDocument::fromJson(bytes).object());
            QCoreApplication::sendPostedEvents();
        },
        [&] {
            delete canvas;
            canvas = nullptr;
        });
    return result;
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int scale = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    // For a profiler: one size only, e.g. "bench_document 1 1000".
    const int only = argc > 2 ? atoi(argv[2]) : 0;
    if (only > 0) {
        const Result r = measure(only, scale);
        std::printf("%d items: load %.1f ms, save %.1f ms, floor %.1f ms, shown load %.1f ms\n",
            r.items, r.load, r.save, r.floor, r.shownLoad);
        return 0;
    }
    const QByteArray logging = qgetenv("QT_LOGGING_RULES");
    std::printf(
        "logging rules: %s\n", logging.isEmpty() ? "(default: debug log on)" : logging.constData());
    std::printf("%8s %10s %10s %10s %11s %15s\n", "items", "load ms", "save ms", "floor ms",
        "load/floor", "shown load ms");

    std::vector<Result> results;
    for (const auto &[count, repetitions] : { std::pair { 100, 15 }, { 1000, 7 }, { 2000, 5 } }) {
        const Result r = measure(count, repetitions * scale);
        results.push_back(r);
        std::printf("%8d %10.1f %10.1f %10.1f %11.2f %15.1f\n", r.items, r.load, r.save, r.floor,
            r.load / r.floor, r.shownLoad);
    }
    const Result &thousand = results[1];
    const Result &twoThousand = results[2];
    const double loadRatio = thousand.load / thousand.floor;
    const double growth = twoThousand.load / thousand.load;
    std::printf("load 1000 / floor 1000: %.2f (target <= 2.0) %s\n", loadRatio,
        loadRatio <= 2.0 ? "ok" : "MISSED");
    std::printf("load 2000 / load 1000:  %.2f (target <= 2.1) %s\n", growth,
        growth <= 2.1 ? "ok" : "MISSED");
    std::printf("save 2000 / save 1000:  %.2f\n", twoThousand.save / thousand.save);
    return 0;
}
