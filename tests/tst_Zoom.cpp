/*
 * Drives the canvas through its zoomed view with simulated pointer, wheel, drag-and-drop and key
 * input, and checks that the result is right in the canvas's own pixels. Small tests build a
 * container around a canvas; those that need files, dialogs or shortcuts build a whole main
 * window. A test sets the zoom first and only then turns canvas pixels into viewport points, since
 * that conversion depends on the zoom. Input enters at the viewport or at the widget under the
 * point, and results are read from the items, the Screen or a picture of the view. At 100 % the
 * container shows the Screen itself, zoomed in a separate view takes its place, so tables with a
 * 100 % row cover both routes.
 */
#include "app/MainWindow.h"
#include "content/CustomTextEditor.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"
#include "screen/ScreenSettings.h"
#include "screen/ZoomedCanvasView.h"

#include "TestSupport.h"
#include "ZoomedCanvas.h"

#include <QClipboard>
#include <QComboBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include <cmath>

// Qt Test runs each private slot as a test, once for every row that the slot of the same name with
// _data has filled in. Fixtures are local to the test bodies, so a row starts with a new canvas
// and inherits neither items nor zoom from the row before.
class tst_Zoom : public QObject
{
    Q_OBJECT

private slots:
    void dragMovesByCanvasPixels_data();
    void dragMovesByCanvasPixels();
    void edgeDragResizesByCanvasPixels_data();
    void edgeDragResizesByCanvasPixels();
    void clickSelectsThePixelsItem_data();
    void clickSelectsThePixelsItem();
    void hoverCursorFollowsCanvasPixels_data();
    void hoverCursorFollowsCanvasPixels();
    void contextMenuOpensAtThePointer();
    void doubleClickEditsTextInPlace();
    void zoomedPictureShowsCanvasPixelsAsSquares_data();
    void zoomedPictureShowsCanvasPixelsAsSquares();
    void reducedPictureFollowsEveryChange();
    void exportAndSavedBytesIgnoreTheZoom_data();
    void exportAndSavedBytesIgnoreTheZoom();
    void dropLandsOnTheCanvasPixel_data();
    void dropLandsOnTheCanvasPixel();
    void wheelZoomKeepsThePointUnderThePointer();
    void backToActualSizeIsTheContainerAsBefore();
    void keysAndZoomBoxDriveTheZoom();
    void canvasShortcutsWorkZoomed();
    void newAndOpenWhileZoomedShowTheNewCanvas_data();
    void newAndOpenWhileZoomedShowTheNewCanvas();
};

namespace {
// Rows for tests whose expectations are the same at every zoom. They cover both directions: at 25
// % one view pixel stands for four canvas pixels each way, at 1600 % one canvas pixel fills 16
// view pixels each way. Call it only from a _data function, where Qt Test accepts columns and
// rows.
void addZoomRows()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("25 %") << 0.25;
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("400 %") << 4.0;
    QTest::newRow("1600 %") << 16.0;
}
}

// The expected canvas distance is the view distance divided by the zoom, with the unfinished
// canvas pixel dropped: at 1600 % 31 view pixels are 1 column and 15 are none, at 25 % 5 view
// pixels are 20 columns. This counts from the first view pixel of a canvas pixel, which is where
// the drag starts.
void tst_Zoom::dragMovesByCanvasPixels_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("viewDelta");
    QTest::addColumn<QPoint>("canvasDelta");
    QTest::newRow("25 %, a view pixel is four") << 0.25 << QPoint(5, -3) << QPoint(20, -12);
    QTest::newRow("100 %") << 1.0 << QPoint(13, -7) << QPoint(13, -7);
    QTest::newRow("400 %") << 4.0 << QPoint(20, -8) << QPoint(5, -2);
    QTest::newRow("400 %, within the pixel") << 4.0 << QPoint(3, 3) << QPoint(0, 0);
    QTest::newRow("1600 %") << 16.0 << QPoint(48, -16) << QPoint(3, -1);
    QTest::newRow("1600 %, one pixel less") << 16.0 << QPoint(31, 15) << QPoint(1, 0);
}

