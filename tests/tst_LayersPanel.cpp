/*
 * Checks that the layers panel and the canvas keep showing the same items, order and selection,
 * whichever of the two is changed. The panel lists the top item in row 0 while allItems() starts
 * at the bottom, so stackNames() turns the order round before comparing. Each test opens the same
 * layout through OpenedLayout, whose rows read Logo, Words, Box, and works on it through act(),
 * the mouse, the keyboard or the canvas's own methods. Rows are awaited with QTRY_COMPARE, as the
 * list may catch up later than the canvas.
 */
#include "LayoutActions.h"

#include "items/ScreenItem.h"
#include "screen/LayersPanel.h"
#include "screen/Screen.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUndoStack>
#include <QtTest>

namespace {
// No item lies here, so a click clears the selection.
const QPoint emptyCanvas(780, 380);

// The names the list shows, top row first.
QStringList rowNames(const LayersPanel *panel)
{
    QStringList names;
    for (int row = 0; row < panel->count(); ++row)
        names.append(panel->item(row)->text());
    return names;
}

// The canvas's items' names, top of the stack first.
QStringList stackNames(const Screen *screen)
{
    QStringList names;
    // Prepending reverses the bottom-first list into the order of the rows.
    for (ScreenItem *item : screen->allItems())
        names.prepend(item->getMyName());
    return names;
}

QStringList selectedNames(const Screen *screen)
{
    QStringList names;
    for (ScreenItem *item : screen->selectedItems())
        names.append(item->getMyName());
    return names;
}

QList<int> selectedRows(const LayersPanel *panel)
{
    QList<int> rows;
    // QListWidget promises no order for its selected items, hence the sorting.
    for (QListWidgetItem *row : panel->selectedItems())
        rows.append(panel->row(row));
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Clicks the middle of a row, which has to exist. The event goes to the viewport, because that
// widget gets the list's mouse events and visualItemRect() counts from its corner.
void clickRow(LayersPanel *panel, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, modifiers,
        panel->visualItemRect(panel->item(row)).center());
}
}

class tst_LayersPanel : public QObject
{
    Q_OBJECT

private slots:
    void followsEveryChange_data();
    void followsEveryChange();
    void clicksSelectAndFollowTheCanvas();
    void ownActionsAreOneStep_data();
    void ownActionsAreOneStep();
    void reachesItemsTheCanvasHides();
};

void tst_LayersPanel::followsEveryChange_data()
{
    QTest::addColumn<QString>("action");
    // Each change becomes a row of its own with a newly opened layout, so no change builds on
    // another.
    for (const QString &action : changesOfTheLayout())
        QTest::newRow(qPrintable(action)) << action;
}

void tst_LayersPanel::followsEveryChange()
{
    QFETCH(QString, action);
    OpenedLayout f;
    LayersPanel *panel = f.window.layersPanel();
    QTRY_COMPARE(rowNames(panel), QStringList({ "Logo", "Words", "Box" }));
    act(f, action);
    QTRY_COMPARE(rowNames(panel), stackNames(f.screen));
    f.click(emptyCanvas);
    // One undo has to bring back the opened order, and one redo the changed one; the panel has to
    // follow both.
    f.press(Qt::Key_Z);
    QTRY_COMPARE(rowNames(panel), QStringList({ "Logo", "Words", "Box" }));
    f.press(Qt::Key_Y);
    QTRY_COMPARE(rowNames(panel), stackNames(f.screen));
}

