/*
 * Qt Test cases that drive the text settings panel through the real application window and check
 * that the panel, the item on the canvas and the item's JSON agree. Each test builds its own
 * Window, gets an item from newText or loadText, and reaches the panel's fields by key through
 * editorFor. Input goes in as mouse and key events or as changes to the edit widgets. Results are
 * then read from the item's stored values, its geometry, the text document's format or the
 * editors. An item has editors only while the panel shows it, so editor pointers must be fetched
 * after the item becomes active.
 */
#include "app/MainWindow.h"
#include "content/CustomTextEditor.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "items/ToolBarItem.h"
#include "screen/Screen.h"
#include "settings/CategoryButton.h"
#include "settings/EnumEdit.h"
#include "settings/FontColorEdit.h"
#include "settings/FontFamilyEdit.h"
#include "settings/IntEdit.h"
#include "settings/SettingsEditor.h"
#include "settings/StyledCheckEdit.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
// The order matters twice: checkedAlignments returns keys in this order, so expected lists name
// the horizontal key before the vertical one, and basicProperties_rows reads it as the
// left-to-right order on screen. The order of the editors() list is different.
const QStringList alignmentKeys = { "Horizontal_Left", "Horizontal_Center", "Horizontal_Right",
    "Vertical_Top", "Vertical_Center", "Vertical_Bottom" };

// Finds the editor with the given key in the item's current list and casts it to the wanted type.
// The result is null when the item or its content is null, when no editor has the key, or when the
// editor found is of another type. Asking for VariableEdit itself accepts an editor of whatever
// kind.
template <class Editor> Editor *editorFor(ScreenItem *item, const QString &key)
{
    if (!item || !item->content())
        return nullptr;
    for (VariableEdit *editor : item->content()->editors()) {
        if (editor->getKey() == key)
            return qobject_cast<Editor *>(editor);
    }
    return nullptr;
}

// Gives -1 when the item has no such integer editor. No test expects -1, so a missing editor makes
// the comparison fail instead of crashing.
int intShown(ScreenItem *item, const QString &key)
{
    IntEdit *edit = editorFor<IntEdit>(item, key);
    return edit ? edit->spinBox()->value() : -1;
}

// A missing editor counts as unchecked, so a negated check also passes when the key is wrong or
// the panel shows another item.
bool toggleShown(ScreenItem *item, const QString &key)
{
    StyledCheckEdit *edit = editorFor<StyledCheckEdit>(item, key);
    return edit && edit->checkBox()->isChecked();
}

// Returns every checked key, not just one per direction, so comparing with a two-element list also
// proves that the other four toggles are off.
QStringList checkedAlignments(ScreenItem *item)
{
    QStringList keys;
    for (const QString &key : alignmentKeys) {
        if (toggleShown(item, key))
            keys << key;
    }
    return keys;
}

// Sends a real click to the middle of the check box, so the widget's own click handling runs. The
// editor must exist, as the pointer is not checked; tests first wait for a toggle to become
// visible so that the layout has given it its place.
void clickToggle(ScreenItem *item, const QString &key)
{
    QCheckBox *box = editorFor<StyledCheckEdit>(item, key)->checkBox();
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
}

// The format of the first character of the item's text.
QTextCharFormat textFormat(ScreenItem *item)
{
    auto *text = static_cast<TextOutput *>(item->content());
    QTextCursor cursor(text->editor()->document());
    // A cursor reports the format of the character before it, so it has to step past the first
    // character to read that one's format.
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat();
}

// Covers the horizontal part only in these tests; the vertical choice is checked through the
// toggles and Align_int.
Qt::Alignment paragraphAlignment(ScreenItem *item)
{
    auto *text = static_cast<TextOutput *>(item->content());
    return text->editor()->document()->firstBlock().blockFormat().alignment();
}

// Delivers one event synchronously with explicit local and global positions. The button argument
// is the one that caused the event, while buttons is the state after it: a press has Left in both,
// a move during a drag has NoButton and Left, a release has Left and NoButton.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, QPoint global,
    Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A complete valid record with values that differ from a new item's defaults, so a field that was
