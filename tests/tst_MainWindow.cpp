/*
 * Drives the LED layout editor's main window as a user would, with real key presses, clicks and
 * dialog answers, and checks what it shows, writes and returns on exit. A one-time setup prepares
 * a working folder with fonts, opens the first window of the process and records its log and font
 * families for the two font tests. The other tests build their own window or a fixture with an
 * opened layout, so edits do not carry over. Exit tests run inside a real event loop, because the
 * exit code is part of the result, and script their dialog answers beforehand, because an open
 * dialog blocks the code that caused it.
 */
#include "LayoutActions.h"
#include "MenuAnswer.h"
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "items/ItemTypesDragBar.h"
#include "items/ScreenItem.h"
#include "items/ToolBarForScreenItem.h"
#include "screen/LayersPanel.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"
#include "screen/ScreenSettings.h"
#include "settings/ColorEdit.h"
#include "settings/FilePathEdit.h"
#include "settings/IntEdit.h"
#include "settings/SettingsEditor.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDirIterator>
#include <QDockWidget>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRawFont>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// Looks one level deep, in the direct entries of each top-level menu, and returns the first whose
// text matches exactly, key hint included. Returns null when nothing matches. Each top-level entry
// must own a menu, as its menu pointer is used unchecked.
QAction *findAction(const MainWindow &window, const QString &text)
{
    // Separators take part in the search too, but their text is empty, so they match no real
    // label.
    for (QAction *menuAction : window.menuBar()->actions()) {
        for (QAction *action : menuAction->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

// The File menu's texts in menu order. One test compares the whole list with the menu; another
// uses an index into it to pair each action with its signal spy, so the order matters to both.
const QStringList fileActionTexts = { "New... (Ctrl + N)", "Open... (Ctrl + O)", "Save... (Ctrl+S)",
    "Save As... (Ctrl+Shift+S)", "Export", "Exit (Ctrl + Q)" };

// The font file with its family name written in other letter cases: a different family.
QByteArray withFamilyRenamed(QByteArray font, const QString &family, const QString &renamed)
{
    // Font files may hold names in single-byte and in UTF-16 records, so both spellings are
    // replaced. A change of letter case leaves the length of the name alone, so offsets inside the
    // font's tables still point to the right places. The parameter is taken by value, so the
    // caller's bytes stay untouched.
    font.replace(family.toLatin1(), renamed.toLatin1());
    // High byte first, as the font format stores it: the letter A (0x0041) becomes the bytes 00
    // 41.
    auto utf16be = [](const QString &text) {
        QByteArray bytes;
        for (QChar c : text)
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        return bytes;
    };
    font.replace(utf16be(family), utf16be(renamed));
    return font;
}

QString familyOf(const QByteArray &font)
{
    // Reads the name straight from the bytes, without registering the font with the application,
    // so the families a window lists later are not affected. The size of 12 has no bearing on the
    // name. Bytes that are no font give an empty string.
    return QRawFont(font, 12).familyName();
}

// Lists files and folders at any depth, hidden ones included, so that comparing two calls reveals
// whatever was created or removed in between. Changed contents of an existing file do not show.
QStringList filesUnder(const QString &path)
{
    QStringList files;
    QDirIterator it(
        path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // The iterator promises no order; without sorting, two listings of the same folder could
    // differ.
    files.sort();
    return files;
}

// Runs the code inside the application's event loop, as in the running program: returns
// the loop's exit code, or keptRunning when the code returned without quitting the loop.
// A quit ends the loop at once; otherwise the loop is left soon after the code returns, or
// with stuck when the code does not return within a minute, however slow the machine.
const int keptRunning = 77;
// Both codes differ from 0, the result of a normal quit, so a caller can tell the three endings
// apart.
const int stuck = 78;
// Three timers share the work: one starts the code once the loop runs, one ends the loop after the
// code has returned, and one is the limit for code that hangs. They are locals, so none can fire
// into a later loop after this function returns.
int runInEventLoop(const std::function<void()> &code)
{
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(stuck); });
    safety.start(60000);
    QTimer settle;
    settle.setSingleShot(true);
    QObject::connect(&settle, &QTimer::timeout, [] { QCoreApplication::exit(keptRunning); });
    QTimer start;
    start.setSingleShot(true);
    // The code has to start from inside the loop, because a quit requested before exec() has no
    // effect.
    QObject::connect(&start, &QTimer::timeout, [&] {
        code();
        // Starts counting when the code has returned, however long its dialogs took. The 100 ms
        // let a quit that was merely queued by the code arrive first; its 0 is then returned
        // instead of keptRunning.
        settle.start(100);
    });
    start.start(0);
    return QApplication::exec();
}

}

// Qt Test calls the private slots in the order declared, with initTestCase first, and feeds a test
// from the slot of the same name ending in _data. The fields are written once in initTestCase and
// only read afterwards.
class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fontFamiliesAreListedOnceInFirstSeenOrder();
    void fontFamiliesAreLoggedOnOneLine();
    void styleSheetIsInstalled();
    void menusInOrder();
    void windowShortcutsTriggerTheirActions_data();
    void windowShortcutsTriggerTheirActions();
    void aboutOpensToolkitAboutBox();
    void aboutDesignerNamesTheProgram();
    void editActionsDoWhatTheirKeysDo_data();
    void editActionsDoWhatTheirKeysDo();
    void editActionsEnableWhenTheyCanAct_data();
    void editActionsEnableWhenTheyCanAct();
    void tabGoesThroughThePanelInReadingOrder_data();
    void tabGoesThroughThePanelInReadingOrder();
    void keyboardFocusShows();
    void everyToolButtonSaysWhatItDoes();
    void docksHaveNoTitleAndCannotMove();
    void centralAreaAndWiring();
    void exitWithoutEditsQuitsAtOnce();
    void exitAfterEditsAsksToSave_data();
    void exitAfterEditsAsksToSave();
    void closeBoxAsksLikeExit_data();
    void closeBoxAsksLikeExit();
    void exitAsksAfterEveryChange_data();
    void exitAsksAfterEveryChange();
    void panelShowsTheItemsTrueValues();

private:
    // Becomes the current directory of the process, so its fonts folder is the ./fonts/ the window
    // reads. The exit tests also compare its listing to show that nothing was written there.
    QTemporaryDir m_workDir;
    // Family of the last bundled font, whose file also lies in ./fonts/ as a copy: a duplicate
    // that must not be listed twice.
    QString m_copiedFamily;
    // Family of the first bundled font in another letter case, present only in ./fonts/.
    QString m_renamedFamily;
    // Log messages from the first window, kept because the list is logged when it is filled, and
    // that happens once in the process.
    QList<MessageCapture::Message> m_startMessages;
    QStringList m_familiesAtStart;
};

