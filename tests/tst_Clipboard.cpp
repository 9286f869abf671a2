/*
 * Drives the main window with key presses and mouse clicks and checks what copy, cut, paste,
 * select all and Delete do to the canvas items, the selection, the edited flag and the system
 * clipboard. Every Fixture loads the same three items, so item indices start out as 0 for Home, 1
 * for Panel and 2 for Clock. Items travel as a JSON array under a custom clipboard format; the
 * tests read that payload back or put their own there before pressing the paste key. The clipboard
 * outlives a single test, so the fixture overwrites it. Cut and deleted items disappear once their
 * deferred deletions are processed.
 */
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "settings/SettingsEditor.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {
// The tests both read and write under this name, so it has to match the program's own, letter case
// included: a row of the rejected payloads uses a lower-case spelling and expects no paste.
const char *const itemsFormat = "Screen/ItemsJson";

// Three items of two types, bottom first, each with its own geometry and some
// parameters away from their defaults.
QJsonObject threeItemLayout()
{
    // The frames do not overlap: Home covers x 10 to 129, Panel 200 to 279 and Clock 400 to 549.
    // Expected records are taken from toJson() of the loaded items rather than from these
    // literals, so parameters left out here cannot upset a comparison.
    QJsonObject home { { "Type", "Text" }, { "ScreenItemName", "Home" }, { "X", 10 }, { "Y", 20 },
        { "W", 120 }, { "H", 40 }, { "Text", "<p>HOME</p>" }, { "Size", "24" }, { "Bold", "true" },
        { "Color", "#ff0800" } };
    QJsonObject panel { { "Type", "Shape" }, { "ScreenItemName", "Panel" }, { "X", 200 },
        { "Y", 100 }, { "W", 80 }, { "H", 60 }, { "Shape", "Ellipse" }, { "Color", "#00ff7f" },
        { "Line Width", 3 } };
    QJsonObject clock { { "Type", "Text" }, { "ScreenItemName", "Clock" }, { "X", 400 },
        { "Y", 50 }, { "W", 150 }, { "H", 70 }, { "Text", "<p>12:00</p>" },
        { "Text Type", "Game Clock" } };
    const QJsonObject parameters { { "Width", 800 }, { "Height", 400 },
        { "Background Color", "#000000" } };
    return QJsonObject { { "items", QJsonArray { home, panel, clock } },
        { "parameters", parameters } };
}

QByteArray clipboardItems()
{
    // mimeData() may return null, and data() gives an empty array for a format that is absent. An
    // empty result therefore does not tell a missing format from an empty payload.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data ? data->data(itemsFormat) : QByteArray();
}

QStringList namesOf(const QList<ScreenItem *> &items)
{
    QStringList names;
    for (const ScreenItem *item : items)
        names.append(item->getMyName());
    return names;
}

// Pasted items are new objects, so they are matched to the copied ones by their saved records, in
// list order, and not by pointer.
QJsonArray recordsOf(const QList<ScreenItem *> &items)
{
    QJsonArray records;
    for (const ScreenItem *item : items)
        records.append(item->toJson());
    return records;
}

// The item shown at a point of the canvas: the topmost frame there.
ScreenItem *itemAt(Screen *screen, QPoint point)
{
    // childAt() gives the innermost widget, which may be a content inside a frame, so the loop
    // climbs through the parents to the enclosing ScreenItem. Where no item lies it runs out of
    // parents, or does not start at all, and the result is null.
    for (QWidget *widget = screen->childAt(point); widget; widget = widget->parentWidget()) {
        if (auto *item = qobject_cast<ScreenItem *>(widget))
            return item;
    }
    return nullptr;
}

// Runs the code inside the application's event loop, as in the running program:
// returns the loop's exit code, or notQuitting when nothing quit the loop
// within a minute, however slow the machine.
const int notQuitting = 77;
int runInEventLoop(const std::function<void()> &code)
{
    // A quit requested before exec() has no effect, so the code is started by a zero timer that
    // fires once the loop is running.
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, code);
    // Both timers are locals and end with this call, so the one-minute limit cannot fire into a
    // later test. Its exit code 77 differs from the 0 of a normal quit, which lets the caller tell
    // the two apart.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(notQuitting); });
    start.start(0);
    safety.start(60000);
    return QApplication::exec();
}

