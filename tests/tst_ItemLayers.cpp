/*
 * Checks the stacking of items: the up and down slots, and an item's context menu with its four
 * commands, together with the selection that the menu acts on. Each test starts with three text
 * frames of equal size at the same place, so childAt() at their middle tells which one lies on
 * top. Mouse events go straight to a given frame, and so reach it even when another covers it.
 * allItems() runs from bottom to top, and widgetStacking() checks that the real widgets lie in the
 * same order.
 */
#include "MenuAnswer.h"
#include "TestSupport.h"

#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QMenu>
#include <QUndoStack>
#include <QtTest>

namespace {

// The values are the positions of the entries in the menu, which also index the texts that
// rightClick() returns; CloseMenu matches no entry and leaves the items as they were.
enum MenuAction { BringToFront = 0, SendToBack = 1, Duplicate = 2, Delete = 3, CloseMenu = -1 };

// Right-clicks the frame and answers its menu; returns the menu's texts.
QStringList rightClick(ScreenItem *frame, MenuAction action)
{
    // Has to exist before the click, because the menu has been answered by the time the release
    // returns.
    MenuAnswer answer(action);
    QTest::mousePress(frame, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(frame, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    // Only warns, since QVERIFY contains a plain return and cannot stand in a function with a
    // result.
    if (!answer.seen)
        qWarning("no context menu appeared");
    return answer.texts;
}

QStringList names(const QList<ScreenItem *> &items)
{
    QStringList result;
    for (ScreenItem *item : items)
        result << item->getMyName();
    return result;
}

// The frames in the order the canvas stacks its children, bottom first.
QList<ScreenItem *> widgetStacking(const Screen &screen)
{
    QList<ScreenItem *> result;
    // QWidget's raise(), lower() and stackUnder() move a widget within its parent's child list, so
    // the list's order is the stacking order.
    for (QObject *child : screen.children()) {
        if (auto *item = qobject_cast<ScreenItem *>(child))
            result << item;
    }
    return result;
}

}

class tst_ItemLayers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void upAndDownAtTheEndsChangeNothing();
    void upAndDownSwapNeighbours();
    void bringToFrontOnTopChangesNothing();
    void menuRaisesAndLowers();
    void duplicateCopiesSelectionOnTop();
    void rightClickOutsideSelectionActsOnThatItemAlone();
    void menuTextsFollowSelectionSize();
    void deleteFromMenuRemovesWholeSelection();
    void menuKeepsGrabbedPart();

private:
    // Loads a layout of three overlapping text items A (bottom), B and C (top); afterwards
    // the layout counts as not edited.
    bool loadThreeItems();
    // Looks the index up anew at each call, so after a restacking the same index gives another
    // frame; 0 is the bottom.
    ScreenItem *item(int index) const { return m_screen->allItems().at(index); }

    Screen *m_screen = nullptr;
};

void tst_ItemLayers::init()
{
    m_screen = newShownCanvas();
    QVERIFY(m_screen);
    for (int i = 0; i < 3; ++i)
        m_screen->newItem("Text");
}

void tst_ItemLayers::cleanup()
{
    delete m_screen;
    m_screen = nullptr;
}

bool tst_ItemLayers::loadThreeItems()
{
    QJsonArray records;
    for (const char *name : { "A", "B", "C" })
        records.append(QJsonObject { { "Type", "Text" }, { "ScreenItemName", name } });
    // newItem() marks the canvas as edited and loading takes the mark away, so tests that expect
    // no edit start from here.
    m_screen->fromJson(QJsonObject { { "items", records },
        { "parameters",
            QJsonObject {
                { "Width", 800 }, { "Height", 400 }, { "Background Color", "#000000" } } } });
    return names(m_screen->allItems()) == QStringList({ "A", "B", "C" }) && !m_screen->isEdited();
}

void tst_ItemLayers::upAndDownAtTheEndsChangeNothing()
{
    QVERIFY(loadThreeItems());
    const QList<ScreenItem *> before = m_screen->allItems();
    item(2)->sendToLayerUp();
    item(0)->sendToLayerDown();
    QCOMPARE(m_screen->allItems(), before);
    QCOMPARE(m_screen->isEdited(), false);
}

void tst_ItemLayers::upAndDownSwapNeighbours()
{
    ScreenItem *a = item(0);
    ScreenItem *b = item(1);
    ScreenItem *c = item(2);
    // From a b c, raising a gives b a c; lowering c then gives b c a.
    a->sendToLayerUp();
    QCOMPARE(m_screen->allItems(), (QList<ScreenItem *> { b, a, c }));
    c->sendToLayerDown();
    QCOMPARE(m_screen->allItems(), (QList<ScreenItem *> { b, c, a }));
    QCOMPARE(widgetStacking(*m_screen), m_screen->allItems());
    QCOMPARE(m_screen->childAt(50, 25), a);
}

void tst_ItemLayers::bringToFrontOnTopChangesNothing()
{
    QVERIFY(loadThreeItems());
    const QList<ScreenItem *> before = m_screen->allItems();
    item(2)->bringToFrontSlot();
    QCOMPARE(m_screen->allItems(), before);
    QCOMPARE(m_screen->isEdited(), false);
    // A command without effect must not leave an empty step to undo.
    QCOMPARE(m_screen->undoStack()->count(), 0);
}

void tst_ItemLayers::menuRaisesAndLowers()
{
    ScreenItem *a = item(0);
    ScreenItem *b = item(1);
    ScreenItem *c = item(2);
    rightClick(a, BringToFront);
    QCOMPARE(m_screen->allItems(), (QList<ScreenItem *> { b, c, a }));
    QCOMPARE(m_screen->childAt(50, 25), a);
    // From b c a, sending a to the back gives a b c, and then c gives c a b, with b on top.
    rightClick(a, SendToBack);
    rightClick(c, SendToBack);
    QCOMPARE(m_screen->allItems(), (QList<ScreenItem *> { c, a, b }));
    QCOMPARE(widgetStacking(*m_screen), m_screen->allItems());
    QCOMPARE(m_screen->childAt(50, 25), b);
}

void tst_ItemLayers::duplicateCopiesSelectionOnTop()
{
    ScreenItem *a = item(0);
    ScreenItem *c = item(2);
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseClick(c, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    qRegisterMetaType<ScreenItem *>();
    QSignalSpy shown(m_screen, &Screen::showSettingsFor);

    rightClick(a, Duplicate);
    // The copies keep the order of their sources and go above everything; Text 1 was not selected
    // and is not copied.
    QCOMPARE(names(m_screen->allItems()),
        QStringList({ "Text 0", "Text 1", "Text 2", "Text 0 duplicate", "Text 2 duplicate" }));
    QCOMPARE(m_screen->selectedItems(), m_screen->allItems().mid(3));
    QVERIFY(item(3)->isSelected() && item(4)->isSelected());
    QVERIFY(!a->isSelected() && !c->isSelected());
    QCOMPARE(widgetStacking(*m_screen), m_screen->allItems());
    // The panel follows the selection: two copies, no single item to show.
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().at(0).value<ScreenItem *>(), nullptr);

    // A copy of a copy keeps adding to the name; the panel shows the one copy, which lies
    // over its source.
    QTest::mouseClick(item(3), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    // The Control click before took item 3 out of the selection, so only item 4 is copied.
    rightClick(item(4), Duplicate);
    QCOMPARE(names(m_screen->allItems().mid(5)), QStringList { "Text 2 duplicate duplicate" });
    QCOMPARE(shown.last().at(0).value<ScreenItem *>(), item(5));
}

void tst_ItemLayers::rightClickOutsideSelectionActsOnThatItemAlone()
{
    ScreenItem *a = item(0);
    ScreenItem *b = item(1);
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));

