/*
 * Drives New, Open, Save and Save As on a real main window, mostly by key presses with the dialogs
 * answered from a script. Each test starts from a fresh fixture with its own folder, opens or
 * builds a layout, acts, and then compares the files on disk, the dialogs seen, the window's
 * current path and the canvas's edited flag. Expected file contents come from serialising the
 * canvas itself, so the file and the display are held to each other. Some tests make writing fail
 * through folder permissions or a limit on file size. A script has to be created before the action
 * that opens its dialogs.
 */
#include "MenuAnswer.h"
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "content/ImageViewerItem.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenSettings.h"

#include <QClipboard>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSpinBox>
#include <QTextDocument>
#include <QtTest>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using TestFiles::entriesOf;
using TestFiles::readFile;
using TestFiles::writeFile;

// The leading colon marks a path in Qt's compiled-in resources. It becomes the current path after
// New, and Save has to ask for another one then.
const QString emptyLayout = ":/assets/resources/empty.lay";

// The bytes expected in a saved file. QJsonObject keeps its keys sorted, so equal documents give
// equal text and files can be compared byte for byte.
QByteArray documentText(const Screen &canvas)
{
    return QJsonDocument(canvas.toJson()).toJson();
}

// Gives type, name and geometry but no colour, opacity or border, so opening such a record also
// relies on missing keys being accepted.
QJsonObject shapeRecord(const QString &name, int x, int y)
{
    return { { "Type", "Shape" }, { "ScreenItemName", name }, { "X", x }, { "Y", y }, { "W", 60 },
        { "H", 30 } };
}

QByteArray layoutText(const QJsonArray &items, int width = 800, int height = 400)
{
    const QJsonObject parameters { { "Width", width }, { "Height", height },
        { "Background Color", "#102030" } };
    return QJsonDocument(QJsonObject { { "items", items }, { "parameters", parameters } }).toJson();
}

// The layout that the fixture opens.
QByteArray twoShapes()
{
    // Left covers x from 10 to 70 and Right x from 200 to 260, both y from 10 to 40. The text is
    // the same on each call, so tests call this again to get the original bytes of the file.
    return layoutText({ shapeRecord("Left", 10, 10), shapeRecord("Right", 200, 10) });
}

// A missing file or broken JSON gives an empty array here, which then fails the caller's checks on
// size or content.
QJsonArray savedItems(const QString &path)
{
    return QJsonDocument::fromJson(readFile(path)).object().value("items").toArray();
}

// Names in the order of allItems(), so a comparison with a list checks the stacking of items as
// well as their presence.
QStringList itemNames(const Screen &canvas)
{
    QStringList names;
    for (ScreenItem *item : canvas.allItems())
        names << item->getMyName();
    return names;
}

// The plain text of the first text item among the records.
QString plainTextOf(const QJsonArray &records)
{
    for (const QJsonValue &record : records) {
        if (record.toObject().value("Type").toString() == "Text") {
            // The record stores the text as HTML, so a text document strips the formatting before
            // the words are compared.
            QTextDocument document;
            document.setHtml(record.toObject().value("Text").toString());
            return document.toPlainText();
        }
    }
    return QString();
}

// The error that opening the path for writing gives, as the user reads it.
QString writeErrorOf(const QString &path)
{
    // This really opens the file: a path that can be written would be created or emptied, so use
    // it only for paths that must fail.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) ? QString() : file.errorString();
}

// The main window shown and active, the canvas holding the focus, and a folder to work in.
// While it lives, files are opened with the permissions of an ordinary user: for root (who
// passes every permission check) the file-system user becomes "nobody", which drops the
// powers that override permissions; any other user is held to them anyway.
struct OrdinaryUser
{
    // Tells the destructor whether there is anything to undo, and tells the test whether a run as
    // root really lost its powers.
    bool switched = false;
    OrdinaryUser()
    {
        if (geteuid() != 0)
            return;
        setfsgid(65534);
        setfsuid(65534);
        // setfsuid reports no failure; it returns the previous user either way. Called with the
        // invalid id -1 it changes nothing, and the value returned is the user now in force.
        switched = setfsuid(uid_t(-1)) == 65534;
    }
    ~OrdinaryUser()
    {
        if (!switched)
            return;
        // Only the file-system ids were changed; the effective user is still root, which is what
        // allows the process to take them back.
        setfsuid(0);
        setfsgid(0);
    }
};

struct Fixture : ShownMainWindow
{
    QTemporaryDir dir;

    Fixture()
    {
        if (!dir.isValid())
            qFatal("no temporary folder");
        // The key presses sent by the tests are meant for the canvas, so it has to hold the focus
        // from the start.
        screen->setFocus();
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Clicks the canvas where the user sees the point, on whatever widget lies there.
    void click(QPoint point, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool twice = false)
    {
        // childAt gives the innermost visible widget at the point and nullptr on bare canvas, in
        // which case the canvas itself takes the click.
        QWidget *target = screen->childAt(point);
        if (!target)
            target = screen;
        // Mouse events use the target's own coordinates: for an item placed at (200, 10), the
        // canvas point (230, 25) becomes (30, 15).
        const QPoint local = target->mapFrom(screen, point);
        if (twice)
            QTest::mouseDClick(target, button, modifiers, local);
        else
            QTest::mouseClick(target, button, modifiers, local);
    }

    // Writes a layout of two shapes and opens it, as Ctrl+O does.
    QString openTwoShapes(const QString &name = "first.lay")
    {
        const QString file = path(name);
        if (!writeFile(file, twoShapes()))
            qFatal("cannot write the layout");
        // Calls the window directly instead of going through the file dialog, so no script is
        // needed here. The canvas must be unedited or the file's contents replace the edits.
        window.openFile(file);
        return file;
    }
};
}

