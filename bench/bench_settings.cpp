// Times the property panel: building the text item's panel when an item becomes active, on
// a canvas with 1 and with 1000 items, and one edit's round trip from the "X" editor to the
// canvas and back into the open panel. Prints medians in microseconds.

#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "settings/IntEdit.h"
#include "settings/SettingsEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double median(std::vector<qint64> samples)
{
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    const double middle = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    return middle / 1000.0;
}

// The per-change debug lines would time the console, not the panel.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

IntEdit *editorFor(ScreenItem *item, const QString &key)
{
    for (VariableEdit *editor : item->content()->editors()) {
        if (editor->getKey() == key)
            return qobject_cast<IntEdit *>(editor);
    }
    return nullptr;
}

struct Canvas
{
    Screen screen;
    SettingsEditor editor;
    ScreenItem *first = nullptr;
    ScreenItem *second = nullptr;

    explicit Canvas(int itemCount)
    {
        screen.setFixedSize(1920, 1080);
        QObject::connect(
            &screen, &Screen::showSettingsFor, &editor, &SettingsEditor::setActiveItem);
        screen.show();
        editor.resize(320, 900);
        editor.show();
        screen.newItem("Text");
        first = screen.allItems().last();
        const QJsonObject record = first->toJson();
        for (int i = 1; i < itemCount; ++i)
            screen.createItemFromJson(record);
        second = screen.allItems().last();
        editor.setActiveItem(nullptr);
        QCoreApplication::processEvents();
    }
};

// Times one activation (the panel is built) and the event processing that lays it out and
// paints it.
void activate(
    Canvas &canvas, ScreenItem *item, std::vector<qint64> &call, std::vector<qint64> &ready)
{
    canvas.editor.setActiveItem(nullptr);
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    canvas.editor.setActiveItem(item);
    call.push_back(timer.nsecsElapsed());
    QCoreApplication::processEvents();
    ready.push_back(timer.nsecsElapsed());
}

// Both canvases live side by side and take turns, so that load on the machine falls on both.
void benchBuild(int rounds)
{
    Canvas small(1);
    Canvas large(1000);
    std::vector<qint64> smallCall, smallReady, largeCall, largeReady;
    for (int i = 0; i < rounds; ++i) {
        activate(small, small.first, smallCall, smallReady);
        activate(large, i % 2 ? large.second : large.first, largeCall, largeReady);
    }
    auto report
        = [rounds](int items, const std::vector<qint64> &call, const std::vector<qint64> &ready) {
              QTextStream(stdout) << "panel build, " << items << " item(s) on the canvas: median "
                                  << median(call) << " us for the activation, " << median(ready)
                                  << " us until laid out and painted (" << rounds << " rounds)\n";
          };
    report(1, smallCall, smallReady);
    report(1000, largeCall, largeReady);
}

void benchRoundTrip(int itemCount, int rounds)
{
    Canvas canvas(itemCount);
    canvas.editor.setActiveItem(canvas.first);
    QCoreApplication::processEvents();
    QSpinBox *x = editorFor(canvas.first, "X")->spinBox();
    IntEdit *y = editorFor(canvas.first, "Y");
    std::vector<qint64> samples;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        const int value = i % 2 ? 40 : 20;
        timer.start();
        // The user's change: the spin box announces it as it does for a keystroke.
        x->setValue(value);
        samples.push_back(timer.nsecsElapsed());
        if (canvas.first->x() != value || x->value() != value
            || y->spinBox()->value() != canvas.first->y()) {
            std::fprintf(stderr, "round trip went wrong: frame x %d, editor %d\n",
                canvas.first->x(), x->value());
            return;
        }
    }
    QTextStream(stdout) << "edit round trip (X editor -> frame -> X, Y, W, H editors), "
                        << itemCount << " item(s): median " << median(samples) << " us (" << rounds
                        << " rounds)\n";
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    qInstallMessageHandler(quietHandler);
    {
        // Registers the fonts that the font editor offers, as at start.
        MainWindow window;
    }
    app.setStyleSheet(QString());

    // "build" or "roundtrip" as the first argument runs only that part (for a profiler).
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only.isEmpty() || only == "build") {
        benchBuild(200);
    }
    if (only.isEmpty() || only == "roundtrip") {
        benchRoundTrip(1, 2000);
        benchRoundTrip(1000, 2000);
    }
    return 0;
}