void tst_Zoom::dragMovesByCanvasPixels()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, viewDelta);
    QFETCH(QPoint, canvasDelta);
    ZoomFixture f;
    ScreenItem *item = f.addShape(QRect(60, 30, 50, 30));
    // Where the pointer puts the item, not where snapping would.
    f.screen->setSnapping(false);
    f.container.setZoom(zoom);
    QCOMPARE(f.container.zoom(), zoom);

    // Canvas pixel (80, 40) lies well inside the frame, away from the edge bands, so the press
    // takes hold of the item to move it and does not resize it.
    const QPoint from = f.viewportPoint(QPoint(80, 40));
    Pointer(f.container.viewport()).drag(from, from + viewDelta);
    QCOMPARE(item->pos(), QPoint(60, 30) + canvasDelta);
    QCOMPARE(item->size(), QSize(50, 30));
    // The content holds its own X value beside the widget's position; checking pos() alone would
    // miss a value that stayed behind.
    QCOMPARE(item->content()->getValue("X").toInt(), 60 + canvasDelta.x());
    // The whole drag is one step of the canvas's history, at any zoom.
    if (canvasDelta != QPoint(0, 0)) {
        // One undo has to bring back the start, so the moves in between may not leave steps of
        // their own. The row without canvas movement skips this, as its position could not tell
        // whether anything was undone.
        f.screen->undo();
        QCOMPARE(item->pos(), QPoint(60, 30));
    }
}

void tst_Zoom::edgeDragResizesByCanvasPixels_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("grab"); // canvas pixel; the frame covers (60, 30) to (109, 59)
    QTest::addColumn<QPoint>("viewDelta");
    QTest::addColumn<QRect>("geometry");
    // The right and bottom edges follow the pointer's column or row inside the frame.
    QTest::newRow("25 %, right edge")
        << 0.25 << QPoint(108, 45) << QPoint(4, 0) << QRect(60, 30, 64, 30);
    // The pointer ends on column 108 + 7 = 115, so the width becomes 115 - 60 = 55. In the 25 %
    // row it ends on 108 + 4 * 4 = 124, which gives 64; in the 400 % row 28 / 4 = 7 columns lead
    // to 55 again.
    QTest::newRow("100 %, right edge")
        << 1.0 << QPoint(108, 45) << QPoint(7, 0) << QRect(60, 30, 55, 30);
    QTest::newRow("400 %, right edge")
        << 4.0 << QPoint(108, 45) << QPoint(28, 0) << QRect(60, 30, 55, 30);
    // 56 / 16 is three and a half rows, of which three count: the pointer ends on row 58 + 3 = 61,
    // and the height is 61 - 30 = 31.
    QTest::newRow("1600 %, bottom edge")
        << 16.0 << QPoint(80, 58) << QPoint(0, 56) << QRect(60, 30, 50, 31);
    // The left edge moves by the pointer's distance, 32 / 16 = 2 columns, from 60 to 58. The right
    // side must not move with it: 58 + 52 is 110, as 60 + 50 was.
    QTest::newRow("1600 %, left edge")
        << 16.0 << QPoint(61, 45) << QPoint(-32, 0) << QRect(58, 30, 52, 30);
    // Both edges move at once, by 12 / 4 = 3 columns and 8 / 4 = 2 rows, while the opposite corner
    // stays: 63 + 47 = 110 and 32 + 28 = 60.
    QTest::newRow("400 %, top-left corner")
        << 4.0 << QPoint(60, 30) << QPoint(12, 8) << QRect(63, 32, 47, 28);
}

void tst_Zoom::edgeDragResizesByCanvasPixels()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, grab);
    QFETCH(QPoint, viewDelta);
    QFETCH(QRect, geometry);
    ZoomFixture f;
    ScreenItem *item = f.addShape(QRect(60, 30, 50, 30));
    f.container.setZoom(zoom);

    const QPoint from = f.viewportPoint(grab);
    Pointer pointer(f.container.viewport());
    // A move without a button comes before the press, as with a real mouse: hovering is what sets
    // the item's resize mode, see hoverCursorFollowsCanvasPixels. The drag then starts with a move
    // on the spot, so the whole distance lies in the second move.
    pointer.move(from);
    pointer.press(from);
    pointer.move(from, Qt::LeftButton);
    pointer.move(from + viewDelta, Qt::LeftButton);
    pointer.release(from + viewDelta);
    QCOMPARE(item->geometry(), geometry);
}

void tst_Zoom::clickSelectsThePixelsItem_data()
{
    addZoomRows();
}