class tst_FileActions : public QObject
{
    Q_OBJECT
private slots:
    void saveAsksForPathOnceThenWritesSilently();
    void saveAsAlwaysAsksAndMovesToTheNewFile();
    void typedNameGetsTheLaySuffix_data();
    void typedNameGetsTheLaySuffix();
    void newGivesEmptyLayoutAndSaveAsksAgain();
    void replacingEditedLayoutAsks_data();
    void replacingEditedLayoutAsks();
    void changesQuestionNamesTheLayout_data();
    void changesQuestionNamesTheLayout();
    void textTypedInPlaceIsWhatActionsTake_data();
    void textTypedInPlaceIsWhatActionsTake();
    void openThenCancelKeepsFirstFile();
    void unwritablePathShowsErrorAndKeepsPath_data();
    void unwritablePathShowsErrorAndKeepsPath();
    void saveInFolderThatTakesNoNewFile_data();
    void saveInFolderThatTakesNoNewFile();
    void failedWriteKeepsPreviousFile_data();
    void failedWriteKeepsPreviousFile();
    void badFilesShowMessageOrLoadPartially_data();
    void badFilesShowMessageOrLoadPartially();
    void errorBoxesNameTheFileAndTheAction_data();
    void errorBoxesNameTheFileAndTheAction();
    void fileActionsWriteTheirDebugLines();
    void picturePathsTravelWithTheLayout_data();
    void picturePathsTravelWithTheLayout();
};

void tst_FileActions::saveAsksForPathOnceThenWritesSilently()
{
    Fixture f;
    f.screen->newItem("Shape");
    // The name typed without a suffix gets ".lay", so that Open's filter shows the file.
    const QString path = f.path("scoreboard.lay");
    {
        DialogScript dialogs({ DialogScript::fileName(f.path("scoreboard")) }, &f.window);
        f.press(Qt::Key_S);
        QCOMPARE(dialogs.titles(), QStringList { "Input lay file path" });
        QCOMPARE(dialogs.seen().at(0).nameFilters, QStringList { "Lay file (*.lay)" });
        QVERIFY(dialogs.seen().at(0).parentIsWindow);
    }
    // Equal to the canvas's own text, so nothing was lost, added or reordered on the way to the
    // disk.
    QCOMPARE(readFile(path), documentText(*f.screen));
    QCOMPARE(entriesOf(f.dir.path()), QStringList { "scoreboard.lay" });
    QCOMPARE(f.window.filePath(), path);
    // The file now holds what the canvas shows.
    QVERIFY(!f.screen->isEdited());

    f.screen->newItem("Text");
    {
        // An empty script has no answers to give; it is there to record that no dialog comes up
        // now that the path is known.
        DialogScript dialogs({}, &f.window);
        f.press(Qt::Key_S);
        QCOMPARE(dialogs.titles(), QStringList());
    }
    const QJsonArray saved = savedItems(path);
    QCOMPARE(saved.size(), 2);
    QCOMPARE(readFile(path), documentText(*f.screen));
}

void tst_FileActions::saveAsAlwaysAsksAndMovesToTheNewFile()
{
    Fixture f;
    const QString first = f.openTwoShapes();
    // Read before the edit and the saves, to show later that Save As left the first file as it
    // was.
    const QByteArray firstBytes = readFile(first);
    f.screen->newItem("Text");

    // Cancelled: nothing is written anywhere.
    {
        DialogScript dialogs({ DialogScript::reject() }, &f.window);
        f.press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dialogs.titles(), QStringList { "Input lay file path" });
    }
    QCOMPARE(entriesOf(f.dir.path()), QStringList { "first.lay" });
    QCOMPARE(f.window.filePath(), first);
    // A cancelled dialog must not pass for a save: with the flag cleared, a following New would
    // drop the added text without asking.
    QVERIFY(f.screen->isEdited());

    const QString second = f.path("second.lay");
    {
        DialogScript dialogs({ DialogScript::fileName(second) }, &f.window);
        f.press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dialogs.titles(), QStringList { "Input lay file path" });
        QCOMPARE(dialogs.seen().at(0).nameFilters, QStringList { "Lay file (*.lay)" });
    }
    QCOMPARE(readFile(second), documentText(*f.screen));
    QCOMPARE(readFile(first), firstBytes);
    QCOMPARE(f.window.filePath(), second);
    QVERIFY(!f.screen->isEdited());
}

void tst_FileActions::typedNameGetsTheLaySuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("replaceAnswer"); // "" when no file of that name is there
    QTest::newRow("no suffix") << "basket"
                               << "basket.lay"
                               << "";
    // The dot already typed counts as the start of the suffix, so the result is not "basket..lay".
    QTest::newRow("trailing dot") << "basket."
                                  << "basket.lay"
                                  << "";
    QTest::newRow("another suffix stays") << "basket.json"
                                          << "basket.json"
                                          << "";
    QTest::newRow("suffix typed") << "basket.lay"
                                  << "basket.lay"
                                  << "";
    QTest::newRow("basket.lay there, replaced") << "basket"
                                                << "basket.lay"
                                                << "Yes";
    // Nothing gets written in this row, so the name is empty and the test checks the untouched
    // older file instead.
    QTest::newRow("basket.lay there, kept") << "basket"
                                            << ""
                                            << "No";
}

void tst_FileActions::typedNameGetsTheLaySuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, replaceAnswer);
    Fixture f;
    f.screen->newItem("Shape");
    const QByteArray older = "an older layout\n";
    if (!replaceAnswer.isEmpty())
        QVERIFY(writeFile(f.path("basket.lay"), older));

    // A kept file sends the user back to the dialog, which is cancelled here.
    QList<DialogScript::Answer> answers { DialogScript::fileName(f.path(typed)) };
    // After Yes the last answer stays unused, as the save ends there. After No it closes the
    // dialog that comes up again.
    if (!replaceAnswer.isEmpty()) {
        answers << DialogScript::press(replaceAnswer == "Yes" ? QMessageBox::Yes : QMessageBox::No)
                << DialogScript::reject();
    }
    DialogScript dialogs(answers, &f.window);
    f.press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

    if (replaceAnswer.isEmpty()) {
        QCOMPARE(dialogs.titles(), QStringList { "Input lay file path" });
    } else {
        // The question bears the same title as the file dialog, so the list for No is dialog,
        // question, dialog: three equal titles.
        QStringList expected { "Input lay file path", "Input lay file path" };
        if (replaceAnswer == "No")
            expected << "Input lay file path";
        QCOMPARE(dialogs.titles(), expected);
        const DialogScript::Seen &question = dialogs.seen().at(1);
        QCOMPARE(question.text, QString("basket.lay already exists."));
        QCOMPARE(question.informativeText, QString("Do you want to replace it?"));
        QCOMPARE(question.format, Qt::PlainText);
        // With No as the default, pressing Enter without reading keeps the existing file.
        QCOMPARE(question.defaultButton, QString("No"));
        QVERIFY(question.parentIsWindow);
    }
    if (written.isEmpty()) {
        QCOMPARE(entriesOf(f.dir.path()), QStringList { "basket.lay" });
        QCOMPARE(readFile(f.path("basket.lay")), older);
        // This canvas was neither opened from a file nor saved, so the path must still be empty
        // after the refusal.
        QVERIFY(f.window.filePath().isEmpty());
        QVERIFY(f.screen->isEdited());
    } else {
        QCOMPARE(entriesOf(f.dir.path()), QStringList { written });
        QCOMPARE(readFile(f.path(written)), documentText(*f.screen));
        QCOMPARE(f.window.filePath(), f.path(written));
    }
}

