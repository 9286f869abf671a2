/*
 * Tests the frame around a canvas item with real and synthetic mouse and key events: which edge
 * the pointer grabs, how resizing and group moves are limited, how clicks change the selection,
 * and what happens on delete, in render mode and on refused edits. init() gives every row a new
 * shown canvas and cleanup() deletes it. frame() puts a ProbeContent into each test frame, so most
 * tests do not depend on a real content, and drag() and hover() take points in canvas coordinates.
 * Tests about records use createItemFromJson() instead, since those need a type the canvas can
 * create.
 */
#include "TestSupport.h"

#include "content/ContentViewer.h"
#include "items/ResizeMode.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QUndoStack>
#include <QtTest>

Q_DECLARE_METATYPE(ResizeMode)

namespace {

// The smallest content: it follows the frame's geometry and counts the double clicks it is given.
class ProbeContent final : public ContentViewer
{
public:
    // Handing the frame to the base class is what attaches the content: frame() keeps no pointer,
    // and the tests reach it through ScreenItem::content().
    explicit ProbeContent(ScreenItem *frame) : ContentViewer(frame) { m_values["Type"] = "Probe"; }

    QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() override
    {
        return {};
    }
    void anyValueChanged() override { }
    // The one override that passes something on. Without it the content's W would not follow the
    // frame, which resizeByMouse() checks.
    void storeGeometry(QRect geometry) override { storeAndAnnounceGeometry(geometry); }
    QVariant getMinValue(QString) override { return {}; }
    QVariant getMaxValue(QString) override { return {}; }
    void buildSettingsPanel(QWidget *) override { }

    int doubleClicks = 0;
    // When false, the event is ignored and Qt passes it to the parent widget, here the frame.
    bool acceptsDoubleClick = true;

protected:
    // Shows the frame's border and handles, as every real content does.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintFrameMarks(&painter, this);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Counted before the event is accepted or ignored, so both cases are counted alike.
        ++doubleClicks;
        event->setAccepted(acceptsDoubleClick);
    }
};

// Counts the mouse presses that reach the widget it watches.
class PressCounter final : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a press and 0 for other events. Returning false lets the event
        // go on to the watched widget, so watching changes nothing.
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

// Sends a mouse event to the frame at a point given in canvas coordinates.
void sendMouse(ScreenItem *frame, QEvent::Type type, QPoint canvasPoint, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    // The local point is worked out from where the frame is now. During a drag the frame moves
    // between events, so the same canvas point gives different local points.
    QMouseEvent event(type, canvasPoint - frame->pos(),
        frame->getScreen()->mapToGlobal(canvasPoint), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(frame, &event);
}

void hover(ScreenItem *frame, QPoint canvasPoint)
{
    // No button is held, so this is a plain pointer move. hitTest() reads the resize mode after
    // just such a move.
    sendMouse(frame, QEvent::MouseMove, canvasPoint, Qt::NoButton, Qt::NoButton);
}

// Hovers over `from` with the frame focused, presses there, drags along `path`, releases.
void drag(ScreenItem *frame, QPoint from, const QList<QPoint> &path)
{
    // Focus first and then the hover, in the same order as hitTest(), so that the mode is set for
    // the grabbed point before the press.
    frame->setFocus();
    hover(frame, from);
    // A real press, so that a Ctrl held for an earlier click counts as released.
    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, from - frame->pos());
    for (const QPoint &point : path)
        sendMouse(frame, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    // The position is read again because the frame may have moved along the path. The path needs
    // at least one point, since its last one is the place of release.
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, path.last() - frame->pos());
}

}

class tst_ScreenItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hitTest_data();
    void hitTest();
    void resizeByMouse_data();
    void resizeByMouse();
    void resizeIsCutAtCanvasEdges_data();
    void resizeIsCutAtCanvasEdges();
    void groupMoveStopsAtLeftEdge();
    void groupMoveKeepsBoxInsideRightAndBottom();
    void pressOnMemberKeepsSelection();
    void pressOutsideSelectionSelectsOnlyThis();
    void ctrlClickLeavingOneActivatesIt();
    void keyboardMovesAndResizesWithoutLimits();
    void deleteKeyDeletesSelectionAndEmptiesIt();
    void contentShownAgainIsRepainted();
    void doubleClickReachesContent_data();
    void doubleClickReachesContent();
    void renderModeIgnoresMouseAndKeys();
    void frameMovedOverTheEdgeKeepsItsRecord_data();
    void frameMovedOverTheEdgeKeepsItsRecord();
    void typeAndNameRefuseEdits_data();
    void typeAndNameRefuseEdits();