// The main window with the layout loaded, shown and active, the canvas holding
// the focus, and the clipboard holding plain text only.
struct Fixture : ShownMainWindow
{
    Fixture()
    {
        // Loaded into the shown window, as the user opens a layout: the load clears
        // the edited flag last.
        screen->fromJson(threeItemLayout());
        // Key presses are meant for the canvas, and setText() replaces the whole clipboard
        // content, so no item payload of an earlier test is left over.
        screen->setFocus();
        QGuiApplication::clipboard()->setText("before");
    }

    // The list is read afresh on each call, so an index follows the current stacking: after Home
    // and Panel are cut, item(0) is Clock. The index must be in range.
    ScreenItem *item(int index) const { return screen->allItems().at(index); }

    // The click goes to the item's own widget, 5 pixels in from its top left corner, wherever the
    // item lies on the canvas. Clicking unselected items one after another builds the selection in
    // click order.
    void ctrlClick(ScreenItem *item)
    {
        QTest::mouseClick(item, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    }

    // deleteLater() only posts an event, and no event loop runs in most tests. Sending these
    // events here destroys the items at once; the null receiver means those of all objects.
    void processDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
} // namespace

// Copy, cut, paste and select all of items through the system clipboard, and
// the Delete key.
class tst_Clipboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void copyFollowsStackingOrderNotSelectionOrder();
    void copyOrCutWithNothingSelectedKeepsClipboard_data();
    void copyOrCutWithNothingSelectedKeepsClipboard();
    void cutThenPasteRestoresItemsSelectedButNotActive();
    void pastingTwiceGivesTwoIdenticalSetsOnlySecondSelected();
    void pasteSkipsRecordsOfUnknownType();
    void rejectedPayloadsChangeNothing_data();
    void rejectedPayloadsChangeNothing();
    void selectAllMarksEveryItemInStackingOrder();
    void selectAllThenDeleteEmptiesCanvasAndExitAsks();
    void textFieldKeepsItsClipboardKeys_data();
    void textFieldKeepsItsClipboardKeys();
};

void tst_Clipboard::initTestCase()
{
    // The canvas logs every key and registration; keep the output readable.
    QLoggingCategory::setFilterRules("default.debug=false");
}

void tst_Clipboard::copyFollowsStackingOrderNotSelectionOrder()
{
    Fixture f;
    // The top item is clicked before the bottom one, the reverse of the stacking order, so a
    // payload written in selection order would fail the comparison below.
    f.ctrlClick(f.item(2));
    f.ctrlClick(f.item(0));
    QCOMPARE(namesOf(f.screen->selectedItems()), (QStringList { "Clock", "Home" }));
    f.screen->setFocus();

    f.press(Qt::Key_C);

    const QByteArray payload = clipboardItems();
    const QJsonArray expected { f.item(0)->toJson(), f.item(2)->toJson() };
    // Indented text, byte for byte as the document writer's default form.
    QCOMPARE(payload, QJsonDocument(expected).toJson());
    QCOMPARE(QJsonDocument::fromJson(payload).array().at(0).toObject().value("ScreenItemName"),
        QJsonValue("Home"));
    // Copying leaves the items alone and keeps the selection in its click order, even though the
    // payload was sorted.
    QCOMPARE(f.screen->allItems().size(), 3);
    QCOMPARE(namesOf(f.screen->selectedItems()), (QStringList { "Clock", "Home" }));
}

void tst_Clipboard::copyOrCutWithNothingSelectedKeepsClipboard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("copy") << int(Qt::Key_C);
    QTest::newRow("cut") << int(Qt::Key_X);
}

void tst_Clipboard::copyOrCutWithNothingSelectedKeepsClipboard()
{
    QFETCH(int, key);
    Fixture f;
    QVERIFY(f.screen->selectedItems().isEmpty());

    f.press(key);
    // An item wrongly scheduled for deletion would still be counted below if its deletion were
    // left pending.
    f.processDeletions();

    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(itemsFormat));
    QCOMPARE(f.screen->allItems().size(), 3);
    QVERIFY(!f.screen->isEdited());
}

