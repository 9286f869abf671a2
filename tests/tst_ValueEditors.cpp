/*
 * Drives the value editors with simulated keys, clicks and scripted dialogs, and checks what they
 * show and what they send. A test builds an editor under a local QWidget that owns it, hands it a
 * key and a value through setValue(), and reads edits back from a QSignalSpy on valueEdited. Where
 * user edits are counted from zero, the spy is created after setValue(). Integer editors ask a
 * Bounds object for their limits while text is typed. A DialogScript has to exist before the click
 * that opens a dialog, since the results are read as soon as that click returns.
 */
#include "app/MainWindow.h"
#include "settings/CheckEdit.h"
#include "settings/ColorEdit.h"
#include "settings/EnumEdit.h"
#include "settings/FilePathEdit.h"
#include "settings/FontColorEdit.h"
#include "settings/FontFamilyEdit.h"
#include "settings/IntEdit.h"
#include "settings/StyledCheckEdit.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// The spin box limits, in both directions, that the tests expect while no bound has narrowed the
// range.
const int rangeLimit = 268435455;

// The content side of an integer editor: answers bounds for every key it is asked about.
struct Bounds
{
    // Both are read at the moment the editor asks, so a test can change them later without
    // connecting again. An invalid QVariant stands for "no bound".
    QVariant min;
    QVariant max;
    // Records the key of every question, for minimum and maximum alike, so a test can tell that
    // the editor asked, or that it did not.
    QStringList askedKeys;

    // getMin and getMax are signals with a return value: the emitting editor receives what the
    // lambda returns. The lambdas capture this, so the object must stay alive and in place while
    // the editor may ask; a copy would not be the one that answers. The editor as context ends the
    // connections when it is destroyed.
    void connectTo(IntEdit *edit)
    {
        QObject::connect(edit, &VariableEdit::getMin, edit, [this](QString key) {
            askedKeys << key;
            return min;
        });
        QObject::connect(edit, &VariableEdit::getMax, edit, [this](QString key) {
            askedKeys << key;
            return max;
        });
    }
};

// Selecting everything first makes the first key replace the old number. The keys arrive one by
// one, so the editor sees each intermediate number: "600" passes through 6 and 60.
void typeInto(QSpinBox *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Returns null after a warning when the modal widget is something else, so the caller has to check
// before using it.
QColorDialog *colorDialog(QWidget *modal)
{
    auto *dialog = qobject_cast<QColorDialog *>(modal);
    if (!dialog)
        qWarning("the modal widget is not a colour dialog");
    return dialog;
}

enum class ColorEditor { Button, Font };

VariableEdit *makeColorEditor(ColorEditor kind, QWidget *parent)
{
    if (kind == ColorEditor::Button)
        return new ColorEdit(parent);
    return new FontColorEdit(parent);
}

// The two editors have no common button() in their base class, so the type is found at run time.
// The static_cast in the else branch holds only for editors from makeColorEditor(), which creates
// no third kind.
void clickColorEditor(VariableEdit *edit)
{
    if (auto *button = qobject_cast<ColorEdit *>(edit))
        QTest::mouseClick(button->button(), Qt::LeftButton);
    else
        QTest::mouseClick(static_cast<FontColorEdit *>(edit)->button(), Qt::LeftButton);
}

// One flat colour means that a single pixel identifies the picture. Saved as PNG, which is
// lossless, it can be compared exactly.
QImage solidImage(const QColor &color)
{
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(color);
    return image;
}
}

// Lets ColorEditor travel through addColumn() and QFETCH, which store values by meta type. The
// macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ColorEditor)

class tst_ValueEditors : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its data function by name: the _data slot fills the table, then
    // the test runs once per row. Renaming one without the other breaks the pair.
    void intEdit_clampsToBounds_data();
    void intEdit_clampsToBounds();
    void intEdit_rangeOpensAgainWhenAValueIsShown();
    void intEdit_setValueConvertsWithoutEditing_data();
    void intEdit_setValueConvertsWithoutEditing();
    void enumEdit_textThatIsNoEntryKeepsEntry();
    void enumEdit_hiddenCaptionStaysHiddenForSameKey();
    void enumEdit_userChoiceSendsEntryText();
    void colorEditors_dialogResult_data();
    void colorEditors_dialogResult();
    void colorEditors_showColorOfValue_data();
    void colorEditors_showColorOfValue();
    void checkEditors_sendBool_data();
    void checkEditors_sendBool();
    void styledCheckEdit_showsItsPictures();
    void filePathEdit_cancelKeepsPath();
    void filePathEdit_pickedFileAndTypingAreSent();
    void fontFamilyEdit_offersRegisteredFamilies();
};

