/*
 * Tests the panel of item-type buttons: their order, look and placement, and the type name that a
 * click sends out through signalNewItem. A panel is filled by passing getItemTypes() to
 * addItemTypes(), after which buttons() fetches the push buttons in creation order. The last test
 * connects the signal to Screen::newItem and so covers the path from a click to a named item on
 * the canvas.
 */
#include "items/ItemTypesDragBar.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QPushButton>
#include <QtTest>

class tst_ItemTypesDragBar : public QObject
{
    Q_OBJECT

private slots:
    void buttonsInTypeOrder();
    void buttonsStayPackedLeftWhenWidened();
    void clickEmitsTypeName();
    void clickCreatesOneItem();

private:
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
    QSignalSpy emitted(&panel, &ItemTypesDragBar::signalNewItem);
    // Left to right on the screen, not merely in creation order.
    QList<QPushButton *> byPosition = all;
    // Sorting by x makes the clicks below run from left to right, so the recorded signals spell
    // out the visible order.
    std::sort(byPosition.begin(), byPosition.end(),
        [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    for (QPushButton *button : byPosition) {
        QCOMPARE(button->size(), QSize(50, 50));
        QCOMPARE(button->objectName(), QString("ItemType"));
        QVERIFY(button->text().isEmpty());
        // A null pixmap would mean that the icon has no image to show.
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
    // Flushes pending layout events, so that the geometries read next are final and not those from
    // before the resize.
    QCoreApplication::sendPostedEvents();
    QList<QRect> wide;
    for (QPushButton *button : buttons(panel))
        wide << button->geometry();
    QCOMPARE(wide, narrow);
    // Four buttons of 50 pixels take 200, so they fit within the narrow width of 400; ones spread
    // over 1600 would not stay there.
    QVERIFY(wide.last().right() < 400);
}

void tst_ItemTypesDragBar::clickEmitsTypeName()
{
    ItemTypesDragBar panel;
    panel.addItemTypes(ItemTypesDragBar::getItemTypes());
    QSignalSpy emitted(&panel, &ItemTypesDragBar::signalNewItem);
    // Index 3 is the last type in creation order. The click is sent to the button directly, so the
    // panel need not be shown.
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
    QCOMPARE(screen.allItems().size(), 2);
    // Two clicks give exactly two items, and the second takes the next number of the Text series.
    QCOMPARE(screen.allItems().at(1)->getMyName(), QString("Text 1"));
}

QTEST_MAIN(tst_ItemTypesDragBar)
#include "tst_ItemTypesDragBar.moc"