// No window may be created before this has set up the folder: the first one fills the family list
// for the whole process, and a later one would not pick up the added fonts.
void tst_MainWindow::initTestCase()
{
    // A working directory whose ./fonts/ holds a copy of a bundled font, a bundled font
    // under another letter case of its family, and a text file.
    QVERIFY(m_workDir.isValid());
    QVERIFY(QDir(m_workDir.path()).mkdir("fonts"));
    const QDir bundled(":/assets/fonts/");
    const QStringList bundledFiles = bundled.entryList(QDir::Files, QDir::Unsorted);
    // The first and the last file play different roles below. With a single bundled font both
    // would be the same file, and the order checks would prove nothing.
    QVERIFY(bundledFiles.size() >= 2);

    QFile last(bundled.filePath(bundledFiles.last()));
    QVERIFY(last.open(QIODevice::ReadOnly));
    const QByteArray lastFont = last.readAll();
    m_copiedFamily = familyOf(lastFont);
    QVERIFY(!m_copiedFamily.isEmpty());

    QFile first(bundled.filePath(bundledFiles.first()));
    QVERIFY(first.open(QIODevice::ReadOnly));
    const QByteArray firstFont = first.readAll();
    const QString firstFamily = familyOf(firstFont);
    // Lower case is preferred; a name already in lower case goes to upper case instead. So "Abc"
    // becomes "abc", while "abc" becomes "ABC".
    m_renamedFamily
        = firstFamily.toLower() != firstFamily ? firstFamily.toLower() : firstFamily.toUpper();
    // A name without letters that have two cases would come through both conversions unchanged,
    // and the test would then lack its second family.
    QVERIFY(m_renamedFamily != firstFamily);
    const QByteArray renamedFont = withFamilyRenamed(firstFont, firstFamily, m_renamedFamily);
    // Reads the name back from the patched bytes, which shows both that the replacement took
    // effect and that the font still loads.
    QCOMPARE(familyOf(renamedFont), m_renamedFamily);

    // Reports a short write as a failure too, so that a truncated font cannot pass as a prepared
    // one.
    auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile file(m_workDir.filePath("fonts/" + name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write("copy-of-bundled.ttf", lastFont));
    QVERIFY(write("renamed.ttf", renamedFont));
    QVERIFY(write("notes.txt", "These are not fonts.\n"));
    // Has to come before the window is built, since ./fonts/ is resolved against the current
    // directory.
    QVERIFY(QDir::setCurrent(m_workDir.path()));

    // The first window of the process fills the family list, right after its first frame.
    MessageCapture capture;
    // The capture is already in place here, so messages logged while the window is being
    // constructed are recorded as well.
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(std::any_of(capture.messages().begin(), capture.messages().end(),
        [](const MessageCapture::Message &message) { return message.text.startsWith('('); }));
    // Taken over into fields because the capture ends with this function.
    m_startMessages = capture.messages();
    m_familiesAtStart = MainWindow::availableFontFamilies();
}

void tst_MainWindow::fontFamiliesAreListedOnceInFirstSeenOrder()
{
    const QStringList families = m_familiesAtStart;
    QVERIFY(families.size() > 2);
    // A set drops duplicates, so equal sizes mean that no family appears twice.
    QCOMPARE(QSet<QString>(families.begin(), families.end()).size(), families.size());
    // The copy adds nothing: its family stays where the bundled file put it.
    QCOMPARE(families.count(m_copiedFamily), 1);
    // Had the copy in ./fonts/ moved its family to the end, the family would stand at or near the
    // last place instead of keeping its earlier one.
    QVERIFY(families.indexOf(m_copiedFamily) < families.size() - 1);
    // A family differing only in letter case is another family, found last in ./fonts/.
    QCOMPARE(families.count(m_renamedFamily), 1);
    // Also shows that the bundled fonts are read before those in ./fonts/.
    QCOMPARE(families.last(), m_renamedFamily);

    // The list is filled once: a later window changes nothing.
    MainWindow window;
    QCOMPARE(MainWindow::availableFontFamilies(), families);
}

void tst_MainWindow::fontFamiliesAreLoggedOnOneLine()
{
    // Three families A, B and C give the single line "(A, B, C)".
    const QString expected = "(" + m_familiesAtStart.join(", ") + ")";
    int lines = 0;
    for (const MessageCapture::Message &message : qAsConst(m_startMessages)) {
        // The text file in ./fonts/ is skipped silently, like every file that is no font.
        QVERIFY2(message.type == QtDebugMsg || message.type == QtInfoMsg, qPrintable(message.text));
        // The comparison counts as 1 or 0, so the sum is the number of messages that equal the
        // expected line. Two such lines would fail the test just as none would.
        lines += message.text == expected;
    }
    QCOMPARE(lines, 1);
}

void tst_MainWindow::styleSheetIsInstalled()
{
    MainWindow window;
    // The sheet is installed on the application, not on the window. If the resource cannot be
    // opened, the application must have an empty sheet; otherwise it must have exactly the file's
    // text.
    QFile file(":/assets/style/style.qss");
    if (!file.open(QIODevice::ReadOnly))
        QCOMPARE(qApp->styleSheet(), QString());
    else
        QCOMPARE(qApp->styleSheet(), QString::fromUtf8(file.readAll()));
}

void tst_MainWindow::menusInOrder()
{
    MainWindow window;
    const QList<QAction *> menus = window.menuBar()->actions();
    QCOMPARE(menus.size(), 5);
    QCOMPARE(menus.at(0)->text(), QString("File"));
    QCOMPARE(menus.at(1)->text(), QString("Edit"));
    QCOMPARE(menus.at(2)->text(), QString("Arrange"));
    QCOMPARE(menus.at(3)->text(), QString("View"));
    QCOMPARE(menus.at(4)->text(), QString("Help"));

    // Turns a menu into comparable strings: an action with a key gives "Undo [with shortcut]", and
    // a separator, having no text, gives " [separator]" with its leading space.
    auto texts = [](QMenu *menu) {
        QStringList result;
        for (QAction *action : menu->actions()) {
            // The texts carry the hints; the keys are window shortcuts.
            result.append(action->text() + (action->isSeparator() ? " [separator]" : "")
                + (action->shortcut().isEmpty() ? "" : " [with shortcut]"));
        }
        return result;
    };
    // The expected texts carry no shortcut mark, so a File action must not own a key. The window's
    // shortcuts already use these keys, and Qt triggers neither of two shortcuts that are
    // ambiguous.
    QCOMPARE(texts(menus.at(0)->menu()), fileActionTexts);
    QCOMPARE(texts(menus.at(1)->menu()),
        QStringList({ "Undo [with shortcut]", "Redo [with shortcut]", " [separator]",
            "Cut [with shortcut]", "Copy [with shortcut]", "Paste [with shortcut]",
            "Delete [with shortcut]", " [separator]", "Select All [with shortcut]" }));
    QCOMPARE(texts(menus.at(2)->menu()),
        QStringList({ "Align Left", "Align Centres", "Align Right", "Align Top", "Align Middles",
            "Align Bottom", " [separator]", "Distribute Horizontally", "Distribute Vertically",
            " [separator]", "Align to Key Item" }));
    QCOMPARE(texts(menus.at(3)->menu()),
        QStringList({ "Snap", "Show Outlines [with shortcut]", " [separator]",
            "Board Preview [with shortcut]" }));
    QCOMPARE(texts(menus.at(4)->menu()),
        QStringList({ "Check for Updates", "About LED Layout Designer", "About" }));
    // The [*] is Qt's placeholder for the mark of a modified document; windowTitle() returns it
    // literally.
    QCOMPARE(window.windowTitle(), QString("Untitled[*]"));
}

void tst_MainWindow::windowShortcutsTriggerTheirActions_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("actionText");
    QTest::addColumn<QString>("focus");
    const QList<QPair<QKeySequence, QString>> shortcuts
        = { { QKeySequence("Ctrl+O"), "Open... (Ctrl + O)" },
              { QKeySequence("Ctrl+N"), "New... (Ctrl + N)" },
              { QKeySequence("Ctrl+S"), "Save... (Ctrl+S)" },
              { QKeySequence("Ctrl+Shift+S"), "Save As... (Ctrl+Shift+S)" },
              { QKeySequence("Ctrl+Q"), "Exit (Ctrl + Q)" } };
    // Five shortcuts with two places for the focus make ten rows, named like "Ctrl+O, focus on
    // canvas". A text field handles some keys itself, so the shortcuts are tried from there as
    // well.
    for (const char *focus : { "text field in a dock", "canvas" }) {
        for (const auto &shortcut : shortcuts) {
            const QString name = shortcut.first.toString() + ", focus on " + QString(focus);
            QTest::newRow(qPrintable(name)) << shortcut.first << shortcut.second << QString(focus);
        }
    }
}