void tst_ValueEditors::intEdit_clampsToBounds_data()
{
    QTest::addColumn<QVariant>("min");
    QTest::addColumn<QVariant>("max");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");
    // The range of the box after typing. Only the side that was crossed is expected to narrow; the
    // other stays at its wide limit.
    QTest::addColumn<int>("boxMin");
    QTest::addColumn<int>("boxMax");

    const QVariant none;
    // 6 and 60 lie inside 1 to 512, and 600 goes beyond, so the value becomes 512 and the box
    // maximum drops to 512. The minimum was not crossed and stays at -rangeLimit.
    QTest::newRow("above maximum")
        << QVariant(1) << QVariant(512) << "600" << 512 << -rangeLimit << 512;
    // A value equal to the bound is allowed, so nothing narrows and the box keeps its full range.
    QTest::newRow("at maximum") << QVariant(1) << QVariant(512) << "512" << 512 << -rangeLimit
                                << rangeLimit;
    QTest::newRow("below minimum") << QVariant(5) << QVariant(512) << "3" << 5 << 5 << rangeLimit;
    QTest::newRow("at minimum") << QVariant(5) << QVariant(512) << "5" << 5 << -rangeLimit
                                << rangeLimit;
    // A spin box accepts a minus sign only while its own minimum is negative. The range therefore
    // has to be wide when typing starts; once -4 has crossed the bound, the minimum is 0.
    QTest::newRow("negative, minimum 0")
        << QVariant(0) << QVariant(700) << "-40" << 0 << 0 << rangeLimit;
    QTest::newRow("no bounds, top of range")
        << none << none << "268435455" << rangeLimit << -rangeLimit << rangeLimit;
    QTest::newRow("no bounds, bottom of range")
        << none << none << "-268435455" << -rangeLimit << -rangeLimit << rangeLimit;
}

void tst_ValueEditors::intEdit_clampsToBounds()
{
    QFETCH(QVariant, min);
    QFETCH(QVariant, max);
    QFETCH(QString, typed);
    QFETCH(int, expected);
    QFETCH(int, boxMin);
    QFETCH(int, boxMax);

    QWidget panel;
    auto *edit = new IntEdit(&panel);
    // Set before the bounds and the spy are connected, so that what they record comes from the
    // typing alone.
    edit->setValue("Size", 8);
    Bounds bounds { min, max, {} };
    bounds.connectTo(edit);
    QSignalSpy edited(edit, &VariableEdit::valueEdited);

    // Qt Test fails a test whose announced message does not arrive, so this also checks that the
    // editor's slot ran.
    QTest::ignoreMessage(QtDebugMsg, "void IntEdit::valueChanged(int value)");
    typeInto(edit->spinBox(), typed);

    QVERIFY(!edited.isEmpty());
    const QList<QVariant> last = edited.last();
    QCOMPARE(last.at(0).toString(), QString("Size"));
    // toInt() would convert a text as well, so the type is checked separately: the receiver must
    // get a real int.
    QCOMPARE(last.at(1).userType(), int(QMetaType::Int));
    QCOMPARE(last.at(1).toInt(), expected);
    QCOMPARE(edit->spinBox()->value(), expected);
    QCOMPARE(edit->getValue().toInt(), expected);
    QCOMPARE(edit->spinBox()->minimum(), boxMin);
    QCOMPARE(edit->spinBox()->maximum(), boxMax);
    // Clamping is part of the keystroke's edit, not a second one.
    for (int i = 1; i < edited.count(); ++i)
        QVERIFY(edited.at(i).at(1) != edited.at(i - 1).at(1));
    QVERIFY(!bounds.askedKeys.isEmpty());
    QCOMPARE(bounds.askedKeys.removeDuplicates(), bounds.askedKeys.size() - 1);
    QCOMPARE(bounds.askedKeys.first(), QString("Size"));
}