void tst_Clipboard::cutThenPasteRestoresItemsSelectedButNotActive()
{
    Fixture f;
    // Records and geometries are taken before the cut, because the cut destroys these items and
    // their pointers must not be used afterwards. Home comes first here although Panel is clicked
    // first: the payload follows the stacking.
    const QJsonArray originals { f.item(0)->toJson(), f.item(1)->toJson() };
    const QList<QRect> geometries { f.item(0)->geometry(), f.item(1)->geometry() };
    f.ctrlClick(f.item(1));
    f.ctrlClick(f.item(0));
    f.screen->setFocus();

    f.press(Qt::Key_X);
    // The selection is empty right after the key press, before the deletions are processed, so it
    // does not hold on to items that are about to go.
    QVERIFY(f.screen->selectedItems().isEmpty());
    f.processDeletions();
    QCOMPARE(namesOf(f.screen->allItems()), QStringList { "Clock" });
    QVERIFY(f.screen->isEdited());
    QCOMPARE(QJsonDocument::fromJson(clipboardItems()).array(), originals);

    // The remaining item becomes the active one; the paste selects the pasted items.
    ScreenItem *clock = f.item(0);
    QTest::mouseClick(clock, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(f.window.settingsEditor()->activeItem(), clock);
    f.screen->setFocus();
    // The spy is made after the click on Clock, so that it counts just the signal sent by the
    // paste.
    QSignalSpy shown(f.screen, &Screen::showSettingsFor);

    f.press(Qt::Key_V);

    QCOMPARE(namesOf(f.screen->allItems()), (QStringList { "Clock", "Home", "Panel" }));
    // Pasted items go on top of the remaining one and keep their order among themselves, hence
    // everything after index 0.
    const QList<ScreenItem *> pasted = f.screen->allItems().mid(1);
    QCOMPARE(recordsOf(pasted), originals);
    QCOMPARE(pasted.at(0)->geometry(), geometries.at(0));
    QCOMPARE(pasted.at(1)->geometry(), geometries.at(1));
    QCOMPARE(f.screen->selectedItems(), pasted);
    QVERIFY(pasted.at(0)->isSelected());
    QVERIFY(pasted.at(1)->isSelected());
    QVERIFY(!clock->isSelected());
    // The panel follows the selection: empty for the two pasted items.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(f.window.settingsEditor()->activeItem(), nullptr);
}

void tst_Clipboard::pastingTwiceGivesTwoIdenticalSetsOnlySecondSelected()
{
    Fixture f;
    f.ctrlClick(f.item(0));
    f.ctrlClick(f.item(1));
    f.screen->setFocus();
    f.press(Qt::Key_C);
    const QJsonArray copied = QJsonDocument::fromJson(clipboardItems()).array();
    QCOMPARE(copied.size(), 2);

    f.press(Qt::Key_V);
    f.press(Qt::Key_V);

    const QList<ScreenItem *> items = f.screen->allItems();
    // Three loaded items and two pastes of two make 7: the first set sits at indices 3 and 4, the
    // second at 5 and 6. The second paste has to deselect the first set.
    QCOMPARE(items.size(), 7);
    const QList<ScreenItem *> first = items.mid(3, 2);
    const QList<ScreenItem *> second = items.mid(5, 2);
    QCOMPARE(recordsOf(first), copied);
    QCOMPARE(recordsOf(second), copied);
    QCOMPARE(f.screen->selectedItems(), second);
    for (const ScreenItem *item : first)
        QVERIFY2(!item->isSelected(), qPrintable(item->getMyName()));
    for (const ScreenItem *item : second)
        QVERIFY2(item->isSelected(), qPrintable(item->getMyName()));
    for (int i = 0; i < 3; ++i)
        QVERIFY(!items.at(i)->isSelected());
    // The second set lies on top of everything else.
    QCOMPARE(itemAt(f.screen, QPoint(15, 25)), second.at(0));
    QCOMPARE(itemAt(f.screen, QPoint(205, 105)), second.at(1));
}

void tst_Clipboard::pasteSkipsRecordsOfUnknownType()
{
    Fixture f;
    // One item is selected beforehand so that the test can see the paste take the selection away
    // from it.
    f.ctrlClick(f.item(0));
    f.screen->setFocus();
    const QJsonObject text { { "Type", "Text" }, { "ScreenItemName", "Kept" }, { "X", 30 },
        { "Y", 40 } };
    const QJsonObject shape { { "Type", "Shape" }, { "ScreenItemName", "Also kept" }, { "X", 50 },
        { "Y", 60 } };
    // Two of the seven entries can be pasted. The others are a type in the wrong letter case, a
    // bare number, an unknown type, a record without a type and a bare string. They stand before
    // and between the good ones, so a skipped entry must not end the reading.
    const QJsonArray payload { QJsonObject {
                                   { "Type", "text" }, { "ScreenItemName", "lower case" } },
        text, 7, QJsonObject { { "Type", "Video Viewer" } },
        QJsonObject { { "ScreenItemName", "no type" } }, "Shape", shape };
    auto *data = new QMimeData;
    data->setData(itemsFormat, QJsonDocument(payload).toJson());
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);

    f.press(Qt::Key_V);

    QCOMPARE(namesOf(f.screen->allItems()),
        (QStringList { "Home", "Panel", "Clock", "Kept", "Also kept" }));
    QCOMPARE(f.screen->selectedItems(), f.screen->allItems().mid(3));
    QVERIFY(!f.item(0)->isSelected());
    // The records give no width or height, so the position alone is compared.
    QCOMPARE(f.item(3)->pos(), QPoint(30, 40));
    QCOMPARE(f.item(4)->pos(), QPoint(50, 60));
}