private:
    ScreenItem *frame(QRect geometry);

    // Belongs to one test row; frames made by frame() are created on it.
    Screen *m_screen = nullptr;
};

void tst_ScreenItem::initTestCase()
{
    // Lets the signal spies store the item pointers that the canvas announces.
    qRegisterMetaType<ScreenItem *>();
}

void tst_ScreenItem::init()
{
    // The expected numbers in the tests rest on a canvas of 800 by 400 pixels.
    m_screen = newShownCanvas();
    QVERIFY(m_screen);
    // A Ctrl left over from an earlier row would turn the plain clicks of this one into Ctrl
    // clicks.
    QCOMPARE(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
}

void tst_ScreenItem::cleanup()
{
    delete m_screen;
    m_screen = nullptr;
}

// Places the frame before the content is attached, so the content starts with its final geometry.
// show() is needed because a child added to a visible parent stays hidden otherwise.
ScreenItem *tst_ScreenItem::frame(QRect geometry)
{
    auto *item = new ScreenItem(m_screen);
    item->setGeometry(geometry);
    new ProbeContent(item);
    item->show();
    return item;
}

void tst_ScreenItem::hitTest_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QPoint>("pointer"); // canvas coordinates
    QTest::addColumn<ResizeMode>("mode");
    QTest::addColumn<Qt::CursorShape>("cursor");

    // The box covers columns 10 to 109 and rows 10 to 59. The bands are not symmetric: three
    // pixels at the left and top (10 to 12), two at the right (108, 109) and bottom (58, 59).
    const QRect box(10, 10, 100, 50);
    QTest::newRow("left band, 3rd column")
        << box << QPoint(12, 30) << ResizeMode::Left << Qt::SizeHorCursor;
    QTest::newRow("just inside left band")
        << box << QPoint(13, 30) << ResizeMode::Move << Qt::ArrowCursor;
    QTest::newRow("right band, 2nd last column")
        << box << QPoint(108, 30) << ResizeMode::Right << Qt::SizeHorCursor;
    QTest::newRow("just inside right band")
        << box << QPoint(107, 30) << ResizeMode::Move << Qt::ArrowCursor;
    QTest::newRow("top band, 3rd row")
        << box << QPoint(50, 12) << ResizeMode::Top << Qt::SizeVerCursor;
    QTest::newRow("just inside top band")
        << box << QPoint(50, 13) << ResizeMode::Move << Qt::ArrowCursor;
    QTest::newRow("bottom band, 2nd last row")
        << box << QPoint(50, 58) << ResizeMode::Bottom << Qt::SizeVerCursor;
    QTest::newRow("just inside bottom band")
        << box << QPoint(50, 57) << ResizeMode::Move << Qt::ArrowCursor;
    // A point in two bands is a corner, and the opposite corners share a diagonal cursor.
    QTest::newRow("top-left corner")
        << box << QPoint(12, 12) << ResizeMode::TopLeft << Qt::SizeFDiagCursor;
    QTest::newRow("top-right corner")
        << box << QPoint(108, 12) << ResizeMode::TopRight << Qt::SizeBDiagCursor;
    QTest::newRow("bottom-right corner")
        << box << QPoint(109, 59) << ResizeMode::BottomRight << Qt::SizeFDiagCursor;
    QTest::newRow("bottom-left corner")
        << box << QPoint(10, 58) << ResizeMode::BottomLeft << Qt::SizeBDiagCursor;

    // Three columns are too few for both bands: column 11 is in the left one (10 to 12) and in the
    // right one (11, 12). Left wins along the side, but right wins in the corner, so the order of
    // the checks matters.
    const QRect narrow(10, 10, 3, 50);
    QTest::newRow("3 wide, middle column halfway down")
        << narrow << QPoint(11, 35) << ResizeMode::Left << Qt::SizeHorCursor;
    QTest::newRow("3 wide, middle column in top band")
        << narrow << QPoint(11, 11) << ResizeMode::TopRight << Qt::SizeBDiagCursor;
    // The same overlap in height: row 11 belongs to the top and the bottom band, and top wins.
    const QRect flat(10, 10, 100, 3);
    QTest::newRow("3 high, middle row, no side band")
        << flat << QPoint(50, 11) << ResizeMode::Top << Qt::SizeVerCursor;
}