void tst_ValueEditors::intEdit_rangeOpensAgainWhenAValueIsShown()
{
    QWidget panel;
    auto *edit = new IntEdit(&panel);
    edit->setValue("X", 0);
    Bounds bounds { 0, 700, {} };
    bounds.connectTo(edit);
    QSignalSpy edited(edit, &VariableEdit::valueEdited);

    // 7 and 75 are accepted, and 750 is pulled down to 700, which also leaves the box with a
    // narrowed maximum for the next step.
    typeInto(edit->spinBox(), "750");
    QCOMPARE(edit->spinBox()->value(), 700);
    // The value must be right in every edit, not just in the last: a 750 sent on the way to 700
    // would already have reached the receiver.
    for (const QList<QVariant> &arguments : qAsConst(edited))
        QVERIFY2(arguments.at(1).toInt() <= 700, qPrintable(arguments.at(1).toString()));

    // The content allows more now (the item became narrower): once the item's value is shown
    // again, every value up to the new bound can be typed, and one beyond gives the bound.
    bounds.max = 900;
    // Showing a value has to open the range again. With the maximum still at 700, the box would
    // refuse the last key of "800" and stay at 80.
    edit->setValue("X", 700);
    typeInto(edit->spinBox(), "800");
    QCOMPARE(edited.last().at(1).toInt(), 800);
    typeInto(edit->spinBox(), "950");
    QCOMPARE(edited.last().at(1).toInt(), 900);
    // Fewer allowed: an edit gives the new bound.
    bounds.max = 300;
    edit->setValue("X", 200);
    typeInto(edit->spinBox(), "350");
    QCOMPARE(edited.last().at(1).toInt(), 300);

    // A value set from the item (a move, a load, an undo) is its true value and is shown as
    // it is, whatever the bounds; nothing goes back as an edit.
    const int editsBefore = edited.count();
    // The bound is 300 at this point, yet 850 must appear unchanged.
    edit->setValue("X", 850);
    QCOMPARE(edit->spinBox()->value(), 850);
    // This lies below -rangeLimit, so the box has to widen its minimum to the value itself;
    // QSpinBox would otherwise clamp it to its range.
    edit->setValue("X", -300000000);
    QCOMPARE(edit->spinBox()->value(), -300000000);
    QCOMPARE(edit->spinBox()->minimum(), -300000000);
    edit->setValue("X", 400);
    QCOMPARE(edit->spinBox()->value(), 400);
    QCOMPARE(edited.count(), editsBefore);

    // A spin-arrow click steps from the true value, not from a clamped one.
    bounds.max = 900;
    edit->setValue("X", 850);
    QTest::keyClick(edit->spinBox(), Qt::Key_Down);
    QCOMPARE(edit->spinBox()->value(), 849);
    // One step is one edit: 849 is below the bound of 900, so no correction follows.
    QCOMPARE(edited.count(), editsBefore + 1);
    QCOMPARE(edited.last().at(1).toInt(), 849);
}

void tst_ValueEditors::intEdit_setValueConvertsWithoutEditing_data()
{
    // Values come in the types a record can hold. What cannot be read as a number is expected to
    // show 0.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("shown");
    QTest::newRow("int") << QVariant(8) << 8;
    QTest::newRow("decimal text from a record") << QVariant("24") << 24;
    QTest::newRow("JSON number") << QVariant(40.0) << 40;
    QTest::newRow("text that is no number") << QVariant("big") << 0;
    QTest::newRow("missing member") << QVariant() << 0;
}

void tst_ValueEditors::intEdit_setValueConvertsWithoutEditing()
{
    QFETCH(QVariant, value);
    QFETCH(int, shown);

    QWidget panel;
    auto *edit = new IntEdit(&panel);
    // 77 differs from every expected result, so a row that expects 0 cannot pass just because a
    // new spin box starts at 0.
    edit->spinBox()->setValue(77);
    Bounds bounds { 1, 512, {} };
    bounds.connectTo(edit);
    QSignalSpy edited(edit, &VariableEdit::valueEdited);

    edit->setValue("Size", value);

    QCOMPARE(edit->spinBox()->value(), shown);
    QCOMPARE(edit->getKey(), QString("Size"));
    QCOMPARE(edit->findChild<QLabel *>()->text(), QString("Size"));
    QVERIFY(!edit->findChild<QLabel *>()->isHidden());
    QVERIFY(edited.isEmpty());
    // The bounds are 1 to 512, yet two rows show 0: setValue() neither clamps nor asks for limits.
    QVERIFY(bounds.askedKeys.isEmpty());

    edit->setLabel(QString());
    // isHidden() reports an explicit hide. isVisible() would be no use here, being false for every
    // child while the panel has not been shown.
    QVERIFY(edit->findChild<QLabel *>()->isHidden());
}