void tst_FileActions::newGivesEmptyLayoutAndSaveAsksAgain()
{
    Fixture f;
    const QString first = f.openTwoShapes();
    const QByteArray firstBytes = readFile(first);
    QVERIFY(!f.screen->isEdited());

    // Nothing edited since the open: no question.
    {
        DialogScript dialogs({}, &f.window);
        // Opening has cleared the edited flag, so New may replace the layout at once.
        f.press(Qt::Key_N);
        QCOMPARE(dialogs.titles(), QStringList());
    }
    QVERIFY(f.screen->allItems().isEmpty());
    QCOMPARE(f.screen->size(), QSize(800, 400));
    QCOMPARE(f.screen->backgroundColor(), QColor(Qt::black));
    // The path now names the resource and no longer the first file, so a later Save cannot
    // overwrite that one.
    QCOMPARE(f.window.filePath(), emptyLayout);
    QVERIFY(!f.screen->isEdited());

    // Save never writes into the program's own resources: it asks.
    f.screen->newItem("Shape");
    {
        // The dialog is cancelled, so the path must stay on the resource and the new shape on the
        // canvas.
        DialogScript dialogs({ DialogScript::reject() }, &f.window);
        f.press(Qt::Key_S);
        QCOMPARE(dialogs.titles(), QStringList { "Input lay file path" });
    }
    QCOMPARE(readFile(first), firstBytes);
    QCOMPARE(entriesOf(f.dir.path()), QStringList { "first.lay" });
    QCOMPARE(f.window.filePath(), emptyLayout);
    QCOMPARE(f.screen->allItems().size(), 1);
}

void tst_FileActions::replacingEditedLayoutAsks_data()
{
    QTest::addColumn<int>("key"); // Ctrl+N or Ctrl+O
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("replaced");
    for (const Qt::Key key : { Qt::Key_N, Qt::Key_O }) {
        const QString action = key == Qt::Key_N ? "New, " : "Open, ";
        // Starts a row with its key and answer and returns it by reference, so that the caller can
        // stream the last two columns into the same row. The answer also serves as the label.
        auto row = [&](const QString &answer) -> QTestData & {
            return QTest::newRow(qPrintable(action + answer)) << int(key) << answer;
        };
        row("Yes, saved") << true << true;
        // The edited layout stays whenever it was not written.
        row("Yes, dialog cancelled") << false << false;
        row("Yes, save fails") << false << false;
        // The only answer that gives up the edits: nothing is written and the layout is replaced
        // all the same.
        row("No") << false << true;
        row("Cancel") << false << false;
        row("Escape") << false << false;
        row("box closed") << false << false;
    }
    // Exists for Open alone, because New has no second dialog in which the user could still change
    // their mind.
    QTest::newRow("Open, No, file dialog cancelled")
        << int(Qt::Key_O) << "No, open cancelled" << false << false;
}

void tst_FileActions::changesQuestionNamesTheLayout_data()
{
    QTest::addColumn<QString>("opened"); // "" for none, "new" for File > New
    QTest::addColumn<QString>("informative");
    QTest::newRow("never saved") << ""
                                 << "The new layout has changes that are not saved.";
    QTest::newRow("after New") << "new"
                               << "The new layout has changes that are not saved.";
    QTest::newRow("opened file") << "basket.lay"
                                 << "basket.lay has changes that are not saved.";
    // The opening tag has no slash, so this is still a single valid file name, and it would show
    // underlined if the box took it for markup.
    QTest::newRow("markup in the name") << "<u>basket.lay"
                                        << "<u>basket.lay has changes that are not saved.";
}

void tst_FileActions::changesQuestionNamesTheLayout()
{
    QFETCH(QString, opened);
    QFETCH(QString, informative);
    Fixture f;
    // Called directly on an unedited canvas, so no question comes up before the script below
    // exists.
    if (opened == "new")
        f.window.newFileActionTriggered();
    else if (!opened.isEmpty())
        f.openTwoShapes(opened);
    // Makes the layout edited; without this, New would go ahead and there would be no question to
    // look at.
    f.screen->newItem("Shape");

    DialogScript script({ DialogScript::press(QMessageBox::Cancel) }, &f.window);
    f.press(Qt::Key_N);
    QCOMPARE(script.titles(), QStringList { "Layout edited" });
    const DialogScript::Seen &question = script.seen().at(0);
    QCOMPARE(question.text, QString("Save layout file?"));
    QCOMPARE(question.informativeText, informative);
    QCOMPARE(question.informativeFormat, Qt::PlainText);
    QVERIFY(f.screen->isEdited());
}