void tst_MainWindow::windowShortcutsTriggerTheirActions()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, actionText);
    QFETCH(QString, focus);
    MainWindow window;
    // Belongs to the dock's widget, which deletes it along with the window.
    auto *field = new QLineEdit(window.screenSettings());
    QVERIFY(showAndActivate(window));
    QWidget *focusWidget = window.screen();
    if (focus != "canvas") {
        field->show();
        focusWidget = field;
    }
    focusWidget->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focusWidget);

    // A spy cannot be copied, while a list needs elements that can; hence the shared pointers. All
    // six File actions are watched, not just the one expected.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (const QString &text : fileActionTexts) {
        QAction *action = findAction(window, text);
        QVERIFY(action);
        spies.append(std::make_shared<QSignalSpy>(action, &QAction::triggered));
    }

    // A key sequence stores the key code and the modifier bits in one number: Ctrl+O is 0x04000000
    // | 0x4F. The masks below take the two apart again.
    const int key = keys[0];
    const auto press = [&] {
        QTest::keyClick(focusWidget, Qt::Key(key & ~Qt::KeyboardModifierMask),
            Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    };
    // Exit ends the event loop and needs a running one, where its exit code can be read. The other
    // actions are pressed directly, with the dialog answer set up first because the key press does
    // not return while a dialog is open.
    if (actionText.startsWith("Exit")) {
        QCOMPARE(runInEventLoop(press), 0);
    } else {
        // Whatever dialog an action opens is cancelled.
        DialogScript cancel({ [](QWidget *dialog) { dialog->close(); } });
        press();
    }

    // Exactly one spy may hold one signal, the others none. This catches a key that fires twice or
    // also triggers a neighbour, such as Ctrl+Shift+S saving through Ctrl+S.
    for (int i = 0; i < fileActionTexts.size(); ++i)
        QCOMPARE(spies.at(i)->size(), fileActionTexts.at(i) == actionText ? 1 : 0);
}

void tst_MainWindow::aboutOpensToolkitAboutBox()
{
    MainWindow window;
    QVERIFY(showAndActivate(window));
    QAction *about = findAction(window, "About");
    QVERIFY(about);

    // Filled in by the answer while the box is still open; no pointer to the dialog is kept for
    // use after it closes.
    QString title;
    bool messageBox = false;
    DialogScript answer({ [&](QWidget *dialog) {
        title = dialog->windowTitle();
        messageBox = qobject_cast<QMessageBox *>(dialog) != nullptr;
        dialog->close();
    } });
    about->trigger();
    QCOMPARE(answer.seen().size(), 1);
    QVERIFY(messageBox);
    QCOMPARE(title, QString("About Qt"));
    // Showing the box must leave the layout alone: no edit mark and no new item.
    QVERIFY(!window.screen()->isEdited());
    QVERIFY(window.screen()->allItems().isEmpty());
}