void tst_ValueEditors::enumEdit_textThatIsNoEntryKeepsEntry()
{
    QWidget panel;
    auto *edit = new EnumEdit(&panel);
    edit->setAvailableValues({ "Text", "Game Clock", "Home Score" });
    // A second call adds to the list instead of replacing it: three entries and one more make
    // four.
    edit->setAvailableValues({ "Visitor Score" });
    QCOMPARE(edit->comboBox()->count(), 4);
    QVERIFY(!edit->comboBox()->isEditable());

    edit->setValue("Text Type", "Home Score");
    QCOMPARE(edit->getValue().toString(), QString("Home Score"));
    // A text that is not in the list leaves the current entry selected, so the editor does not
    // fall back to the first entry or to none.
    edit->setValue("Text Type", "Away Score");
    QCOMPARE(edit->getValue().toString(), QString("Home Score"));
    edit->setValue("Text Type", 5.0);
    QCOMPARE(edit->getValue().toString(), QString("Home Score"));
    edit->setValue("Text Type", "home score");
    QCOMPARE(edit->getValue().toString(), QString("Home Score"));
    QCOMPARE(edit->getKey(), QString("Text Type"));
}

void tst_ValueEditors::enumEdit_hiddenCaptionStaysHiddenForSameKey()
{
    QWidget panel;
    auto *edit = new EnumEdit(&panel);
    auto *caption = edit->findChild<QLabel *>();
    edit->setAvailableValues({ "Rectangle", "Ellipse" });

    edit->setValue("Shape", "Ellipse");
    QCOMPARE(caption->text(), QString("Shape"));
    QVERIFY(!caption->isHidden());

    edit->setLabel(QString());
    QVERIFY(caption->isHidden());
    // Setting a value under an unchanged key must not touch the caption, or each refresh would
    // bring back one that was hidden on purpose.
    edit->setValue("Shape", "Rectangle");
    QVERIFY(caption->isHidden());
    QCOMPARE(edit->getValue().toString(), QString("Rectangle"));

    edit->setLabel("Type");
    // The same rule protects a caption text of its own: the key is still "Shape", so "Type" stays.
    edit->setValue("Shape", "Ellipse");
    QCOMPARE(caption->text(), QString("Type"));
    QVERIFY(!caption->isHidden());

    // A new key brings its own caption back.
    edit->setLabel(QString());
    edit->setValue("Align", "Ellipse");
    QCOMPARE(caption->text(), QString("Align"));
    QVERIFY(!caption->isHidden());
}

void tst_ValueEditors::enumEdit_userChoiceSendsEntryText()
{
    QWidget panel;
    auto *edit = new EnumEdit(&panel);
    edit->setAvailableValues({ "Text", "Game Clock", "Period" });
    edit->setValue("Text Type", "Text");
    QSignalSpy edited(edit, &VariableEdit::valueEdited);

    QTest::ignoreMessage(QtDebugMsg, "void EnumEdit::valueChanged(int value)");
    // Down moves from index 0, "Text", to index 1, "Game Clock", as a user's key press would.
    QTest::keyClick(edit->comboBox(), Qt::Key_Down);

    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QString("Text Type"));
    // The slot works with an index, but the edit has to carry the entry's text, the same form that
    // setValue() accepts.
    QCOMPARE(edited.at(0).at(1).userType(), int(QMetaType::QString));
    QCOMPARE(edited.at(0).at(1).toString(), QString("Game Clock"));
}

void tst_ValueEditors::colorEditors_dialogResult_data()
{
    QTest::addColumn<ColorEditor>("kind");
    QTest::addColumn<bool>("pick");
    // The hex text getValue() must return after the dialog closes. In the cancelled rows it is the
    // old yellow, #ffff00.
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("title");

    // A cancelled dialog sends nothing and keeps the colour shown before.
    QTest::newRow("ColorEdit, cancelled") << ColorEditor::Button << false << "#ffff00"
                                          << "Border Color";
    QTest::newRow("ColorEdit, picked") << ColorEditor::Button << true << "#1a2b3c"
                                       << "Border Color";
    QTest::newRow("FontColorEdit, cancelled") << ColorEditor::Font << false << "#ffff00"
                                              << "";
    QTest::newRow("FontColorEdit, picked") << ColorEditor::Font << true << "#1a2b3c"
                                           << "";
}

