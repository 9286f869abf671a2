/*
 * Checks the bar that offers a button for each item type: a click emits signalNewItem with the
 * type's name, and a drag carries the same name as data that a Screen takes as a drop. Each test
 * fills its own bar from getItemTypes() and picks buttons by their place in that order: Text 0,
 * Shape 1, Image Viewer 2, Animation Viewer 3. Two tests go on to a Screen, to see that what the
 * bar sends is what the canvas understands.
 */
#include "items/ItemTypesDragBar.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QDrag>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <memory>

class tst_ItemTypesDragBar : public QObject
{
    Q_OBJECT

private slots:
    void buttonsInTypeOrder();
    void buttonsStayPackedLeftWhenWidened();
    void clickEmitsTypeName();
    void clickCreatesOneItem();
    void draggedButtonCarriesItsType_data();
    void draggedButtonCarriesItsType();

private:
    // Returns the buttons in the order of creation, which the tests use as the index of the type.
    static QList<QPushButton *> buttons(const ItemTypesDragBar &panel)
    {
        return panel.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    }
};

void tst_ItemTypesDragBar::buttonsInTypeOrder()
{
    ItemTypesDragBar panel;
    panel.addItemTypes(ItemTypesDragBar::getItemTypes());
    panel.resize(600, 70);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    const QList<QPushButton *> all = buttons(panel);
    QCOMPARE(all.size(), 4);
    // The buttons show no text, so clicking them from left to right and reading the emitted names
    // is how their order is found.
    QSignalSpy emitted(&panel, &ItemTypesDragBar::signalNewItem);
    // Left to right on the screen, not merely in creation order.
    QList<QPushButton *> byPosition = all;
    std::sort(byPosition.begin(), byPosition.end(),
        [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    for (QPushButton *button : byPosition) {
        QCOMPARE(button->size(), QSize(50, 50));
        QCOMPARE(button->objectName(), QString("ItemType"));
        QVERIFY(button->text().isEmpty());
        QVERIFY(!button->icon().pixmap(45, 45).isNull());
        QCOMPARE(button->iconSize(), QSize(45, 45));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList order;
    for (const QList<QVariant> &arguments : emitted)
        order << arguments.at(0).toString();
    QCOMPARE(order, QStringList({ "Text", "Shape", "Image Viewer", "Animation Viewer" }));
}

void tst_ItemTypesDragBar::buttonsStayPackedLeftWhenWidened()
{
    ItemTypesDragBar panel;
    panel.addItemTypes(ItemTypesDragBar::getItemTypes());
    panel.resize(400, 70);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QList<QRect> narrow;
    for (QPushButton *button : buttons(panel))
        narrow << button->geometry();

    panel.resize(1600, 70);
    QTRY_COMPARE(panel.width(), 1600);
    // Delivers the layout requests still waiting, so that the buttons' places are final before
    // they are compared.
    QCoreApplication::sendPostedEvents();
    QList<QRect> wide;
    for (QPushButton *button : buttons(panel))
        wide << button->geometry();
    QCOMPARE(wide, narrow);
    // The last button still ends inside the former width of 400.
    QVERIFY(wide.last().right() < 400);
}

void tst_ItemTypesDragBar::clickEmitsTypeName()
{
    ItemTypesDragBar panel;
    panel.addItemTypes(ItemTypesDragBar::getItemTypes());
    QSignalSpy emitted(&panel, &ItemTypesDragBar::signalNewItem);
    QTest::mouseClick(buttons(panel).at(3), Qt::LeftButton);
    QCOMPARE(emitted.count(), 1);
    QCOMPARE(emitted.first().at(0).toString(), QString("Animation Viewer"));
}

void tst_ItemTypesDragBar::clickCreatesOneItem()
{
    ItemTypesDragBar panel;
    panel.addItemTypes(ItemTypesDragBar::getItemTypes());
    Screen screen;
    screen.setFixedSize(800, 400);
    connect(&panel, &ItemTypesDragBar::signalNewItem, &screen, &Screen::newItem);
    QTest::mouseClick(buttons(panel).at(0), Qt::LeftButton);
    QTest::mouseClick(buttons(panel).at(0), Qt::LeftButton);
    // Two clicks with one item each; the second is named Text 1 because the canvas, not the bar,
    // does the numbering.
    QCOMPARE(screen.allItems().size(), 2);
    QCOMPARE(screen.allItems().at(1)->getMyName(), QString("Text 1"));
}

void tst_ItemTypesDragBar::draggedButtonCarriesItsType_data()
{
    QTest::addColumn<int>("distance"); // beyond the drag distance, in pixels
    // Added to the start distance: 2 pixels past it begins a drag, 2 pixels short of it stays a
    // click.
    QTest::newRow("dragged") << 2;
    QTest::newRow("a shaky click") << -2;
}

void tst_ItemTypesDragBar::draggedButtonCarriesItsType()
{
    QFETCH(int, distance);
    ItemTypesDragBar panel;
    panel.addItemTypes(ItemTypesDragBar::getItemTypes());
    QSignalSpy emitted(&panel, &ItemTypesDragBar::signalNewItem);
    QPushButton *shape = buttons(panel).at(1);
    const QPoint from(10, 10);
    const QPoint to = from + QPoint(QApplication::startDragDistance() + distance, 0);
    QTest::mousePress(shape, Qt::LeftButton, Qt::NoModifier, from);
    // A move with the button held names no button of its own but has the left one among the
    // pressed buttons.
    QMouseEvent move(QEvent::MouseMove, to, shape->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(shape, &move);
    // The drag ends at once here; it went with the type's name in the canvas's format.
    auto *drag = shape->findChild<QDrag *>();
    // The release is what would emit the click, so the signal can only be counted after it.
    QTest::mouseRelease(shape, Qt::LeftButton, Qt::NoModifier, to);
    if (distance < 0) {
        QVERIFY(!drag);
        QCOMPARE(emitted.count(), 1);
        return;
    }
    QVERIFY(drag);
    QCOMPARE(drag->mimeData()->data("screen/screenItem"), QByteArray("Shape"));
    // Dragged, it is no click: nothing is made at the top left.
    QCOMPARE(emitted.count(), 0);

    // Dropped onto the canvas, the item lands at the drop point.
    Screen screen;
    screen.setFixedSize(800, 400);
    // The caller owns the data from mimeDataFor(), and the events only point to it, so it has to
    // live until the drop is done.
    std::unique_ptr<QMimeData> data(ItemTypesDragBar::mimeDataFor("Shape"));
    QDragEnterEvent enter(
        QPoint(120, 80), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&screen, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPoint(120, 80), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&screen, &drop);
    QCOMPARE(screen.allItems().size(), 1);
    QCOMPARE(screen.allItems().first()->pos(), QPoint(120, 80));
}

QTEST_MAIN(tst_ItemTypesDragBar)
#include "tst_ItemTypesDragBar.moc"