void tst_Zoom::clickSelectsThePixelsItem()
{
    QFETCH(double, zoom);
    ZoomFixture f;
    // Side by side: the left one ends with column 59, the right one starts with column 60.
    ScreenItem *left = f.addShape(QRect(20, 20, 40, 30));
    ScreenItem *right = f.addShape(QRect(60, 20, 40, 30));
    f.container.setZoom(zoom);
    Pointer pointer(f.container.viewport());

    // The last view pixel that shows a part of column 59, then the one just right of it.
    const QPoint firstOfRight = f.viewportPoint(QPoint(60, 35));
    // One view pixel to the left is enough at every zoom. At 1600 % it is the last of the 16 that
    // show column 59; at 25 % it covers columns 56 to 59, because 60 is a multiple of four and the
    // border between the items falls between two view pixels.
    const QPoint lastOfLeft = firstOfRight - QPoint(1, 0);
    pointer.press(lastOfLeft);
    pointer.release(lastOfLeft);
    QCOMPARE(f.screen->selectedItems(), QList<ScreenItem *> { left });
    pointer.press(firstOfRight);
    pointer.release(firstOfRight);
    QCOMPARE(f.screen->selectedItems(), QList<ScreenItem *> { right });
    QVERIFY(right->isSelected());
    QVERIFY(!left->isSelected());
    // Ctrl-click adds the item under the pointer, and only that one.
    pointer.press(lastOfLeft, Qt::LeftButton, Qt::ControlModifier);
    pointer.release(lastOfLeft);
    // The lists are compared with their order: the item that was already selected comes first, the
    // added one after it.
    QCOMPARE(f.screen->selectedItems(), (QList<ScreenItem *> { right, left }));
}

void tst_Zoom::hoverCursorFollowsCanvasPixels_data()
{
    addZoomRows();
}

void tst_Zoom::hoverCursorFollowsCanvasPixels()
{
    QFETCH(double, zoom);
    ZoomFixture f;
    ScreenItem *item = f.addShape(QRect(60, 30, 50, 30));
    f.container.setZoom(zoom);
    Pointer pointer(f.container.viewport());
    item->setFocus();

    // Column 62 is the last of the left band, 63 the first of the inside.
    const QPoint band = f.viewportPoint(QPoint(63, 45)) - QPoint(1, 0);
    pointer.move(band);
    QCOMPARE(item->resizeMode(), ResizeMode::Left);
    // The resize mode tells what a press would do, the cursor what the user sees. The cursor is
    // read from the widget that lies under the pointer, which is a different one at 100 % than in
    // a zoomed view.
    QCOMPARE(pointer.widgetAt(band)->cursor().shape(), Qt::SizeHorCursor);
    const QPoint inside = f.viewportPoint(QPoint(63, 45));
    pointer.move(inside);
    QCOMPARE(item->resizeMode(), ResizeMode::Move);
    QCOMPARE(pointer.widgetAt(inside)->cursor().shape(), Qt::ArrowCursor);
}

void tst_Zoom::contextMenuOpensAtThePointer()
{
    ZoomFixture f;
    ScreenItem *item = f.addShape(QRect(60, 30, 50, 30));
    f.container.setZoom(4.0);
    Pointer pointer(f.container.viewport());
    const QPoint at = f.viewportPoint(QPoint(80, 40));
    pointer.press(at);
    pointer.release(at);

    // Both start with values that fail the checks below, so the test cannot pass if the menu never
    // opens and the lambda never runs.
    QPoint shownAt;
    bool embedded = true;
    // Queued before the right press, because an open menu runs its own event loop and the press
    // does not return until the menu closes. The timer fires inside that loop, notes what it needs
    // and closes the menu; without the close the test would hang.
    QTimer::singleShot(0, [&] {
        QMenu *menu = item->contextMenu();
        shownAt = menu->pos();
        // A menu with a proxy is embedded in a graphics scene: it would be drawn enlarged with the
        // canvas, and its pos() would not be a position on the desktop.
        embedded = menu->graphicsProxyWidget() != nullptr;
        menu->close();
    });
    pointer.press(at, Qt::RightButton);
    pointer.release(at, Qt::RightButton);
    QVERIFY(!embedded);
    QCOMPARE(shownAt, f.container.viewport()->mapToGlobal(at));
}

