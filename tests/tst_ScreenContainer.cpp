/*
 * Tests the scroll area around the canvas: it centres a canvas that is smaller than the visible
 * area and scrolls to the middle of one that is larger. ContainerFixture builds and shows the
 * container, and the tests resize it or the canvas and read the canvas position, the inner
 * widget's size and the scroll bar ranges. The remaining tests cover who deletes the canvas and
 * how Escape, or a click beside the canvas, clears the selection.
 */
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"

#include <QJsonObject>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

// The container as the main window sets it up: resizable inner widget, its own horizontal
// scroll bar and no frame (the application style draws scroll areas without a border).
struct ContainerFixture
{
    ScreenContainer container;
    // A plain pointer because the container takes the canvas over in setScreen(). Once another
    // canvas is set, this one is deleted and the pointer must not be used.
    Screen *screen = new Screen;

    explicit ContainerFixture(QSize containerSize, QSize screenSize = QSize(800, 400))
    {
        container.setFrameShape(QFrame::NoFrame);
        container.setScreen(screen);
        // Lets the inner widget grow to the visible area when the canvas is smaller. That spare
        // room is what the canvas is centred in.
        container.setWidgetResizable(true);
        // The scroll area takes ownership of the bar, so it is not deleted here.
        container.setHorizontalScrollBar(new QScrollBar(Qt::Horizontal));
        screen->setFixedSize(screenSize);
        container.resize(containerSize);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
    }

    // The canvas is a child of this widget, so the positions checked in the tests are relative to
    // it.
    QWidget *inner() const { return container.widget(); }
};

class tst_ScreenContainer : public QObject
{
    Q_OBJECT
private slots:
    void centresCanvasWhenThereIsRoom_data();
    void centresCanvasWhenThereIsRoom();
    void scrollsToMiddleAfterEveryResize();
    void canvasSizeChangeRecentres();
    void canvasLifetime();
    void escapeAndAClickBesideTheCanvasDeselect_data();
    void escapeAndAClickBesideTheCanvasDeselect();
};

void tst_ScreenContainer::centresCanvasWhenThereIsRoom_data()
{
    QTest::addColumn<QSize>("containerSize");
    QTest::addColumn<QPoint>("canvasPos");
    QTest::newRow("1000 x 600") << QSize(1000, 600) << QPoint(100, 100);
    // The spare pixels are 201 and 203; halved as integers they give 100 and 101.
    QTest::newRow("odd spare pixels truncate") << QSize(1001, 603) << QPoint(100, 101);
    QTest::newRow("exact height") << QSize(900, 400) << QPoint(50, 0);
    QTest::newRow("exact fit") << QSize(800, 400) << QPoint(0, 0);
}