void tst_ScreenItem::hitTest()
{
    QFETCH(QRect, geometry);
    QFETCH(QPoint, pointer);
    QFETCH(ResizeMode, mode);
    QFETCH(Qt::CursorShape, cursor);

    ScreenItem *item = frame(geometry);
    item->setFocus();
    hover(item, pointer);
    QCOMPARE(item->resizeMode(), mode);
    QCOMPARE(item->cursor().shape(), cursor);
}

void tst_ScreenItem::resizeByMouse_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<QRect>("expected");

    // The pointer asks for far more, but the width ends at 800 - 700 = 100.
    QTest::newRow("right edge past the canvas: width SW - X")
        << QRect(700, 10, 50, 50) << QPoint(748, 30) << QList<QPoint> { { 900, 30 } }
        << QRect(700, 10, 100, 50);
    // The pointer ends 2 pixels right of X, below the smallest width a mouse drag leaves.
    QTest::newRow("right edge left of X+4: width 4")
        << QRect(100, 100, 100, 50) << QPoint(198, 120) << QList<QPoint> { { 102, 120 } }
        << QRect(100, 100, 4, 50);
    // The right edge is at 700 + 100 = 800. The frame was grabbed 1 pixel inside its left edge, so
    // X becomes 650 - 1 = 649, while the width stays 100.
    QTest::newRow("left edge of a frame at the right edge slides it") << QRect(700, 10, 100,
        50) << QPoint(701, 30) << QList<QPoint> { { 650, 30 } } << QRect(649, 10, 100, 50);
    // X becomes 300 - 1 = 299, beyond the old right edge at 200, so the frame moves along at its
    // smallest width.
    QTest::newRow("left edge past the right edge keeps 4 and follows") << QRect(100, 100, 100,
        50) << QPoint(101, 120) << QList<QPoint> { { 300, 120 } } << QRect(299, 100, 4, 50);
    // Two steps, so that an error added with each move would show. X ends at 151 - 1 = 150 and the
    // right edge stays at 300, which gives a width of 150.
    QTest::newRow("left edge outward")
        << QRect(200, 100, 100, 50) << QPoint(201, 120)
        << QList<QPoint> { { 181, 120 }, { 151, 120 } } << QRect(150, 100, 150, 50);
    // X stops at 0 and the right edge stays at 10 + 100 = 110. The second step, further out, must
    // not add more width.
    QTest::newRow("left edge past the canvas's left edge keeps the right edge")
        << QRect(10, 100, 100, 50) << QPoint(11, 120)
        << QList<QPoint> { { -20, 120 }, { -60, 120 } } << QRect(0, 100, 110, 50);
    QTest::newRow("top edge past the canvas's top edge keeps the bottom edge")
        << QRect(100, 10, 100, 50) << QPoint(150, 11)
        << QList<QPoint> { { 150, -30 }, { 150, -50 } } << QRect(100, 0, 100, 60);
    // X = 121 - 1 = 120 and Y = 111 - 1 = 110. The bottom-right corner stays at (200, 150), which
    // leaves 80 by 40.
    QTest::newRow("top-left corner inward")
        << QRect(100, 100, 100, 50) << QPoint(101, 101) << QList<QPoint> { { 121, 111 } }
        << QRect(120, 110, 80, 40);
    QTest::newRow("bottom edge past the canvas: height SH - Y") << QRect(10, 350, 100,
        40) << QPoint(50, 388) << QList<QPoint> { { 50, 500 } } << QRect(10, 350, 100, 50);
    QTest::newRow("top edge of a frame at the bottom slides it") << QRect(10, 350, 100,
        50) << QPoint(50, 351) << QList<QPoint> { { 50, 300 } } << QRect(10, 299, 100, 50);
}

