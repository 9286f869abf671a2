/*
 * Sends mouse and key events to a canvas, in a ZoomFixture or a whole main window, and checks
 * where a frame lands, which guides are drawn and what the menu and status bar report. The gesture
 * table works through viewport positions, so zoom takes part; the window tests send events
 * straight to the frame with dragFrame(), in canvas coordinates. Guides and the gesture label last
 * as long as the drag, so they are checked while the button is held and again after the release.
 */
#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/GuideOverlay.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"

#include "TestSupport.h"
#include "ZoomedCanvas.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {
// The view pixels of the guides' colour in the picture.
int countGuidePixels(const QImage &image)
{
    // rgb() gives the colour with full alpha, and a pixel counts when it equals that value
    // exactly. A blended guide pixel would be missed.
    const QRgb guide = GuideOverlay::guideColor().rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == guide;
    }
    return count;
}

QImage shownCanvas(ZoomFixture &f)
{
    QCoreApplication::processEvents();
    // RGB32 makes pixel() report full alpha, which the comparison in countGuidePixels() relies on.
    return f.container.canvasView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A drag of the frame from the canvas point through the others, released at the last one;
// check runs while the button is still held at the last point.
void dragFrame(ScreenItem *item, QPoint from, const QList<QPoint> &through,
    const std::function<void()> &check = {})
{
    // Positions relative to where the frame stands, as the window system's are.
    const auto send = [item](QEvent::Type type, QPoint at, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        // pos() is read afresh for each event because the frame moves under the pointer. A press
        // at (30, 30) on a frame at (10, 10) is local (20, 20); at (378, 30), with the frame at
        // (358, 10), it is (20, 20) again.
        const QPoint local = at - item->pos();
        QMouseEvent event(type, local, item->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(item, &event);
    };
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint &point : through)
        send(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    if (check)
        check();
    // last() needs at least one point in the list; an empty one has no place to release at.
    send(QEvent::MouseButtonRelease, through.last(), Qt::LeftButton, Qt::NoButton);
}

// Compares whole texts, first of the menu and then of its entries, so a mnemonic such as "&View"
// would not match. Returns null when nothing matches, and callers check for that before use.
QAction *viewAction(const MainWindow &window, const QString &text)
{
    for (QAction *menu : window.menuBar()->actions()) {
        if (menu->text() != QLatin1String("View"))
            continue;
        for (QAction *action : menu->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}
}

// Qt Test runs the private slots as tests and calls mouseGesturesSnap() once per row that
// mouseGesturesSnap_data() adds.
class tst_Snapping : public QObject
{
    Q_OBJECT

private slots:
    void mouseGesturesSnap_data();
    void mouseGesturesSnap();
    void menuSwitchesSnappingAndOutlines();
    void statusBarFollowsThePointerAndTheGesture();
};

void tst_Snapping::mouseGesturesSnap_data()
{
    // A 200 x 100 canvas; the logo at (140, 20) 16 x 16 stays, the box at (20, 60) 30 x 20 is
    // dragged. Lines to land on: x 0, 100, 200 and 140, 148, 156; y 0, 50, 100 and 20, 28, 36.
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("grab"); // canvas pixel pressed
    QTest::addColumn<QPoint>("canvasDelta"); // how far the pointer goes, in canvas pixels
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QVector<qreal>>("guidesX");
    QTest::addColumn<QVector<qreal>>("guidesY");
    const QPoint inside(35, 70);
    const QVector<qreal> none;
    // The box starts at x 20 and is 30 wide, so a delta of 88 puts it at 108 with its right edge
    // at 138. The line at 140 is 2 away, and the snap moves the box to 110.
    QTest::newRow("100 %, right edge 2 px before the logo's left edge")
        << 1.0 << inside << QPoint(88, 0) << false << QRect(110, 60, 30, 20)
        << QVector<qreal> { 140 } << none;
    QTest::newRow("100 %, left edge 3 px before the logo's left edge")
        << 1.0 << inside << QPoint(117, 0) << false << QRect(140, 60, 30, 20)
        << QVector<qreal> { 140 } << none;
    QTest::newRow("100 %, centre 2 px before the logo's centre")
        << 1.0 << inside << QPoint(111, 0) << false << QRect(133, 60, 30, 20)
        << QVector<qreal> { 148 } << none;
    QTest::newRow("100 %, centre 2 px before the canvas's centre")
        << 1.0 << inside << QPoint(63, 0) << false << QRect(85, 60, 30, 20)
        << QVector<qreal> { 100 } << none;
    QTest::newRow("100 %, right edge 3 px before the canvas's")
        << 1.0 << inside << QPoint(147, 0) << false << QRect(170, 60, 30, 20)
        << QVector<qreal> { 200 } << none;
    // The axes snap separately: y 60 - 26 = 34 goes to 36 while x 83 goes to 85, so one guide of
    // each direction shows.
    QTest::newRow("100 %, top 2 px above the logo's bottom, both ways")
        << 1.0 << inside << QPoint(63, -26) << false << QRect(85, 36, 30, 20)
        << QVector<qreal> { 100 } << QVector<qreal> { 36 };
    QTest::newRow("100 %, 6 px from the canvas's centre: out of reach")
        << 1.0 << inside << QPoint(59, 0) << false << QRect(79, 60, 30, 20) << none << none;
    QTest::newRow("100 %, with Alt")
        << 1.0 << inside << QPoint(63, 0) << true << QRect(83, 60, 30, 20) << none << none;
    // The reach counts view pixels, not canvas pixels: 2 canvas pixels snap at 100 %, but at 400 %
    // they are 8 view pixels and do not, as the next row shows.
    QTest::newRow("400 %, 1 px (4 view px) before the canvas's centre")
        << 4.0 << inside << QPoint(64, 0) << false << QRect(85, 60, 30, 20)
        << QVector<qreal> { 100 } << none;
    QTest::newRow("400 %, 2 px (8 view px) before it: out of reach")
        << 4.0 << inside << QPoint(63, 0) << false << QRect(83, 60, 30, 20) << none << none;
    QTest::newRow("400 %, with Alt")
        << 4.0 << inside << QPoint(64, 0) << true << QRect(84, 60, 30, 20) << none << none;
    QTest::newRow("1600 %, onto the canvas's centre")
        << 16.0 << inside << QPoint(65, 0) << false << QRect(85, 60, 30, 20)
        << QVector<qreal> { 100 } << none;
    QTest::newRow("1600 %, 1 px (16 view px) before it: out of reach")
        << 16.0 << inside << QPoint(64, 0) << false << QRect(84, 60, 30, 20) << none << none;
    // The right edge follows the pointer's column; the left and top ones keep the distance
    // to the pointer that the press had.
    QTest::newRow("100 %, right edge resized 2 px before the canvas's centre")
        << 1.0 << QPoint(49, 70) << QPoint(49, 0) << false << QRect(20, 60, 80, 20)
        << QVector<qreal> { 100 } << none;
    // The pointer goes from y 60 to 37, and the top edge snaps to 36. The bottom stays at 80, so
    // the height becomes 44.
    QTest::newRow("400 %, top edge resized 1 px below the logo's bottom")
        << 4.0 << QPoint(35, 60) << QPoint(0, -23) << false << QRect(20, 36, 30, 44) << none
        << QVector<qreal> { 36 };
    QTest::newRow("1600 %, left edge resized with Alt")
        << 16.0 << QPoint(20, 70) << QPoint(-20, 0) << true << QRect(0, 60, 50, 20) << none << none;
    // The geometry equals that of the row with Alt, so the guide at 0 is what tells the two apart.
    QTest::newRow("1600 %, left edge resized onto the canvas's edge")
        << 16.0 << QPoint(20, 70) << QPoint(-20, 0) << false << QRect(0, 60, 50, 20)
        << QVector<qreal> { 0 } << none;
}

void tst_Snapping::mouseGesturesSnap()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, grab);
    QFETCH(QPoint, canvasDelta);
    QFETCH(bool, alt);
    QFETCH(QRect, geometry);
    QFETCH(QVector<qreal>, guidesX);
    QFETCH(QVector<qreal>, guidesY);
    ZoomFixture f;
    f.addShape(QRect(140, 20, 16, 16));
    ScreenItem *box = f.addShape(QRect(20, 60, 30, 20));
    f.container.setZoom(zoom);
    // Counted after both shapes are added, so the comparison further down sees the gesture's own
    // step alone.
    const int steps = f.screen->undoStack()->count();

    const QPoint from = f.viewportPoint(grab);
    // A canvas pixel covers zoom view pixels, so the delta is scaled: 64 canvas pixels at 400 %
    // are 256 in the view.
    const QPoint to = from + QPoint(qRound(canvasDelta.x() * zoom), qRound(canvasDelta.y() * zoom));
    const Qt::KeyboardModifiers modifiers = alt ? Qt::AltModifier : Qt::NoModifier;
    Pointer pointer(f.container.viewport());
    pointer.move(from);
    pointer.press(from);
    pointer.move(from, Qt::LeftButton, modifiers);
    pointer.move((from + to) / 2, Qt::LeftButton, modifiers);
    pointer.move(to, Qt::LeftButton, modifiers);
    QCOMPARE(box->geometry(), geometry);
    // The guides show while the button is held, one view pixel wide, across the canvas.
    QCOMPARE(f.screen->guides()->verticalGuides(), guidesX);
    QCOMPARE(f.screen->guides()->horizontalGuides(), guidesY);
    const QSize view = f.container.canvasView()->size();
    // A vertical guide fills the view's height and a horizontal one its width. Where two cross,
    // the shared pixel would be counted twice, hence the subtraction: in a 200 x 100 view one of
    // each gives 100 + 200 - 1 = 299 pixels.
    QCOMPARE(countGuidePixels(shownCanvas(f)),
        guidesX.size() * view.height() + guidesY.size() * view.width()
            - guidesX.size() * guidesY.size());

    pointer.release(to);
    QCOMPARE(box->geometry(), geometry);
    QVERIFY(f.screen->guides()->verticalGuides().isEmpty());
    QCOMPARE(countGuidePixels(shownCanvas(f)), 0);
    // The gesture is one step.
    QCOMPARE(f.screen->undoStack()->count(), steps + 1);
    f.screen->undo();
    QCOMPARE(box->geometry(), QRect(20, 60, 30, 20));
}

void tst_Snapping::menuSwitchesSnappingAndOutlines()
{
    ShownMainWindow shown;
    QAction *snap = viewAction(shown.window, "Snap");
    QAction *outlines = viewAction(shown.window, "Show Outlines");
    QVERIFY(snap && outlines);
    QVERIFY(snap->isChecked() && shown.screen->snapping());
    QVERIFY(outlines->isChecked() && shown.screen->outlinesShown());

    snap->trigger();
    QVERIFY(!shown.screen->snapping());
    shown.screen->setFocus();
    shown.press(Qt::Key_H);
    QVERIFY(!outlines->isChecked());
    QVERIFY(!shown.screen->outlinesShown());
    shown.press(Qt::Key_H);
    QVERIFY(shown.screen->outlinesShown());

    // Snap off, a drag goes where the pointer puts it.
    ScreenItem *item = shown.screen->createItemFromJson(
        QJsonObject { { "Type", "Shape" }, { "X", 10 }, { "Y", 10 }, { "W", 40 }, { "H", 40 } });
    item->setGeometry(10, 10, 40, 40);
    // The pointer travels 348 across, taking the frame from x 10 to 358 and its right edge to 398.
    dragFrame(item, QPoint(30, 30), { QPoint(30 + 348, 30) });
    // Snapping would have put the item's centre onto the canvas's (400).
    QCOMPARE(item->pos(), QPoint(358, 10));
}

void tst_Snapping::statusBarFollowsThePointerAndTheGesture()
{
    ShownMainWindow shown;
    ScreenItem *item = shown.screen->createItemFromJson(
        QJsonObject { { "Type", "Shape" }, { "X", 10 }, { "Y", 10 }, { "W", 40 }, { "H", 40 } });
    item->setGeometry(10, 10, 40, 40);
    QLabel *pointer = shown.window.pointerLabel();
    QLabel *gesture = shown.window.gestureLabel();
    QVERIFY(pointer && gesture && pointer->isVisible());

    // Over the empty canvas too.
    QMouseEvent hover(QEvent::MouseMove, QPoint(300, 200),
        shown.screen->mapToGlobal(QPoint(300, 200)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(shown.screen, &hover);
    QCOMPARE(pointer->text(), QString("Pointer 300, 200"));

    // The pointer goes 101 right and 47 down in all, so the frame at (10, 10) reaches (111, 57). A
    // QCOMPARE that fails in the lambda returns from the lambda alone, so the release is still
    // sent.
    dragFrame(item, QPoint(30, 30), { QPoint(60, 45), QPoint(131, 77) }, [&] {
        QCOMPARE(pointer->text(), QString("Pointer 131, 77"));
        QCOMPARE(gesture->text(), QString("X 111  Y 57  W 40  H 40"));
    });
    QVERIFY(gesture->text().isEmpty());

    // A resize by the right edge shows the new width.
    dragFrame(item, QPoint(150, 70), { QPoint(171, 70) },
        [&] { QCOMPARE(gesture->text(), QString("X 111  Y 57  W 60  H 40")); });
    // The frame spanned x 111 to 151, so the press at 150 took its right edge; with the pointer at
    // 171 the width was 171 - 111 = 60.
    QVERIFY(gesture->text().isEmpty());
}

QTEST_MAIN(tst_Snapping)
#include "tst_Snapping.moc"