void tst_MainWindow::aboutDesignerNamesTheProgram()
{
    MainWindow window;
    QVERIFY(showAndActivate(window));
    DialogScript answer({ DialogScript::press(QMessageBox::Ok) }, &window);
    findAction(window, "About LED Layout Designer")->trigger();
    QCOMPARE(answer.titles(), QStringList { "About LED Layout Designer" });
    const QString text = answer.seen().at(0).text;
    // The parts are searched one by one, so the wording and layout around them may change. Version
    // and licence come from build macros joined to the literals, which keeps the test in step with
    // the build.
    for (const QString &part :
        { QString("LED Layout Designer " DESIGNER_VERSION), QString("LED scoreboard"),
            QString("Licence: " DESIGNER_LICENSE), QString("Qt " QT_VERSION_STR) })
        QVERIFY2(text.contains(part), qPrintable(text));
    QVERIFY(answer.seen().at(0).parentIsWindow);
    QVERIFY(!window.screen()->isEdited());
}

namespace {
// What an edit leaves behind: the layout, the selected items' names, the clipboard's items and
// text, and the name field; the fixture's own folder is left out, so two fixtures compare.
QStringList editOutcome(OpenedLayout &f)
{
    // Objects given to deleteLater() would otherwise still exist while the outcome is read. A null
    // receiver means the pending deletions of all objects are carried out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList selected;
    for (ScreenItem *item : f.screen->selectedItems())
        selected << item->getMyName();
    // Can be null when the clipboard holds nothing; the item data is then taken as empty.
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    QStringList outcome { QString::fromUtf8(f.document()), selected.join(','),
        QString::fromUtf8(clipboard ? clipboard->data("Screen/ItemsJson") : QByteArray()),
        QApplication::clipboard()->text(), f.window.settingsEditor()->nameEdit()->text() };
    // Each fixture lies in a temporary folder of its own, so paths in the outcome would differ
    // between two runs that did the same thing.
    return outcome.replaceInStrings(f.dir.path(), "FOLDER");
}
}

void tst_MainWindow::editActionsDoWhatTheirKeysDo_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("clipboard"); // "items" (the box copied) or a text
    QTest::addColumn<bool>("inNameField"); // the name field has the focus, its text selected
    const int ctrl = int(Qt::ControlModifier);
    // An empty clipboard column means that the clipboard stays cleared. The last three rows repeat
    // Cut, Paste and Delete with the focus in a text field, where they act on text and not on
    // items.
    QTest::newRow("Cut") << "Cut" << int(Qt::Key_X) << ctrl << "" << false;
    QTest::newRow("Copy") << "Copy" << int(Qt::Key_C) << ctrl << "" << false;
    QTest::newRow("Paste") << "Paste" << int(Qt::Key_V) << ctrl << "items" << false;
    QTest::newRow("Delete") << "Delete" << int(Qt::Key_Delete) << 0 << "" << false;
    QTest::newRow("Select All") << "Select All" << int(Qt::Key_A) << ctrl << "" << false;
    QTest::newRow("Cut in the name field") << "Cut" << int(Qt::Key_X) << ctrl << "" << true;
    QTest::newRow("Paste in the name field") << "Paste" << int(Qt::Key_V) << ctrl << "Hoop" << true;
    QTest::newRow("Delete in the name field") << "Delete" << int(Qt::Key_Delete) << 0 << "" << true;
}

void tst_MainWindow::editActionsDoWhatTheirKeysDo()
{
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, clipboard);
    QFETCH(bool, inNameField);
    // The same start twice: the box selected, then the clipboard and the focus as the row says.
    const auto start = [&](OpenedLayout &f) {
        // The clipboard outlives the fixtures, so it is emptied first; otherwise the second run
        // would start with what the first one left. The focus is set last, because the click on
        // the canvas comes before it.
        QApplication::clipboard()->clear();
        f.click(onBox);
        if (clipboard == "items")
            f.press(Qt::Key_C);
        else if (!clipboard.isEmpty())
            QApplication::clipboard()->setText(clipboard);
        if (inNameField) {
            QLineEdit *name = f.window.settingsEditor()->nameEdit();
            name->setFocus();
            name->selectAll();
        }
    };
    // Holds the result of the run by key. That run has its own block so that its window is gone
    // before the second one, driven through the menu, is opened.
    QStringList byKey;
    {
        OpenedLayout f;
        start(f);
        const QStringList before = editOutcome(f);
        QTest::keyClick(
            QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        byKey = editOutcome(f);
        // Without this check, a key and a menu entry that both do nothing would compare as equal.
        QVERIFY2(byKey != before, "the key changes something");
    }
    OpenedLayout f;
    start(f);
    QAction *menuAction = findAction(f.window, action);
    QVERIFY(menuAction);
    // Key and modifier bits combine into one number, the form in which the menu action's shortcut
    // is compared; Delete has modifier 0.
    QCOMPARE(menuAction->shortcut(), QKeySequence(key | modifiers));
    // Announces the opening of the Edit menu, at index 1, without showing it. The enabled state
    // has to be right before the next step, as trigger() does nothing on a disabled action.
    emit f.window.menuBar()->actions().at(1)->menu()->aboutToShow();
    QVERIFY(menuAction->isEnabled());
    menuAction->trigger();
    QCOMPARE(editOutcome(f), byKey);
}

void tst_MainWindow::editActionsEnableWhenTheyCanAct_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("enabled");
    // In menu order, as the test collects the enabled texts in that order and compares the lists
    // as they are.
    const QStringList all { "Cut", "Copy", "Paste", "Delete", "Select All" };
    QTest::newRow("empty canvas, nothing copied") << "empty" << QStringList();
    QTest::newRow("items, none selected") << "items" << QStringList { "Select All" };
    QTest::newRow("an item selected")
        << "selected" << QStringList { "Cut", "Copy", "Delete", "Select All" };
    QTest::newRow("items copied, none selected")
        << "copied" << QStringList { "Paste", "Select All" };
    QTest::newRow("text copied elsewhere") << "text on clipboard" << QStringList { "Select All" };
    QTest::newRow("a text field has the focus") << "field" << all;
}

