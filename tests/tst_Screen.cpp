/*
 * Tests the canvas on its own, without a main window: the pixels it paints, its selection, its
 * edited flag and its list of items. Painting is checked against a small model, where onGrid()
 * says which pixels carry a grid point and compareWithGrid() walks an image and reports the first
 * pixel that differs. The other tests make a canvas with items, create signal spies after the
 * setup so that just the step under test is counted, and then read the lists and the announced
 * items. The last test compares what the window shows with a fresh rendering.
 */
#include "TestSupport.h"

#include "content/CustomTextEditor.h"
#include "content/Shape.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The grid starts at the canvas's top-left pixel and repeats every 11 pixels both ways, so (0, 0),
// (11, 0) and (792, 396) are on it, while (11, 5) is not.
bool onGrid(int x, int y)
{
    return x % 11 == 0 && y % 11 == 0;
}

// The pixel a grid point leaves on the background.
QRgb gridPixel(QColor background)
{
    // The point is really painted instead of computed, so that the expected value is rounded by
    // the same painter code as the canvas.
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    // The pen has an alpha of 100 out of 255, so the result depends on the background: about 20
    // per channel on black and about 175 on white. It has to match the pen the canvas uses.
    painter.setPen(QColor(50, 50, 50, 100));
    painter.drawPoint(0, 0);
    painter.end();
    return image.pixel(0, 0);
}

// Every pixel of the area is the background, or the grid pixel exactly where the grid is.
QString compareWithGrid(const QImage &image, const QRect &area, QColor background, bool grid)
{
    const QRgb plain = background.rgb();
    const QRgb dot = gridPixel(background);
    // QRect::bottom() and right() are the last row and column inside the area, hence <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb expected = grid && onGrid(x, y) ? dot : plain;
            if (image.pixel(x, y) != expected)
                return QStringLiteral("pixel %1,%2 is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(image.pixel(x, y), 0, 16)
                    .arg(expected, 0, 16);
        }
    }
    // An empty string means a full match. Callers hand a non-empty one to QVERIFY2 as the failure
    // message.
    return QString();
}
}

class tst_Screen : public QObject
{
    Q_OBJECT
private slots:
    void paintsBackgroundAndGrid_data();
    void paintsBackgroundAndGrid();
    void paintsExposedRegionOnly_data();
    void paintsExposedRegionOnly();
    void renderModeHidesGrid();
    void clickOnEmptyCanvasClearsSelection();
    void editedFlag_data();
    void editedFlag();
    void refusesDuplicateRegistration();
    void destroyedItemLeavesBothLists();
    void setActiveItemAnnouncesOnlyOwnItems();
    void windowShowsNewAndSelectedItems();
};

void tst_Screen::paintsBackgroundAndGrid_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("background");
    QTest::newRow("800 x 400 black") << QSize(800, 400) << QColor(Qt::black);
    // Grid points fall on x = 0, 11, 22 and y = 0, 11, so the last column and the last row both
    // carry points. A loop that stops one pixel early fails here.
    QTest::newRow("last point on the edge") << QSize(23, 12) << QColor(Qt::black);
    QTest::newRow("white background") << QSize(100, 60) << QColor(Qt::white);
}

void tst_Screen::paintsBackgroundAndGrid()
{
    QFETCH(QSize, size);
    QFETCH(QColor, background);
    Screen screen;
    screen.setFixedSize(size);
    screen.setBackgrounColor(background);
    // grab() paints a widget that was never shown, so no window is needed. The size check after it
    // holds when one canvas pixel is one image pixel.
    const QImage image = screen.grab().toImage();
    QCOMPARE(image.size(), size);
    const QString mismatch = compareWithGrid(image, image.rect(), background, true);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Two pixels worked out by hand, so that this row does not rest on onGrid() alone: 792 = 72 *
    // 11 and 396 = 36 * 11 is a point, the last pixel (799, 399) is not.
    if (size == QSize(800, 400)) {
        QVERIFY(image.pixel(792, 396) != background.rgb());
        QCOMPARE(image.pixel(799, 399), background.rgb());
    }
}

void tst_Screen::paintsExposedRegionOnly_data()
{
    QTest::addColumn<QRect>("exposed");
    QTest::newRow("top-left corner") << QRect(0, 0, 30, 20);
    // The first grid point inside is (11, 11). Painting has to start from the next multiple of 11,
    // not from the corner of the exposed area.
    QTest::newRow("starts between grid points") << QRect(5, 7, 40, 30);
    QTest::newRow("starts on a grid point") << QRect(22, 33, 25, 25);
    // The area ends at (799, 399), the last pixel of the canvas.
    QTest::newRow("bottom-right edges") << QRect(700, 350, 100, 50);
    QTest::newRow("one pixel on the grid") << QRect(792, 396, 1, 1);
}

