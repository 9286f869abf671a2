/*
 * Drives the canvas toolbar with simulated mouse clicks and checks the effect on real items. Each
 * test gets a new canvas and a toolbar bound to it, places items with frame(), selects them by
 * clicking them on the canvas, then presses a button found by its tooltip. Selection has to come
 * before the button press, since the buttons work on the canvas's current selection. Results are
 * read back from item geometry, the canvas's item list and the selection.
 */
#include "TestSupport.h"
#include "items/ScreenItem.h"
#include "items/ToolBarForScreenItem.h"
#include "items/ToolBarItem.h"
#include "screen/Screen.h"

#include <QLabel>
#include <QtTest>

namespace {
// Serves both as the expected left-to-right order of the buttons and as the list of all buttons to
// press with nothing selected. A new button needs its tooltip here at its place in the bar, or the
// size and order checks fail.
const QStringList toolTips = { "Delete", "Move Layer Up", "Move Layer Down",
    "Move to the Top Layer", "Move to the Bottom Layer", "Fill the Screen",
    "Fit the Screen Horizontally", "Fit the Screen Vertically", "Align Top", "Center Vertically",
    "Align Bottom", "Align Left", "Center Horizontally", "Align Right" };
}

class tst_ToolBar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and, for geometryButtons(),
    // around each data row, so no item or selection carries over.
    void init();
    void cleanup();

    void buttonsInOrder();
    void buttonPaintsItsIcon();
    void geometryButtons_data();
    void geometryButtons();
    void actsOnLastSelectedOnly();
    void deleteDeletesWholeSelection();
    void layerButtonsActOnLastSelected();
    void emptySelectionDoesNothing();

private:
    ScreenItem *frame(QRect geometry);
    void click(const QString &toolTip);

    Screen *m_screen = nullptr;
    ToolBarForScreenItem *m_toolBar = nullptr;
};

void tst_ToolBar::init()
{
    m_screen = newShownCanvas();
    QVERIFY(m_screen);
    m_toolBar = new ToolBarForScreenItem;
    m_toolBar->setScreen(m_screen);
}

void tst_ToolBar::cleanup()
{
    // The toolbar goes first, while the canvas it was given still exists.
    delete m_toolBar;
    delete m_screen;
}

ScreenItem *tst_ToolBar::frame(QRect geometry)
{
    auto *item = new ScreenItem(m_screen);
    item->setGeometry(geometry);
    // A child added to a parent that is already visible stays hidden until shown, and childAt()
    // passes over hidden widgets.
    item->show();
    return item;
}

void tst_ToolBar::click(const QString &toolTip)
{
    for (ToolBarItem *button : m_toolBar->findChildren<ToolBarItem *>()) {
        if (button->toolTip() == toolTip) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    // QFAIL marks the test as failed but returns only from this helper; the calling test runs on
    // to its own checks.
    QFAIL(qPrintable("no button " + toolTip));
}

void tst_ToolBar::buttonsInOrder()
{
    // Much wider than the row needs: 14 buttons and the separator take 15 x 30 = 450 pixels.
    // Buttons spread over the full width would therefore end well past the 600 checked below.
    m_toolBar->resize(1200, 30);
    m_toolBar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_toolBar));
    QCOMPARE(m_toolBar->height(), 30);

    const QList<ToolBarItem *> buttons = m_toolBar->findChildren<ToolBarItem *>();
    QCOMPARE(buttons.size(), toolTips.size());
    // Starts below zero so that a first button at x = 0 still passes the strict comparison.
    int x = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        ToolBarItem *button = buttons.at(i);
        QCOMPARE(button->toolTip(), toolTips.at(i));
        QCOMPARE(button->size(), QSize(30, 30));
        QVERIFY2(button->x() > x, "buttons stand left to right in order");
        x = button->x();
        QCOMPARE(button->property("class").toString(), QString("ToolBarItem"));
        QCOMPARE(button->toolTipDuration(), 100000);
    }
    // Between the delete button and the layer buttons stands a mark that is no button: the
    // mouse goes through it to the bar, so it neither highlights nor takes a click.
    auto *separator = m_toolBar->findChild<QLabel *>("LayerToolBarSeparator");
    QVERIFY(separator);
    QCOMPARE(separator->size(), QSize(30, 30));
    QVERIFY(separator->x() > buttons.at(0)->x() && separator->x() < buttons.at(1)->x());
    QCOMPARE(m_toolBar->childAt(separator->geometry().center()), nullptr);
    QVERIFY(separator->toolTip().isEmpty());
    // Images in different formats compare as unequal, so both sides are converted to the same one.
    QCOMPARE(separator->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
        QImage(":/assets/interface/layerToolBarSettings/___.png")
            .convertToFormat(QImage::Format_ARGB32));
    // The spacer takes the remaining width: the row is packed at the left.
    QVERIFY(buttons.last()->geometry().right() < 600);
    QCOMPARE(buttons.first()->styleSheet(),
        QString("ToolBarItem{background-image:url(\":/assets/interface/layerToolBarSettings/"
                "delete.png\");background-repeat:no-repeat;background-position:center;}"));
}

