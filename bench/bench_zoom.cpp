// The zoomed view against the same job at 100 %, in the shown main window (its style sheet
// applied), timed until the window has painted, round by round in the same process. The
// table's floor column is the job at 100 %, so its ratio is zoomed / 100 %:
//
// - "paint 25%": the visible part of a 1920 x 1080 canvas with 200 items repainted at 25 %
//   (the whole canvas, 480 x 270 view pixels) against 100 % (the part the window shows);
//   plainly (the reduced view keeps its picture) and with everything on the canvas changed;
// - "paint 1600%": the visible part of a 96 x 32 canvas at 1600 % against 100 % (all of it);
// - "drag step 25%": one mouse move that drags 200 selected items, until painted, at 25 %
//   against 100 %.
// N is the number of items on the canvas.
//
// Run: QT_QPA_PLATFORM=offscreen bench_zoom [--quick] [--rounds N] [--only paint,drag]

#include "BenchKit.h"

#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"
#include "screen/ZoomedCanvasView.h"

#include <QApplication>
#include <QJsonObject>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

namespace {

// The widget that shows the canvas on the screen: the canvas at 100 %, else the view's
// viewport.
QWidget *paintedWidget(ScreenContainer *container)
{
    QWidget *shown = container->canvasView();
    if (shown == container->zoomedView())
        return container->zoomedView()->viewport();
    return shown;
}

// Items by turns texts and shapes, 80 x 40, in rows over the canvas.
void fillCanvas(Screen *screen, int count, int perRow)
{
    for (int i = 0; i < count; ++i) {
        const QRect geometry(20 + (i % perRow) * 94, 20 + (i / perRow) * 104, 80, 40);
        const QJsonObject record { { "Type", i % 2 == 0 ? "Text" : "Shape" }, { "X", geometry.x() },
            { "Y", geometry.y() }, { "W", geometry.width() }, { "H", geometry.height() } };
        screen->createItemFromJson(record)->setGeometry(geometry);
    }
}

// With `changed` the canvas itself asks to be repainted (everything on it changed), else only
// the widget that shows it (the window was uncovered, say).
double repaintMs(ScreenContainer *container, bench::PaintProbe &probe, bool changed)
{
    bench::settle();
    QElapsedTimer timer;
    timer.start();
    probe.arm();
    if (changed)
        container->screen()->update();
    else
        paintedWidget(container)->update();
    probe.waitPainted();
    return bench::elapsedMs(timer);
}

// Where a mouse event over the middle of an item goes: to the item at 100 %, to the zoomed
// view's viewport otherwise. The point is kept in the container's viewport, which does not
// move, and mapped into the receiver for each event: a dragged item moves under the pointer.
struct Aim
{
    QWidget *receiver = nullptr;
    QWidget *viewport = nullptr;
    QPoint atViewport;

    QPoint local(QPoint offset = QPoint()) const
    {
        return receiver->mapFrom(viewport, atViewport + offset);
    }
};

Aim aimAt(ScreenContainer *container, ScreenItem *item)
{
    const double zoom = container->zoom();
    const QPoint canvasPoint = item->geometry().center();
    const QPoint inInner = container->canvasView()->pos()
        + QPoint(int(canvasPoint.x() * zoom), int(canvasPoint.y() * zoom));
    Aim aim;
    aim.viewport = container->viewport();
    aim.atViewport = inInner
        - QPoint(
            container->horizontalScrollBar()->value(), container->verticalScrollBar()->value());
    QWidget *target = paintedWidget(container);
    aim.receiver = target == item->getScreen() ? static_cast<QWidget *>(item) : target;
    return aim;
}

void sendMove(const Aim &aim, QPoint offset, Qt::MouseButtons buttons)
{
    const QPoint at = aim.local(offset);
    QMouseEvent move(QEvent::MouseMove, at, aim.receiver->mapToGlobal(at), Qt::NoButton, buttons,
        Qt::NoModifier);
    QApplication::sendEvent(aim.receiver, &move);
}

// Hover, press, a drag step there and one back (so the items stay where they are), release;
// adds the time of each step, from the mouse move until the window has painted.
void dragSteps(ScreenContainer *container, ScreenItem *grabbed, bench::PaintProbe &probe,
    bench::Samples &samples)
{
    const Aim aim = aimAt(container, grabbed);
    grabbed->setFocus();
    sendMove(aim, QPoint(), Qt::NoButton);
    QTest::mousePress(aim.receiver, Qt::LeftButton, Qt::NoModifier, aim.local());
    for (const QPoint offset : { QPoint(2, 0), QPoint(0, 0) }) {
        bench::settle();
        QElapsedTimer timer;
        timer.start();
        probe.arm();
        sendMove(aim, offset, Qt::LeftButton);
        probe.waitPainted();
        samples.add(bench::elapsedMs(timer));
    }
    QTest::mouseRelease(aim.receiver, Qt::LeftButton, Qt::NoModifier, aim.local());
}

}