void tst_FileActions::replacingEditedLayoutAsks()
{
    QFETCH(int, key);
    QFETCH(QString, answer);
    QFETCH(bool, written);
    QFETCH(bool, replaced);
    Fixture f;
    QVERIFY(writeFile(f.path("file.txt"), "a file, not a folder\n"));
    const QString other = f.path("wide.lay");
    // A size other than the default 800 x 400 makes it plain afterwards whether this file was
    // loaded.
    QVERIFY(writeFile(other, layoutText({ shapeRecord("Only", 5, 5) }, 1024, 256)));
    f.screen->newItem("Shape");
    f.screen->newItem("Text");
    const QByteArray edited = documentText(*f.screen);
    const QString target = f.path("saved.lay");

    const QString prompt = "Layout edited";
    const QString save = "Input lay file path";
    const QString open = "Select lay file";
    // The answers and the expected titles are built side by side, in the order in which the
    // dialogs come. For Open with "Yes, saved" that is Layout edited, Input lay file path, Select
    // lay file.
    QList<DialogScript::Answer> answers;
    QStringList dialogs { prompt };
    if (answer.startsWith("Yes")) {
        answers << DialogScript::press(QMessageBox::Yes);
        dialogs << save;
        if (answer == "Yes, saved") {
            answers << DialogScript::fileName(target);
        } else if (answer == "Yes, dialog cancelled") {
            answers << DialogScript::reject();
        } else {
            // A path that leads through a regular file cannot be created by any user, so the save
            // fails after the dialog was accepted and an error box follows.
            answers << DialogScript::fileName(f.path("file.txt/saved.lay"))
                    << DialogScript::press(QMessageBox::Ok);
            dialogs << "Error";
        }
    } else if (answer.startsWith("No")) {
        answers << DialogScript::press(QMessageBox::No);
    } else if (answer == "Cancel") {
        answers << DialogScript::press(QMessageBox::Cancel);
    } else if (answer == "Escape") {
        answers << DialogScript::key(Qt::Key_Escape);
    } else {
        // Closes the box without pressing a button or a key, which has to count as Cancel.
        answers << [](QWidget *box) { box->close(); };
    }
    // Open asks for the file only once the layout may go.
    if (key == Qt::Key_O && (written || answer.startsWith("No"))) {
        answers << (answer == "No, open cancelled" ? DialogScript::reject()
                                                   : DialogScript::fileName(other));
        dialogs << open;
    }
    DialogScript script(answers, &f.window);
    f.press(Qt::Key(key));

    QCOMPARE(script.titles(), dialogs);
    const DialogScript::Seen &question = script.seen().at(0);
    QCOMPARE(question.text, QString("Save layout file?"));
    QCOMPARE(question.icon, QMessageBox::Warning);
    // The order of buttons in a message box depends on the platform, so they are sorted before the
    // comparison.
    QStringList buttons = question.buttons;
    buttons.sort();
    QCOMPARE(buttons, QStringList({ "Cancel", "No", "Yes" }));
    QCOMPARE(question.defaultButton, QString("Yes"));
    QVERIFY(question.parentIsWindow);

    // When nothing was saved the target does not exist, and readFile gives empty bytes for it.
    QCOMPARE(readFile(target), written ? edited : QByteArray());
    QCOMPARE(readFile(f.path("file.txt")), QByteArray("a file, not a folder\n"));
    // The layout stayed: content, path and edited flag must all be as before the key press, so
    // that the user can simply try again.
    if (!replaced) {
        QCOMPARE(documentText(*f.screen), edited);
        QCOMPARE(f.window.filePath(), written ? target : QString());
        QCOMPARE(f.screen->isEdited(), !written);
    } else if (key == Qt::Key_N) {
        QVERIFY(f.screen->allItems().isEmpty());
        QCOMPARE(f.window.filePath(), emptyLayout);
        QVERIFY(!f.screen->isEdited());
    } else {
        QCOMPARE(itemNames(*f.screen), QStringList { "Only" });
        QCOMPARE(f.screen->size(), QSize(1024, 256));
        QCOMPARE(f.screen->backgroundColor(), QColor("#102030"));
        // The settings panel has to follow the loaded file; otherwise it would show a size that
        // the canvas no longer has.
        QCOMPARE(f.window.screenSettings()->widthBox()->value(), 1024);
        QCOMPARE(f.window.screenSettings()->heightBox()->value(), 256);
        QCOMPARE(f.window.filePath(), other);
        QVERIFY(!f.screen->isEdited());
    }
}

void tst_FileActions::textTypedInPlaceIsWhatActionsTake_data()
{
    QTest::addColumn<QString>("action");
    for (const char *action :
        { "Save", "Save As", "New, Yes", "Open, Yes", "Copy", "Cut", "Duplicate" })
        QTest::newRow(action) << QString(action);
}

void tst_FileActions::textTypedInPlaceIsWhatActionsTake()
{
    QFETCH(QString, action);
    Fixture f;
    // A layout with a known path lets Save, and Yes in the question, write without a file dialog.
    const QString first = f.openTwoShapes();
    f.screen->newItem("Text");
    ScreenItem *text = f.screen->allItems().last();
    // Moves the text clear of Right, which ends at x = 260 and y = 40, so that each of the two
    // points below hits one item only.
    text->move(300, 100);
    const QPoint onText(350, 125);
    const QPoint onRight(230, 25); // the shape "Right"

    // Typing into the text, still being edited when the action comes.
    f.click(onText, Qt::LeftButton, Qt::NoModifier, true);
    // The focus may need a few events to arrive. A focused child of the text item shows that its
    // editor is open and will take the keys.
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->parent() == text);
    QTest::keyClicks(QApplication::focusWidget(), " Hello");
    // A new text item starts with the word "Text" and the typed letters go to its end.
    const QString typed = "Text Hello";

    QJsonArray records;
    if (action == "Save") {
        f.press(Qt::Key_S);
        records = savedItems(first);
    } else if (action == "Save As") {
        DialogScript dialogs({ DialogScript::fileName(f.path("second.lay")) }, &f.window);
        f.press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        records = savedItems(f.path("second.lay"));
    } else if (action.endsWith("Yes")) {
        // Saved to the current file before the layout is replaced.
        DialogScript dialogs(
            { DialogScript::press(QMessageBox::Yes), DialogScript::reject() }, &f.window);
        // The second answer is for the file dialog of Open, which is cancelled; New has no use for
        // it. Only the file saved beforehand matters here.
        f.press(action.startsWith("New") ? Qt::Key_N : Qt::Key_O);
        QCOMPARE(dialogs.titles().value(0), QString("Layout edited"));
        records = savedItems(first);
    } else {
        // A second frame joins the selection; the text keeps its editor open.
        f.click(onRight, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(f.screen->selectedItems().size(), 2);
        if (action == "Duplicate") {
            // Has to exist before the right click, since the menu opens while the click is
            // handled.
            MenuAnswer answer(2);
            f.click(onRight, Qt::RightButton);
            QVERIFY(answer.seen);
            // Two shapes and the text make 3, and duplicating the two selected items gives 5, so
            // the copies are those from index 3 on.
            QCOMPARE(f.screen->allItems().size(), 5);
            for (ScreenItem *copy : f.screen->allItems().mid(3))
                records.append(copy->toJson());
        } else {
            f.press(action == "Copy" ? Qt::Key_C : Qt::Key_X);
            const QMimeData *data = QApplication::clipboard()->mimeData();
            QVERIFY(data);
            // Copy and Cut put the items on the clipboard as a JSON array under a MIME type of the
            // program's own.
            records = QJsonDocument::fromJson(data->data("Screen/ItemsJson")).array();
            QCOMPARE(records.size(), 2);
        }
    }
    // Holds for each action alike: the letters must be in the record although the editor was never
    // closed by hand.
    QCOMPARE(plainTextOf(records), typed);
}