void tst_Zoom::doubleClickEditsTextInPlace()
{
    ZoomFixture f;
    ScreenItem *item = f.screen->createItemFromJson(QJsonObject { { "Type", "Text" } });
    item->setGeometry(60, 30, 100, 50);
    auto *text = qobject_cast<TextOutput *>(item->content());
    QVERIFY(text);
    f.container.setZoom(4.0);
    f.container.activateWindow();
    // The keys below go to QApplication::focusWidget(), which is only of use once the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&f.container));
    Pointer pointer(f.container.viewport());
    const QPoint at = f.viewportPoint(QPoint(100, 50));
    pointer.press(at);
    pointer.release(at);
    pointer.doubleClick(at);
    QTRY_VERIFY(text->isEditing());
    // Puts the text cursor at the end without a selection, so the typed text is added and replaces
    // nothing. The comparison after it therefore also shows that the editor started empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "Zoomed");
    QCOMPARE(text->editor()->toPlainText(), QString("Zoomed"));

    // Selecting with the mouse inside the editor works in canvas pixels too.
    CustomTextEditor *editor = text->editor();
    QTextCursor cursor(editor->document());
    // Two conversions follow each other: mapTo turns the editor's coordinates into canvas pixels,
    // and viewportPoint turns those into the place where the zoomed view shows them. The drag then
    // runs from before the first letter to behind the last one.
    const QPoint first = editor->mapTo(f.screen, editor->cursorRect(cursor).center());
    cursor.movePosition(QTextCursor::End);
    const QPoint last = editor->mapTo(f.screen, editor->cursorRect(cursor).center());
    pointer.drag(f.viewportPoint(first), f.viewportPoint(last));
    QCOMPARE(editor->textCursor().selectedText(), QString("Zoomed"));

    // Ctrl+wheel over the text being edited zooms the view, not the text.
    const QPoint overText = f.viewportPoint(last);
    QWidget *target = pointer.widgetAt(overText);
    const QPoint local = target->mapFrom(f.container.viewport(), overText);
    // An angle of 120 is one notch of a common mouse wheel, and one notch is one zoom step, here
    // from 4.0 to 8.0.
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    // The event is marked as coming from the window system and handed to notify() directly, since
    // sendEvent() would clear the mark again.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel);
    QCOMPARE(f.container.zoom(), 8.0);
    QVERIFY(text->isEditing());
}

void tst_Zoom::zoomedPictureShowsCanvasPixelsAsSquares_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("pixelGrid");
    QTest::newRow("200 %") << 2.0 << false;
    QTest::newRow("400 %") << 4.0 << false;
    QTest::newRow("800 %, with the pixel grid") << 8.0 << true;
    QTest::newRow("1600 %, with the pixel grid") << 16.0 << true;
}

void tst_Zoom::zoomedPictureShowsCanvasPixelsAsSquares()
{
    QFETCH(double, zoom);
    QFETCH(bool, pixelGrid);
    // A small sign with a text whose smoothed edges give many colours, and two shapes.
    ZoomFixture f(QSize(40, 16));
    f.screen->setBackgrounColor(QColor("#102030"));
    f.addShape(QRect(2, 2, 7, 5), QStringLiteral("yellow"));
    f.addShape(QRect(30, 9, 5, 6), QStringLiteral("#00ff80"));
    ScreenItem *text = f.screen->createItemFromJson(QJsonObject { { "Type", "Text" } });
    text->setGeometry(10, 0, 20, 16);
    // The items' outlines are drawn in view pixels, not enlarged with the canvas.
    f.screen->setOutlinesShown(false);
    // The reference is taken before the zoom is set. Both pictures are converted to the same
    // format without alpha, so that their pixel values can be compared directly.
    const QImage canvas = f.screen->grab().toImage().convertToFormat(QImage::Format_RGB32);

    f.container.setZoom(zoom);
    const QImage view
        = f.container.zoomedView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The zooms of this table are whole numbers, so each canvas pixel has to fill an exact square
    // of side by side view pixels: 40 x 16 at 800 % gives 320 x 128.
    const int side = int(zoom);
    QCOMPARE(view.size(), canvas.size() * side);

    // The grid line over a canvas pixel: its colour under the grid's translucent grey.
    const auto underGrid = [](QRgb colour) {
        // The expected colour is blended by QPainter too, so it is rounded the way the painter
        // rounds. The background's red of 16, for example, becomes about 58 under the grey.
        QImage blended(1, 1, QImage::Format_RGB32);
        blended.setPixel(0, 0, colour);
        QPainter painter(&blended);
        painter.fillRect(0, 0, 1, 1, QColor(128, 128, 128, 96));
        painter.end();
        return blended.pixel(0, 0);
    };
    int differentColours = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb colour = canvas.pixel(x, y);
            if (colour != canvas.pixel(0, 0))
                ++differentColours;
            for (int j = 0; j < side; ++j) {
                for (int i = 0; i < side; ++i) {
                    // The grid takes the first column and the first row of each square. At 800 %
                    // these are 8 + 8 - 1 = 15 of the 64 view pixels; the other 49 must show the
                    // plain colour.
                    const bool onGrid = pixelGrid && (i == 0 || j == 0);
                    const QRgb expected = onGrid ? underGrid(colour) : colour;
                    if (view.pixel(x * side + i, y * side + j) != expected)
                        QFAIL(qPrintable(QStringLiteral("canvas pixel %1, %2: view pixel %3, %4")
                                             .arg(x)
                                             .arg(y)
                                             .arg(i)
                                             .arg(j)));
                }
            }
        }
    }
    // On a canvas of one colour the loop would also pass for a view that mixes up its pixels. The
    // rectangles of the two shapes alone cover 7 * 5 + 5 * 6 = 65 pixels.
    QVERIFY(differentColours > 40);
}