// not loaded shows up. Size and the style flags are strings here, while the area and Align_int are
// numbers. Align_int holds the horizontal choice in the tens and the vertical one in the units,
// each from 1 to 3: 33 is right and bottom, 22 is centre and centre.
QJsonObject textRecord()
{
    return QJsonObject { { "Type", "Text" }, { "ScreenItemName", "Loaded" },
        { "Text", "<html><body><p>Score</p></body></html>" }, { "Text Type", "Home Score" },
        { "X", 10 }, { "Y", 20 }, { "W", 200 }, { "H", 40 }, { "Font", "DSEG7 Classic" },
        { "Size", "24" }, { "Auto Size", "false" }, { "Bold", "true" }, { "Italic", "false" },
        { "Underlined", "true" }, { "Align_int", 33 }, { "Color", "#ff8000" } };
}

// The program's window, shown, with the canvas and the settings editor wired as at start.
struct Window
{
    MainWindow window;
    // Both pointers are borrowed from the window member and must not be used after this struct is
    // destroyed.
    Screen *screen = nullptr;
    SettingsEditor *editor = nullptr;

    Window()
    {
        // The first test expects the panel's vertical scroll bar to be visible at this size, so a
        // taller window could break it.
        window.resize(1400, 900);
        window.show();
        screen = window.screen();
        editor = window.settingsEditor();
    }

    // The new item is taken from the end of the list, which relies on the screen appending it. It
    // is also the active item afterwards, without a further step.
    ScreenItem *newText()
    {
        screen->newItem("Text");
        return screen->allItems().last();
    }

    ScreenItem *loadText(const QJsonObject &record)
    {
        ScreenItem *item = screen->createItemFromJson(record);
        // Emitting the item's own signal by hand stands in for the user selecting it, so that the
        // panel shows the loaded item and its editors exist when the test reads them.
        emit item->activated(item);
        return item;
    }
};
}

// Qt Test runs the private slots as test cases, with initTestCase once before them and cleanup
// after each one. A slot whose name ends in _data fills the table for the slot of the same name,
// which then runs once per row.
class tst_TextSettingsPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void newItem_panelShowsDefaults();
    void editorsInOrderWithPictures();
    void basicProperties_rows();
    void loadedRecord_isShown();
    void size_typingAboveMaximumGives512();
    void alignment_choosingRightMovesTextAndUnchecksOthers();
    void alignment_clickOnCurrentKeepsItChecked_data();
    void alignment_clickOnCurrentKeepsItChecked();
    void color_pickedColourRecolours();
    void style_togglesReformat();
    void textType_choiceIsStoredTextKept();
    void font_choiceIsApplied();
    void area_editMovesFrameInsideCanvas();
    void area_followsMouseKeyboardAndToolbar();
    void selection_replacesOrClearsPanel();
    void badRecordValues_data();
    void badRecordValues();

private:
    Window *m_window = nullptr;
};

void tst_TextSettingsPanel::initTestCase()
{
    // The window registers the fonts; the families are known from then on.
    Window probe;
    QVERIFY(!MainWindow::availableFontFamilies().isEmpty());
}