void tst_ScreenItem::resizeByMouse()
{
    QFETCH(QRect, geometry);
    QFETCH(QPoint, grab);
    QFETCH(QList<QPoint>, path);
    QFETCH(QRect, expected);

    ScreenItem *item = frame(geometry);
    ScreenItem *other = frame(QRect(400, 200, 50, 50));
    // Another selected item must not be resized with the one under the pointer.
    m_screen->selectAllShortcutActivated();
    // The last announced geometry has to be the final one, since listeners know the frame by this
    // signal.
    QSignalSpy geometries(item, &ScreenItem::newGeometry);
    drag(item, grab, path);
    QCOMPARE(item->geometry(), expected);
    QCOMPARE(other->geometry(), QRect(400, 200, 50, 50));
    QVERIFY(!geometries.isEmpty());
    QCOMPARE(geometries.last().at(0).toRect(), expected);
    // The content's own record of the width has to follow the drag as well.
    QCOMPARE(item->content()->getValue("W").toInt(), expected.width());
}

void tst_ScreenItem::resizeIsCutAtCanvasEdges_data()
{
    QTest::addColumn<QRect>("requested");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("bottom overhang cut at SH - y")
        << QRect(10, 380, 100, 50) << QRect(10, 380, 100, 20);
    QTest::newRow("right overhang cut at SW - x")
        << QRect(750, 10, 100, 50) << QRect(750, 10, 50, 50);
    // 800 - 790 = 10 pixels remain across and 400 - 395 = 5 down.
    QTest::newRow("both") << QRect(790, 395, 30, 30) << QRect(790, 395, 10, 5);
    QTest::newRow("inside stays") << QRect(700, 350, 100, 50) << QRect(700, 350, 100, 50);
    // Keyboard moves have no limit; such a frame keeps no width and the cut must not loop.
    QTest::newRow("frame beyond the right edge") << QRect(810, 10, 20, 20) << QRect(810, 10, 0, 20);
}

void tst_ScreenItem::resizeIsCutAtCanvasEdges()
{
    QFETCH(QRect, requested);
    QFETCH(QRect, expected);

    // Starts small at the requested place, so that the cut comes from the resize below and not
    // from the setup. The frame beyond the right edge has 800 - 810 = -10 pixels left, which
    // counts as 0.
    ScreenItem *item = frame(QRect(requested.topLeft(), QSize(5, 5)));
    QSignalSpy geometries(item, &ScreenItem::newGeometry);
    item->resize(requested.size());
    QCOMPARE(item->geometry(), expected);
    QVERIFY(!geometries.isEmpty());
    QCOMPARE(geometries.last().at(0).toRect(), expected);
}

void tst_ScreenItem::groupMoveStopsAtLeftEdge()
{
    ScreenItem *a = frame(QRect(20, 100, 50, 50));
    ScreenItem *b = frame(QRect(100, 150, 50, 50));
    ScreenItem *outside = frame(QRect(300, 300, 50, 50));
    // The middle of a 50 by 50 frame is outside the edge bands, so this click cannot start a
    // resize.
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(25, 25));
    QCOMPARE(m_screen->selectedItems(), (QList<ScreenItem *> { a, b }));

    QSignalSpy bGeometries(b, &ScreenItem::newGeometry);
    // The pointer holds a at 25 pixels from its corner. The first step brings a to x = 0, and
    // later steps change just y, ending at 140 - 25 = 115. So a moves by (-20, +15), and b has to
    // move by the same amount to (80, 165).
    drag(a, QPoint(45, 125), { { 25, 130 }, { -100, 130 }, { -300, 140 } });
    QCOMPARE(a->pos(), QPoint(0, 115));
    QCOMPARE(b->pos(), QPoint(80, 165));
    QCOMPARE(outside->pos(), QPoint(300, 300));
    QVERIFY(!bGeometries.isEmpty());
    QCOMPARE(bGeometries.last().at(0).toRect(), QRect(80, 165, 50, 50));
}