    // Text 1 is not selected, so the menu names and copies it alone and leaves the selected Text 0
    // out.
    const QStringList texts = rightClick(b, Duplicate);
    QCOMPARE(texts.value(2), QString("Duplicate Layer \"Text 1\""));
    QCOMPARE(texts.value(3), QString("Delete Layer \"Text 1\""));
    QCOMPARE(names(m_screen->allItems()),
        QStringList({ "Text 0", "Text 1", "Text 2", "Text 1 duplicate" }));
    QCOMPARE(m_screen->selectedItems(), QList<ScreenItem *> { item(3) });
    QVERIFY(!b->isSelected());

    // Delete on a frame outside the selection deletes that frame only.
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    rightClick(item(2), Delete);
    QCOMPARE(names(m_screen->allItems()), QStringList({ "Text 0", "Text 1", "Text 1 duplicate" }));
    // Deleting an unselected frame leaves the selection as it was, whereas duplicating one moved
    // the selection to the copy.
    QCOMPARE(m_screen->selectedItems(), QList<ScreenItem *> { a });
}

void tst_ItemLayers::menuTextsFollowSelectionSize()
{
    ScreenItem *a = item(0);
    ScreenItem *b = item(1);
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    QCOMPARE(rightClick(a, CloseMenu),
        QStringList({ "Bring to Front", "Send to Back", "Duplicate Layers", "Delete Layers" }));
    QCOMPARE(m_screen->selectedItems(), (QList<ScreenItem *> { a, b }));

    // Control takes a out again, leaving only b selected, so the right click on a falls outside
    // the selection and the texts name a.
    QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    QCOMPARE(rightClick(a, CloseMenu),
        QStringList({ "Bring to Front", "Send to Back", "Duplicate Layer \"Text 0\"",
            "Delete Layer \"Text 0\"" }));
}

void tst_ItemLayers::deleteFromMenuRemovesWholeSelection()
{
    m_screen->newItem("Text");
    ScreenItem *kept = item(3);
    QList<QPointer<ScreenItem>> doomed;
    QTest::mouseClick(item(0), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    for (int i = 0; i < 3; ++i) {
        // Item 0 was clicked before the loop; a Control click on it would deselect it again.
        if (i > 0)
            QTest::mouseClick(item(i), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
        doomed << item(i);
    }

    rightClick(item(1), Delete);
    QVERIFY(m_screen->selectedItems().isEmpty());
    // An object given to deleteLater() goes only once its deferred deletion is delivered, and no
    // event loop runs here to do so.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<ScreenItem> &item : doomed)
        QVERIFY(item.isNull());
    QCOMPARE(m_screen->allItems(), QList<ScreenItem *> { kept });
}

void tst_ItemLayers::menuKeepsGrabbedPart()
{
    ScreenItem *c = item(2);
    c->setFocus();
    QVERIFY(c->hasFocus());
    // Hovering over the right edge grabs it; the focus that the menu takes must not drop it.
    QMouseEvent hover(QEvent::MouseMove, QPoint(98, 25), c->mapToGlobal(QPoint(98, 25)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(c, &hover);
    // The frame is 100 wide and 50 high, so the point 98, 25 is at the right edge and away from
    // the corners.
    QCOMPARE(c->resizeMode(), ResizeMode::Right);
    rightClick(c, CloseMenu);
    QCOMPARE(c->resizeMode(), ResizeMode::Right);
}

QTEST_MAIN(tst_ItemLayers)
#include "tst_ItemLayers.moc"