// Objects released with deleteLater wait for an event loop. Delivering those events here destroys
// them before the next test starts, so nothing left from one window lives on into another.
void tst_TextSettingsPanel::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_TextSettingsPanel::newItem_panelShowsDefaults()
{
    Window w;
    ScreenItem *item = w.newText();
    QCOMPARE(w.editor->activeItem(), item);
    QCOMPARE(w.editor->nameEdit()->text(), QString("Text 0"));
    QVERIFY(w.editor->isVisible());
    QCOMPARE(w.editor->width(), 320);
    QVERIFY(w.editor->verticalScrollBar()->isVisible());

    QCOMPARE(intShown(item, "X"), 0);
    QCOMPARE(intShown(item, "Y"), 0);
    QCOMPARE(intShown(item, "W"), 100);
    QCOMPARE(intShown(item, "H"), 50);

    auto *type = editorFor<EnumEdit>(item, "Text Type");
    // A failed QVERIFY returns from the test function, so the lines below may use the pointer
    // without another check.
    QVERIFY(type);
    QCOMPARE(type->getValue().toString(), QString("Text"));
    QCOMPARE(type->comboBox()->count(), 50);
    QStringList entries;
    for (int i = 0; i < type->comboBox()->count(); ++i)
        entries << type->comboBox()->itemText(i);
    QCOMPARE(entries, item->getEnumsFor("Text Type"));
    QCOMPARE(type->findChild<QLabel *>()->text(), QString("Type"));
    QVERIFY(type->findChild<QLabel *>()->isVisible());

    auto *font = editorFor<FontFamilyEdit>(item, "Font");
    QVERIFY(font);
    QStringList families;
    for (int i = 0; i < font->comboBox()->count(); ++i)
        families << font->comboBox()->itemText(i);
    // The default "Arial" is a system family: it is offered first, then the registered ones.
    QStringList expected = MainWindow::availableFontFamilies();
    // Where the registered families already include Arial, it must not be listed twice, so the
    // expected list is left as it is.
    if (!expected.contains("Arial"))
        expected.prepend("Arial");
    QCOMPARE(families, expected);
    QCOMPARE(font->getValue().toString(), QString("Arial"));

    auto *size = editorFor<IntEdit>(item, "Size");
    QVERIFY(size);
    QCOMPARE(size->spinBox()->value(), 8);
    QVERIFY(size->findChild<QLabel *>()->isHidden());
    QCOMPARE(size->width(), 50);

    QVERIFY(toggleShown(item, "Auto Size"));
    QVERIFY(!toggleShown(item, "Bold"));
    QVERIFY(!toggleShown(item, "Italic"));
    QVERIFY(!toggleShown(item, "Underlined"));
    auto *color = editorFor<FontColorEdit>(item, "Color");
    QVERIFY(color);
    QCOMPARE(color->getValue().toString(), QString("#ffffff"));
    QCOMPARE(color->button()->text(), QString(" A  "));
    // This is the default code 22 seen from the panel: centre in both directions.
    QCOMPARE(checkedAlignments(item), QStringList({ "Horizontal_Center", "Vertical_Center" }));

    // Both sections unfolded.
    auto *tree = w.editor->panel()->findChild<QTreeWidget *>();
    QVERIFY(tree);
    QCOMPARE(tree->topLevelItemCount(), 2);
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    QVERIFY(tree->topLevelItem(1)->isExpanded());
}

void tst_TextSettingsPanel::editorsInOrderWithPictures()
{
    Window w;
    ScreenItem *item = w.newText();
    QStringList keys;
    for (VariableEdit *editor : item->content()->editors())
        keys << editor->getKey();
    // Fixes the full list of 19 editors and their order. Other tests count on 19, so adding an
    // editor means changing those as well.
    QCOMPARE(keys,
        QStringList({ "X", "Y", "W", "H", "Text Type", "Font", "Size", "Auto Size", "Bold",
            "Italic", "Underlined", "Smooth Edges", "Color", "Horizontal_Center", "Horizontal_Left",
            "Horizontal_Right", "Vertical_Center", "Vertical_Top", "Vertical_Bottom" }));

    const QMap<QString, QString> images = { { "Auto Size", "Auto" }, { "Bold", "Bold" },
        { "Italic", "Italic" }, { "Underlined", "Underline" }, { "Smooth Edges", "Smooth" },
        { "Horizontal_Center", "align/h/HAlignC" }, { "Horizontal_Left", "align/h/HAlignL" },
        { "Horizontal_Right", "align/h/HAlignR" }, { "Vertical_Center", "align/v/VAlignC" },
        { "Vertical_Top", "align/v/VAlignT" }, { "Vertical_Bottom", "align/v/VAlignB" } };
    // Each of the 11 toggles needs three pictures, 33 in all. Every path is checked both in the
    // resources and in the style sheet, because a style sheet naming a missing picture would only
    // show an empty button.
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        auto *toggle = editorFor<StyledCheckEdit>(item, it.key());
        QVERIFY2(toggle, qPrintable(it.key()));
        QCOMPARE(toggle->size(), QSize(30, 30));
        const QString base = ":/assets/style/textSettingsStyle/" + it.value();
        for (const char *suffix : { "_checked.png", "_unchecked.png", "_unchecked_hover.png" }) {
            const QString path = base + QLatin1String(suffix);
            QVERIFY2(QFile::exists(path), qPrintable(path));
            QVERIFY2(toggle->styleSheet().contains("url(\"" + path + "\")"), qPrintable(it.key()));
        }
    }
}

