#include "LayoutActions.h"
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "settings/SettingsEditor.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QUndoStack>
#include <QtTest>

namespace {
// A point of the canvas that no item of the opened layout covers.
const QPoint emptyCanvas(780, 380);

QAction *editAction(const MainWindow &window, int index)
{
    for (QAction *menu : window.menuBar()->actions()) {
        if (menu->text() == QLatin1String("Edit"))
            return menu->menu()->actions().value(index);
    }
    return nullptr;
}

// The canvas's item list is the list of its item children, in stacking order, once the
// items it let go are deleted.
bool itemsAreChildren(Screen *screen)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<ScreenItem *> children;
    for (QObject *child : screen->children()) {
        if (auto *item = qobject_cast<ScreenItem *>(child))
            children.append(item);
    }
    QList<ScreenItem *> stacked;
    for (QWidget *child : screen->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto *item = qobject_cast<ScreenItem *>(child))
            stacked.append(item);
    }
    return children == screen->allItems() && stacked == screen->allItems();
}
}

class tst_Undo : public QObject
{
    Q_OBJECT

private slots:
    void undoAndRedoEveryChange_data();
    void undoAndRedoEveryChange();
    void oneDragIsOneStepTwoDragsAreTwo();
    void keyRunsMergeOnTheSameSelection();
    void deleteComesBackInPlaceWithItsName();
    void ctrlZInTheNameFieldUndoesTyping();
    void openAndNewStartAFreshHistory();
    void editMenuNamesTheSteps();
    void titleShowsTheDocumentAndItsMarker();
    void undoWhileEditingInPlace();
    void undoWhileAModalDialogIsOpen();
    void stepsOverDeletedItemsStayConsistent();
    void stepsPastTheTopLeftEdgeReplayAsDone();
    void historyKeepsTheLast200Steps();
    void pasteOf500ItemsUndoneAndRedone();
};

void tst_Undo::undoAndRedoEveryChange_data()
{
    QTest::addColumn<QString>("action");
    for (const QString &action : changesOfTheLayout())
        QTest::newRow(qPrintable(action)) << action;
}

// Each change is one step; undo gives back the bytes the canvas would have saved before it,
// redo (with either key) the bytes after it.
void tst_Undo::undoAndRedoEveryChange()
{
    QFETCH(QString, action);
    OpenedLayout f;
    const QByteArray before = f.document();
    act(f, action);
    // Focus on the canvas, so that the keys reach the layout (an edit in place ends here).
    f.click(emptyCanvas);
    const QByteArray after = f.document();
    QVERIFY(after != before);
    QCOMPARE(f.screen->undoStack()->count(), 1);

    f.press(Qt::Key_Z);
    QCOMPARE(f.document(), before);
    f.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.document(), after);
    f.press(Qt::Key_Z);
    QCOMPARE(f.document(), before);
    f.press(Qt::Key_Y);
    QCOMPARE(f.document(), after);
    QVERIFY(itemsAreChildren(f.screen));
}

void tst_Undo::oneDragIsOneStepTwoDragsAreTwo()
{
    OpenedLayout f;
    const QByteArray loaded = f.document();
    f.click(onBox);
    f.drag(onBox, onBox + QPoint(40, 30));
    QCOMPARE(f.screen->undoStack()->count(), 1);
    const QByteArray afterFirst = f.document();
    f.drag(onBox + QPoint(40, 30), onBox + QPoint(80, 30));
    QCOMPARE(f.screen->undoStack()->count(), 2);

    f.click(emptyCanvas);
    f.press(Qt::Key_Z);
    QCOMPARE(f.document(), afterFirst);
    f.press(Qt::Key_Z);
    QCOMPARE(f.document(), loaded);
}

void tst_Undo::keyRunsMergeOnTheSameSelection()
{
    OpenedLayout f;
    const QByteArray loaded = f.document();
    f.click(onBox);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f.screen->undoStack()->count(), 1);
    // Another selection starts a step of its own; so does a resize.
    f.click(onWords);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(f.screen->undoStack()->count(), 3);

    f.click(emptyCanvas);
    for (int i = 0; i < 3; ++i)
        f.press(Qt::Key_Z);
    QCOMPARE(f.document(), loaded);
}

void tst_Undo::deleteComesBackInPlaceWithItsName()
{
    OpenedLayout f;
    const QByteArray loaded = f.document();
    // The middle item of three, then the two others at once.
    f.click(onWords);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    f.click(onBox);
    f.press(Qt::Key_A);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QVERIFY(f.screen->allItems().isEmpty());

    f.click(emptyCanvas);
    f.press(Qt::Key_Z);
    QCOMPARE(f.screen->allItems().size(), 2);
    f.press(Qt::Key_Z);
    QCOMPARE(f.document(), loaded);
    QStringList names;
    for (ScreenItem *item : f.screen->allItems())
        names << item->getMyName();
    QCOMPARE(names, QStringList({ "Box", "Words", "Logo" }));
    QVERIFY(itemsAreChildren(f.screen));
    // Shown where it was: the restored text is under the pointer again.
    QWidget *under = f.screen->childAt(onWords);
    while (under && !qobject_cast<ScreenItem *>(under))
        under = under->parentWidget();
    QCOMPARE(under, f.screen->allItems().at(1));
}

