// Cost of one step of dragging a large selection: one mouse move over a selected item moves
// 200 selected items on the canvas. Prints the median of 50 steps, with and without the
// repaint that follows, for text items and for frames without content, on a bare canvas and
// on the canvas of the program's window (its style sheet makes the texts paint transparently).
#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void sendMouse(ScreenItem *frame, QEvent::Type type, QPoint canvasPoint, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, canvasPoint - frame->pos(),
        frame->getScreen()->mapToGlobal(canvasPoint), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(frame, &event);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Result
{
    double handling;
    double withPaint;
    bool followed;
};

// Drags `itemCount` selected items, all made by `makeItem`, back and forth over the canvas.
template <typename MakeItem>
Result dragSelection(Screen &screen, int itemCount, int steps, MakeItem makeItem)
{
    if (!QTest::qWaitForWindowExposed(screen.window()))
        return { 0, 0, false };
    for (int i = 0; i < itemCount; ++i)
        makeItem(screen)->setGeometry(i % 20 * 35, i / 20 * 35, 30, 20);
    screen.selectAllShortcutActivated();
    QCoreApplication::processEvents();

    ScreenItem *grabbed = screen.allItems().first();
    grabbed->setFocus();
    const QPoint start(15, 10);
    sendMouse(grabbed, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    sendMouse(grabbed, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);

    std::vector<double> handling;
    std::vector<double> withPaint;
    for (int step = 1; step <= steps; ++step) {
        // Back and forth by 10 pixels, inside the room the selection has on the right.
        const QPoint point = start + QPoint(step % 2 ? 10 : 0, 0);
        QElapsedTimer timer;
        timer.start();
        sendMouse(grabbed, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
        handling.push_back(timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
        withPaint.push_back(timer.nsecsElapsed() / 1e6);
    }
    sendMouse(grabbed, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);

    const int expectedX = steps % 2 ? 10 : 0;
    const bool followed = screen.allItems().first()->x() == expectedX
        && screen.allItems().last()->x() == 19 * 35 + expectedX;
    return { median(handling), median(withPaint), followed };
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The drag writes one diagnostic line per step; keep it out of the measurement's output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(text));
    });

    const int itemCount = 200;
    const int steps = 50;
    const auto newText = [](Screen &screen) {
        screen.newItem("Text");
        return screen.allItems().last();
    };
    const auto newFrame = [](Screen &screen) {
        auto *item = new ScreenItem(&screen);
        item->show();
        return item;
    };
    Result texts;
    Result frames;
    {
        Screen screen;
        screen.setFixedSize(800, 400);
        screen.show();
        texts = dragSelection(screen, itemCount, steps, newText);
    }
    {
        Screen screen;
        screen.setFixedSize(800, 400);
        screen.show();
        frames = dragSelection(screen, itemCount, steps, newFrame);
    }
    Result windowTexts;
    {
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        windowTexts = dragSelection(*window.screen(), itemCount, steps, newText);
    }
    if (!texts.followed || !frames.followed || !windowTexts.followed) {
        fprintf(stderr, "the selection did not follow the drag\n");
        return 1;
    }
    printf("group drag step (one mouse move), %d selected items, median of %d steps:\n", itemCount,
        steps);
    printf("  text items:  %.2f ms handling, %.2f ms with the repaint\n", texts.handling,
        texts.withPaint);
    printf("  empty frames: %.2f ms handling, %.2f ms with the repaint\n", frames.handling,
        frames.withPaint);
    printf("  text items in the program's window: %.2f ms handling, %.2f ms with the repaint\n",
        windowTexts.handling, windowTexts.withPaint);
    return 0;
}