void tst_MainWindow::editActionsEnableWhenTheyCanAct()
{
    QFETCH(QString, state);
    QFETCH(QStringList, enabled);
    // Starts from an empty clipboard, so Paste can be enabled only by what the row itself does.
    // The state "items" has no branch below: it is the opened layout with nothing selected.
    QApplication::clipboard()->clear();
    OpenedLayout f;
    if (state == "empty") {
        f.window.newFileActionTriggered();
    } else if (state == "selected") {
        f.click(onBox);
    } else if (state == "copied") {
        f.click(onBox);
        f.press(Qt::Key_C);
        // A click on an empty spot of the canvas drops the selection and leaves the copied items
        // on the clipboard.
        f.click(QPoint(700, 20));
    } else if (state == "text on clipboard") {
        // The text looks like item data but arrives as plain text, not under the items' own type
        // Screen/ItemsJson, so Paste must stay disabled.
        QApplication::clipboard()->setText("[{\"Type\": \"Shape\"}]");
    } else if (state == "field") {
        // With an empty canvas and clipboard, nothing but the text field's focus can be the reason
        // that all five actions are enabled.
        f.window.newFileActionTriggered();
        f.window.screenSettings()->widthBox()->setFocus();
        QTRY_VERIFY(f.window.screenSettings()->widthBox()->hasFocus());
    }
    QMenu *edit = f.window.menuBar()->actions().at(1)->menu();
    emit edit->aboutToShow();
    QStringList shown;
    // Separators, Undo and Redo are left out; the rows make no statement about them.
    for (QAction *action : edit->actions()) {
        if (!action->isSeparator() && !action->text().startsWith("Undo")
            && !action->text().startsWith("Redo") && action->isEnabled())
            shown << action->text();
    }
    QCOMPARE(shown, enabled);
}

namespace {
// The panel's widgets that Tab may reach, row after row from the top, each row from the left,
// as the user reads them on the screen.
QList<QWidget *> readingOrderOnScreen(QWidget *panel)
{
    // A widget with a focus proxy passes the focus on, so it would never be reported as the
    // focused one itself. Hidden widgets cannot take the focus at all, and item views are left out
    // by choice of this list.
    QList<QWidget *> widgets;
    for (QWidget *widget : panel->findChildren<QWidget *>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && !widget->focusProxy()
            && !qobject_cast<QAbstractItemView *>(widget))
            widgets << widget;
    }
    // Widgets may sit in nested containers, so their centres are converted to the panel's
    // coordinates before they are compared.
    const auto centre = [panel](QWidget *w) { return w->mapTo(panel, w->rect().center()); };
    std::sort(widgets.begin(), widgets.end(),
        [&](QWidget *a, QWidget *b) { return centre(a).y() < centre(b).y(); });
    // Widgets whose middles lie within a few pixels of each other stand in one row.
    QList<QWidget *> ordered;
    // Index of the first widget in the row being gathered. With centres at y = 20, 23 and 50, the
    // gap of 27 closes the first row after two widgets, and the end of the list closes the second.
    // The loop runs one step past the last widget for that purpose; an empty list never enters it.
    int rowStart = 0;
    for (int i = 1; i <= widgets.size(); ++i) {
        // The gap is measured between neighbours, not from the start of the row, so centres at 20,
        // 27 and 34 still make one row.
        if (i == widgets.size() || centre(widgets.at(i)).y() - centre(widgets.at(i - 1)).y() > 8) {
            QList<QWidget *> row = widgets.mid(rowStart, i - rowStart);
            std::sort(row.begin(), row.end(),
                [&](QWidget *a, QWidget *b) { return centre(a).x() < centre(b).x(); });
            ordered << row;
            rowStart = i;
        }
    }
    return ordered;
}
}

void tst_MainWindow::tabGoesThroughThePanelInReadingOrder_data()
{
    QTest::addColumn<QPoint>("item");
    // Different kinds of item are clicked because the order is checked for what the panel shows
    // for each of them.
    QTest::newRow("shape") << onBox;
    QTest::newRow("text") << onWords;
    QTest::newRow("picture") << onLogo;
}

void tst_MainWindow::tabGoesThroughThePanelInReadingOrder()
{
    QFETCH(QPoint, item);
    OpenedLayout f;
    f.click(item);
    QWidget *panel = f.window.settingsEditor()->panel();
    QVERIFY(panel);
    // Lets the panel finish its layout after the click, as the expected order is read from
    // positions on the screen.
    QCoreApplication::processEvents();
    const QList<QWidget *> expected = readingOrderOnScreen(panel);
    // Guards against an empty or nearly empty panel, for which the comparison below would pass
    // without showing much.
    QVERIFY(expected.size() >= 5);

    QLineEdit *name = f.window.settingsEditor()->nameEdit();
    name->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), name);
    QList<QWidget *> reached;
    // One Tab for each expected widget, noting where the focus lands. Comparing the two lists
    // finds a skipped widget, a repeated one and a wrong order alike.
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    QCOMPARE(reached, expected);

    // The first stop is X: a number typed there moves the item.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Tabbing into a spin box selects its text, so the 7 replaced the old number instead of being
    // added to it, and Return committed it.
    QCOMPARE(f.screen->selectedItems().value(0)->x(), 7);
}

void tst_MainWindow::keyboardFocusShows()
{
    OpenedLayout f;
    f.click(onBox);
    QSpinBox *x = f.editor<IntEdit>("X")->spinBox();
    // A pixel on the left edge at half height, where the border is drawn clear of the corners and
    // the text.
    const QPoint onBorder(0, x->height() / 2);
    f.window.settingsEditor()->nameEdit()->setFocus();
    QTRY_VERIFY(!x->hasFocus());
    // Taken from the rendered widget, so it tests the colour a user sees and not merely that a
    // style rule exists.
    const QColor unfocused = x->grab().toImage().pixelColor(onBorder);
    // Focus is moved by key, not by a call, so the highlight is tested the way a keyboard user
    // meets it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(x->hasFocus());
    const QColor focused = x->grab().toImage().pixelColor(onBorder);
    QCOMPARE(unfocused, QColor("#808080"));
    QCOMPARE(focused, QColor("#4aa8ff"));
}