void tst_ToolBar::buttonPaintsItsIcon()
{
    const QString path = ":/assets/interface/layerToolBarSettings/alignLeft.png";
    const QImage icon(path);
    QVERIFY(!icon.isNull());
    ToolBarItem button(path, "Align Left");
    // grab() renders the widget without it being shown on screen.
    const QImage painted = button.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(painted.size(), QSize(30, 30));
    // Drawn once, in the middle: the 19 x 19 icon starts at (5, 5) or (6, 6), as rounding goes.
    int opaque = 0;
    int bestMatch = 0;
    for (int start : { (30 - icon.width()) / 2, (31 - icon.width()) / 2 }) {
        int same = 0;
        // Reset for each candidate position, so it ends as the count of a single pass and can be
        // compared with bestMatch.
        opaque = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb source = icon.pixel(x, y);
                // Pixels that are partly transparent blend with the background, so only fully
                // opaque ones can be expected unchanged.
                if (qAlpha(source) < 255)
                    continue;
                ++opaque;
                if (painted.pixel(start + x, start + y) == source)
                    ++same;
            }
        }
        bestMatch = qMax(bestMatch, same);
    }
    // With no opaque pixels the next comparison would pass as 0 == 0.
    QVERIFY(opaque > 0);
    QCOMPARE(bestMatch, opaque);
}

void tst_ToolBar::geometryButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QRect>("before");
    QTest::addColumn<QRect>("after");

    // The canvas is 800 x 400. Odd remainders round down: (800 - 101) / 2 = 349.5 gives 349, and
    // in the next row (400 - 51) / 2 = 174.5 gives 174.
    QTest::newRow("center horizontally, 101 wide")
        << "Center Horizontally" << QRect(10, 20, 101, 50) << QRect(349, 20, 101, 50);
    QTest::newRow("center vertically, 51 high")
        << "Center Vertically" << QRect(10, 20, 100, 51) << QRect(10, 174, 100, 51);
    QTest::newRow("fill the screen")
        << "Fill the Screen" << QRect(300, 200, 100, 50) << QRect(0, 0, 800, 400);
    QTest::newRow("fit horizontally from the right")
        << "Fit the Screen Horizontally" << QRect(750, 20, 50, 50) << QRect(0, 20, 800, 50);
    QTest::newRow("fit vertically from the bottom")
        << "Fit the Screen Vertically" << QRect(10, 390, 50, 10) << QRect(10, 0, 50, 400);
    QTest::newRow("align top") << "Align Top" << QRect(10, 20, 100, 50) << QRect(10, 0, 100, 50);
    // The far edges line up: 400 - 50 = 350 here, and 800 - 100 = 700 for the right edge.
    QTest::newRow("align bottom") << "Align Bottom" << QRect(10, 20, 100, 50)
                                  << QRect(10, 350, 100, 50);
    QTest::newRow("align left") << "Align Left" << QRect(10, 20, 100, 50) << QRect(0, 20, 100, 50);
    QTest::newRow("align right") << "Align Right" << QRect(10, 20, 100, 50)
                                 << QRect(700, 20, 100, 50);
}

