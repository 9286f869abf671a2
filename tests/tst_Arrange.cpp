/*
 * Drives the main window's Arrange menu and checks what its entries do to items on the canvas. A
 * fixture puts rectangles on the canvas, selects some by index and finds menu entries by their
 * text. One test triggers an entry and compares the geometries after it, after an undo and after a
 * redo. The other checks which entries are enabled for zero to three selected items, and that the
 * canvas operations behind disabled entries change nothing.
 */
#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QAction>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>
#include <QtTest>

namespace {
// The main window's canvas with the items; the selection picks them by number, in order.
struct ArrangeFixture
{
    MainWindow window;
    // Initialised from `window`, so it has to stay declared after it.
    Screen *screen = window.screen();
    // In the order of the given rectangles, so an index here matches the tables. Removing an item
    // from the canvas does not shorten this list.
    QList<ScreenItem *> items;

    explicit ArrangeFixture(const QList<QRect> &geometries)
    {
        for (const QRect &geometry : geometries) {
            // The rectangle goes in twice, as X, Y, W and H of the record and through setGeometry,
            // since the tests read both getValue and geometry.
            ScreenItem *item = screen->createItemFromJson(
                QJsonObject { { "Type", "Shape" }, { "X", geometry.x() }, { "Y", geometry.y() },
                    { "W", geometry.width() }, { "H", geometry.height() } });
            item->setGeometry(geometry);
            items.append(item);
        }
    }

    void select(const QList<int> &picked)
    {
        // Cleared first, so that toggling adds the picked items to an empty selection instead of
        // taking out ones picked before.
        screen->clearSelection();
        for (int index : picked)
            screen->toggleSelected(items.at(index));
    }

    // Compares the whole text with entries directly in the Arrange menu; submenus are not
    // searched. Null when no entry matches.
    QAction *action(const QString &text) const
    {
        for (QAction *menu : window.menuBar()->actions()) {
            if (menu->text() != QLatin1String("Arrange"))
                continue;
            for (QAction *entry : menu->menu()->actions()) {
                if (entry->text() == text)
                    return entry;
            }
        }
        return nullptr;
    }

    QList<QRect> geometries() const
    {
        QList<QRect> result;
        for (ScreenItem *item : items)
            result.append(item->geometry());
        return result;
    }
};

// A (10, 10) 40 x 20, B (100, 50) 20 x 30 and C (-30, 120) 60 x 10, reaching out of the canvas.
const QList<QRect> threeItems
    = { QRect(10, 10, 40, 20), QRect(100, 50, 20, 30), QRect(-30, 120, 60, 10) };
// A row of three: (0, 200) 10 wide, (50, 200) 30 wide and (200, 200) 20 wide.
const QList<QRect> rowOfThree
    = { QRect(0, 200, 10, 10), QRect(50, 200, 30, 10), QRect(200, 200, 20, 10) };
}

// QtTest runs each test once per row of its _data function, and each run builds a new window, so
// no row sees another's items or undo steps.
class tst_Arrange : public QObject
{
    Q_OBJECT

private slots:
    void entriesLineUpTheSelection_data();
    void entriesLineUpTheSelection();
    void entriesThatCannotActAreDisabled_data();
    void entriesThatCannotActAreDisabled();
};

void tst_Arrange::entriesLineUpTheSelection_data()
{
    QTest::addColumn<QList<QRect>>("before");
    QTest::addColumn<QList<int>>("selection"); // in the order selected: the last is the key
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("toKeyItem");
    QTest::addColumn<QList<QRect>>("after");
    // A, B and C keep their places in the expected lists, so a row shows which items move and
    // which must stay.
    const QRect a = threeItems.at(0);
    const QRect b = threeItems.at(1);
    const QRect c = threeItems.at(2);
    QTest::newRow("left, to the box") << threeItems << QList<int> { 0, 1 } << "Align Left" << false
                                      << QList<QRect> { a, b.translated(-90, 0), c };
    // The box around A and B runs from x 10 to 120, centre 65. A's centre is 30 and moves by 35;
    // B's is 110 and moves by -45.
    QTest::newRow("centres, to the box")
        << threeItems << QList<int> { 0, 1 } << "Align Centres" << false
        << QList<QRect> { a.translated(35, 0), b.translated(-45, 0), c };
    QTest::newRow("right, to the box") << threeItems << QList<int> { 0, 1 } << "Align Right"
                                       << false << QList<QRect> { a.translated(70, 0), b, c };
    QTest::newRow("top, to the key item") << threeItems << QList<int> { 0, 1 } << "Align Top"
                                          << true << QList<QRect> { a.translated(0, 40), b, c };
    QTest::newRow("middles, to the key item")
        << threeItems << QList<int> { 0, 1 } << "Align Middles" << true
        << QList<QRect> { a.translated(0, 45), b, c };
    QTest::newRow("bottom, to the box") << threeItems << QList<int> { 0, 1 } << "Align Bottom"
                                        << false << QList<QRect> { a.translated(0, 50), b, c };
    QTest::newRow("left, to the box reaching out of the canvas")
        << threeItems << QList<int> { 0, 2 } << "Align Left" << false
        << QList<QRect> { a.translated(-40, 0), b, c };
    // C is selected last and its right edge is at -30 + 60 = 30, so A moves from 50 by -20 and B
    // from 120 by -90.
    QTest::newRow("right, to a key item out of the canvas")
        << threeItems << QList<int> { 1, 0, 2 } << "Align Right" << true
        << QList<QRect> { a.translated(-20, 0), b.translated(-90, 0), c };
    QTest::newRow("the key item is the one selected last")
        << threeItems << QList<int> { 1, 0 } << "Align Left" << true
        << QList<QRect> { a, b.translated(-90, 0), c };
    // The row spans 220 and its items take 60, leaving 160 for two gaps. The middle item goes to
    // 10 + 80 = 90, by position and not by selection order.
    QTest::newRow("distribute a row: gaps of 80")
        << rowOfThree << QList<int> { 2, 0, 1 } << "Distribute Horizontally" << false
        << QList<QRect> { rowOfThree.at(0), rowOfThree.at(1).translated(40, 0), rowOfThree.at(2) };
    // With 161 to share, the outer items stay and the last gap takes the odd pixel.
    QTest::newRow("distribute an odd room: gaps of 80 and 81")
        << QList<QRect> { rowOfThree.at(0), rowOfThree.at(1), rowOfThree.at(2).translated(1, 0) }
        << QList<int> { 0, 1, 2 } << "Distribute Horizontally" << false
        << QList<QRect> { rowOfThree.at(0), rowOfThree.at(1).translated(40, 0),
               rowOfThree.at(2).translated(1, 0) };
    // From 10 to 130 the heights take 60 of 120, so both gaps are 30 and B's top goes from 50 to
    // 60.
    QTest::newRow("distribute vertically, one out of the canvas")
        << threeItems << QList<int> { 0, 1, 2 } << "Distribute Vertically" << false
        << QList<QRect> { a, b.translated(0, 10), c };
}