void tst_ScreenContainer::centresCanvasWhenThereIsRoom()
{
    QFETCH(QSize, containerSize);
    QFETCH(QPoint, canvasPos);
    ContainerFixture f(containerSize);
    // Waits until the resize has reached the inner widget, because the positions below depend on
    // its size.
    QTRY_COMPARE(f.inner()->size(), containerSize);
    QCOMPARE(f.screen->pos(), canvasPos);
    QCOMPARE(f.screen->parentWidget(), f.inner());
    QVERIFY(f.screen->isVisible());
    // With the whole canvas visible there is nothing to scroll, so both ranges are empty.
    QCOMPARE(f.container.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(f.container.verticalScrollBar()->maximum(), 0);
}

void tst_ScreenContainer::scrollsToMiddleAfterEveryResize()
{
    ContainerFixture f(QSize(1000, 600));
    QScrollBar *horizontal = f.container.horizontalScrollBar();
    QScrollBar *vertical = f.container.verticalScrollBar();
    // Sizes smaller than the canvas, shrinking and growing in turn, then room again.
    const QList<QSize> sizes = { QSize(600, 300), QSize(500, 250), QSize(700, 350), QSize(300, 200),
        QSize(790, 395), QSize(450, 380) };
    // Each size is below 800 by 400 both ways, so both bars have a range in every pass.
    for (const QSize &size : sizes) {
        f.container.resize(size);
        QTRY_COMPARE(f.container.size(), size);
        // The ranges are current: the inner widget is the canvas's size, minus what is visible.
        QCOMPARE(f.inner()->size(), QSize(800, 400));
        // Measured against the viewport because the scroll bars take their part of the container.
        // A viewport 580 wide would give a maximum of 220 and a value of 110.
        QCOMPARE(horizontal->maximum(), 800 - f.container.viewport()->width());
        QCOMPARE(vertical->maximum(), 400 - f.container.viewport()->height());
        QVERIFY(horizontal->maximum() > 0);
        QVERIFY(vertical->maximum() > 0);
        QCOMPARE(horizontal->value(), horizontal->maximum() / 2);
        QCOMPARE(vertical->value(), vertical->maximum() / 2);
        QCOMPARE(f.screen->pos(), QPoint(0, 0));
    }

    f.container.resize(1000, 600);
    QTRY_COMPARE(f.screen->pos(), QPoint(100, 100));
    QCOMPARE(horizontal->maximum(), 0);
    QCOMPARE(vertical->maximum(), 0);
}

void tst_ScreenContainer::canvasSizeChangeRecentres()
{
    ContainerFixture f(QSize(1000, 600));
    QScrollBar *horizontal = f.container.horizontalScrollBar();

    // (1000 - 600) / 2 = 200 across, and the untouched height still gives (600 - 400) / 2 = 100.
    // There is no waiting, so the setter itself has to recentre.
    f.screen->setWidgth(600);
    QCOMPARE(f.screen->pos(), QPoint(200, 100));

    // Wider than the container, so the canvas moves to the left edge and the inner widget takes
    // its width. In a viewport 1000 wide the range is 401 and its middle 200.
    f.screen->setWidgth(1401);
    QCOMPARE(f.screen->x(), 0);
    QCOMPARE(f.inner()->width(), 1401);
    QCOMPARE(horizontal->maximum(), 1401 - f.container.viewport()->width());
    QCOMPARE(horizontal->value(), horizontal->maximum() / 2);

    // Shrinking below the visible area again centres in the visible area at once.
    f.screen->setHeight(300);
    f.screen->setWidgth(400);
    QCOMPARE(f.inner()->size(), QSize(1000, 600));
    // (1000 - 400) / 2 = 300 and (600 - 300) / 2 = 150.
    QCOMPARE(f.screen->pos(), QPoint(300, 150));
    QCOMPARE(horizontal->maximum(), 0);
}

void tst_ScreenContainer::canvasLifetime()
{
    ContainerFixture f(QSize(1000, 600));
    // Becomes null when the canvas is deleted, which tells a kept canvas from a replaced one.
    QPointer<Screen> first = f.screen;

    // Setting the canvas that is already there must not delete it as the old one.
    f.container.setScreen(first);
    QVERIFY(first);
    QCOMPARE(f.container.screen(), first.data());

    auto *second = new Screen;
    second->setFixedSize(200, 100);
    f.container.setScreen(second);
    QVERIFY(!first);
    QCOMPARE(f.container.screen(), second);
    QCOMPARE(second->parentWidget(), f.inner());
    QCOMPARE(second->pos(), QPoint(400, 250));

    // A canvas deleted from outside has to be forgotten by the container. The resize and the
    // direct call below then run with no canvas at all.
    delete second;
    QCOMPARE(f.container.screen(), nullptr);
    f.container.resize(900, 500);
    f.container.calculateGeometry();
    QTRY_COMPARE(f.container.size(), QSize(900, 500));
}

void tst_ScreenContainer::escapeAndAClickBesideTheCanvasDeselect_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape on the focused item") << "escape on item";
    QTest::newRow("Escape on the canvas") << "escape on canvas";
    QTest::newRow("click beside the canvas") << "click beside";
    QTest::newRow("Shift+Escape keeps it") << "shift escape";
}

void tst_ScreenContainer::escapeAndAClickBesideTheCanvasDeselect()
{
    QFETCH(QString, how);
    ContainerFixture f(QSize(1000, 600));
    ScreenItem *a = f.screen->createItemFromJson(QJsonObject { { "Type", "Shape" } });
    ScreenItem *b = f.screen->createItemFromJson(QJsonObject { { "Type", "Shape" } });
    // Moved away from the first item, so that the click on it does not land on this one.
    b->move(200, 100);
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));
    QCOMPARE(f.screen->selectedItems().size(), 2);
    // Created after the two clicks, which announce items themselves.
    QSignalSpy shown(f.screen, &Screen::showSettingsFor);

    if (how == "escape on item")
        QTest::keyClick(b, Qt::Key_Escape);
    else if (how == "escape on canvas")
        QTest::keyClick(f.screen, Qt::Key_Escape);
    else if (how == "shift escape")
        QTest::keyClick(b, Qt::Key_Escape, Qt::ShiftModifier);
    else // The container's room left of the centred canvas.
        QTest::mouseClick(f.inner(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 300));

    // Escape with Shift is the one case that leaves the selection as it was.
    const bool keeps = how == "shift escape";
    QCOMPARE(f.screen->selectedItems().size(), keeps ? 2 : 0);
    QCOMPARE(a->isSelected(), keeps);
    QCOMPARE(b->isSelected(), keeps);
    if (!keeps) {
        QVERIFY(!shown.isEmpty());
        // The last announcement has to be "no item", whatever came before it.
        QCOMPARE(shown.last().at(0).value<ScreenItem *>(), nullptr);
    }
}

QTEST_MAIN(tst_ScreenContainer)
#include "tst_ScreenContainer.moc"