void tst_Zoom::reducedPictureFollowsEveryChange()
{
    // Reduced, the view keeps its picture between repaints: each change must reach it.
    ZoomFixture f(QSize(400, 200));
    ScreenItem *item = f.addShape(QRect(40, 40, 60, 40), QStringLiteral("yellow"));
    f.screen->setSnapping(false);
    f.container.setZoom(0.25);
    // Pending events run first, so that an update the change has only posted reaches the view
    // before its picture is taken.
    const auto shown = [&f] {
        QCoreApplication::processEvents();
        return f.container.zoomedView()->grab().toImage();
    };
    // What a view drawn afresh shows.
    const auto fresh = [&f] {
        // Leaving the reduced zoom and coming back makes the view build its picture anew. Call
        // this only after shown() has been stored, as it would replace an outdated picture and
        // hide the very thing the test looks for.
        f.container.setZoom(1.0);
        f.container.setZoom(0.25);
        return f.container.zoomedView()->grab().toImage();
    };
    const QImage before = shown();

    const QPoint from = f.viewportPoint(QPoint(60, 60));
    Pointer(f.container.viewport()).drag(from, from + QPoint(20, 10));
    // At 25 % the drag of (20, 10) view pixels is (80, 40) on the canvas, added to the start at
    // (40, 40).
    QCOMPARE(item->pos(), QPoint(120, 80));
    const QImage moved = shown();
    // Needed beside the comparison with fresh(): it proves that the change can be seen at this
    // size at all.
    QVERIFY(moved != before);
    QCOMPARE(moved, fresh());

    // A second kind of change, of the canvas and not of an item. It starts from the picture that
    // fresh() has just rebuilt, so the view must notice this one by itself.
    f.screen->setBackgrounColor(QColor("#345678"));
    const QImage recoloured = shown();
    QVERIFY(recoloured != moved);
    QCOMPARE(recoloured, fresh());
}

void tst_Zoom::exportAndSavedBytesIgnoreTheZoom_data()
{
    addZoomRows();
}

void tst_Zoom::exportAndSavedBytesIgnoreTheZoom()
{
    QFETCH(double, zoom);
    ShownMainWindow shown;
    MainWindow &window = shown.window;
    Screen *screen = window.screen();
    screen->setBackgrounColor(QColor("#203040"));
    screen->newItem("Text");
    screen->newItem("Shape");
    // Moves the shape, the item added last, out of the top left corner. The text pixels counted
    // there further down can then not come from the shape.
    screen->allItems().last()->setGeometry(150, 100, 300, 120);
    // The text item writes its default text once the event loop has run.
    // The text item finishes its text from a posted event.
    QCoreApplication::processEvents();
    QTemporaryDir folder;
    QVERIFY(window.exportPicture(folder.filePath("actual.png")));
    // The document is noted after the events have run and before the zoom changes, so a later
    // difference can only come from zooming or exporting.
    const QByteArray document = QJsonDocument(screen->toJson()).toJson();

    window.container()->setZoom(zoom);
    QVERIFY(window.exportPicture(folder.filePath("zoomed.png")));
    const QImage actualSize(folder.filePath("actual.png"));
    const QImage zoomed(folder.filePath("zoomed.png"));
    QCOMPARE(zoomed.size(), QSize(800, 400));
    // The picture at 100 % shows the text, so that the comparison means something.
    int textPixels = 0;
    // Counts what differs from the background in the corner where the text item lies. If the text
    // had not been drawn yet, two empty pictures would compare equal and prove little.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x)
            textPixels += actualSize.pixel(x, y) != QColor("#203040").rgb();
    }
    QVERIFY(textPixels > 20);
    QCOMPARE(zoomed, actualSize);
    // The zoom belongs to the view: neither the document's bytes nor the canvas's size may show a
    // trace of it.
    QCOMPARE(QJsonDocument(screen->toJson()).toJson(), document);
    QCOMPARE(screen->size(), QSize(800, 400));
}