void tst_ToolBar::geometryButtons()
{
    QFETCH(QString, button);
    QFETCH(QRect, before);
    QFETCH(QRect, after);

    ScreenItem *item = frame(before);
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Created after the selecting click, so it records only what the button causes.
    QSignalSpy geometries(item, &ScreenItem::newGeometry);
    click(button);
    QCOMPARE(item->geometry(), after);
    // A row that leaves the geometry unchanged may emit nothing, and last() on an empty list is
    // invalid.
    if (after != before)
        QCOMPARE(geometries.last().at(0).toRect(), after);
}

void tst_ToolBar::actsOnLastSelectedOnly()
{
    ScreenItem *a = frame(QRect(100, 20, 50, 50));
    ScreenItem *b = frame(QRect(200, 120, 50, 50));
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Ctrl adds b to the selection, so both are selected and b is the last.
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    click("Align Left");
    QCOMPARE(a->pos(), QPoint(100, 20));
    QCOMPARE(b->pos(), QPoint(0, 120));
}

void tst_ToolBar::deleteDeletesWholeSelection()
{
    QPointer<ScreenItem> a = frame(QRect(100, 20, 50, 50));
    QPointer<ScreenItem> b = frame(QRect(200, 120, 50, 50));
    ScreenItem *kept = frame(QRect(300, 120, 50, 50));
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    click("Delete");
    QVERIFY(m_screen->selectedItems().isEmpty());
    // Objects released with deleteLater() live until the event loop handles them; this delivers
    // those deletions now, so the QPointers can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.isNull());
    QVERIFY(b.isNull());
    QCOMPARE(m_screen->allItems(), QList<ScreenItem *> { kept });
}

void tst_ToolBar::layerButtonsActOnLastSelected()
{
    ScreenItem *a = frame(QRect(0, 0, 50, 50));
    ScreenItem *b = frame(QRect(0, 0, 50, 50));
    ScreenItem *c = frame(QRect(0, 0, 50, 50));
    // The three items cover each other exactly, but mouseClick() delivers to the widget it is
    // given, so a can be clicked beneath c. Selecting a after c makes it the one that moves, from
    // the starting order a, b, c.
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));

    click("Move Layer Up");
    QCOMPARE(m_screen->allItems(), (QList<ScreenItem *> { b, a, c }));
    click("Move to the Top Layer");
    QCOMPARE(m_screen->allItems(), (QList<ScreenItem *> { b, c, a }));
    click("Move Layer Down");
    QCOMPARE(m_screen->allItems(), (QList<ScreenItem *> { b, a, c }));
    click("Move to the Bottom Layer");
    QCOMPARE(m_screen->allItems(), (QList<ScreenItem *> { a, b, c }));
    // The last item in the list must also be the topmost widget where all three overlap.
    QCOMPARE(m_screen->childAt(10, 10), c);
}

void tst_ToolBar::emptySelectionDoesNothing()
{
    ScreenItem *a = frame(QRect(10, 20, 50, 50));
    ScreenItem *b = frame(QRect(100, 20, 50, 50));
    QVERIFY(m_screen->selectedItems().isEmpty());
    for (const QString &toolTip : toolTips)
        click(toolTip);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_screen->allItems(), (QList<ScreenItem *> { a, b }));
    QCOMPARE(a->geometry(), QRect(10, 20, 50, 50));
    QCOMPARE(b->geometry(), QRect(100, 20, 50, 50));

    // Nor does a toolbar that was never given a canvas.
    ToolBarForScreenItem loose;
    // Selects an item on the fixture's canvas, so that a button of the unbound toolbar reaching it
    // would show, for instance Align Left moving it from x = 10 to 0.
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    for (ToolBarItem *button : loose.findChildren<ToolBarItem *>())
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(a->geometry(), QRect(10, 20, 50, 50));
}

QTEST_MAIN(tst_ToolBar)
#include "tst_ToolBar.moc"