void tst_Undo::ctrlZInTheNameFieldUndoesTyping()
{
    OpenedLayout f;
    f.click(onBox);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
    const QByteArray moved = f.document();
    QLineEdit *name = f.window.settingsEditor()->nameEdit();
    name->setFocus();
    QTest::keyClicks(name, "Big");
    QCOMPARE(name->text(), QString("BoxBig"));

    f.press(Qt::Key_Z);
    // The field undid its typing; the layout keeps the move (and the name the field shows).
    QCOMPARE(name->text(), QString("Box"));
    QCOMPARE(f.screen->allItems().first()->x(), 51);
    QCOMPARE(f.document(), moved);
}

void tst_Undo::openAndNewStartAFreshHistory()
{
    OpenedLayout f;
    QVERIFY(!f.screen->undoStack()->canUndo());
    f.click(onBox);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QVERIFY(f.screen->undoStack()->canUndo());

    DialogScript dontSave({ DialogScript::press(QMessageBox::No) }, &f.window);
    f.press(Qt::Key_N);
    QCOMPARE(dontSave.titles(), QStringList { "Layout edited" });
    QVERIFY(!f.screen->undoStack()->canUndo());
    QVERIFY(!editAction(f.window, 0)->isEnabled());
    QVERIFY(!f.screen->isEdited());
    // Undo right after New, and right after Open, leaves the new layout as it is.
    const QByteArray fresh = f.document();
    editAction(f.window, 0)->trigger();
    f.press(Qt::Key_Z);
    QCOMPARE(f.document(), fresh);
    f.window.openFile(f.dir.filePath("game.lay"));
    const QByteArray opened = f.document();
    editAction(f.window, 0)->trigger();
    f.press(Qt::Key_Z);
    QCOMPARE(f.document(), opened);
    QVERIFY(!f.window.isWindowModified());
}

void tst_Undo::editMenuNamesTheSteps()
{
    OpenedLayout f;
    QAction *undo = editAction(f.window, 0);
    QAction *redo = editAction(f.window, 1);
    QVERIFY(undo && redo);
    QCOMPARE(undo->text(), QString("Undo"));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());

    f.click(onBox);
    f.drag(onBox, onBox + QPoint(10, 10));
    QCOMPARE(undo->text(), QString("Undo Move"));
    QVERIFY(undo->isEnabled() && !redo->isEnabled());

    undo->trigger();
    QCOMPARE(undo->text(), QString("Undo"));
    QCOMPARE(redo->text(), QString("Redo Move"));
    QVERIFY(!undo->isEnabled() && redo->isEnabled());
}

void tst_Undo::titleShowsTheDocumentAndItsMarker()
{
    OpenedLayout f;
    QCOMPARE(f.window.windowTitle(), QString("game.lay[*]"));
    QVERIFY(!f.window.isWindowModified());

    f.click(onBox);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(f.window.isWindowModified());

    f.press(Qt::Key_S);
    QVERIFY(!f.window.isWindowModified());
    QVERIFY(!f.screen->isEdited());

    // Undo changes the layout: back at the saved state it is a change from the file.
    f.click(emptyCanvas);
    f.press(Qt::Key_Z);
    QVERIFY(f.window.isWindowModified());

    DialogScript dontSave({ DialogScript::press(QMessageBox::No) }, &f.window);
    f.press(Qt::Key_N);
    QCOMPARE(f.window.windowTitle(), QString("Untitled[*]"));
    QVERIFY(!f.window.isWindowModified());
}

void tst_Undo::undoWhileEditingInPlace()
{
    OpenedLayout f;
    const QByteArray loaded = f.document();
    f.doubleClick(onWords);
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    // Ctrl+Z in the editor undoes the typing there.
    f.press(Qt::Key_Z);
    QVERIFY(!f.screen->undoStack()->canUndo());

    // Undo from the menu while the edit is under way: the edit is committed as a step and
    // undone, so the layout is back as loaded.
    QTest::keyClicks(QApplication::focusWidget(), "more");
    editAction(f.window, 0)->trigger();
    QCOMPARE(f.document(), loaded);
    editAction(f.window, 1)->trigger();
    QVERIFY(f.document().contains("more"));
    QVERIFY(itemsAreChildren(f.screen));
}

void tst_Undo::undoWhileAModalDialogIsOpen()
{
    OpenedLayout f;
    f.click(onBox);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    const QByteArray deleted = f.document();

    // The window's keys do not reach past a modal dialog; the menu's action, triggered all
    // the same, leaves a consistent layout.
    bool pressed = false;
    QTimer::singleShot(0, [&] {
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Z, Qt::ControlModifier);
        pressed = f.document() == deleted;
        editAction(f.window, 0)->trigger();
        QApplication::activeModalWidget()->close();
    });
    QMessageBox::information(&f.window, "Busy", "A dialog");
    QVERIFY(pressed);
    QCOMPARE(f.screen->allItems().size(), 3);
    QVERIFY(itemsAreChildren(f.screen));
}