void tst_ScreenItem::groupMoveKeepsBoxInsideRightAndBottom()
{
    ScreenItem *a = frame(QRect(500, 100, 50, 50));
    ScreenItem *b = frame(QRect(600, 200, 100, 50));
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(25, 25));
    // Qt Test fails the test if this message does not appear, so its text is tied to the debug
    // output of the move.
    QTest::ignoreMessage(QtDebugMsg, "newMin =  QPoint(800,400)");
    // The pointer asks for +300 both ways. The box around both frames ends at (700, 250), so 100
    // across and 150 down are left, and both frames move by exactly that.
    drag(b, QPoint(650, 225), { { 950, 525 } });
    QCOMPARE(b->geometry(), QRect(700, 350, 100, 50));
    QCOMPARE(a->pos(), QPoint(600, 250));
}

void tst_ScreenItem::pressOnMemberKeepsSelection()
{
    ScreenItem *a = frame(QRect(10, 10, 50, 50));
    ScreenItem *b = frame(QRect(100, 10, 50, 50));
    ScreenItem *c = frame(QRect(200, 10, 50, 50));
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(25, 25));
    QTest::mouseClick(c, Qt::LeftButton, Qt::ControlModifier, QPoint(25, 25));

    QSignalSpy announced(m_screen, &Screen::showSettingsFor);
    // A plain press on a selected frame has to keep the group, as dragging a group starts with
    // one.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    QCOMPARE(m_screen->selectedItems(), (QList<ScreenItem *> { a, b, c }));
    QVERIFY(a->isSelected() && b->isSelected() && c->isSelected());
    QCOMPARE(announced.count(), 1);
    // With three frames selected there is no single item to show settings for, so null is
    // announced.
    QCOMPARE(announced.first().at(0).value<ScreenItem *>(), nullptr);
}

void tst_ScreenItem::pressOutsideSelectionSelectsOnlyThis()
{
    ScreenItem *a = frame(QRect(10, 10, 50, 50));
    ScreenItem *b = frame(QRect(100, 10, 50, 50));
    ScreenItem *c = frame(QRect(200, 10, 50, 50));
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(25, 25));

    QSignalSpy announced(m_screen, &Screen::showSettingsFor);
    // In contrast to a press on a member, this replaces the whole selection and announces the
    // pressed frame.
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    QCOMPARE(m_screen->selectedItems(), QList<ScreenItem *> { c });
    QVERIFY(!a->isSelected() && !b->isSelected() && c->isSelected());
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().at(0).value<ScreenItem *>(), c);
}

void tst_ScreenItem::ctrlClickLeavingOneActivatesIt()
{
    ScreenItem *a = frame(QRect(10, 10, 50, 50));
    ScreenItem *b = frame(QRect(100, 10, 50, 50));
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    QSignalSpy announced(m_screen, &Screen::showSettingsFor);
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(25, 25));
    QCOMPARE(announced.count(), 1);
    // Going from one selected frame to two also ends the single active item.
    QCOMPARE(announced.last().at(0).value<ScreenItem *>(), nullptr);

    // Ctrl again on b takes it out; a is alone and becomes the active item.
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(25, 25));
    QCOMPARE(m_screen->selectedItems(), QList<ScreenItem *> { a });
    QCOMPARE(announced.count(), 2);
    QCOMPARE(announced.last().at(0).value<ScreenItem *>(), a);
    QVERIFY(a->isSelected());
    QVERIFY(!b->isSelected());
}