void tst_Arrange::entriesLineUpTheSelection()
{
    QFETCH(QList<QRect>, before);
    QFETCH(QList<int>, selection);
    QFETCH(QString, entry);
    QFETCH(bool, toKeyItem);
    QFETCH(QList<QRect>, after);
    ArrangeFixture f(before);
    QCOMPARE(f.geometries(), before);
    f.select(selection);
    f.action("Align to Key Item")->setChecked(toKeyItem);
    QAction *action = f.action(entry);
    QVERIFY(action && action->isEnabled());
    // Taken after the setup, so that only steps added by the entry count.
    const int steps = f.screen->undoStack()->count();

    action->trigger();
    QCOMPARE(f.geometries(), after);
    // What the item's record and panel say, too.
    QCOMPARE(f.items.first()->getValue("X").toInt(), after.first().x());
    // However many items move, the entry adds a single step, so one undo has to bring all of them
    // back.
    QCOMPARE(f.screen->undoStack()->count(), steps + 1);
    f.screen->undo();
    QCOMPARE(f.geometries(), before);
    f.screen->redo();
    QCOMPARE(f.geometries(), after);
}

void tst_Arrange::entriesThatCannotActAreDisabled_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<bool>("aligns");
    QTest::addColumn<bool>("distributes");
    // Aligning needs two selected items; distributing needs three, as the outer two stay and only
    // those between them move.
    QTest::newRow("nothing selected") << QList<int> {} << false << false;
    QTest::newRow("a selection of one") << QList<int> { 2 } << false << false;
    QTest::newRow("two") << QList<int> { 0, 2 } << true << false;
    QTest::newRow("three") << QList<int> { 0, 1, 2 } << true << true;
}

void tst_Arrange::entriesThatCannotActAreDisabled()
{
    QFETCH(QList<int>, selection);
    QFETCH(bool, aligns);
    QFETCH(bool, distributes);
    ArrangeFixture f(threeItems);
    // Selecting all three first means the smaller selections must switch entries off again, not
    // merely find them disabled.
    f.select({ 0, 1, 2 });
    f.select(selection);
    for (const char *entry : { "Align Left", "Align Centres", "Align Right", "Align Top",
             "Align Middles", "Align Bottom" })
        QCOMPARE(f.action(entry)->isEnabled(), aligns);
    for (const char *entry : { "Distribute Horizontally", "Distribute Vertically" })
        QCOMPARE(f.action(entry)->isEnabled(), distributes);

    // Asked anyway (the canvas's own operations), they change nothing.
    const int steps = f.screen->undoStack()->count();
    // Called only where the entry is disabled; with enough items selected it would move them and
    // fail the geometry check below.
    if (!aligns)
        f.screen->alignSelection(Screen::Alignment::Left, false);
    if (!distributes)
        f.screen->distributeSelection(Qt::Horizontal);
    if (!aligns || !distributes)
        QCOMPARE(f.screen->undoStack()->count(), steps);
    QCOMPARE(f.geometries(), threeItems);

    // The entries follow a deletion as well.
    f.select({ 0, 1, 2 });
    // Two of the three selected items remain, enough to align but not to distribute.
    f.screen->removeItems({ f.items.at(0) });
    QVERIFY(f.action("Align Left")->isEnabled());
    QVERIFY(!f.action("Distribute Horizontally")->isEnabled());
}

QTEST_MAIN(tst_Arrange)
#include "tst_Arrange.moc"