void tst_TextSettingsPanel::basicProperties_rows()
{
    Window w;
    ScreenItem *item = w.newText();
    // Positions mean nothing until the layout has run, so the test waits for an editor from the
    // last row before it compares coordinates.
    QTRY_VERIFY(editorFor<StyledCheckEdit>(item, "Vertical_Bottom")->isVisible());
    // Gives the editor's top left corner in panel coordinates, which makes editors with different
    // parent widgets comparable. The key must exist, since the pointer is used unchecked.
    auto left = [&](const QString &key) {
        VariableEdit *editor = nullptr;
        for (VariableEdit *e : item->content()->editors()) {
            if (e->getKey() == key)
                editor = e;
        }
        return editor->mapTo(w.editor->panel(), QPoint());
    };
    // Type, then font row, style row and alignment row from top to bottom.
    QVERIFY(left("Text Type").y() < left("Font").y());
    QCOMPARE(left("Font").y() < left("Bold").y(), true);
    QVERIFY(left("Bold").y() < left("Horizontal_Left").y());
    QVERIFY(left("Font").x() < left("Size").x());
    QVERIFY(left("Size").x() < left("Auto Size").x());
    const QStringList styleRow = { "Bold", "Italic", "Underlined", "Color" };
    for (int i = 1; i < styleRow.size(); ++i)
        QVERIFY2(
            left(styleRow.at(i - 1)).x() < left(styleRow.at(i)).x(), qPrintable(styleRow.at(i)));
    // Left, centre, right, then top, centre, bottom.
    for (int i = 1; i < alignmentKeys.size(); ++i) {
        QVERIFY2(left(alignmentKeys.at(i - 1)).x() < left(alignmentKeys.at(i)).x(),
            qPrintable(alignmentKeys.at(i)));
        // Equal y values prove that all six toggles share one row; rising x values alone would
        // also allow a staircase.
        QCOMPARE(left(alignmentKeys.at(i)).y(), left(alignmentKeys.first()).y());
    }
}

void tst_TextSettingsPanel::loadedRecord_isShown()
{
    Window w;
    ScreenItem *item = w.loadText(textRecord());
    QCOMPARE(w.editor->activeItem(), item);
    QCOMPARE(w.editor->nameEdit()->text(), QString("Loaded"));
    QCOMPARE(intShown(item, "X"), 10);
    QCOMPARE(intShown(item, "Y"), 20);
    QCOMPARE(intShown(item, "W"), 200);
    QCOMPARE(intShown(item, "H"), 40);
    QCOMPARE(editorFor<EnumEdit>(item, "Text Type")->getValue().toString(), QString("Home Score"));
    QCOMPARE(
        editorFor<FontFamilyEdit>(item, "Font")->getValue().toString(), QString("DSEG7 Classic"));
    QCOMPARE(intShown(item, "Size"), 24);
    QVERIFY(!toggleShown(item, "Auto Size"));
    QVERIFY(toggleShown(item, "Bold"));
    QVERIFY(!toggleShown(item, "Italic"));
    QVERIFY(toggleShown(item, "Underlined"));
    QCOMPARE(editorFor<FontColorEdit>(item, "Color")->getValue().toString(), QString("#ff8000"));
    // Align_int 33 from the record, split into 3 for right and 3 for bottom.
    QCOMPARE(checkedAlignments(item), QStringList({ "Horizontal_Right", "Vertical_Bottom" }));
}

void tst_TextSettingsPanel::size_typingAboveMaximumGives512()
{
    Window w;
    ScreenItem *item = w.newText();
    // Drawn at its size, which does not fit the item.
    item->setValue("Auto Size", false);
    QSpinBox *size = editorFor<IntEdit>(item, "Size")->spinBox();
    // Selecting everything first makes the typed digits replace the old number; otherwise they
    // would be added to the existing 8.
    size->selectAll();
    QTest::keyClicks(size, "600");

    // No Enter key is sent and focus does not move, so the limit and the update of the item must
    // both take effect while typing.
    QCOMPARE(size->value(), 512);
    QCOMPARE(item->getValue("Size").toInt(), 512);
    QCOMPARE(textFormat(item).fontPointSize(), 512.0);
    // The layout's size bound also holds below: 0 becomes 1.
    size->selectAll();
    QTest::keyClicks(size, "0");
    QCOMPARE(size->value(), 1);
    QCOMPARE(textFormat(item).fontPointSize(), 1.0);
}