void tst_ValueEditors::colorEditors_dialogResult()
{
    QFETCH(ColorEditor, kind);
    QFETCH(bool, pick);
    QFETCH(QString, sent);
    QFETCH(QString, title);

    QWidget panel;
    VariableEdit *edit = makeColorEditor(kind, &panel);
    const QString key = kind == ColorEditor::Button ? "Border Color" : "Color";
    edit->setValue(key, "yellow");
    QSignalSpy edited(edit, &VariableEdit::valueEdited);
    // colorChanged is looked up by name at run time because edit is held as a VariableEdit
    // pointer. A wrong signature here would not stop the compiler; the spy would merely stay
    // empty.
    QSignalSpy changed(edit, SIGNAL(colorChanged(QColor)));

    QColor initial;
    QString dialogTitle;
    DialogScript answer({ [&](QWidget *modal) {
        QColorDialog *dialog = colorDialog(modal);
        if (!dialog)
            return;
        // Copied while the dialog is open, as the checks run after it has closed.
        initial = dialog->currentColor();
        dialogTitle = dialog->windowTitle();
        if (pick) {
            dialog->setCurrentColor(QColor(0x1A, 0x2B, 0x3C));
            dialog->accept();
        } else {
            dialog->reject();
        }
    } });
    QTest::ignoreMessage(QtDebugMsg,
        kind == ColorEditor::Button ? "void ColorEdit::valueChanged(int value)"
                                    : "void FontColorEdit::valueChanged(int value)");
    // Opens the dialog, which the script above answers before the checks below run.
    clickColorEditor(edit);

    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(initial, QColor("yellow"));
    if (kind == ColorEditor::Button)
        QCOMPARE(dialogTitle, title);
    else
        QVERIFY(dialogTitle != key);
    QCOMPARE(edit->getValue().toString(), sent);
    if (!pick) {
        QCOMPARE(edited.count(), 0);
        QCOMPARE(changed.count(), 0);
        // A cancelled row ends here; the spies are empty, and at(0) below would read past their
        // end.
        return;
    }
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), key);
    QCOMPARE(edited.at(0).at(1).userType(), int(QMetaType::QString));
    QCOMPARE(edited.at(0).at(1).toString(), sent);
    QCOMPARE(changed.count(), 1);
    // The same pick leaves in two forms: valueEdited carries the text "#1a2b3c", colorChanged a
    // QColor.
    QCOMPARE(changed.at(0).at(0).value<QColor>(), QColor(sent));
}

void tst_ValueEditors::colorEditors_showColorOfValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("hex");
    QTest::newRow("colour name") << QVariant("white") << "#ffffff";
    QTest::newRow("hex text, upper case") << QVariant("#FF8000") << "#ff8000";
    // A value that gives no valid colour is expected to read as black, the name() of an invalid
    // QColor.
    QTest::newRow("unknown colour name") << QVariant("sunset") << "#000000";
    QTest::newRow("a number from a record") << QVariant(12.0) << "#000000";
    QTest::newRow("missing member") << QVariant() << "#000000";
}

void tst_ValueEditors::colorEditors_showColorOfValue()
{
    QFETCH(QVariant, value);
    QFETCH(QString, hex);

    QWidget panel;
    auto *button = new ColorEdit(&panel);
    QCOMPARE(button->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly) != nullptr, true);
    button->setValue("Border Color", value);
    QCOMPARE(button->getValue().toString(), hex);
    QCOMPARE(button->getKey(), QString("Border Color"));
    QCOMPARE(button->button()->text(), QString("Border Color"));
    // The swatch has no accessor, so it is found as the direct child that is not the button.
    // Another direct child in ColorEdit could be mistaken for it.
    QWidget *swatch = nullptr;
    for (QWidget *child : button->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != button->button())
            swatch = child;
    }
    QVERIFY(swatch);
    QCOMPARE(swatch->size(), QSize(20, 20));
    QCOMPARE(swatch->styleSheet(), "background-color:" + hex);

    auto *font = new FontColorEdit(&panel);
    QCOMPARE(font->styleSheet(), QString("QToolButton{color:#000000;}"));
    font->setValue("Color", value);
    QCOMPARE(font->getValue().toString(), hex);
    QCOMPARE(font->getKey(), QString("Color"));
    // Unlike ColorEdit, this editor does not show the key on its button; the sample letter stays.
    QCOMPARE(font->button()->text(), QString(" A  "));
    QCOMPARE(font->styleSheet(), "QToolButton{color:" + hex + ";}");
    // The letter is really painted in the colour, also when the panel is shown later.
    if (hex != "#000000") {
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QImage shot = font->button()->grab().toImage();
        bool found = false;
        for (int y = 0; y < shot.height() && !found; ++y) {
            // One pixel of exactly this colour is enough. The smoothed edges of the letter are
            // blends and do not match.
            for (int x = 0; x < shot.width() && !found; ++x)
                found = QColor(shot.pixel(x, y)) == QColor(hex);
        }
        QVERIFY(found);
    }
}