void tst_Undo::stepsOverDeletedItemsStayConsistent()
{
    OpenedLayout f;
    const QByteArray loaded = f.document();
    // Move, restyle and rename an item, then delete it: the earlier steps refer to it by its
    // place, and reach the item that undoing the delete brings back.
    f.click(onBox);
    f.drag(onBox, onBox + QPoint(20, 0));
    QTest::keyClicks(f.window.settingsEditor()->nameEdit(), "2");
    f.clickToolBar("Align Top");
    QTest::keyClick(f.screen->allItems().first(), Qt::Key_Delete);
    QCOMPARE(f.screen->allItems().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    f.click(emptyCanvas);
    for (int i = 0; i < 4; ++i)
        f.press(Qt::Key_Z);
    QCOMPARE(f.document(), loaded);
    for (int i = 0; i < 4; ++i)
        f.press(Qt::Key_Y);
    QCOMPARE(f.screen->allItems().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(itemsAreChildren(f.screen));
    for (int i = 0; i < 4; ++i)
        f.press(Qt::Key_Z);
    QCOMPARE(f.document(), loaded);
}

// Found by fuzzing: a frame moved past the left edge by the keys and then renamed; undoing
// the renaming must read the record before it with X at -1, as the user saw it.
void tst_Undo::stepsPastTheTopLeftEdgeReplayAsDone()
{
    OpenedLayout f;
    Screen *canvas = f.screen;
    ScreenItem *box = canvas->allItems().first();
    canvas->setItemGeometry(box, QRect(0, 50, 100, 80), "Move");
    const QByteArray before = f.document();
    const int start = canvas->undoStack()->index();
    canvas->selectOnly(box);
    canvas->nudgeSelection(QPoint(-1, 0));
    box->rename("Moved");
    canvas->undo();
    canvas->bringToFront(box);
    const QByteArray after = f.document();

    canvas->undoStack()->setIndex(start);
    QCOMPARE(f.document(), before);
    canvas->undoStack()->setIndex(canvas->undoStack()->count());
    QCOMPARE(f.document(), after);
}

// 251 steps: the oldest 51 are dropped, the 200 others undo and redo as made. The saved
// layout cannot be reached again, so the layout stays edited at the oldest step kept.
void tst_Undo::historyKeepsTheLast200Steps()
{
    OpenedLayout f;
    f.click(onBox);
    QVector<QByteArray> states { f.document() };
    // Two keys in turn: every press is a step of its own.
    for (int i = 0; i < 251; ++i) {
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Down : Qt::Key_Right,
            Qt::ControlModifier);
        states.append(f.document());
    }
    QUndoStack *history = f.screen->undoStack();
    QCOMPARE(history->count(), Screen::undoLimit);
    QAction *undo = editAction(f.window, 0);
    QAction *redo = editAction(f.window, 1);
    for (int i = 0; i < Screen::undoLimit; ++i) {
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(f.document(), states.at(250 - i));
    }
    QVERIFY(!undo->isEnabled());
    undo->trigger();
    QCOMPARE(f.document(), states.at(51));
    QVERIFY(f.window.isWindowModified());
    for (int i = 0; i < Screen::undoLimit; ++i)
        redo->trigger();
    QCOMPARE(f.document(), states.last());
    QVERIFY(!redo->isEnabled());
}

// 500 items pasted at once are one step: undo takes them all away, redo brings them back
// selected, with nothing in the panel.
void tst_Undo::pasteOf500ItemsUndoneAndRedone()
{
    OpenedLayout f;
    QJsonArray items;
    for (int i = 0; i < 500; ++i) {
        items.append(QJsonObject { { "Type", i % 2 ? "Shape" : "Text" },
            { "ScreenItemName", QStringLiteral("Item %1").arg(i) }, { "X", i % 780 },
            { "Y", i % 380 }, { "W", 20 }, { "H", 20 } });
    }
    const QString path = f.dir.filePath("many.lay");
    TestFiles::writeFile(path,
        QJsonDocument(QJsonObject { { "items", items },
                          { "parameters", QJsonObject { { "Width", 800 }, { "Height", 400 } } } })
            .toJson());
    f.window.openFile(path);
    f.screen->setFocus();
    f.press(Qt::Key_A);
    f.press(Qt::Key_C);
    const QByteArray opened = f.document();
    f.press(Qt::Key_V);
    QCOMPARE(f.screen->allItems().size(), 1000);
    QCOMPARE(f.screen->undoStack()->count(), 1);
    const QByteArray pasted = f.document();

    editAction(f.window, 0)->trigger();
    QCOMPARE(f.document(), opened);
    QVERIFY(!f.window.isWindowModified());
    editAction(f.window, 1)->trigger();
    QCOMPARE(f.document(), pasted);
    QCOMPARE(f.screen->selectedItems(), f.screen->allItems().mid(500));
    QCOMPARE(f.window.settingsEditor()->activeItem(), nullptr);
    QVERIFY(itemsAreChildren(f.screen));
}

QTEST_MAIN(tst_Undo)
#include "tst_Undo.moc"