// Follows one item through a chain of clicks, each of which changes one digit of the code: 22
// becomes 32 with right, 31 with top, then 11 with left. The other direction must keep its value
// at each step.
void tst_TextSettingsPanel::alignment_choosingRightMovesTextAndUnchecksOthers()
{
    Window w;
    ScreenItem *item = w.newText();
    QTRY_VERIFY(editorFor<StyledCheckEdit>(item, "Horizontal_Right")->isVisible());

    clickToggle(item, "Horizontal_Right");
    QCOMPARE(checkedAlignments(item), QStringList({ "Horizontal_Right", "Vertical_Center" }));
    QVERIFY(paragraphAlignment(item) & Qt::AlignRight);
    QCOMPARE(item->getValue("Align_int").toInt(), 32);

    clickToggle(item, "Vertical_Top");
    QCOMPARE(checkedAlignments(item), QStringList({ "Horizontal_Right", "Vertical_Top" }));
    QCOMPARE(item->getValue("Align_int").toInt(), 31);

    clickToggle(item, "Horizontal_Left");
    QCOMPARE(checkedAlignments(item), QStringList({ "Horizontal_Left", "Vertical_Top" }));
    QVERIFY(paragraphAlignment(item) & Qt::AlignLeft);
    QCOMPARE(item->getValue("Align_int").toInt(), 11);
}

void tst_TextSettingsPanel::alignment_clickOnCurrentKeepsItChecked_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("horizontal centre of a new item") << "Horizontal_Center" << 22;
    QTest::newRow("vertical centre of a new item") << "Vertical_Center" << 22;
}

void tst_TextSettingsPanel::alignment_clickOnCurrentKeepsItChecked()
{
    QFETCH(QString, key);
    QFETCH(int, code);
    Window w;
    ScreenItem *item = w.newText();
    QTRY_VERIFY(editorFor<StyledCheckEdit>(item, key)->isVisible());

    clickToggle(item, key);
    // The check after a single click is the important one. A plain check box would be off now, but
    // back on after the second click, so looking only at the end would miss the difference.
    QCOMPARE(checkedAlignments(item), QStringList({ "Horizontal_Center", "Vertical_Center" }));
    QCOMPARE(item->getValue("Align_int").toInt(), code);
    clickToggle(item, key);
    QCOMPARE(checkedAlignments(item), QStringList({ "Horizontal_Center", "Vertical_Center" }));

    // A toggle chosen a moment ago is the current one as well.
    clickToggle(item, "Horizontal_Right");
    // Two clicks on the same toggle would leave a plain check box unchecked and no horizontal
    // choice. The code must stay at 32.
    clickToggle(item, "Horizontal_Right");
    QCOMPARE(checkedAlignments(item), QStringList({ "Horizontal_Right", "Vertical_Center" }));
    QCOMPARE(item->getValue("Align_int").toInt(), 32);
}