void tst_ValueEditors::checkEditors_sendBool_data()
{
    QTest::addColumn<bool>("styled");
    QTest::newRow("CheckEdit") << false;
    QTest::newRow("StyledCheckEdit") << true;
}

void tst_ValueEditors::checkEditors_sendBool()
{
    QFETCH(bool, styled);

    QWidget panel;
    VariableEdit *edit = nullptr;
    QCheckBox *box = nullptr;
    if (styled) {
        auto *toggle = new StyledCheckEdit(&panel);
        // Fetched through the concrete type, before the editor is kept as a VariableEdit for the
        // shared checks.
        box = toggle->checkBox();
        edit = toggle;
    } else {
        auto *check = new CheckEdit(&panel);
        box = check->checkBox();
        edit = check;
    }
    // Values read back from a record arrive as text.
    edit->setValue("Fill", "false");
    QVERIFY(!box->isChecked());
    edit->setValue("Fill", "true");
    QVERIFY(box->isChecked());
    QCOMPARE(box->text(), styled ? QString() : QString("Fill"));
    QCOMPARE(edit->getKey(), QString("Fill"));
    QSignalSpy edited(edit, &VariableEdit::valueEdited);

    const char *message = styled ? "void StyledCheckEdit::valueChanged(int value)"
                                 : "void CheckEdit::valueChanged(int value)";
    // Announced twice, as each of the two clicks is expected to log one message.
    QTest::ignoreMessage(QtDebugMsg, message);
    QTest::ignoreMessage(QtDebugMsg, message);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // The box starts ticked, so the first click sends false and this one sends true, ending where
    // it began.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());

    QCOMPARE(edited.count(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(edited.at(i).at(0).toString(), QString("Fill"));
        QCOMPARE(edited.at(i).at(1).userType(), int(QMetaType::Bool));
    }
    QCOMPARE(edited.at(0).at(1).toBool(), false);
    QCOMPARE(edited.at(1).at(1).toBool(), true);
    QCOMPARE(edit->getValue(), QVariant(true));
}

void tst_ValueEditors::styledCheckEdit_showsItsPictures()
{
    // Declared before the panel and so destroyed after it: the pictures stay on disk as long as
    // the editor exists.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString checked = dir.filePath("on.png");
    const QString unchecked = dir.filePath("off.png");
    const QString hover = dir.filePath("hover.png");
    QVERIFY(solidImage(Qt::red).save(checked));
    QVERIFY(solidImage(Qt::green).save(unchecked));
    QVERIFY(solidImage(Qt::blue).save(hover));

    QWidget panel;
    auto *toggle = new StyledCheckEdit(&panel);
    toggle->setValue("Bold", false);
    toggle->setIcons(checked, unchecked, hover);
    QCOMPARE(toggle->size(), QSize(30, 30));
    // Equal minimum and maximum sizes keep a layout from stretching or squeezing the 30 x 30
    // pictures.
    QCOMPARE(toggle->minimumSize(), QSize(30, 30));
    QCOMPARE(toggle->maximumSize(), QSize(30, 30));

    const QPoint centre(15, 15);
    // grab() renders the widget without showing it. Green is the unchecked picture, chosen from
    // the value set before setIcons().
    QCOMPARE(QColor(toggle->grab().toImage().pixel(centre)), QColor(Qt::green));
    // A new value has to switch the picture at once, with no click involved.
    toggle->setValue("Bold", true);
    QCOMPARE(QColor(toggle->grab().toImage().pixel(centre)), QColor(Qt::red));
}

void tst_ValueEditors::filePathEdit_cancelKeepsPath()
{
    QWidget panel;
    auto *edit = new FilePathEdit(&panel);
    edit->setValue("Path", "/pictures/logo.png");
    QCOMPARE(edit->lineEdit()->text(), QString("/pictures/logo.png"));
    QCOMPARE(edit->getKey(), QString("Path"));
    QSignalSpy edited(edit, &VariableEdit::valueEdited);

    QString title;
    DialogScript answer({ [&](QWidget *modal) {
        title = modal->windowTitle();
        static_cast<QDialog *>(modal)->reject();
    } });
    QTest::mouseClick(edit->button(), Qt::LeftButton);

    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(title, QString("Select any file..."));
    QCOMPARE(edit->lineEdit()->text(), QString("/pictures/logo.png"));
    QCOMPARE(edited.count(), 0);
}

void tst_ValueEditors::filePathEdit_pickedFileAndTypingAreSent()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath("logo.png");
    QVERIFY(solidImage(Qt::red).save(picture));

    QWidget panel;
    auto *edit = new FilePathEdit(&panel);
    edit->setValue("Path", "");
    QSignalSpy edited(edit, &VariableEdit::valueEdited);

    DialogScript answer({ [&](QWidget *modal) {
        // "fileNameEdit" is the object name of the input field in Qt's own file dialog; a native
        // dialog has no such child.
        auto *fileName = modal->findChild<QLineEdit *>("fileNameEdit");
        if (!fileName) {
            // The dialog has to be closed here as well, or the click that opened it would not
            // return; the checks after it then fail.
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        fileName->setText(picture);
        // Return confirms the dialog with the path just entered, as a user would.
        QTest::keyClick(fileName, Qt::Key_Return);
    } });
    QTest::mouseClick(edit->button(), Qt::LeftButton);
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(edit->lineEdit()->text(), picture);
    // Picking a file counts as one edit, however long its path is.
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(1).toString(), picture);

    // Every keystroke is an edit of its own.
    QTest::keyClicks(edit->lineEdit(), "xy");
    // One edit from the dialog and one for each of the two keys. The cursor stands at the end of
    // the text, so the keys extend the path.
    QCOMPARE(edited.count(), 3);
    QCOMPARE(edited.at(1).at(1).toString(), picture + "x");
    QCOMPARE(edited.at(2).at(1).toString(), picture + "xy");
    QCOMPARE(edited.at(2).at(0).toString(), QString("Path"));
}