void tst_FileActions::openThenCancelKeepsFirstFile()
{
    Fixture f;
    const QString first = f.path("first.lay");
    QVERIFY(writeFile(first, twoShapes()));
    {
        DialogScript dialogs({ DialogScript::fileName(first) }, &f.window);
        f.press(Qt::Key_O);
        QCOMPARE(dialogs.titles(), QStringList { "Select lay file" });
        // A layout saved without the suffix can be found too.
        QCOMPARE(
            dialogs.seen().at(0).nameFilters, QStringList({ "Lay file (*.lay)", "All files (*)" }));
        QVERIFY(dialogs.seen().at(0).parentIsWindow);
    }
    QCOMPARE(itemNames(*f.screen), QStringList({ "Left", "Right" }));
    QCOMPARE(f.window.filePath(), first);

    {
        // Cancelling the second Open must leave both the items and the current path alone, since
        // the Save below relies on that path.
        DialogScript dialogs({ DialogScript::reject() }, &f.window);
        f.press(Qt::Key_O);
        QCOMPARE(dialogs.titles(), QStringList { "Select lay file" });
    }
    QCOMPARE(itemNames(*f.screen), QStringList({ "Left", "Right" }));
    QCOMPARE(f.window.filePath(), first);

    // Moves the first shape from x = 10 to x = 300, so the saved file shows whether Save wrote the
    // canvas as it is now.
    f.screen->allItems().first()->setValue("X", 300);
    {
        // No dialog may appear: the path of the file opened first is still the current one.
        DialogScript dialogs({}, &f.window);
        f.press(Qt::Key_S);
        QCOMPARE(dialogs.titles(), QStringList());
    }
    const QJsonArray saved = savedItems(first);
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved.at(0).toObject().value("X").toInt(), 300);
    QCOMPARE(entriesOf(f.dir.path()), QStringList { "first.lay" });
}

void tst_FileActions::unwritablePathShowsErrorAndKeepsPath_data()
{
    QTest::addColumn<QString>("target");
    // Both fail for every user, root included.
    QTest::newRow("parent is a regular file") << "file.txt/new.lay";
    // The window is expected to report the missing folder and not to create it, which the listing
    // of the folder confirms.
    QTest::newRow("folder does not exist") << "missing/new.lay";
}

void tst_FileActions::unwritablePathShowsErrorAndKeepsPath()
{
    QFETCH(QString, target);
    Fixture f;
    QVERIFY(writeFile(f.path("file.txt"), "a file, not a folder\n"));
    const QString first = f.openTwoShapes();
    const QByteArray firstBytes = readFile(first);
    f.screen->newItem("Text");
    // Taken after the edit, so the later comparison shows that a failed save changes nothing on
    // the canvas.
    const QByteArray edited = documentText(*f.screen);

    DialogScript dialogs(
        { DialogScript::fileName(f.path(target)), DialogScript::press(QMessageBox::Ok) },
        &f.window);
    f.press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dialogs.titles(), QStringList({ "Input lay file path", "Error" }));
    const DialogScript::Seen &error = dialogs.seen().at(1);
    QCOMPARE(error.icon, QMessageBox::Critical);
    // The box shows the system's own reason, word for word as opening the same path gives it.
    QCOMPARE(error.text, writeErrorOf(f.path(target)));
    QVERIFY(!error.text.isEmpty());
    QCOMPARE(error.format, Qt::PlainText);
    QVERIFY(error.parentIsWindow);

    // The path moves to a new file only after a successful write, so the next Save still goes to
    // the first file.
    QCOMPARE(f.window.filePath(), first);
    QCOMPARE(readFile(first), firstBytes);
    QCOMPARE(readFile(f.path("file.txt")), QByteArray("a file, not a folder\n"));
    QCOMPARE(entriesOf(f.dir.path()), QStringList({ "file.txt", "first.lay" }));
    QCOMPARE(documentText(*f.screen), edited);
    QVERIFY(f.screen->isEdited());
}

void tst_FileActions::saveInFolderThatTakesNoNewFile_data()
{
    QTest::addColumn<bool>("folderOpen"); // an ordinary user may make files in the folder
    QTest::addColumn<int>("fileMode"); // 0: the file is gone before the save
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("inPlace"); // the old file was overwritten, not replaced
    // With a writable folder the new content goes into a new file that takes the old one's place,
    // so the inode changes.
    QTest::newRow("open folder: replaced whole") << true << 0666 << true << false;
    // No file can be added to the folder, but the old one may be written, so it is overwritten and
    // keeps its inode.
    QTest::newRow("locked folder, writable file: overwritten") << false << 0666 << true << true;
    // Neither way is open here, so the save must fail and leave the old content in place.
    QTest::newRow("locked folder, read-only file") << false << 0444 << false << false;
    QTest::newRow("locked folder, file gone") << false << 0 << false << false;
}