void tst_ScreenItem::keyboardMovesAndResizesWithoutLimits()
{
    // One pixel wide, so that a single step reaches width 0. The click below has to hit column 0,
    // the only one there is.
    ScreenItem *a = frame(QRect(0, 10, 1, 50));
    ScreenItem *b = frame(QRect(100, 10, 50, 50));
    ScreenItem *outside = frame(QRect(300, 10, 50, 50));
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(0, 25));
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(25, 25));

    // The key goes to a, but the whole selection shrinks. The smallest width of 4 for mouse drags
    // does not apply to keys.
    QTest::keyClick(a, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(a->size(), QSize(0, 50));
    QCOMPARE(b->size(), QSize(49, 50));

    QSignalSpy bGeometries(b, &ScreenItem::newGeometry);
    QTest::keyClick(a, Qt::Key_Left, Qt::ControlModifier);
    // Keys may push a frame past the left edge, where a mouse move stops at 0.
    QCOMPARE(a->pos(), QPoint(-1, 10));
    QCOMPARE(b->pos(), QPoint(99, 10));
    QVERIFY(!bGeometries.isEmpty());
    QCOMPARE(bGeometries.last().at(0).toRect(), QRect(99, 10, 49, 50));

    QTest::keyClick(a, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(a, Qt::Key_Up, Qt::ControlModifier);
    // Shift+Down made the height 51 and Ctrl+Up took y from 10 to 9.
    QCOMPARE(a->geometry(), QRect(-1, 9, 0, 51));

    // A plain arrow moves by a pixel as well, Ctrl+Shift by ten.
    QTest::keyClick(a, Qt::Key_Right);
    QCOMPARE(a->geometry(), QRect(0, 9, 0, 51));
    QTest::keyClick(a, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(a->geometry(), QRect(0, 19, 0, 51));
    // Both frames took the same steps: x went back from 99 to 100, y from 9 to 19.
    QCOMPARE(b->geometry(), QRect(100, 19, 49, 51));

    // Other modifier combinations change nothing but still announce the geometry.
    bGeometries.clear();
    QTest::keyClick(a, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(a, Qt::Key_Right, Qt::ShiftModifier | Qt::AltModifier);
    QCOMPARE(a->geometry(), QRect(0, 19, 0, 51));
    QCOMPARE(b->geometry(), QRect(100, 19, 49, 51));
    QVERIFY(!bGeometries.isEmpty());
    // A frame outside the selection has to stay untouched by all of these keys.
    QCOMPARE(outside->geometry(), QRect(300, 10, 50, 50));
}

void tst_ScreenItem::deleteKeyDeletesSelectionAndEmptiesIt()
{
    // Taken before there are frames, as the picture that the places of the deleted ones have to
    // show again.
    const QImage emptyCanvas = m_screen->grab().toImage();
    ScreenItem *a = frame(QRect(10, 10, 50, 50));
    ScreenItem *b = frame(QRect(100, 10, 50, 50));
    ScreenItem *kept = frame(QRect(200, 10, 50, 50));
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(25, 25));
    QPointer<ScreenItem> aAlive(a), bAlive(b);
    a->setFocus();
    // Focus is waited for, because the check after the key press means something only if the frame
    // held it before.
    QTRY_VERIFY(a->hasFocus());

    QTest::keyClick(a, Qt::Key_Delete);
    // The selection is empty at once, although the frames themselves are deleted later by the
    // event loop.
    QVERIFY(m_screen->selectedItems().isEmpty());

    // Until the event loop deletes them, the removed frames are gone for the user: they
    // show nothing, a click where one was reaches the canvas under it, and the focus has
    // left the frame that held it.
    QVERIFY(aAlive && bAlive);
    QVERIFY(!a->hasFocus());
    const QImage shown = m_screen->grab().toImage();
    // Compares the two places alone, because the third frame is still shown.
    QCOMPARE(shown.copy(b->geometry()), emptyCanvas.copy(b->geometry()));
    QCOMPARE(shown.copy(a->geometry()), emptyCanvas.copy(a->geometry()));
    PressCounter pressesOnB;
    b->installEventFilter(&pressesOnB);
    // Sent to the window and not to a widget, so that Qt chooses the receiver. The point is the
    // middle of where b was.
    QTest::mouseClick(m_screen->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(125, 35));
    QCOMPARE(pressesOnB.presses, 0);
    QVERIFY(m_screen->selectedItems().isEmpty());

    // Runs the deletions that are pending; until here both pointers had to be alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(aAlive.isNull());
    QVERIFY(bAlive.isNull());
    QCOMPARE(m_screen->allItems(), QList<ScreenItem *> { kept });
}

void tst_ScreenItem::contentShownAgainIsRepainted()
{
    // The frame repaints for its content: a content hidden and shown again, with nothing else
    // changed, is on the screen again with its marks.
    ScreenItem *item = frame(QRect(10, 10, 80, 40));
    // The window has to be up to date before the content is hidden, or an old repaint could hide a
    // missing one.
    QTRY_COMPARE(shownPixels(m_screen), renderedPixels(m_screen));
    item->content()->hide();
    QTRY_COMPARE(shownPixels(m_screen), renderedPixels(m_screen));
    const QImage withoutContent = shownPixels(m_screen);
    item->content()->show();
    QTRY_COMPARE(shownPixels(m_screen), renderedPixels(m_screen));
    // Shows that the content is really visible; two pictures without it would also pass the
    // comparison above.
    QVERIFY(shownPixels(m_screen) != withoutContent);
}

void tst_ScreenItem::doubleClickReachesContent_data()
{
    QTest::addColumn<bool>("accepts");
    QTest::newRow("content takes it") << true;
    // An ignored double click travels back up to the frame; it must not be handed on again.
    QTest::newRow("content ignores it") << false;
}

void tst_ScreenItem::doubleClickReachesContent()
{
    QFETCH(bool, accepts);
    ScreenItem *item = frame(QRect(10, 10, 100, 50));
    // The cast relies on frame() having attached a ProbeContent.
    auto *content = static_cast<ProbeContent *>(item->content());
    content->acceptsDoubleClick = accepts;
    QTest::mouseDClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(50, 25));
    // Exactly one: a frame that handed the returned event down again would raise the count.
    QCOMPARE(content->doubleClicks, 1);
}

void tst_ScreenItem::renderModeIgnoresMouseAndKeys()
{
    ScreenItem *item = frame(QRect(10, 10, 100, 50));
    m_screen->goToRenderMode();
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(50, 25));
    QVERIFY(m_screen->selectedItems().isEmpty());
    // The click was ignored, so the frame is selected this way to give the key a target.
    m_screen->selectAllShortcutActivated();
    QTest::keyClick(item, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(item->pos(), QPoint(10, 10));
    m_screen->goOutRenderMode();
    QTest::keyClick(item, Qt::Key_Right, Qt::ControlModifier);
    // The same key now moves the frame by a pixel, which shows that render mode alone had stopped
    // it.
    QCOMPARE(item->pos(), QPoint(11, 10));
}

void tst_ScreenItem::frameMovedOverTheEdgeKeepsItsRecord_data()
{
    QTest::addColumn<QString>("push");
    QTest::newRow("X set to 788 (hostile sample)") << "record";
    QTest::newRow("Ctrl+Right past the right edge") << "keys";
    QTest::newRow("Ctrl+Down past the bottom edge") << "keys down";
    // Found by fuzzing: the keys move a frame past the left and top edges without limit, but
    // a copy read its record's X and Y limited to 0.
    QTest::newRow("Ctrl+Left past the left edge") << "keys left";
    QTest::newRow("Ctrl+Up past the top edge") << "keys up";
}

// A frame pushed over the canvas's right or bottom edge is cut there: its record, a copy
// made from it and the same record read again all give the frame that is shown.
void tst_ScreenItem::frameMovedOverTheEdgeKeepsItsRecord()
{
    QFETCH(QString, push);
    ScreenItem *item = nullptr;
    if (push == "record") {
        // A text 30 wide whose X is then set to 788 on the 800 wide canvas.
        const QJsonArray sample = QJsonDocument::fromJson(
            TestFiles::readFile(
                QStringLiteral(TEST_DATA_DIR "/hostile/record-past-canvas-edge.json")))
                                      .array();
        // The sample holds an item record and one edit, given as a key and a value.
        QCOMPARE(sample.size(), 2);
        item = m_screen->createItemFromJson(sample.at(0).toObject());
        QVERIFY(item);
        const QJsonArray edit = sample.at(1).toArray();
        m_screen->setItemValue(item, edit.at(0).toString(), edit.at(1).toInt());
    } else {
        const bool farSide = push == "keys" || push == "keys down";
        // The far start leaves 10 pixels to the right and bottom edges (760 + 30 = 790, 360 + 30 =
        // 390), the near one 5 to the left and top, so 15 steps cross the edge in each case.
        item = m_screen->createItemFromJson({ { "Type", "Shape" }, { "X", farSide ? 760 : 5 },
            { "Y", farSide ? 360 : 5 }, { "W", 30 }, { "H", 30 } });
        QVERIFY(item);
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
        const QMap<QString, Qt::Key> keys { { "keys", Qt::Key_Right },
            { "keys down", Qt::Key_Down }, { "keys left", Qt::Key_Left },
            { "keys up", Qt::Key_Up } };
        for (int i = 0; i < 15; ++i)
            QTest::keyClick(item, keys.value(push), Qt::ControlModifier);
        // At the far side the frame is cut: x = 775 leaves 800 - 775 = 25 of its 30 pixels. At the
        // near side it keeps its size and goes to 5 - 15 = -10.
        if (farSide)
            QCOMPARE(item->size(), push == "keys" ? QSize(25, 30) : QSize(30, 25));
        else
            QCOMPARE(item->pos(), push == "keys left" ? QPoint(-10, 5) : QPoint(5, -10));
    }
    // QRect::right() is the last column inside, so a frame that ends at the edge has right() =
    // 799.
    const QRect shown = item->geometry();
    QVERIFY2(shown.right() < 800 && shown.bottom() < 400,
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(shown.x())
                       .arg(shown.y())
                       .arg(shown.width())
                       .arg(shown.height())));

    const QJsonObject record = item->toJson();
    QCOMPARE(QRect(record.value("X").toInt(), record.value("Y").toInt(), record.value("W").toInt(),
                 record.value("H").toInt()),
        shown);
    ScreenItem *copy = m_screen->createItemFromJson(record);
    QVERIFY(copy);
    QCOMPARE(copy->geometry(), shown);
    // The whole record is compared, so a value that is limited or rounded on reading is noticed
    // even if the geometry agrees.
    QCOMPARE(copy->toJson(), record);
}