// Paints one part of the canvas into a red image. The grid has to stay aligned to the canvas, not
// to the exposed part, and one pixel beside the part has to stay red: the one to its left, or to
// its right when the part starts at column 0, such as (30, 0) in the first row.
void tst_Screen::paintsExposedRegionOnly()
{
    QFETCH(QRect, exposed);
    Screen screen;
    screen.setFixedSize(800, 400);
    QImage image(800, 400, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The target offset equals the corner of the region, so image and canvas coordinates are the
    // same and compareWithGrid() can use them directly.
    screen.render(&image, exposed.topLeft(), QRegion(exposed));

    QString mismatch = compareWithGrid(image, exposed, Qt::black, true);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Nothing outside the exposed rectangle is touched.
    QCOMPARE(
        image.pixel(exposed.left() == 0 ? exposed.right() + 1 : exposed.left() - 1, exposed.top()),
        QColor(Qt::red).rgb());
}

void tst_Screen::renderModeHidesGrid()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.goToRenderMode();
    QVERIFY(screen.isInRenderMode());
    QImage image = screen.grab().toImage();
    QString mismatch = compareWithGrid(image, image.rect(), Qt::black, false);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // Leaving the mode on the same canvas shows that the grid is hidden for a while and not lost.
    screen.goOutRenderMode();
    image = screen.grab().toImage();
    mismatch = compareWithGrid(image, image.rect(), Qt::black, true);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_Screen::clickOnEmptyCanvasClearsSelection()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    auto *first = new ScreenItem(&screen);
    new Shape(first);
    first->setGeometry(0, 0, 100, 50);
    auto *second = new ScreenItem(&screen);
    new Shape(second);
    second->setGeometry(200, 100, 100, 50);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.selectAllShortcutActivated();
    // Emitted by hand because a real click could change the selection; the next check confirms
    // that both items are still selected.
    emit second->activated(second);
    QCOMPARE(screen.selectedItems().size(), 2);

    QSignalSpy settings(&screen, &Screen::showSettingsFor);
    QSignalSpy deactivate(&screen, &Screen::deactivateFor);
    // Sent to the window, so that Qt itself finds the widget under the point. (600, 300) lies
    // outside both items, which end at x = 100 and x = 300.
    QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 300));

    QVERIFY(screen.selectedItems().isEmpty());
    QCOMPARE(settings.size(), 1);
    // A null item announces that there is no item to show settings for.
    QCOMPARE(settings.at(0).at(0).value<ScreenItem *>(), nullptr);
    QCOMPARE(deactivate.size(), 1);
    QCOMPARE(deactivate.at(0).at(0).value<ScreenItem *>(), nullptr);
    QVERIFY(!first->isSelected());
    QVERIFY(!second->isSelected());
}

void tst_Screen::editedFlag_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QSize>("size");
    QTest::newRow("width") << "width" << true << QSize(640, 400);
    QTest::newRow("height") << "height" << true << QSize(800, 240);
    QTest::newRow("background colour only") << "colour" << true << QSize(800, 400);
}

void tst_Screen::editedFlag()
{
    QFETCH(QString, change);
    QFETCH(bool, edited);
    QFETCH(QSize, size);
    Screen screen;
    screen.setFixedSize(800, 400);
    // The size set up through setFixedSize() does not count as an edit; the canvas's own setters
    // do.
    QVERIFY(!screen.isEdited());
    QSignalSpy resized(&screen, &Screen::meResized);

    if (change == "width")
        screen.setWidgth(640);
    else if (change == "height")
        screen.setHeight(240);
    else
        screen.setBackgrounColor(QColor(255, 8, 0));

    QCOMPARE(screen.isEdited(), edited);
    QCOMPARE(screen.size(), size);
    // Minimum and maximum have to follow the new size, since the canvas stays a widget of fixed
    // size.
    QCOMPARE(screen.minimumSize(), size);
    QCOMPARE(screen.maximumSize(), size);
    if (change == "colour") {
        QCOMPARE(screen.backgroundColor(), QColor(255, 8, 0));
        // Pixel (1, 1) is off the grid and so shows the plain background.
        QCOMPARE(screen.grab().toImage().pixel(1, 1), qRgb(255, 8, 0));
    } else {
        // Qt holds back the resize event of a hidden widget until it is shown, so the signal is
        // waited for after show().
        screen.show();
        QTRY_VERIFY(!resized.isEmpty());
    }
}