void tst_FileActions::saveInFolderThatTakesNoNewFile()
{
    QFETCH(bool, folderOpen);
    QFETCH(int, fileMode);
    QFETCH(bool, written);
    QFETCH(bool, inPlace);
    Fixture f;
    QVERIFY(QDir(f.dir.path()).mkdir("shared"));
    const QString folder = f.path("shared");
    const QString file = f.path("shared/game.lay");
    QVERIFY(writeFile(file, twoShapes()));
    // Sets the current path, so that Save goes straight to the file in the folder whose
    // permissions are about to change.
    f.window.openFile(file);
    f.screen->newItem("Text");
    const QByteArray edited = documentText(*f.screen);

    // The ordinary user may look into the test's folder.
    QVERIFY(chmod(QFile::encodeName(f.dir.path()).constData(), 0755) == 0);
    // Done while the folder can still be changed: removing a file needs write permission on the
    // folder, not on the file.
    if (fileMode == 0)
        QVERIFY(QFile::remove(file));
    else
        QVERIFY(chmod(QFile::encodeName(file).constData(), mode_t(fileMode)) == 0);
    struct stat before
    {
    };
    stat(QFile::encodeName(file).constData(), &before);
    // 0555 allows looking into the folder but not adding, renaming or removing entries, and it
    // binds the owner too unless that is root.
    const mode_t folderMode = folderOpen ? 0777 : 0555;
    QVERIFY(chmod(QFile::encodeName(folder).constData(), folderMode) == 0);

    // The answer is for the error box; in the rows that succeed it stays unused.
    DialogScript dialogs({ DialogScript::press(QMessageBox::Ok) }, &f.window);
    {
        // Limited to this block so that just the save runs with fewer powers. setfsuid acts on the
        // calling thread alone, so it takes effect only as long as the file is written on this
        // thread.
        OrdinaryUser user;
        // Root would pass every permission check, and the rows with a locked folder would then say
        // nothing about the save.
        if (geteuid() == 0 && !user.switched)
            QFAIL("cannot act as an ordinary user");
        f.press(Qt::Key_S);
    }
    // Write permission comes back before any of the checks below, since a failing check returns at
    // once and the temporary folder must still be able to delete its contents.
    QVERIFY(chmod(QFile::encodeName(folder).constData(), 0755) == 0);

    QCOMPARE(dialogs.titles(), written ? QStringList() : QStringList { "Error" });
    QCOMPARE(f.screen->isEdited(), !written);
    // Nothing is left beside the file, whatever happened.
    QCOMPARE(entriesOf(folder), fileMode ? QStringList { "game.lay" } : QStringList());
    if (fileMode == 0)
        return;
    QCOMPARE(readFile(file), written ? edited : twoShapes());
    struct stat after
    {
    };
    QVERIFY(stat(QFile::encodeName(file).constData(), &after) == 0);
    // An equal inode number means that the same file was written into; a different one means that
    // another file was put in its place.
    if (written)
        QCOMPARE(after.st_ino == before.st_ino, inPlace);
}

void tst_FileActions::failedWriteKeepsPreviousFile_data()
{
    QTest::addColumn<int>("items");
    // A small document sits in the file's buffer until the final flush; a large one is
    // written straight through.
    QTest::newRow("short final flush") << 10;
    // With 200 shapes the document is far above the limit, so the write fails before the final
    // flush.
    QTest::newRow("short direct write") << 200;
}

void tst_FileActions::failedWriteKeepsPreviousFile()
{
    QFETCH(int, items);
    Fixture f;
    const QString first = f.openTwoShapes();
    const QByteArray firstBytes = readFile(first);
    for (int i = 0; i < items; ++i)
        f.screen->newItem("Shape");
    // At least twice the limit of 1024 bytes set below, so the write cannot succeed in either row.
    QVERIFY(documentText(*f.screen).size() > 2048);

    DialogScript dialogs({ DialogScript::press(QMessageBox::Ok) }, &f.window);
    {
        // The limit ends with this block, so the second Save further down can go through.
        FileSizeLimit limit(1024);
        f.press(Qt::Key_S);
    }
    QCOMPARE(dialogs.titles(), QStringList { "Error" });
    QVERIFY(!dialogs.seen().at(0).text.isEmpty());
    QCOMPARE(dialogs.seen().at(0).format, Qt::PlainText);
    // The old layout is still complete, so the new content cannot have been written over it
    // directly.
    QCOMPARE(readFile(first), firstBytes);
    // No half-written file is left beside it.
    QCOMPARE(entriesOf(f.dir.path()), QStringList { "first.lay" });
    QCOMPARE(f.window.filePath(), first);

    // With room on the disk again, the same Save succeeds.
    f.press(Qt::Key_S);
    QCOMPARE(readFile(first), documentText(*f.screen));
}