void tst_TextSettingsPanel::color_pickedColourRecolours()
{
    Window w;
    ScreenItem *item = w.newText();
    auto *color = editorFor<FontColorEdit>(item, "Color");
    QColor initial;
    // The script has to exist before the click, because the click opens a modal dialog. It notes
    // the colour the dialog starts with before setting a new one. A dialog of another type is
    // rejected so that the test does not hang, and the invalid initial colour then fails the
    // comparison with white.
    DialogScript answer({ [&](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        if (!dialog) {
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        initial = dialog->currentColor();
        dialog->setCurrentColor(QColor(0x20, 0xC0, 0x40));
        dialog->accept();
    } });
    QTest::mouseClick(color->button(), Qt::LeftButton);

    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(initial, QColor(Qt::white));
    // The chosen colour is followed to each place that holds it: the stored value, the drawn text,
    // the button's own style and the saved JSON. The name is in lower case hex, as QColor writes
    // it.
    QCOMPARE(item->getValue("Color").toString(), QString("#20c040"));
    QCOMPARE(textFormat(item).foreground().color(), QColor("#20c040"));
    QCOMPARE(color->styleSheet(), QString("QToolButton{color:#20c040;}"));
    QCOMPARE(item->toJson().value("Color").toString(), QString("#20c040"));
}

void tst_TextSettingsPanel::style_togglesReformat()
{
    Window w;
    ScreenItem *item = w.newText();
    QTRY_VERIFY(editorFor<StyledCheckEdit>(item, "Bold")->isVisible());
    clickToggle(item, "Bold");
    clickToggle(item, "Italic");
    clickToggle(item, "Underlined");
    // Auto Size is on for a new item, so one click turns it off, while the same click turns the
    // other three on.
    clickToggle(item, "Auto Size");

    const QTextCharFormat format = textFormat(item);
    QCOMPARE(format.fontWeight(), int(QFont::Bold));
    QVERIFY(format.fontItalic());
    QVERIFY(format.fontUnderline());
    QCOMPARE(item->getValue("Auto Size").toString(), QString("false"));
    QCOMPARE(item->getValue("Bold").toString(), QString("true"));

    clickToggle(item, "Bold");
    QCOMPARE(textFormat(item).fontWeight(), int(QFont::Normal));
}

void tst_TextSettingsPanel::textType_choiceIsStoredTextKept()
{
    Window w;
    ScreenItem *item = w.newText();
    // Taken before the choice, so the later comparison shows that changing the type leaves the
    // text itself untouched.
    const QString html = item->getValue("Text").toString();
    QComboBox *type = editorFor<EnumEdit>(item, "Text Type")->comboBox();
    type->setCurrentIndex(type->findText("Visitor Score"));

    QCOMPARE(item->getValue("Text Type").toString(), QString("Visitor Score"));
    QCOMPARE(item->getValue("Text").toString(), html);
    QCOMPARE(item->toJson().value("Text Type").toString(), QString("Visitor Score"));
}

void tst_TextSettingsPanel::font_choiceIsApplied()
{
    Window w;
    ScreenItem *item = w.newText();
    QComboBox *font = editorFor<FontFamilyEdit>(item, "Font")->comboBox();
    // findText gives -1 for an unknown family, which would clear the choice; the font must
    // therefore be among the registered ones.
    font->setCurrentIndex(font->findText("DSEG7 Classic"));
    QCOMPARE(item->getValue("Font").toString(), QString("DSEG7 Classic"));
    QCOMPARE(textFormat(item).fontFamily(), QString("DSEG7 Classic"));
}

void tst_TextSettingsPanel::area_editMovesFrameInsideCanvas()
{
    Window w;
    ScreenItem *item = w.newText();
    QSpinBox *x = editorFor<IntEdit>(item, "X")->spinBox();
    x->selectAll();
    QTest::keyClicks(x, "900");
    // The canvas is 800 wide and the item 100, so the largest x is 800 - 100 = 700. The spin box
    // must fall back to that value too, not keep the 900 that was typed.
    QCOMPARE(item->x(), 700);
    QCOMPARE(x->value(), 700);

    QSpinBox *width = editorFor<IntEdit>(item, "W")->spinBox();
    width->selectAll();
    QTest::keyClicks(width, "300");
    // Depends on the step before: at x 700 only 100 pixels remain up to the right edge, so the
    // typed 300 cannot widen the item.
    QCOMPARE(item->width(), 100);
    QCOMPARE(width->value(), 100);

    QSpinBox *y = editorFor<IntEdit>(item, "Y")->spinBox();
    y->selectAll();
    QTest::keyClicks(y, "120");
    // 120 + 50 = 170 lies within the height of 400, so this edit is taken as typed and leaves the
    // other three numbers alone.
    QCOMPARE(item->geometry(), QRect(700, 120, 100, 50));
    QCOMPARE(intShown(item, "H"), 50);
}

void tst_TextSettingsPanel::area_followsMouseKeyboardAndToolbar()
{
    Window w;
    ScreenItem *item = w.newText();
    // The spies watch for valueEdited, the panel's report of a user edit. Changes made on the
    // canvas must update the numbers without it, or the panel would send them back to the item.
    QSignalSpy xEdits(editorFor<IntEdit>(item, "X"), &VariableEdit::valueEdited);
    QSignalSpy yEdits(editorFor<IntEdit>(item, "Y"), &VariableEdit::valueEdited);
    QSignalSpy wEdits(editorFor<IntEdit>(item, "W"), &VariableEdit::valueEdited);

    // A drag by (30, 20) from the middle of the frame.
    const QPoint press(50, 25);
    // Computed once before the drag. The item moves under the pointer, so mapping the point again
    // later would add the distance already moved.
    const QPoint pressGlobal = item->mapToGlobal(press);
    sendMouse(item, QEvent::MouseButtonPress, press, pressGlobal, Qt::LeftButton, Qt::LeftButton);
    sendMouse(item, QEvent::MouseMove, press + QPoint(30, 20), pressGlobal + QPoint(30, 20),
        Qt::NoButton, Qt::LeftButton);
    sendMouse(item, QEvent::MouseButtonRelease, press + QPoint(30, 20),
        pressGlobal + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(item->pos(), QPoint(30, 20));
    QCOMPARE(intShown(item, "X"), 30);
    QCOMPARE(intShown(item, "Y"), 20);

    // The keyboard: Ctrl+Right moves by one pixel, Shift+Right widens by one.
    QTest::keyClick(item, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(intShown(item, "X"), item->x());
    QCOMPARE(item->x(), 31);
    QTest::keyClick(item, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(intShown(item, "W"), item->width());

    // The toolbar stretches the item over the canvas.
    ToolBarItem *fill = nullptr;
    for (ToolBarItem *button : w.window.findChildren<ToolBarItem *>()) {
        if (button->toolTip() == "Fill the Screen")
            fill = button;
    }
    QVERIFY(fill);
    QTest::mouseClick(fill, Qt::LeftButton);
    // The whole canvas, 800 by 400. Position and size change together here, so all four numbers
    // must follow.
    QCOMPARE(item->geometry(), QRect(0, 0, 800, 400));
    QCOMPARE(intShown(item, "X"), 0);
    QCOMPARE(intShown(item, "Y"), 0);
    QCOMPARE(intShown(item, "W"), 800);
    QCOMPARE(intShown(item, "H"), 400);

    // None of this came back from the panel as an edit.
    QVERIFY(xEdits.isEmpty());
    QVERIFY(yEdits.isEmpty());
    QVERIFY(wEdits.isEmpty());
}

void tst_TextSettingsPanel::selection_replacesOrClearsPanel()
{
    Window w;
    ScreenItem *first = w.newText();
    ScreenItem *second = w.newText();
    // Both items start at the same place, so the second is moved off the first. The panel shows
    // the second one and must follow this move made from code as well.
    second->move(200, 100);
    QCOMPARE(w.editor->activeItem(), second);
    // Showing the second item emptied the first one's editor list; the same happens in reverse
    // below, and the list is filled again when the item is shown once more.
    QVERIFY(first->content()->editors().isEmpty());
    QCOMPARE(intShown(second, "X"), 200);

    // A click on the first item shows it.
    sendMouse(first, QEvent::MouseButtonPress, { 10, 10 }, first->mapToGlobal(QPoint(10, 10)),
        Qt::LeftButton, Qt::LeftButton);
    sendMouse(first, QEvent::MouseButtonRelease, { 10, 10 }, first->mapToGlobal(QPoint(10, 10)),
        Qt::LeftButton, Qt::NoButton);
    QCOMPARE(w.editor->activeItem(), first);
    QCOMPARE(w.editor->nameEdit()->text(), QString("Text 0"));
    QVERIFY(second->content()->editors().isEmpty());
    QCOMPARE(first->content()->editors().size(), 19);
    QCOMPARE(first->getMyName(), QString("Text 0"));
    QCOMPARE(second->getMyName(), QString("Text 1"));

    // A click on the empty canvas clears the panel.
    QTest::mouseClick(w.screen, Qt::LeftButton, {}, QPoint(600, 350));
    QVERIFY(!w.editor->activeItem());
    QVERIFY(!w.editor->panel());
    QVERIFY(w.editor->nameEdit()->isHidden());

    // Deleting the shown item clears it too.
    sendMouse(second, QEvent::MouseButtonPress, { 10, 10 }, second->mapToGlobal(QPoint(10, 10)),
        Qt::LeftButton, Qt::LeftButton);
    sendMouse(second, QEvent::MouseButtonRelease, { 10, 10 },
        second->mapToGlobal(QPoint(10, 10)), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(w.editor->activeItem(), second);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Delete);
    // Waits, as the panel may be cleared in a later turn of the event loop. The item may be gone
    // by then, so the checks after the key press use only the editor.
    QTRY_VERIFY(!w.editor->panel());
    QVERIFY(!w.editor->activeItem());
    QVERIFY(w.editor->nameEdit()->isHidden());
}

// Each row replaces one member of textRecord and names what its editor must show, in text form.
// Two entries are markers and not values: "first family" is looked up at run time, and "no toggle"
// is never compared because alignment has its own branch.
void tst_TextSettingsPanel::badRecordValues_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("editorShows");

    // Text that is no number reads as 0. Typing 0 gives 1 instead, so the lower limit for typed
    // sizes does not change what a loaded record shows.
    QTest::newRow("Size as text") << "Size" << QJsonValue("big") << "0";
    QTest::newRow("Size as number") << "Size" << QJsonValue(30) << "30";
    QTest::newRow("Bold as number 1") << "Bold" << QJsonValue(1) << "true";
    QTest::newRow("Bold as number 0") << "Bold" << QJsonValue(0) << "false";
    QTest::newRow("Bold as JSON true") << "Bold" << QJsonValue(true) << "true";
    // A string converts to true unless it is empty, "0" or "false", so "yes" counts as on.
    QTest::newRow("Italic as other text") << "Italic" << QJsonValue("yes") << "true";
    QTest::newRow("unknown colour name") << "Color" << QJsonValue("sunset") << "#000000";
    QTest::newRow("colour as number") << "Color" << QJsonValue(255) << "#000000";
    QTest::newRow("unknown Text Type") << "Text Type" << QJsonValue("Corner Kicks") << "Text";
    QTest::newRow("Text Type as number") << "Text Type" << QJsonValue(3) << "Text";
    QTest::newRow("unknown font") << "Font" << QJsonValue("No Such Family") << "No Such Family";
    QTest::newRow("empty font") << "Font" << QJsonValue("") << "first family";
    QTest::newRow("missing X") << "X" << QJsonValue(QJsonValue::Undefined) << "0";
    QTest::newRow("alignment code 0") << "Align_int" << QJsonValue(0) << "no toggle";
}

void tst_TextSettingsPanel::badRecordValues()
{
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(QString, editorShows);

    Window w;
    QJsonObject record = textRecord();
    // An undefined value stands for a member that is absent. For X the base record holds 10, so
    // showing 0 proves that the default was used.
    if (value.isUndefined())
        record.remove(member);
    else
        record[member] = value;
    ScreenItem *item = w.loadText(record);
    QCOMPARE(w.editor->activeItem(), item);
    // A bad value must not cost the panel an editor: the full set is built for every row.
    QCOMPARE(item->content()->editors().size(), 19);

    if (member == "Align_int") {
        // Code 0 names neither a horizontal nor a vertical choice, so all six toggles stay off.
        // There is no editor with the key Align_int, which is why this row ends here.
        QVERIFY(checkedAlignments(item).isEmpty());
        return;
    }
    // Asking for the base class lets one line serve integer, choice, font, colour and toggle
    // editors.
    VariableEdit *editor = editorFor<VariableEdit>(item, member);
    QVERIFY(editor);
    QString shown;
    if (auto *toggle = qobject_cast<StyledCheckEdit *>(editor))
        shown = toggle->checkBox()->isChecked() ? "true" : "false";
    else
        shown = editor->getValue().toString();
    // The family list comes from the fonts registered by the window, so the table cannot hold the
    // name itself.
    if (editorShows == "first family")
        QCOMPARE(shown, MainWindow::availableFontFamilies().first());
    else
        QCOMPARE(shown, editorShows);

    // The panel stays usable: the next edit reaches the item.
    QSpinBox *size = editorFor<IntEdit>(item, "Size")->spinBox();
    size->selectAll();
    QTest::keyClicks(size, "12");
    // Typing goes through the same path as in a valid record, also in the rows where Size itself
    // was the bad value.
    QCOMPARE(item->getValue("Size").toInt(), 12);
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_TextSettingsPanel)
#include "tst_TextSettingsPanel.moc"