void tst_Screen::refusesDuplicateRegistration()
{
    Screen screen;
    // The item enters the canvas's list from its constructor, so the explicit call below is the
    // second registration.
    auto *item = new ScreenItem(&screen);
    QCOMPARE(screen.allItems().size(), 1);

    MessageCapture capture;
    screen.addScreenItem(item);
    QCOMPARE(screen.allItems().size(), 1);
    // The refusal is expected to report the failed condition as its text, once.
    QCOMPARE(capture.texts(), QStringList { "m_allItems.contains(item)" });

    // A second registration would also have connected twice: one activation, one announcement.
    QSignalSpy settings(&screen, &Screen::showSettingsFor);
    emit item->activated(item);
    QCOMPARE(settings.size(), 1);
}

void tst_Screen::destroyedItemLeavesBothLists()
{
    Screen screen;
    auto *bottom = new ScreenItem(&screen);
    auto *top = new ScreenItem(&screen);
    screen.selectAllShortcutActivated();
    QCOMPARE(screen.selectedItems().size(), 2);

    top->deleteLater();
    // Deletes the item now. deleteLater() waits for the event loop, and processEvents() would not
    // run it here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(screen.allItems(), QList<ScreenItem *> { bottom });
    QCOMPARE(screen.selectedItems(), QList<ScreenItem *> { bottom });
}

// An item of another canvas is ignored, an own item is announced, and null is announced too, as
// "no item".
void tst_Screen::setActiveItemAnnouncesOnlyOwnItems()
{
    Screen screen;
    Screen other;
    auto *own = new ScreenItem(&screen);
    auto *foreign = new ScreenItem(&other);
    QSignalSpy settings(&screen, &Screen::showSettingsFor);

    screen.setActiveItem(foreign);
    QCOMPARE(settings.size(), 0);
    screen.setActiveItem(own);
    QCOMPARE(settings.size(), 1);
    QCOMPARE(settings.at(0).at(0).value<ScreenItem *>(), own);
    screen.setActiveItem(nullptr);
    QCOMPARE(settings.size(), 2);
    QCOMPARE(settings.at(1).at(0).value<ScreenItem *>(), nullptr);
}

void tst_Screen::windowShowsNewAndSelectedItems()
{
    // Items added to a shown canvas, as an open, a paste or an undo adds them, and then
    // selected: the window repaints every pixel of each, text, figure and handles.
    Screen scratch;
    // A second, hidden canvas supplies a complete text record, of which the position and size are
    // then changed.
    scratch.newItem("Text");
    QJsonObject text = scratch.allItems().first()->toJson();
    text["X"] = 20;
    text["Y"] = 20;
    text["Size"] = 18;
    const QJsonObject shape { { "Type", "Shape" }, { "Shape", "Rectangle" }, { "Align", "Center" },
        { "X", 200 }, { "Y", 40 }, { "W", 120 }, { "H", 90 }, { "Opacity", 100 }, { "Fill", true },
        { "Color", "#ff0000" }, { "Border", true }, { "Line Width", 3 },
        { "Border Color", "#ffffff" } };
    Screen screen;
    screen.setFixedSize(400, 200);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.createItemFromJson(text);
    screen.createItemFromJson(shape);
    // Repaints arrive through the event loop, so the comparison is repeated until it holds or the
    // time runs out.
    QTRY_COMPARE(shownPixels(&screen), renderedPixels(&screen));
    screen.selectAllShortcutActivated();
    QTRY_COMPARE(shownPixels(&screen), renderedPixels(&screen));

    // The text typed in place, and the editor back in its item as the display.
    auto *words = qobject_cast<TextOutput *>(screen.allItems().first()->content());
    QVERIFY(words);
    QTest::mouseDClick(words, Qt::LeftButton, Qt::NoModifier, words->rect().center());
    QTest::keyClicks(words->editor(), "Zq");
    QTRY_COMPARE(shownPixels(&screen), renderedPixels(&screen));
    // Ends the editing opened by the double click, after which the item has to show the typed text
    // by itself.
    screen.commitEditing();
    QTRY_COMPARE(shownPixels(&screen), renderedPixels(&screen));
}

QTEST_MAIN(tst_Screen)
#include "tst_Screen.moc"