void tst_Clipboard::rejectedPayloadsChangeNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    // Under the right format name this text would paste one item, so the rows built from it fail
    // for the single reason they name.
    const QByteArray valid = R"([{"Type": "Text", "ScreenItemName": "Intruder"}])";
    QTest::newRow("not JSON") << itemsFormat << QByteArray("Home 3 : 2 Visitor");
    QTest::newRow("object instead of array")
        << itemsFormat << QByteArray(R"({"Type": "Text", "ScreenItemName": "Intruder"})");
    // This is well-formed JSON with nothing to paste; it must not clear the selection either.
    QTest::newRow("empty array") << itemsFormat << QByteArray("[\n]\n");
    QTest::newRow("no bytes") << itemsFormat << QByteArray();
    // Dropping one byte removes the closing bracket and leaves the record itself whole.
    QTest::newRow("array cut short") << itemsFormat << valid.left(valid.size() - 1);
    // The explicit length is needed: without it the byte array would end before the NUL and be
    // empty.
    QTest::newRow("array behind a NUL") << itemsFormat << QByteArray("\0", 1) + valid;
    // The text is plain ASCII, so each character takes two bytes in UTF-16 and size() * 2 covers
    // it without the terminator. The byte array copies the data before the temporary string goes
    // away.
    QTest::newRow("UTF-16 text") << itemsFormat
                                 << QByteArray(
                                        reinterpret_cast<const char *>(QString(valid).utf16()),
                                        valid.size() * 2);
    QTest::newRow("array of records of no known type")
        << itemsFormat << QByteArray(R"([{"Type": "text"}, 7, "Text", {"ScreenItemName": "x"}])");
    QTest::newRow("format name in other letter case") << "screen/itemsjson" << valid;
    // Text that happens to be a valid payload is not taken for items unless it comes under the
    // item format.
    QTest::newRow("plain text") << "text/plain" << valid;
}

void tst_Clipboard::rejectedPayloadsChangeNothing()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    Fixture f;
    f.ctrlClick(f.item(2));
    f.ctrlClick(f.item(0));
    f.screen->setFocus();
    // The lists hold pointers, so comparing them later shows that the same objects are still there
    // in the same order, not equal replacements.
    const QList<ScreenItem *> itemsBefore = f.screen->allItems();
    const QList<ScreenItem *> selectedBefore = f.screen->selectedItems();
    auto *data = new QMimeData;
    data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    // Made after the clicks, so that signals caused by selecting the items are not counted against
    // the paste.
    QSignalSpy shown(f.screen, &Screen::showSettingsFor);

    f.press(Qt::Key_V);

    QCOMPARE(f.screen->allItems(), itemsBefore);
    QCOMPARE(f.screen->selectedItems(), selectedBefore);
    QVERIFY(f.item(0)->isSelected());
    QVERIFY(!f.item(1)->isSelected());
    QVERIFY(f.item(2)->isSelected());
    QVERIFY(!f.screen->isEdited());
    QVERIFY(shown.isEmpty());
}