void tst_LayersPanel::clicksSelectAndFollowTheCanvas()
{
    OpenedLayout f;
    LayersPanel *panel = f.window.layersPanel();
    QTRY_COMPARE(panel->count(), 3);

    clickRow(panel, 1);
    QCOMPARE(selectedNames(f.screen), QStringList { "Words" });
    // One item selected is the active one: the panel shows it.
    QCOMPARE(f.window.settingsEditor()->nameEdit()->text(), QString("Words"));
    // Control adds the row to the selection; Shift then selects the range from this row 2 up to
    // row 0, which is all three.
    clickRow(panel, 2, Qt::ControlModifier);
    QCOMPARE(selectedNames(f.screen), QStringList({ "Words", "Box" }));
    clickRow(panel, 0, Qt::ShiftModifier);
    QCOMPARE(selectedNames(f.screen).size(), 3);
    clickRow(panel, 0);
    QCOMPARE(selectedNames(f.screen), QStringList { "Logo" });

    // And the other way round: the canvas's selection selects the rows, also rows apart.
    f.click(onBox);
    f.click(onWords, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(selectedRows(panel), QList<int>({ 1, 2 }));
    // A second Control click takes Words out again; with Logo added, rows 0 and 2 are selected and
    // row 1 between them is not.
    f.click(onWords, Qt::LeftButton, Qt::ControlModifier);
    f.click(onLogo, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(selectedRows(panel), QList<int>({ 0, 2 }));
    f.click(emptyCanvas);
    QVERIFY(panel->selectedItems().isEmpty());
}

void tst_LayersPanel::ownActionsAreOneStep_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("after"); // the rows, top first
    QTest::newRow("double click renames") << "rename" << QStringList({ "Logo", "Title", "Box" });
    QTest::newRow("rename to nothing, as the name field allows")
        << "rename empty" << QStringList({ "Logo", "", "Box" });
    QTest::newRow("drag the top row onto the bottom one")
        << "drag to bottom" << QStringList({ "Words", "Box", "Logo" });
    QTest::newRow("drag the bottom row onto the top one")
        << "drag to top" << QStringList({ "Box", "Logo", "Words" });
    QTest::newRow("Delete deletes the selected rows") << "delete" << QStringList({ "Box" });
}

void tst_LayersPanel::ownActionsAreOneStep()
{
    QFETCH(QString, action);
    QFETCH(QStringList, after);
    OpenedLayout f;
    LayersPanel *panel = f.window.layersPanel();
    QTRY_COMPARE(panel->count(), 3);
    // Compared as bytes after the undo, so the undo has to restore everything the document holds,
    // not just the names.
    const QByteArray before = f.document();

    if (action.startsWith("rename")) {
        // The press before the double click, as the window system sends it.
        clickRow(panel, 1);
        QTest::mouseDClick(panel->viewport(), Qt::LeftButton, Qt::NoModifier,
            panel->visualItemRect(panel->item(1)).center());
        QLineEdit *field = nullptr;
        // The list creates the editing field as a child of its viewport, and the keys may be sent
        // only once the field exists and has the focus.
        QTRY_VERIFY((field = panel->viewport()->findChild<QLineEdit *>()));
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // Selects the old name, so that typing replaces it and Backspace empties it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (action == "rename")
            QTest::keyClicks(field, "Title");
        else
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Return);
    } else if (action.startsWith("drag")) {
        const int from = action == "drag to bottom" ? 0 : 2;
        const int to = 2 - from;
        clickRow(panel, from);
        // mimeData() hands over a new object that the events do not delete, hence the delete after
        // the drop.
        QMimeData *data = panel->model()->mimeData({ panel->model()->index(from, 0) });
        const QPoint at = panel->visualItemRect(panel->item(to)).center();
        // As the window system delivers a drag: entering, moving, dropping.
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel->viewport(), &move);
        QDropEvent drop(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel->viewport(), &drop);
        delete data;
    } else {
        clickRow(panel, 0);
        clickRow(panel, 1, Qt::ControlModifier);
        QTest::keyClick(panel, Qt::Key_Delete);
    }
    QTRY_COMPARE(rowNames(panel), after);
    QCOMPARE(stackNames(f.screen), after);
    // Also holds for deleting two rows at once: both go in a single step, so one undo brings both
    // back.
    QCOMPARE(f.screen->undoStack()->count(), 1);
    f.screen->undo();
    QCOMPARE(f.document(), before);
    QTRY_COMPARE(rowNames(panel), QStringList({ "Logo", "Words", "Box" }));
}

void tst_LayersPanel::reachesItemsTheCanvasHides()
{
    OpenedLayout f;
    LayersPanel *panel = f.window.layersPanel();
    // Under the box, of no size, and outside the canvas.
    const QJsonArray hidden { QJsonObject { { "Type", "Shape" }, { "ScreenItemName", "Under" },
                                  { "X", 60 }, { "Y", 60 }, { "W", 20 }, { "H", 20 } },
        QJsonObject { { "Type", "Shape" }, { "ScreenItemName", "Nothing" }, { "X", 10 },
            { "Y", 10 }, { "W", 0 }, { "H", 0 } },
        QJsonObject { { "Type", "Shape" }, { "ScreenItemName", "Away" }, { "X", -60 }, { "Y", 10 },
            { "W", 20 }, { "H", 20 } } };
    for (const QJsonValue &record : hidden) {
        ScreenItem *item = f.screen->createItemFromJson(record.toObject());
        QVERIFY(item);
        // Index 0 is the bottom, so each item goes below the one before it: Under, then Nothing,
        // then Away in the last row.
        f.screen->restackItem(item, 0);
    }
    QTRY_COMPARE(
        rowNames(panel), QStringList({ "Logo", "Words", "Box", "Under", "Nothing", "Away" }));
    // Rows 3 to 5 are the added items; each click has to select just that one.
    for (int row = 3; row < 6; ++row) {
        clickRow(panel, row);
        QCOMPARE(f.screen->selectedItems().size(), 1);
        QCOMPARE(f.screen->selectedItems().first(), panel->itemOfRow(row));
    }
}

QTEST_MAIN(tst_LayersPanel)
#include "tst_LayersPanel.moc"