void tst_ScreenItem::typeAndNameRefuseEdits_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("key");

    // Five ways to change a value times two protected keys give ten rows.
    for (const char *way :
        { "panel edit", "frame edit", "canvas edit", "frame value", "frame values" }) {
        for (const char *key : { "Type", "ScreenItemName" })
            QTest::addRow("%s of %s", way, key) << way << key;
    }
}

void tst_ScreenItem::typeAndNameRefuseEdits()
{
    QFETCH(QString, way);
    QFETCH(QString, key);
    ScreenItem *item = m_screen->createItemFromJson(
        { { "Type", "Shape" }, { "ScreenItemName", "Box" }, { "X", 10 }, { "Y", 10 } });
    QVERIFY(item);
    const QJsonObject before = item->toJson();
    // A refused edit must not leave a step to undo, so the count is compared at the end.
    const int steps = m_screen->undoStack()->count();

    const QString value = QStringLiteral("Nothing");
    if (way == "panel edit") {
        item->content()->editValue(key, value);
    } else if (way == "frame edit") {
        item->editValue(key, value);
    } else if (way == "canvas edit") {
        m_screen->setItemValue(item, key, value);
    } else if (way == "frame value") {
        item->setValue(key, value);
    } else {
        // Passes the full set with one value changed, so that the refused key is the only
        // difference from the present state.
        QVariantMap values = item->getValues();
        values.insert(key, value);
        item->setValues(values);
    }

    QCOMPARE(item->toJson(), before);
    QCOMPARE(item->getMyName(), QString("Box"));
    QCOMPARE(m_screen->undoStack()->count(), steps);
    // A copy of the item is made from its record: it still names a known type.
    ScreenItem *copy = m_screen->createItemFromJson(item->toJson());
    QVERIFY(copy);
    QCOMPARE(copy->toJson(), before);
}

QTEST_MAIN(tst_ScreenItem)
#include "tst_ScreenItem.moc"