void tst_Clipboard::selectAllMarksEveryItemInStackingOrder()
{
    Fixture f;
    // Starts from a partial selection, Clock then Panel. The result has to be Home, Panel, Clock,
    // so adding the missing item to the end of the old selection would fail.
    f.ctrlClick(f.item(2));
    f.ctrlClick(f.item(1));
    f.screen->setFocus();
    QSignalSpy shown(f.screen, &Screen::showSettingsFor);
    QSignalSpy deactivated(f.screen, &Screen::deactivateFor);

    f.press(Qt::Key_A);

    QCOMPARE(f.screen->selectedItems(), f.screen->allItems());
    for (const ScreenItem *item : f.screen->allItems())
        QVERIFY2(item->isSelected(), qPrintable(item->getMyName()));
    // Select all changes the marks without sending either signal, and it does not count as an
    // edit.
    QVERIFY(shown.isEmpty());
    QVERIFY(deactivated.isEmpty());
    QVERIFY(!f.screen->isEdited());
}

void tst_Clipboard::selectAllThenDeleteEmptiesCanvasAndExitAsks()
{
    Fixture f;
    QVERIFY(!f.screen->isEdited());
    f.press(Qt::Key_A);
    // Other keys leave the items alone.
    f.press(Qt::Key_Backspace, Qt::NoModifier);
    f.processDeletions();
    QCOMPARE(f.screen->allItems().size(), 3);

    f.press(Qt::Key_Delete, Qt::NoModifier);
    // As with a cut, the selection empties at once while the items remain until their deletions
    // are processed.
    QVERIFY(f.screen->selectedItems().isEmpty());
    f.processDeletions();
    QVERIFY(f.screen->allItems().isEmpty());
    // Looks through the canvas's widget tree as well, where an item dropped from the list but not
    // destroyed would still show up.
    QVERIFY(f.screen->findChildren<ScreenItem *>().isEmpty());
    QVERIFY(f.screen->isEdited());

    // The script is in place before Ctrl+Q is pressed and answers the prompt with No, so that the
    // program can quit without a save.
    DialogScript prompt({ DialogScript::press(QMessageBox::No) });
    const int code = runInEventLoop([&] { f.press(Qt::Key_Q); });
    QVERIFY2(prompt.seen().size() == 1, "Ctrl+Q showed no prompt");
    QCOMPARE(prompt.seen().at(0).title, QString("Layout edited"));
    QCOMPARE(prompt.seen().at(0).text, QString("Save layout file?"));
    // A code of 0 shows that the program ended the loop itself; the time limit would have given
    // 77.
    QCOMPARE(code, 0);
}

void tst_Clipboard::textFieldKeepsItsClipboardKeys_data()
{
    // The columns after the key hold what the name field and the clipboard text should be
    // afterwards. Copy changes the clipboard, paste changes the field, and select all changes
    // neither.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<QString>("clipboardText");
    QTest::newRow("copy") << int(Qt::Key_C) << "Home"
                          << "Home";
    QTest::newRow("paste") << int(Qt::Key_V) << "Item copied before"
                           << "Item copied before";
    QTest::newRow("select all") << int(Qt::Key_A) << "Home"
                                << "Item copied before";
}

void tst_Clipboard::textFieldKeepsItsClipboardKeys()
{
    QFETCH(int, key);
    QFETCH(QString, fieldText);
    QFETCH(QString, clipboardText);
    Fixture f;
    ScreenItem *home = f.item(0);
    // Clicking Home makes it the active item, so the name field holds "Home" when the key is
    // pressed.
    QTest::mouseClick(home, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(f.window.settingsEditor()->activeItem(), home);
    // The clipboard offers both an item and text, as after copying from another
    // program.
    auto *data = new QMimeData;
    // If the paste key reached the canvas, this record of Panel would add a fourth item.
    data->setData(itemsFormat, QJsonDocument(QJsonArray { f.item(1)->toJson() }).toJson());
    data->setText("Item copied before");
    QGuiApplication::clipboard()->setMimeData(data);

    QLineEdit *name = f.window.settingsEditor()->nameEdit();
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    // With the whole name selected, copy takes all of it and paste replaces it instead of
    // inserting into it.
    name->selectAll();
    const QList<ScreenItem *> selectedBefore = f.screen->selectedItems();

    f.press(key);

    QCOMPARE(name->text(), fieldText);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardText);
    QCOMPARE(f.screen->allItems().size(), 3);
    QCOMPARE(f.screen->selectedItems(), selectedBefore);
    // Clock was not selected before, so a select all that reached the canvas would show here.
    QVERIFY(!f.item(2)->isSelected());
}

QTEST_MAIN(tst_Clipboard)
#include "tst_Clipboard.moc"