void tst_Zoom::dropLandsOnTheCanvasPixel_data()
{
    addZoomRows();
}

void tst_Zoom::dropLandsOnTheCanvasPixel()
{
    QFETCH(double, zoom);
    ZoomFixture f;
    f.container.setZoom(zoom);
    // Somewhere inside the view pixels that show canvas pixel (72, 40), not on its corner.
    const QPoint at = f.viewportPoint(QPoint(72, 40)) + QPoint(int(zoom) / 2, int(zoom) / 2);
    Pointer pointer(f.container.viewport());
    QWidget *target = pointer.widgetAt(at);
    const QPoint local = target->mapFrom(f.container.viewport(), at);

    QMimeData data;
    data.setData("screen/screenItem", "Shape");
    // The events follow the order of a real drag: enter, move, drop. The enter has to be accepted,
    // for otherwise a real drag would never deliver the drop. The data carries the type of the
    // item to create.
    QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCOMPARE(f.screen->allItems().size(), 1);
    QCOMPARE(f.screen->allItems().first()->pos(), QPoint(72, 40));
}

void tst_Zoom::wheelZoomKeepsThePointUnderThePointer()
{
    ZoomFixture f(QSize(400, 300));
    Pointer pointer(f.container.viewport());
    // Over canvas point (230, 170): room to scroll on every side at every zoom below.
    const QPoint at(350, 220);
    // The canvas point under the pointer, in canvas pixels with fractions.
    const auto canvasPointAt = [&f](QPoint viewportPoint) {
        // Adding the scroll offsets turns a viewport point into one of the scrolled inner widget.
        // Subtracting the position of the shown view and dividing by the zoom then gives canvas
        // pixels, whether that view is the Screen or the zoomed one.
        const QPoint inInner = viewportPoint
            + QPoint(f.container.horizontalScrollBar()->value(),
                f.container.verticalScrollBar()->value());
        return QPointF(inInner - f.container.canvasView()->pos()) / f.container.zoom();
    };
    // Every step is compared with this first value and not with the step before, so small errors
    // cannot add up unseen. The allowed distance is one view pixel in each direction, that is 2 /
    // zoom: a quarter of a canvas pixel at 800 %, a whole one at 200 %.
    const QPointF before = canvasPointAt(at);
    const QList<double> expectedZooms { 2.0, 4.0, 8.0, 4.0, 2.0, 1.0, 0.5 };
    for (double expected : expectedZooms) {
        // The direction follows from the current zoom: up while the next expected value is larger,
        // then down through the same steps to below 100 %.
        const int delta = expected > f.container.zoom() ? 120 : -120;
        // Looked up again in each round, because the zoom changes which widget lies under the
        // pointer.
        QWidget *target = pointer.widgetAt(at);
        const QPoint local = target->mapFrom(f.container.viewport(), at);
        QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        // Only a wheel event from the window system travels up to the container.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(target, &wheel);
        QCOMPARE(f.container.zoom(), expected);
        // Within a view pixel, as long as the canvas is larger than the visible area.
        if (expected >= 2.0)
            QVERIFY2((canvasPointAt(at) - before).manhattanLength() <= 2.0 / expected,
                qPrintable(
                    QStringLiteral("%1 %2").arg(canvasPointAt(at).x()).arg(canvasPointAt(at).y())));
    }

    // Without Ctrl the wheel scrolls the zoomed canvas, as it scrolls it at 100 %.
    f.container.setZoom(4.0);
    // The wheel turns downwards below, so the scroll value has to grow while the zoom stays.
    const int scrolled = f.container.verticalScrollBar()->value();
    QWidget *target = pointer.widgetAt(at);
    const QPoint local = target->mapFrom(f.container.viewport(), at);
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel);
    QCOMPARE(f.container.zoom(), 4.0);
    QVERIFY(f.container.verticalScrollBar()->value() > scrolled);
}