void tst_MainWindow::everyToolButtonSaysWhatItDoes()
{
    OpenedLayout f;
    f.click(onWords);
    QWidget *panel = f.window.settingsEditor()->panel();
    QStringList toolTips;
    QList<QWidget *> buttons;
    buttons << f.window.itemTypesPanel()->findChildren<QWidget *>();
    buttons << f.window.layerToolBar()->findChildren<QWidget *>();
    buttons << panel->findChildren<QWidget *>();
    int tools = 0;
    for (QWidget *button : qAsConst(buttons)) {
        // ToolBarItem is matched by its class name, which needs no header for the class.
        const bool tool = qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)
            || qobject_cast<QCheckBox *>(button) || button->inherits("ToolBarItem");
        // A button with a text of its own says what it does.
        const auto *pushButton = qobject_cast<QAbstractButton *>(button);
        // Two or more characters count as a text of its own. A button with a single letter, or
        // with an icon alone, still needs a tip.
        if (!tool || (pushButton && pushButton->text().trimmed().size() > 1))
            continue;
        ++tools;
        // The tip shows for the button and, when it has none of its own, for its editor.
        QString tip = button->toolTip();
        if (tip.isEmpty() && button->parentWidget())
            tip = button->parentWidget()->toolTip();
        QVERIFY2(!tip.isEmpty(), qPrintable(button->metaObject()->className()));
        toolTips << tip;
    }
    // The four item types, the 14 toolbar buttons, the text's five style toggles (Auto Size,
    // Bold, Italic, Underlined, Smooth Edges), its colour and its six alignments.
    QCOMPARE(tools, 4 + 14 + 5 + 1 + 6);
    // Thirty buttons need thirty different tips; two buttons sharing one would make the set
    // smaller than the count.
    QCOMPARE(QSet<QString>(toolTips.begin(), toolTips.end()).size(), tools);
}

void tst_MainWindow::docksHaveNoTitleAndCannotMove()
{
    MainWindow window;
    QVERIFY(showAndActivate(window));
    // The panels' docks; the board preview's is a dock the user opens, moves and closes.
    QList<QDockWidget *> docks = window.findChildren<QDockWidget *>();
    // Fails if the preview dock is not among the window's docks, so the four counted next are
    // known to exclude it.
    QVERIFY(docks.removeOne(window.boardPreviewDock()));
    QCOMPARE(docks.size(), 4);
    // The layers list keeps its title, which names it, beside the settings editor.
    QDockWidget *layersDock = nullptr;
    // Docks are recognised by the widget they hold, which does not depend on the order in which
    // findChildren() returns them.
    for (QDockWidget *dock : docks) {
        if (dock->widget() == window.layersPanel())
            layersDock = dock;
    }
    QVERIFY(layersDock);
    docks.removeOne(layersDock);
    QCOMPARE(layersDock->windowTitle(), QString("Layers"));
    QCOMPARE(layersDock->features(), QDockWidget::NoDockWidgetFeatures);
    QCOMPARE(window.dockWidgetArea(layersDock), Qt::RightDockWidgetArea);
    QDockWidget *settingsDock = nullptr;
    QDockWidget *itemTypesDock = nullptr;
    QDockWidget *screenSettingsDock = nullptr;
    for (QDockWidget *dock : docks) {
        QCOMPARE(dock->features(), QDockWidget::NoDockWidgetFeatures);
        QVERIFY(!dock->isFloating());
        QWidget *titleBar = dock->titleBarWidget();
        QVERIFY(titleBar);
        // Exactly a plain QWidget and no subclass. Together with the check for no children, it
        // means that the title bar draws no title and offers no buttons.
        QCOMPARE(titleBar->metaObject(), &QWidget::staticMetaObject);
        QVERIFY(titleBar->children().isEmpty());
        if (dock->widget() == window.settingsEditor())
            settingsDock = dock;
        else if (dock->widget() == window.itemTypesPanel())
            itemTypesDock = dock;
        else if (dock->widget() == window.screenSettings())
            screenSettingsDock = dock;
    }
    QVERIFY(settingsDock && itemTypesDock && screenSettingsDock);
    QCOMPARE(window.dockWidgetArea(settingsDock), Qt::RightDockWidgetArea);
    QCOMPARE(window.dockWidgetArea(itemTypesDock), Qt::TopDockWidgetArea);
    QCOMPARE(window.dockWidgetArea(screenSettingsDock), Qt::BottomDockWidgetArea);
    // At least 250 pixels wide; the editor's own content may ask for more.
    QVERIFY(settingsDock->minimumWidth() >= 250);
    QVERIFY(settingsDock->width() >= 250);

    // The settings editor runs down to the bottom edge, beside the screen settings row.
    QCOMPARE(window.corner(Qt::BottomRightCorner), Qt::RightDockWidgetArea);
    // Equal bottom edges show that the settings dock owns the corner; had the bottom area owned
    // it, the settings would end above the screen settings row.
    QCOMPARE(settingsDock->geometry().bottom(), screenSettingsDock->geometry().bottom());
    QVERIFY(screenSettingsDock->geometry().right() < settingsDock->geometry().left());
    QVERIFY(itemTypesDock->geometry().bottom() < settingsDock->geometry().top());
    // The item types reach across the top to at least the right edge of the settings, so the
    // right-hand docks start below them.
    QVERIFY(itemTypesDock->geometry().right() >= settingsDock->geometry().right());
    // The layers list sits above the settings editor in the same column, hence the equal left
    // edges.
    QVERIFY(layersDock->geometry().bottom() < settingsDock->geometry().top());
    QCOMPARE(layersDock->geometry().left(), settingsDock->geometry().left());
}