void tst_FileActions::badFilesShowMessageOrLoadPartially_data()
{
    QTest::addColumn<QString>("kind"); // "file", "folder" or "missing"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rejected");
    QTest::addColumn<int>("items"); // loaded items when not rejected
    QTest::addColumn<QSize>("size"); // canvas size when not rejected

    const QByteArray valid = layoutText({ shapeRecord("A", 1, 1), shapeRecord("B", 2, 2) });
    // Tens of megabytes in one record of a type that no item has.
    QJsonObject huge { { "Type", "Video Viewer" },
        { "Data", QString(30 * 1024 * 1024, QChar('x')) } };
    // Only the shape in this text becomes an item, which is why the row with the complete text
    // expects 1 although it holds two records.
    const QByteArray large = layoutText({ shapeRecord("A", 1, 1), huge });

    QTest::newRow("empty") << "file" << QByteArray() << true << 0 << QSize();
    // 0xFC is a letter in Latin-1 but does not occur in valid UTF-8, so the parser has to refuse
    // the string.
    QTest::newRow("Latin-1 text, not UTF-8")
        << "file"
        << QByteArray("{\"items\": [], \"parameters\": {\"Background Color\": \"gr\xfcn\"}}")
        << true << 0 << QSize();
    // The length is given because the text contains zero bytes: two bytes of mark and two for each
    // brace make 6, whereas a plain C string would end at the first zero.
    QTest::newRow("UTF-16 with byte-order mark")
        << "file" << QByteArray("\xff\xfe{\0}\0", 6) << true << 0 << QSize();
    QTest::newRow("not JSON") << "file" << QByteArray("Width=800\nHeight=400\n") << true << 0
                              << QSize();
    QTest::newRow("truncated") << "file" << valid.left(valid.size() / 2) << true << 0 << QSize();
    // The parser has to stop at a nesting limit with an error; following 100000 levels could
    // exhaust the stack.
    QTest::newRow("deeply nested") << "file" << QByteArray(100000, '[') << true << 0 << QSize();
    // The last three bytes are a line break, the closing brace of the root and another line break,
    // so the error shows only at the very end of a long text.
    QTest::newRow("very large, truncated")
        << "file" << large.left(large.size() - 3) << true << 0 << QSize();
    QTest::newRow("folder") << "folder" << QByteArray() << true << 0 << QSize();
    QTest::newRow("missing") << "missing" << QByteArray() << true << 0 << QSize();

    // Valid JSON loads as far as it goes; sizes under 10 are raised by the screen settings.
    QTest::newRow("very large, valid") << "file" << large << false << 1 << QSize(800, 400);
    // The root is no object, so there are neither items nor a size, and the canvas falls to the
    // smallest size of 10 x 10.
    QTest::newRow("root is an array")
        << "file" << QByteArray("[{\"Type\": \"Shape\"}]") << false << 0 << QSize(10, 10);
    QTest::newRow("members of the wrong type")
        << "file" << QByteArray("{\"items\": {\"Type\": \"Shape\"}, \"parameters\": [800, 400]}")
        << false << 0 << QSize(10, 10);
    // Of the seven records only the ones typed "Shape" and "Text" become items, bad values and
    // all; "text" in lower case does not count. The fraction 640.5 and the string "400" are not
    // taken as sizes, hence 10 x 10.
    QTest::newRow("records of every kind")
        << "file"
        << QByteArray("{\"items\": [1, \"Shape\", null, [], {\"Type\": \"Shape\", \"X\": \"left\","
                      " \"W\": -5, \"H\": {}}, {\"Type\": \"text\"}, {\"Type\": \"Text\","
                      " \"ScreenItemName\": 7, \"Size\": \"huge\"}],"
                      " \"parameters\": {\"Width\": 640.5, \"Height\": \"400\","
                      " \"Background Color\": 12}}")
        << false << 2 << QSize(10, 10);
}

void tst_FileActions::badFilesShowMessageOrLoadPartially()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rejected);
    QFETCH(int, items);
    QFETCH(QSize, size);
    Fixture f;
    const QString first = f.openTwoShapes();
    const QByteArray before = documentText(*f.screen);

    const QString path = f.path("bad.lay");
    QString expected;
    // The expected message comes from the same parser or from QFile itself, so the test does not
    // depend on their wording.
    if (kind == "file") {
        QVERIFY(writeFile(path, bytes));
        QJsonParseError error;
        QJsonDocument::fromJson(bytes, &error);
        expected = error.error == QJsonParseError::NoError ? QString() : error.errorString();
    } else {
        if (kind == "folder")
            QVERIFY(QDir(f.dir.path()).mkdir("bad.lay"));
        QFile file(path);
        QVERIFY(!file.open(QIODevice::ReadOnly));
        expected = file.errorString();
    }
    // Checks the row against the cause found here: a rejected file must have an error to show, and
    // an accepted one must have none.
    QCOMPARE(expected.isEmpty(), !rejected);

    DialogScript dialogs({ DialogScript::press(QMessageBox::Ok) }, &f.window);
    f.window.openFile(path);

    if (rejected) {
        QCOMPARE(dialogs.titles(), QStringList { "Error!" });
        QCOMPARE(dialogs.seen().at(0).text, expected);
        QCOMPARE(dialogs.seen().at(0).icon, QMessageBox::Critical);
        QCOMPARE(dialogs.seen().at(0).format, Qt::PlainText);
        // A file that cannot be read or parsed must leave the open layout and its path exactly as
        // they were.
        QCOMPARE(documentText(*f.screen), before);
        QCOMPARE(f.window.filePath(), first);
    } else {
        QCOMPARE(dialogs.titles(), QStringList());
        // A file that parses is opened even if parts of it are unusable, and it becomes the
        // current one without a message.
        QCOMPARE(f.screen->allItems().size(), items);
        QCOMPARE(f.screen->size(), size);
        QCOMPARE(f.window.filePath(), path);
    }
    // Opening never writes.
    if (kind == "file")
        QCOMPARE(readFile(path), bytes);
    QCOMPARE(readFile(first), twoShapes());
}

void tst_FileActions::errorBoxesNameTheFileAndTheAction_data()
{
    QTest::addColumn<QString>("action"); // "open", "save" or "export"
    QTest::addColumn<QString>("name"); // under the fixture's folder
    QTest::addColumn<QByteArray>("bytes"); // written to the file first, unless empty
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("informative"); // %1 the path, %2 the parser's offset

    // Names that look like markup or like a placeholder of the message.
    const QString layout = "<b>game<b> &amp; 50%2.lay";
    // The file name contains "%2", which must reach the user unchanged although the message itself
    // is built from numbered placeholders.
    QTest::newRow("open, missing") << "open" << layout << QByteArray() << "Error!"
                                   << "Opening %1 failed.";
    QTest::newRow("open, not JSON")
        << "open" << layout << QByteArray("{\"items\": [1, 2 x") << "Error!"
        << "Opening %1 failed at offset %2.";
    // The folder is missing, so the save fails before any file is made, whoever runs the test.
    QTest::newRow("save, no folder") << "save"
                                     << "missing/" + layout << QByteArray() << "Error"
                                     << "Saving %1 failed.";
    QTest::newRow("export, no format") << "export"
                                       << "<a href=\"x\">picture<a>.pic" << QByteArray() << "Error"
                                       << "Exporting to %1 failed.";
}