void tst_ValueEditors::fontFamilyEdit_offersRegisteredFamilies()
{
    {
        // The main window registers the bundled fonts when it starts.
        MainWindow window;
    }
    qApp->setStyleSheet(QString());
    // Fonts are registered for the whole application, so the families remain available after the
    // window is gone.
    const QStringList families = MainWindow::availableFontFamilies();
    QVERIFY(families.contains("DSEG7 Classic"));

    QWidget panel;
    auto *edit = new FontFamilyEdit(&panel);
    QStringList offered;
    for (int i = 0; i < edit->comboBox()->count(); ++i)
        offered << edit->comboBox()->itemText(i);
    // Compares the order as well as the names.
    QCOMPARE(offered, families);

    edit->setValue("Font", "DSEG7 Classic");
    QCOMPARE(edit->getValue().toString(), QString("DSEG7 Classic"));
    QCOMPARE(edit->getKey(), QString("Font"));
    // A family that is not registered (a system font, or one missing here) is shown as it
    // is, offered first, rather than misreporting another family.
    edit->setValue("Font", "No Such Family");
    QCOMPARE(edit->getValue().toString(), QString("No Such Family"));
    QCOMPARE(edit->comboBox()->itemText(0), QString("No Such Family"));
    // The unknown family adds one entry at the front and takes none of the registered ones away.
    QCOMPARE(edit->comboBox()->count(), families.size() + 1);
    // Returns to a registered family before the spy exists, so this change is not counted.
    edit->setValue("Font", "DSEG7 Classic");

    QSignalSpy edited(edit, &VariableEdit::valueEdited);
    QTest::ignoreMessage(QtDebugMsg, "void FontFamilyEdit::valueChanged(int value)");
    // Down chooses the entry after "DSEG7 Classic", so the list must have one. Its name depends on
    // the registered fonts, which is why the edit is compared with currentText().
    QTest::keyClick(edit->comboBox(), Qt::Key_Down);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QString("Font"));
    QCOMPARE(edited.at(0).at(1).toString(), edit->comboBox()->currentText());
}

// Provides main() with a QApplication, which widgets need, and runs the private slots in their
// order of declaration.
QTEST_MAIN(tst_ValueEditors)
#include "tst_ValueEditors.moc"