void tst_Zoom::backToActualSizeIsTheContainerAsBefore()
{
    ZoomFixture f(QSize(800, 400), QSize(500, 300));
    // The scroll position at 100 % is kept to check that a trip through another zoom ends where it
    // began.
    const QPoint scroll(
        f.container.horizontalScrollBar()->value(), f.container.verticalScrollBar()->value());
    f.container.setZoom(4.0);
    QVERIFY(f.container.canvasView() != f.screen);
    // The inner widget grows with the zoom, 800 * 4 by 400 * 4, which is what gives the scroll
    // bars their range.
    QCOMPARE(f.container.widget()->minimumSize(), QSize(3200, 1600));
    f.container.resetZoom();
    // While zoomed, the Screen is not shown directly. Going back must put it into the inner widget
    // again, hide the zoomed view and restore the minimum size, or the container would scroll over
    // an area of the wrong size.
    QCOMPARE(f.screen->parentWidget(), f.container.widget());
    QCOMPARE(f.container.canvasView(), f.screen);
    QVERIFY(f.container.zoomedView()->isHidden());
    QCOMPARE(f.container.widget()->minimumSize(), QSize(800, 400));
    QCOMPARE(QPoint(f.container.horizontalScrollBar()->value(),
                 f.container.verticalScrollBar()->value()),
        scroll);
    // A resize centres again, as it always did.
    f.container.resize(520, 310);
    // The check is repeated for a while, since the scroll bars may get their new range only when
    // later events run.
    QTRY_COMPARE(f.container.horizontalScrollBar()->value(),
        f.container.horizontalScrollBar()->maximum() / 2);
}