void tst_FileActions::errorBoxesNameTheFileAndTheAction()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(QString, informative);
    Fixture f;
    const QString path = f.path(name);
    QString expected = informative.arg(QDir::toNativeSeparators(path));
    if (!bytes.isEmpty()) {
        QVERIFY(writeFile(path, bytes));
        QJsonParseError error;
        QJsonDocument::fromJson(bytes, &error);
        QVERIFY(error.offset > 0);
        // Both values go in with one call. Two calls in a row would treat the "%2" in the file
        // name as a placeholder too and put the offset into the name.
        expected = informative.arg(QDir::toNativeSeparators(path), QString::number(error.offset));
    }

    DialogScript dialogs({ DialogScript::press(QMessageBox::Ok) }, &f.window);
    // The window's methods are called with the path directly, so the error box is the only dialog
    // and one answer is enough.
    if (action == "open")
        f.window.openFile(path);
    else if (action == "save")
        f.window.saveFile(path);
    else
        QVERIFY(!f.window.exportPicture(path));

    QCOMPARE(dialogs.titles(), QStringList { title });
    const DialogScript::Seen &box = dialogs.seen().at(0);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(!box.text.isEmpty());
    // The cause stands in the main text and the sentence about file and action in the informative
    // text, not in both.
    QVERIFY(!box.text.contains(expected));
    // Shown as written: no markup, no link.
    QCOMPARE(box.informativeText, expected);
    QCOMPARE(box.informativeFormat, Qt::PlainText);
}

void tst_FileActions::fileActionsWriteTheirDebugLines()
{
    Fixture f;
    MessageCapture capture;
    // Counts messages equal to the whole line, so a longer line that merely contains the word is
    // not counted.
    auto count = [&](const QString &line) { return capture.texts(QtDebugMsg).count(line); };
    {
        DialogScript dialogs({ DialogScript::reject() }, &f.window);
        f.press(Qt::Key_O);
    }
    QCOMPARE(count("openActionTriggered"), 1);
    {
        DialogScript dialogs({ DialogScript::reject() }, &f.window);
        f.press(Qt::Key_S);
    }
    QCOMPARE(count("saveFile"), 1);
    // The canvas has not been edited, so New raises no question and needs no script.
    f.press(Qt::Key_N);
    QCOMPARE(count("newFileActionTriggered"), 1);
}

void tst_FileActions::picturePathsTravelWithTheLayout_data()
{
    // Folders and files below the fixture's folder; the layout is show/game.lay.
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("saved"); // "" for the absolute path as it was
    QTest::newRow("beside the layout") << "show/logo.png"
                                       << "logo.png";
    QTest::newRow("below the layout") << "show/pictures/logo.png"
                                      << "pictures/logo.png";
    // A picture outside the layout's folder does not move along with it, so its absolute path is
    // kept.
    QTest::newRow("outside the folder") << "elsewhere/logo.png"
                                        << "";
    // "showroom" begins with "show", so comparing the paths as plain text without the separator
    // would wrongly place this picture inside the layout's folder.
    QTest::newRow("folder whose name begins like the layout's") << "showroom/logo.png"
                                                                << "";
}

void tst_FileActions::picturePathsTravelWithTheLayout()
{
    QFETCH(QString, picture);
    QFETCH(QString, saved);
    Fixture f;
    const QString absolute = f.path(picture);
    QVERIFY(QDir().mkpath(QFileInfo(absolute).absolutePath()));
    // Needed for the rows whose picture lies elsewhere; where the folder exists already, mkpath
    // still succeeds.
    QVERIFY(QDir().mkpath(f.path("show")));
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(absolute));
    // An older file, with the absolute path the file dialog gave.
    const QJsonObject record { { "Type", "Image Viewer" }, { "ScreenItemName", "Logo" },
        { "Path", absolute }, { "X", 10 }, { "Y", 10 }, { "W", 40 }, { "H", 40 } };
    const QString layout = f.path("show/game.lay");
    QVERIFY(writeFile(layout, layoutText({ record }, 200, 100)));
    // True only if the first item is an image viewer that really holds the red picture; with no
    // item or other content the cast gives nullptr and the result is false.
    const auto shownRed = [&f] {
        const auto *image = qobject_cast<ImageViewerItem *>(
            f.screen->allItems().value(0) ? f.screen->allItems().value(0)->content() : nullptr);
        return image && image->image().pixelColor(5, 5) == QColor(Qt::red);
    };

    f.window.openFile(layout);
    QVERIFY2(shownRed(), "the old file opens as before");
    f.press(Qt::Key_S);
    const QString written = savedItems(layout).at(0).toObject().value("Path").toString();
    QCOMPARE(written, saved.isEmpty() ? absolute : saved);
    if (saved.isEmpty()) {
        // With the path unchanged, the saved file must equal the opened one byte for byte. Moving
        // the folder is of no interest in these rows, so the test ends here.
        QCOMPARE(readFile(layout), layoutText({ record }, 200, 100));
        return;
    }

    // The folder moves, with the pictures inside it, and the layout finds them there.
    QVERIFY(QDir().rename(f.path("show"), f.path("moved")));
    f.window.openFile(f.path("moved/game.lay"));
    // Nothing is left at the old absolute path, so the picture can only have been found relative
    // to the layout's new folder.
    QVERIFY2(shownRed(), "the picture came along");
    // Saved again, the path is still the relative one.
    f.press(Qt::Key_S);
    QCOMPARE(savedItems(f.path("moved/game.lay")).at(0).toObject().value("Path").toString(), saved);
    // From another working folder it is found all the same.
    const QString working = QDir::currentPath();
    // From the root folder, a relative path resolved against the working folder instead of the
    // layout's would miss the picture.
    QVERIFY(QDir::setCurrent(QDir::rootPath()));
    f.window.openFile(f.path("moved/game.lay"));
    // The result is kept and the working folder restored before the check, because a failing
    // QVERIFY returns at once and would leave later tests in the root folder.
    const bool found = shownRed();
    QDir::setCurrent(working);
    QVERIFY(found);
}

QTEST_MAIN(tst_FileActions)
#include "tst_FileActions.moc"