int main(int argc, char *argv[])
{
    bench::defaultToOffscreen();
    QApplication application(argc, argv);
    bench::quietDebugLog();
    const bench::Options options = bench::Options::parse(application.arguments());
    const int rounds = options.roundsOr(25, 7);

    MainWindow window;
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    Screen *screen = window.screen();
    ScreenContainer *container = window.container();
    bench::PaintProbe probe(&window);
    bench::Table table;
    table.checkRatioAt({ 2, 200 });
    const QString paintSmall = QStringLiteral("paint 25%");
    const QString changedSmall = QStringLiteral("paint 25%, all changed");
    const QString drag = QStringLiteral("drag step 25%");
    const QString paintLarge = QStringLiteral("paint 1600%");

    screen->setFixedSize(1920, 1080);
    fillCanvas(screen, 200, 20);
    screen->selectAllShortcutActivated();
    ScreenItem *grabbed = screen->allItems().at(110);
    bench::settle();
    for (int round = -1; round < rounds; ++round) {
        for (const double zoom : { 1.0, 0.25 }) {
            container->setZoom(zoom);
            for (const QString &operation : { paintSmall, changedSmall }) {
                if (!options.wants(operation))
                    continue;
                const double ms = repaintMs(container, probe, operation == changedSmall);
                if (round >= 0)
                    (zoom == 1.0 ? table.floor(operation, 200) : table.program(operation, 200))
                        .add(ms);
            }
            if (options.wants(drag)) {
                bench::Samples steps;
                dragSteps(container, grabbed, probe, steps);
                if (round >= 0)
                    (zoom == 1.0 ? table.floor(drag, 200) : table.program(drag, 200))
                        .add(steps.median());
            }
        }
    }

    container->setZoom(1.0);
    const QList<ScreenItem *> items = screen->allItems();
    qDeleteAll(items);
    screen->setFixedSize(96, 32);
    screen->createItemFromJson(QJsonObject { { "Type", "Text" } })->setGeometry(0, 0, 60, 32);
    screen->createItemFromJson(QJsonObject { { "Type", "Shape" } })->setGeometry(62, 4, 30, 24);
    bench::settle();
    if (options.wants(paintLarge)) {
        for (int round = -1; round < rounds; ++round) {
            for (const double zoom : { 1.0, 16.0 }) {
                container->setZoom(zoom);
                const double ms = repaintMs(container, probe, true);
                if (round >= 0)
                    (zoom == 1.0 ? table.floor(paintLarge, 2) : table.program(paintLarge, 2))
                        .add(ms);
            }
        }
    }
    std::printf("view zoom; floor = the same job at 100 %% in the same window\n");
    container->setZoom(16.0);
    const QSize shown = paintedWidget(container)->visibleRegion().boundingRect().size();
    std::printf("1600 %%: %d x %d view pixels painted against 96 x 32 at 100 %%\n", shown.width(),
        shown.height());
    table.print("zoom", { paintSmall, changedSmall, drag, paintLarge });
    return 0;
}