// The last check proves a connection by breaking it: disconnect() returns true only if there was
// one. It has to stay at the end, since the window is no longer wired up afterwards.
void tst_MainWindow::centralAreaAndWiring()
{
    MainWindow window;
    Screen *screen = window.screen();
    ScreenContainer *container = window.container();

    auto *layout = qobject_cast<QVBoxLayout *>(window.centralWidget()->layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins());
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemAt(0)->widget(), window.layerToolBar());
    QCOMPARE(layout->itemAt(1)->widget(), container);
    QCOMPARE(container->screen(), screen);
    QCOMPARE(screen->parentWidget(), container->widget());
    QVERIFY(container->widgetResizable());
    QVERIFY(container->horizontalScrollBar()->isEnabled());
    // Equal minimum and maximum sizes fix the canvas at 800 by 400, so the resizable container
    // cannot stretch it.
    QCOMPARE(screen->minimumSize(), QSize(800, 400));
    QCOMPARE(screen->maximumSize(), QSize(800, 400));

    QVERIFY(showAndActivate(window));
    QVERIFY(window.layerToolBar()->isVisible());
    QVERIFY(screen->isVisible());
    const QSize room = container->widget()->size();
    // The centring formula holds only when there is room to spare on both axes.
    QVERIFY(room.width() > 800 && room.height() > 400);
    // Whole-number division: a width of 1001 gives a left margin of 100, with the odd pixel on the
    // right.
    QCOMPARE(screen->pos(), QPoint((room.width() - 800) / 2, (room.height() - 400) / 2));

    // The item-type panel asks the canvas for new items.
    emit window.itemTypesPanel()->signalNewItem("Shape");
    // The signal is delivered within the emit, so the item is there without any waiting.
    QCOMPARE(screen->allItems().size(), 1);
    // The canvas announces the active item to the settings editor.
    QVERIFY(QObject::disconnect(
        screen, &Screen::showSettingsFor, window.settingsEditor(), &SettingsEditor::setActiveItem));
}

void tst_MainWindow::exitWithoutEditsQuitsAtOnce()
{
    MainWindow window;
    QVERIFY(showAndActivate(window));
    QVERIFY(!window.screen()->isEdited());
    const QStringList before = filesUnder(m_workDir.path());

    // An unexpected dialog is closed and recorded, so the test fails on the check below instead of
    // waiting on the dialog until the time limit.
    DialogScript unexpected({ [](QWidget *dialog) { dialog->close(); } });
    const int code
        = runInEventLoop([&] { QTest::keyClick(window.screen(), Qt::Key_Q, Qt::ControlModifier); });
    QCOMPARE(code, 0);
    QVERIFY2(unexpected.seen().isEmpty(), "no dialog");
    QCOMPARE(filesUnder(m_workDir.path()), before);
}

namespace {
// The answers to the exit question, and to what a chosen Save opens after it.
QList<DialogScript::Answer> leavingAnswers(const QString &answer, const QTemporaryDir &dir)
{
    if (answer == "No")
        return { DialogScript::press(QMessageBox::No) };
    if (answer == "Cancel")
        return { DialogScript::press(QMessageBox::Cancel) };
    if (answer == "Escape")
        return { DialogScript::key(Qt::Key_Escape) };
    if (answer == "box closed")
        return { [](QWidget *box) { box->close(); } };
    // The remaining answers begin with Save and differ in what follows. The empty answer of the
    // row without edits also ends up here, which does no harm because no dialog opens to use it.
    QList<DialogScript::Answer> answers { DialogScript::press(QMessageBox::Save) };
    if (answer == "Save, written")
        answers << DialogScript::fileName(dir.filePath("saved.lay"));
    else if (answer == "Save, dialog cancelled")
        answers << DialogScript::reject();
    else // the chosen path lies under a regular file: no one can write there
        answers << DialogScript::fileName(dir.filePath("file.txt/saved.lay"))
                << DialogScript::press(QMessageBox::Ok);
    return answers;
}

// Rows shared by the Ctrl+Q test and the close box test, so both ways out must behave alike. The
// column dialogs lists the expected titles in the order they open. Saving quits only if the file
// was written; No quits without writing.
void leavingAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("written");
    const QString prompt = "Layout edited";
    const QString save = "Input lay file path";
    QTest::newRow("No") << "No" << QStringList { prompt } << true << false;
    QTest::newRow("Save, written")
        << "Save, written" << QStringList { prompt, save } << true << true;
    // Nothing written: the program keeps running with the layout.
    QTest::newRow("Save, dialog cancelled")
        << "Save, dialog cancelled" << QStringList { prompt, save } << false << false;
    QTest::newRow("Save, write fails")
        << "Save, write fails" << QStringList { prompt, save, "Error" } << false << false;
    QTest::newRow("Cancel") << "Cancel" << QStringList { prompt } << false << false;
    QTest::newRow("Escape") << "Escape" << QStringList { prompt } << false << false;
    QTest::newRow("box closed") << "box closed" << QStringList { prompt } << false << false;
}
}

void tst_MainWindow::exitAfterEditsAsksToSave_data()
{
    leavingAnswers_data();
}