void tst_Zoom::keysAndZoomBoxDriveTheZoom()
{
    ShownMainWindow shown;
    MainWindow &window = shown.window;
    ScreenContainer *container = window.container();
    QComboBox *box = window.screenSettings()->zoomBox();
    const auto press
        = [&shown](Qt::Key key, Qt::KeyboardModifiers modifiers) { shown.press(key, modifiers); };

    // The key with the equals sign zooms in as well as the plus key, so no Shift is needed on
    // keyboards that have both signs on one key.
    press(Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(container->zoom(), 2.0);
    QCOMPARE(box->currentText(), QString("200 %"));
    press(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(container->zoom(), 4.0);
    press(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(container->zoom(), 2.0);
    press(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(container->zoom(), 1.0);
    QCOMPARE(box->currentText(), QString("100 %"));

    // Fitting shows the whole canvas without scroll bars, as large as the room allows.
    window.screen()->setWidgth(6000);
    press(Qt::Key_9, Qt::ControlModifier);
    const QSize room = container->maximumViewportSize();
    // For a canvas of 6000 x 400 the width sets the limit: the view fills the room from side to
    // side, and the height only has to stay within it.
    QCOMPARE(container->zoomedView()->width(), room.width());
    QVERIFY(container->zoomedView()->height() <= room.height());
    QCOMPARE(container->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(box->currentText(), QStringLiteral("%1 %").arg(qRound(container->zoom() * 100)));
    // From between two steps the next step up.
    const double fitted = container->zoom();
    // Makes sure that the fitted zoom really lies between two steps; the next key press would
    // otherwise not test what it is meant to.
    QVERIFY(fitted > 0.1 && fitted < 0.25);
    press(Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(container->zoom(), 0.25);
    // So wide a canvas cannot go to 3200 %: the zoomed view would be wider than a window can be.
    QVERIFY(container->maximumZoom() < 8.0);
    window.screen()->setWidgth(800);
    // The limit follows the canvas's width: 800 pixels at 3200 % are 25600 view pixels, while 6000
    // pixels at 800 % would already be 48000.
    QCOMPARE(container->maximumZoom(), 32.0);

    // The box offers the steps and takes a typed percentage.
    const int index = box->findText("800 %");
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    // Setting the index from code does not emit activated(), which Qt reserves for a choice by the
    // user, so the test emits it.
    emit box->activated(index);
    QCOMPARE(container->zoom(), 8.0);
    // Selects the old text so that the typed digits replace it. The percent sign may be left out,
    // and the box adds it when it shows the new zoom.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "150");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // A typed value is taken as it is, even between two steps, and not moved to the nearest one.
    QCOMPARE(container->zoom(), 1.5);
    QCOMPARE(box->currentText(), QString("150 %"));
    // Beyond the last step the zoom stops there and the box says so.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "90000 %");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(container->zoom(), container->maximumZoom());
    QCOMPARE(
        box->currentText(), QStringLiteral("%1 %").arg(qRound(container->maximumZoom() * 100)));
}

void tst_Zoom::canvasShortcutsWorkZoomed()
{
    // The canvas's own window shortcuts (copy, paste, select all) live on the canvas, which a
    // zoomed view holds as a window of its own.
    ShownMainWindow shown;
    Screen *screen = shown.screen;
    screen->newItem("Shape");
    screen->newItem("Text");
    shown.window.container()->setZoom(4.0);
    // Empties the clipboard of the whole program, so that the data found after the copy can only
    // come from that copy.
    QApplication::clipboard()->clear();

    shown.press(Qt::Key_A);
    QCOMPARE(screen->selectedItems().size(), 2);
    shown.press(Qt::Key_C);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied && copied->hasFormat("Screen/ItemsJson"));
    shown.press(Qt::Key_V);
    QCOMPARE(screen->allItems().size(), 4);
    // Pasted items lie exactly on their originals and in the same order, so the last of four
    // matches the second. The click below relies on this.
    QCOMPARE(screen->allItems().last()->geometry(), screen->allItems().at(1)->geometry());

    // The keys of the item with the focus reach it through the view: a click on the pasted
    // copies (on top, where the originals are) and Ctrl+Right moves them by a canvas pixel.
    const QList<ScreenItem *> copies = screen->selectedItems();
    QCOMPARE(copies.size(), 2);
    ScreenContainer *container = shown.window.container();
    container->ensureVisible(40, 40, 50, 50);
    // View pixel (40, 40) shows canvas pixel (10, 10) at 400 %. The scroll call before it is
    // needed because the point could otherwise lie outside the viewport.
    const QPoint at = container->zoomedView()->mapTo(container->viewport(), QPoint(40, 40));
    Pointer pointer(container->viewport());
    pointer.press(at);
    pointer.release(at);
    // A click on one of several selected items keeps the others selected, so the key moves them
    // together.
    QCOMPARE(screen->selectedItems(), copies);
    const QPoint before = copies.first()->pos();
    shown.press(Qt::Key_Right);
    QCOMPARE(copies.first()->pos(), before + QPoint(1, 0));
    // The original had the same position as its copy, so the one stored value serves for both
    // checks: the copy has moved, the original has not.
    QCOMPARE(screen->allItems().first()->pos(), before);
}

void tst_Zoom::newAndOpenWhileZoomedShowTheNewCanvas_data()
{
    QTest::addColumn<bool>("viaNew");
    QTest::newRow("File > New") << true;
    QTest::newRow("File > Open") << false;
}

// A new document shows at 100 %, as the program starts, with its own size in the view and the
// row; fitting then fits the new canvas.
void tst_Zoom::newAndOpenWhileZoomedShowTheNewCanvas()
{
    QFETCH(bool, viaNew);
    QTemporaryDir dir;
    const QString path = dir.filePath("small.lay");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"items": [{"Type": "Shape", "ScreenItemName": "Box", "X": 2, "Y": 2, "W": 20,
        "H": 10}], "parameters": {"Width": 64, "Height": 32, "Background Color": "#203040"}})");
    file.close();

    ShownMainWindow shown;
    MainWindow &window = shown.window;
    ScreenContainer *container = window.container();
    // For File > New the small document is opened first, so that in both rows the canvas has to
    // change its size: from 64 x 32 to 800 x 400, or the other way round.
    if (viaNew)
        window.openFile(path);
    // The new item leaves unsaved changes, which bring up the question that is answered with No
    // below. The zoom is set last, so the document is replaced while zoomed.
    shown.screen->newItem("Shape");
    container->setZoom(8.0);
    {
        // Lives only in this block, around the call that opens the dialog.
        DialogScript dontSave({ DialogScript::press(QMessageBox::No) }, &window);
        if (viaNew)
            window.newFileActionTriggered();
        else
            window.openFile(path);
    }
    const QSize expected = viaNew ? QSize(800, 400) : QSize(64, 32);
    QCOMPARE(shown.screen->size(), expected);
    QCOMPARE(container->zoom(), 1.0);
    QCOMPARE(window.screenSettings()->zoomBox()->currentText(), QString("100 %"));
    QCOMPARE(window.screenSettings()->widthBox()->value(), expected.width());
    QCOMPARE(container->canvasView(), static_cast<QWidget *>(shown.screen));
    QVERIFY(shown.screen->isVisible());
    QCOMPARE(renderedPixels(shown.screen).size(), expected);

    shown.press(Qt::Key_9, Qt::ControlModifier);
    const QSize room = container->maximumViewportSize();
    // The smaller ratio lets the whole canvas fit in both directions. A canvas as small as 64 x 32
    // could get a ratio above the largest zoom, hence the limit in the check below.
    const double fit = qMin(double(room.width()) / expected.width(),
        double(room.height()) / expected.height());
    QCOMPARE(container->zoom(), qMin(fit, container->maximumZoom()));
    QCOMPARE(container->zoomedView()->size(), ZoomedCanvasView::zoomedSize(expected, container->zoom()));
}

QTEST_MAIN(tst_Zoom)
#include "tst_Zoom.moc"