void tst_MainWindow::exitAfterEditsAsksToSave()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, quits);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A regular file in the place where the failing row expects a folder. Creating
    // file.txt/saved.lay then fails whatever the user's permissions are.
    QFile blocker(dir.filePath("file.txt"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MainWindow window;
    QVERIFY(showAndActivate(window));
    window.screen()->newItem("Shape");
    QVERIFY(window.screen()->isEdited());
    // Snapshot in the indented form that toJson() produces by default. The saved file must match
    // it byte for byte, and the layout in memory must still equal it afterwards.
    const QByteArray edited = QJsonDocument(window.screen()->toJson()).toJson();
    const QStringList before = filesUnder(m_workDir.path());

    DialogScript script(leavingAnswers(answer, dir), &window);
    const int code
        = runInEventLoop([&] { QTest::keyClick(window.screen(), Qt::Key_Q, Qt::ControlModifier); });

    QCOMPARE(script.titles(), dialogs);
    const DialogScript::Seen &prompt = script.seen().at(0);
    QCOMPARE(prompt.text, QString("Save layout file?"));
    QCOMPARE(prompt.icon, QMessageBox::Warning);
    // The order of buttons in a message box depends on the platform, so they are sorted before
    // comparing.
    QStringList buttons = prompt.buttons;
    buttons.sort();
    QCOMPARE(buttons, QStringList({ "Cancel", "No", "Save" }));
    QCOMPARE(prompt.defaultButton, QString("Save"));
    QVERIFY(prompt.parentIsWindow);

    QCOMPARE(code, quits ? 0 : keptRunning);
    QFile saved(dir.filePath("saved.lay"));
    // Opening doubles as the test for existence: it must succeed exactly in the row that writes
    // the file.
    QCOMPARE(saved.open(QIODevice::ReadOnly), written);
    if (written)
        QCOMPARE(saved.readAll(), edited);
    QCOMPARE(filesUnder(m_workDir.path()), before);
    // Whoever stays keeps the layout as it was; only a written file clears the mark.
    QCOMPARE(QJsonDocument(window.screen()->toJson()).toJson(), edited);
    // After No the program quits, yet the mark stays, because nothing was saved.
    QCOMPARE(window.screen()->isEdited(), !written);
}

void tst_MainWindow::closeBoxAsksLikeExit_data()
{
    leavingAnswers_data();
    // An untouched window closes without a question, so no titles are expected and the event is
    // accepted.
    QTest::newRow("nothing edited") << "" << QStringList() << true << false;
}

void tst_MainWindow::closeBoxAsksLikeExit()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, quits);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile blocker(dir.filePath("file.txt"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MainWindow window;
    QVERIFY(showAndActivate(window));
    // The empty answer stands for the row without edits; in the other rows a new item gives the
    // window a reason to ask.
    if (!answer.isEmpty())
        window.screen()->newItem("Shape");
    const QByteArray layout = QJsonDocument(window.screen()->toJson()).toJson();

    DialogScript script(leavingAnswers(answer, dir), &window);
    bool accepted = false;
    const int code = runInEventLoop([&] {
        // What the window frame sends when its close box is clicked.
        QCloseEvent close;
        // Sent to the native window object, so the request passes through Qt's own handling on its
        // way to the widget. Sending blocks until the dialogs are answered.
        QApplication::sendEvent(window.windowHandle(), &close);
        // An accepted event means the window agreed to close; after Cancel or a failed save it
        // must come back ignored.
        accepted = close.isAccepted();
    });

    QCOMPARE(script.titles(), dialogs);
    if (!dialogs.isEmpty())
        QCOMPARE(script.seen().at(0).text, QString("Save layout file?"));
    QCOMPARE(accepted, quits);
    QCOMPARE(window.isVisible(), !quits);
    // The last window closed ends the program.
    QCOMPARE(code, quits ? 0 : keptRunning);
    QCOMPARE(QFile::exists(dir.filePath("saved.lay")), written);
    QCOMPARE(QJsonDocument(window.screen()->toJson()).toJson(), layout);
}

void tst_MainWindow::exitAsksAfterEveryChange_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("asks");
    const QStringList changes = changesOfTheLayout();
    // Nothing changed: loading, and dialogs the user cancelled.
    const QStringList nothing = { "plain load", "another layout opened with Ctrl+O",
        "colour dialog of the panel cancelled", "background colour dialog cancelled",
        "picture file dialog cancelled" };
    // The names serve both as row titles and as the instructions passed to act(), so they must
    // match what that helper understands.
    for (const QString &action : changes)
        QTest::newRow(qPrintable(action)) << action << true;
    for (const QString &action : nothing)
        QTest::newRow(qPrintable(action)) << action << false;
}

void tst_MainWindow::exitAsksAfterEveryChange()
{
    QFETCH(QString, action);
    QFETCH(bool, asks);
    OpenedLayout f;
    // Taken before the action, as the reference for telling whether the layout really changed.
    const QByteArray loaded = f.document();
    act(f, action);
    // A cancelled dialog leaves every value as it was.
    if (action.endsWith("cancelled"))
        QCOMPARE(f.document(), loaded);

    // Cancel keeps the program running after the question. Where no question is due, the answer
    // goes unused and Ctrl+Q quits with 0.
    DialogScript script({ DialogScript::press(QMessageBox::Cancel) }, &f.window);
    const int code = runInEventLoop([&] { f.press(Qt::Key_Q); });
    // The action did what its name says (Ctrl+Q has committed a text typed in place).
    if (asks)
        QVERIFY(f.document() != loaded);

    QCOMPARE(script.titles(), asks ? QStringList { "Layout edited" } : QStringList());
    QCOMPARE(code, asks ? keptRunning : 0);
}

void tst_MainWindow::panelShowsTheItemsTrueValues()
{
    OpenedLayout f;
    f.click(onBox);
    QSpinBox *width = f.editor<IntEdit>("W")->spinBox();
    // Typed beyond the canvas, the width is held to what fits right of x = 50.
    f.typeInto(width, "900");
    // The canvas is 800 wide and the box starts at 50, which leaves 800 - 50 = 750.
    QCOMPARE(width->value(), 750);
    QCOMPARE(f.screen->allItems().first()->width(), 750);

    // The frame then grows from the toolbar: the panel shows its true width.
    f.clickToolBar("Fill the Screen");
    QCOMPARE(f.screen->allItems().first()->geometry(), QRect(0, 0, 800, 400));
    // The panel last held 750; it must follow a change made elsewhere and not keep the number
    // typed into it.
    QCOMPARE(width->value(), 800);
    QCOMPARE(f.editor<IntEdit>("X")->spinBox()->value(), 0);

    // A spin-arrow click steps from the true value.
    QTest::keyClick(width, Qt::Key_Down);
    // One step down from 800. Had the editor still counted from the 750 typed earlier, the result
    // would be 749.
    QCOMPARE(f.screen->allItems().first()->width(), 799);
    QCOMPARE(width->value(), 799);
}

// Creates the QApplication that widgets need and runs the slots. The class is declared in a source
// file, so the generated meta-object code has to be included at the end.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
