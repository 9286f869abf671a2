/*
 * Exercises a text item on a live canvas: how its fields, its HTML and the document in its editor
 * follow one another, and how it is edited in place. A test gets a TextOutput from newText() or
 * from a JSON record, changes it through setValue() or simulated mouse and keyboard input, then
 * reads the result back from the document, the saved record or the valueChanged announcements. The
 * canvas is the state the tests share; init() builds it and cleanup() destroys it around each test
 * function and data row, so items do not carry over. The style sheet set in initTestCase() has to
 * be in place before the first canvas, since the expected margins assume editors without a border.
 */
#include "content/CustomTextEditor.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QAbstractTextDocumentLayout>
#include <QJsonObject>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QtTest>

using Announcement = QPair<QString, QVariant>;
Q_DECLARE_METATYPE(QList<Announcement>)

namespace {
// Flattens the recorded signals into key and value pairs in the order they were emitted, so that
// one QCOMPARE checks number, order and values together. The spy must watch a signal whose first
// two arguments are the key and the value.
QList<Announcement> announcements(const QSignalSpy &spy)
{
    QList<Announcement> result;
    for (const QList<QVariant> &arguments : spy)
        result << Announcement(arguments.at(0).toString(), arguments.at(1));
    return result;
}

QTextCharFormat formatOfFirstCharacter(QTextDocument *document)
{
    QTextCursor cursor(document);
    // A cursor's charFormat() describes the character before it, so position 1 reads the first
    // character. The document must hold at least one character.
    cursor.setPosition(1);
    return cursor.charFormat();
}

// A text is placed vertically through the top margin of the document's root frame, so this number
// tells where the item has put it.
int topMargin(TextOutput *text)
{
    return int(text->editor()->document()->rootFrame()->frameFormat().topMargin());
}

// Mouse input at a point of the canvas, delivered to the widget under it as the window
// system would: transparent widgets are skipped, unaccepted events travel to the parents,
// and presses give the click focus.
void sendMouse(Screen *canvas, QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
{
    // childAt() passes over widgets that are transparent for mouse events and gives null where no
    // child lies; the canvas itself then takes the event.
    QWidget *target = canvas->childAt(point);
    if (!target)
        target = canvas;
    const QPoint local = target->mapFrom(canvas, point);
    // `buttons` matters for moves alone, where it says what is held down during a drag. The press,
    // release and double-click branches use the left button whatever the caller passes.
    switch (type) {
    case QEvent::MouseButtonPress:
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, local);
        break;
    case QEvent::MouseButtonRelease:
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local);
        break;
    case QEvent::MouseButtonDblClick:
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, local);
        break;
    default: {
        // QTest delivers no moves; send them as the window system would.
        QMouseEvent event(
            type, local, canvas->mapToGlobal(point), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        break;
    }
    }
}

void doubleClick(Screen *canvas, QPoint point)
{
    sendMouse(canvas, QEvent::MouseButtonDblClick, point, Qt::LeftButton);
}

// Counts the mouse events that reach a widget's own handlers and filters installed before.
class MouseCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Double clicks are not counted. Qt runs the filter installed last first, so a filter
        // added after this one that consumes an event keeps it out of the count.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonRelease)
            ++count;
        // Returning false lets the event travel on, so counting does not change how the widget
        // behaves.
        return false;
    }
};
}

// The tests rely on the defaults of a new item: 100 by 50 pixels at the canvas's origin, the word
// "Text" in white Arial 8 pt, centred on both axes, with Auto Size on.
class tst_TextOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newItemShowsCentredWhiteArial();
    void newItemIsDrawnCentredInWhite();
    void alignIntSetsBothAxes_data();
    void alignIntSetsBothAxes();
    void alignmentToggleIgnoresItsValue_data();
    void alignmentToggleIgnoresItsValue();
    void verticalPlacement_data();
    void verticalPlacement();
    void styleStringsFromRecordApply();
    void htmlCarriesTheFields_data();
    void htmlCarriesTheFields();
    void recordWhoseHtmlDisagreesShowsItsFields();
    void savedRecordUsesStringsForStyles();
    void textTypeStoresFieldOnly();
    void boundsKeepFrameOnCanvas();
    void doubleClickEditsInPlace();
    void finishEditingCommitsHtml();
    void editorUndoStopsAtTheEditsStart();

private:
    // Adds a text item to the canvas and returns its content once it is laid out. The canvas keeps
    // the item; the pointer must not be used after cleanup().
    TextOutput *newText();

    // Owned by the test object: made in init(), deleted and set to null in cleanup().
    Screen *m_canvas = nullptr;
};

void tst_TextOutput::initTestCase()
{
    // As in the program: scroll areas, the text editors among them, have no border (the
    // placement of the text assumes the editor's whole height is visible), and the editors
    // show the canvas through.
    qApp->setStyleSheet(
        QStringLiteral("QAbstractScrollArea { border: none; background: transparent; }"));
}

void tst_TextOutput::init()
{
    m_canvas = new Screen;
    // boundsKeepFrameOnCanvas() depends on this size: an item of 100 by 50 pixels can go as far as
    // X 700 and Y 350.
    m_canvas->setFixedSize(800, 400);
    m_canvas->show();
    // Tests grab pixels, send input and wait for visible editors, so the window has to be on
    // screen first. If this check fails, Qt Test skips the test function and still calls
    // cleanup().
    QVERIFY(QTest::qWaitForWindowExposed(m_canvas));
}

void tst_TextOutput::cleanup()
{
    delete m_canvas;
    m_canvas = nullptr;
}

TextOutput *tst_TextOutput::newText()
{
    m_canvas->newItem(QStringLiteral("Text"));
    // Counts on the new item standing at the end of the list. The wait below ends in a warning
    // instead of a QVERIFY because that macro returns without a value, which a function returning
    // a pointer cannot do.
    auto *text = qobject_cast<TextOutput *>(m_canvas->allItems().last()->content());
    // The frame lays out its content once the event loop has run.
    if (!QTest::qWaitFor([text] { return text->size() == text->frame()->size(); }))
        qWarning("the text item has not been laid out in its frame");
    return text;
}

void tst_TextOutput::newItemShowsCentredWhiteArial()
{
    TextOutput *text = newText();
    QVERIFY(text);
    QTextDocument *document = text->editor()->document();
    QCOMPARE(document->toPlainText(), QStringLiteral("Text"));

    const QTextCharFormat format = formatOfFirstCharacter(document);
    QCOMPARE(format.fontFamily(), QStringLiteral("Arial"));
    QCOMPARE(format.fontPointSize(), 8.0);
    QCOMPARE(format.foreground().color(), QColor(Qt::white));
    QCOMPARE(format.fontWeight(), int(QFont::Normal));
    QVERIFY(!format.fontItalic());
    QVERIFY(!format.fontUnderline());
    // Qt::AlignCenter joins the horizontal and the vertical centre flag, so the block format
    // carries both axes, matching Align_int 22.
    QCOMPARE(document->begin().blockFormat().alignment(), Qt::AlignCenter);
    QVERIFY(!text->editor()->textCursor().hasSelection());
    QVERIFY(text->editor()->isReadOnly());

    // Centred vertically: the line's middle lies near the middle of the 50 pixels.
    QCOMPARE(text->editor()->height(), 50);
    // The block's rectangle is in document coordinates and includes the root frame's top margin,
    // so its centre shows the real placement. With 25 as half of the 50 pixels, centres from 18 to
    // 32 pass.
    const QRectF line = document->documentLayout()->blockBoundingRect(document->begin());
    QVERIFY2(qAbs(line.center().y() - 25) <= 7, qPrintable(QString::number(line.center().y())));

    QCOMPARE(text->getValue("Align_int"), QVariant(22));
    QCOMPARE(text->getValue("Horizontal_Center"), QVariant(true));
    QCOMPARE(text->getValue("Vertical_Center"), QVariant(true));
    QCOMPARE(text->getValue("Vertical_Top"), QVariant(false));
    // Size and the style switches read back as strings, while the alignment keys above give a
    // number and booleans. Saved records follow the same split.
    QCOMPARE(text->getValue("Size"), QVariant(QStringLiteral("8")));
    QCOMPARE(text->getValue("Font"), QVariant(QStringLiteral("Arial")));
    QCOMPARE(text->getValue("Color"), QVariant(QStringLiteral("white")));
    QCOMPARE(text->getValue("Auto Size"), QVariant(QStringLiteral("true")));
    QCOMPARE(text->getValue("Bold"), QVariant(QStringLiteral("false")));
    QCOMPARE(text->getValue("Text Type"), QVariant(QStringLiteral("Text")));
    // A new item holds this short HTML, not what the editor's document would write. A finished
    // edit replaces it with a full document, as finishEditingCommitsHtml() checks.
    QCOMPARE(text->getValue("Text"),
        QVariant(QStringLiteral(
            "<html><body><p align = \"center\" width = \"100%\">Text</p></body></html>")));
    // An unknown key reads as an empty string and raises no error.
    QCOMPARE(text->getValue("No Such Key"), QVariant(QString()));
}

void tst_TextOutput::newItemIsDrawnCentredInWhite()
{
    m_canvas->newItem(QStringLiteral("Text"));
    ScreenItem *frame = m_canvas->allItems().last();
    // Moved off the origin so that the drawing is checked at another place. The grab below takes
    // the frame's own rectangle, which makes the picture's coordinates local to the item.
    frame->move(200, 100);
    QVERIFY(QTest::qWaitFor([frame] { return frame->content()->size() == frame->size(); }));

    const QImage picture = m_canvas->grab(frame->geometry()).toImage();
    // Starts null; joining it with one-pixel rectangles grows it to the box around the bright
    // pixels. If none is found it stays invalid, which the check after the loops catches.
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Only pixels bright in all three channels count as the word, so the background and
            // the dimmer blended edges of the letters stay out of the box.
            if (pixel.red() > 180 && pixel.green() > 180 && pixel.blue() > 180)
                ink |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(ink.isValid());
    // The item is 100 by 50 pixels, so its middle is at 50, 25. The vertical tolerance is wider
    // because the lit rows of a word need not lie in the middle of its line.
    QVERIFY2(qAbs(ink.center().x() - 50) <= 3, qPrintable(QString::number(ink.center().x())));
    QVERIFY2(qAbs(ink.center().y() - 25) <= 7, qPrintable(QString::number(ink.center().y())));
    // The word in 8 points, not in the editor's default font.
    QVERIFY2(ink.width() < 30 && ink.height() < 12,
        qPrintable(QStringLiteral("%1 x %2").arg(ink.width()).arg(ink.height())));
}

// In the code the tens digit picks left, centre or right and the units digit top, centre or
// bottom. The flags are Qt's alignment bits: 32 gives right (0x02) plus vertical centre (0x80), so
// 0x82. Code 11 expects the left bit alone, while 21 also carries the top bit 0x20.
void tst_TextOutput::alignIntSetsBothAxes_data()
{
    QTest::addColumn<double>("code"); // as read from a record
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("trueKeys");

    QTest::newRow("13 left bottom")
        << 13.0 << 0x41 << QStringList { "Vertical_Bottom", "Horizontal_Left" };
    QTest::newRow("11 left top") << 11.0 << 0x01
                                 << QStringList { "Vertical_Top", "Horizontal_Left" };
    QTest::newRow("21 centre top")
        << 21.0 << 0x24 << QStringList { "Vertical_Top", "Horizontal_Center" };
    QTest::newRow("32 right centre")
        << 32.0 << 0x82 << QStringList { "Vertical_Center", "Horizontal_Right" };
    QTest::newRow("33 right bottom")
        << 33.0 << 0x42 << QStringList { "Vertical_Bottom", "Horizontal_Right" };
    // Codes outside the table leave both axes unset: no flag, and none of the six keys true.
    QTest::newRow("0 from a record without it") << 0.0 << 0 << QStringList();
    QTest::newRow("44 outside the table") << 44.0 << 0 << QStringList();
}

void tst_TextOutput::alignIntSetsBothAxes()
{
    QFETCH(double, code);
    QFETCH(int, flags);
    QFETCH(QStringList, trueKeys);
    TextOutput *text = newText();
    // Watches the frame instead of the text, so the test also covers the passing on of the
    // content's announcements.
    QSignalSpy spy(text->frame(), SIGNAL(valueChanged(QString, QVariant)));

    text->setValue("Align_int", code);

    // The order of the announcements is part of what is checked. All six keys are announced, those
    // that keep their value too, and Align_int itself is not among them.
    const QStringList order = { "Vertical_Top", "Vertical_Bottom", "Vertical_Center",
        "Horizontal_Center", "Horizontal_Left", "Horizontal_Right" };
    QList<Announcement> expected;
    for (const QString &key : order)
        expected << Announcement(key, trueKeys.contains(key));
    QCOMPARE(announcements(spy), expected);
    for (const QString &key : order)
        QCOMPARE(text->getValue(key).toBool(), trueKeys.contains(key));
    // The code is kept as given, now as an int: 44 reads back as 44 although it selects no
    // alignment.
    QCOMPARE(text->getValue("Align_int"), QVariant(int(code)));
    // The raw property: a block format reads "no flags" back as AlignLeft.
    QCOMPARE(
        text->editor()->document()->begin().blockFormat().intProperty(QTextFormat::BlockAlignment),
        flags);
}

// Each row starts from 22, centred on both axes, and a toggle changes the digit of its own axis:
// Vertical_Top gives 21, Horizontal_Left gives 12. The value passed in makes no difference.
void tst_TextOutput::alignmentToggleIgnoresItsValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("value");
    QTest::addColumn<QStringList>("announcedFalse");
    QTest::addColumn<int>("alignInt");

    QTest::newRow("Vertical_Top false")
        << "Vertical_Top" << false << QStringList { "Vertical_Bottom", "Vertical_Center" } << 21;
    QTest::newRow("Vertical_Bottom true")
        << "Vertical_Bottom" << true << QStringList { "Vertical_Top", "Vertical_Center" } << 23;
    QTest::newRow("Horizontal_Left false")
        << "Horizontal_Left" << false << QStringList { "Horizontal_Right", "Horizontal_Center" }
        << 12;
    QTest::newRow("Horizontal_Right true")
        << "Horizontal_Right" << true << QStringList { "Horizontal_Left", "Horizontal_Center" }
        << 32;
    // Choosing the alignment that is already in force is no change, so nothing is announced.
    QTest::newRow("Vertical_Center already current")
        << "Vertical_Center" << false << QStringList() << 22;
    QTest::newRow("Horizontal_Center already current")
        << "Horizontal_Center" << true << QStringList() << 22;
}

void tst_TextOutput::alignmentToggleIgnoresItsValue()
{
    QFETCH(QString, key);
    QFETCH(bool, value);
    QFETCH(QStringList, announcedFalse);
    QFETCH(int, alignInt);
    TextOutput *text = newText();
    QSignalSpy spy(text, &ContentViewer::valueChanged);

    text->setValue(key, value);
    QList<Announcement> expected;
    for (const QString &other : announcedFalse)
        expected << Announcement(other, false);
    // The two other keys of the axis go false first and the chosen one goes true last. For
    // Vertical_Top that is Vertical_Bottom false, Vertical_Center false, Vertical_Top true.
    if (!announcedFalse.isEmpty())
        expected << Announcement(key, true);
    QCOMPARE(announcements(spy), expected);
    QCOMPARE(text->getValue("Align_int"), QVariant(alignInt));
    QCOMPARE(text->getValue(key), QVariant(true));
    // getValue() answers for the toggle, but getValues() must not list it; Align_int is what holds
    // the position.
    QVERIFY(!text->getValues().contains(key));

    spy.clear();
    // The opposite value does not switch the alignment off again: an axis keeps one choice until
    // another key of that axis is set.
    text->setValue(key, !value);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(text->getValue("Align_int"), QVariant(alignInt));
}

void tst_TextOutput::verticalPlacement_data()
{
    QTest::addColumn<int>("alignInt");
    QTest::addColumn<int>("frameHeight");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expectedMargin"); // -1: the text must end at the editor's bottom,
                                             // -2: the text must sit in the middle

    // The margins count from the item's top edge, one pixel above the text's old origin.
    QTest::newRow("middle, too high") << 22 << 10 << 24 << 3;
    // Centring or bottom-aligning a 24 pt line in 10 pixels would call for a negative margin. Both
    // rows expect the same small margin of 3 instead, which keeps the start of the text in view.
    QTest::newRow("bottom, too high") << 23 << 10 << 24 << 3;
    QTest::newRow("top, too high") << 21 << 10 << 24 << 1;
    QTest::newRow("middle, fits") << 22 << 120 << 12 << -2;
    QTest::newRow("bottom, fits") << 23 << 120 << 12 << -1;
    QTest::newRow("top, fits") << 21 << 120 << 12 << 1;
}

void tst_TextOutput::verticalPlacement()
{
    QFETCH(int, alignInt);
    QFETCH(int, frameHeight);
    QFETCH(int, size);
    QFETCH(int, expectedMargin);
    TextOutput *text = newText();
    // Drawn at its size, where it is too high.
    text->setValue("Auto Size", false);
    text->setValue("Size", size);
    text->setValue("Align_int", alignInt);
    // Set last, so the placement is computed with the size and the alignment already in force. The
    // checks follow without a wait: frame and editor must take the new height at once.
    text->setValue("H", frameHeight);
    QCOMPARE(text->frame()->height(), frameHeight);
    QCOMPARE(text->editor()->height(), frameHeight);

    QTextDocument *document = text->editor()->document();
    if (expectedMargin >= 0) {
        QCOMPARE(topMargin(text), expectedMargin);
    } else if (expectedMargin == -1) {
        // The text ends at the editor's bottom edge, its document one pixel lower (its
        // origin is the item's top edge); the layout adds up to a few pixels of its own
        // above the first line, which the placement does not foresee.
        const int documentHeight = int(document->size().height());
        // For the 120 pixel row the document may be 121 to 125 pixels high.
        QVERIFY2(documentHeight >= frameHeight + 1 && documentHeight <= frameHeight + 5,
            qPrintable(QString::number(documentHeight)));
    } else {
        const QRectF line = document->documentLayout()->blockBoundingRect(document->begin());
        // A margin above 3 shows that the text was really centred and did not get the margin of a
        // text that is too high. The line's centre may then lie between 55 and 65 in the 120 pixel
        // item.
        QVERIFY(topMargin(text) > 3);
        QVERIFY2(qAbs(line.center().y() - frameHeight / 2.0) <= 5,
            qPrintable(QString::number(line.center().y())));
    }

    // A later resize places the text again.
    text->setValue("H", 10);
    // At 10 pixels the 12 pt text no longer fits either, so the rows that did fit end with the
    // margins of the "too high" rows.
    QCOMPARE(topMargin(text), alignInt == 21 ? 1 : 3);
}

void tst_TextOutput::styleStringsFromRecordApply()
{
    TextOutput *text = newText();
    // Starting from a complete record keeps the other fields at their defaults, so the differences
    // checked below come from the fields changed here.
    QJsonObject record = text->frame()->toJson();
    record["Bold"] = "true";
    record["Size"] = "24";
    record["Italic"] = "true";
    record["Color"] = "#ff0800";
    record["Font"] = "DSEG7 Classic";
    record["ScreenItemName"] = "Clock";
    // Drawn at its size although it does not fit.
    record["Auto Size"] = "false";

    ScreenItem *loaded = m_canvas->createItemFromJson(record);
    QVERIFY(loaded);
    auto *copy = qobject_cast<TextOutput *>(loaded->content());
    const QTextCharFormat format = formatOfFirstCharacter(copy->editor()->document());
    QCOMPARE(format.fontWeight(), int(QFont::Bold));
    QCOMPARE(format.fontPointSize(), 24.0);
    QVERIFY(format.fontItalic());
    QVERIFY(!format.fontUnderline());
    QCOMPARE(format.foreground().color(), QColor(255, 8, 0));
    QCOMPARE(format.fontFamily(), QStringLiteral("DSEG7 Classic"));
    QCOMPARE(copy->getValue("Bold"), QVariant(QStringLiteral("true")));
    QCOMPARE(copy->getValue("Size"), QVariant(QStringLiteral("24")));
    // The name belongs to the frame, not to its content, so it is read from the item.
    QCOMPARE(loaded->getMyName(), QStringLiteral("Clock"));
}

void tst_TextOutput::htmlCarriesTheFields_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("Font") << "Font" << QVariant("Bebas Neue");
    // Ten points still fit a new item. Auto Size is on, and a size too large for the item would be
    // shown smaller, so the comparison with the shown size would no longer hold.
    QTest::newRow("Size") << "Size" << QVariant(10);
    QTest::newRow("Color") << "Color" << QVariant("#ff8000");
    QTest::newRow("Bold") << "Bold" << QVariant(true);
    QTest::newRow("Italic") << "Italic" << QVariant(true);
    QTest::newRow("Underlined") << "Underlined" << QVariant(true);
}

// Setting a style field must also rewrite the stored HTML. Each row changes one field, and the
// conditional expectations check that the other five keep their defaults.
void tst_TextOutput::htmlCarriesTheFields()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    TextOutput *text = newText();
    QSignalSpy spy(text, &ContentViewer::valueChanged);
    text->setValue(key, value);

    // Another reader of the saved HTML sees the text as the item shows it.
    QTextDocument saved;
    // Parsed by a plain QTextDocument that knows nothing of the item's fields, so what it reports
    // comes from the HTML alone.
    saved.setHtml(text->getValue("Text").toString());
    const QTextCharFormat read = formatOfFirstCharacter(&saved);
    const QTextCharFormat shown = formatOfFirstCharacter(text->editor()->document());
    QCOMPARE(read.fontFamily(), QString(key == "Font" ? "Bebas Neue" : "Arial"));
    QCOMPARE(read.fontPointSize(), key == "Size" ? 10.0 : 8.0);
    QCOMPARE(read.foreground().color(), key == "Color" ? QColor(255, 128, 0) : QColor(Qt::white));
    QCOMPARE(read.fontWeight(), key == "Bold" ? int(QFont::Bold) : int(QFont::Normal));
    QCOMPARE(read.fontItalic(), key == "Italic");
    QCOMPARE(read.fontUnderline(), key == "Underlined");
    QCOMPARE(read.fontFamily(), shown.fontFamily());
    QCOMPARE(read.fontPointSize(), shown.fontPointSize());
    QCOMPARE(saved.toPlainText(), QStringLiteral("Text"));
    // The new text is announced, as every value that follows another.
    QVERIFY(announcements(spy).contains(Announcement("Text", text->getValue("Text"))));
}

// On loading, the fields win over the styles inside the HTML, but the HTML is not rewritten to
// match. A layout that is opened and saved untouched therefore keeps its text as it was, unlike
// after setValue() on a style field.
void tst_TextOutput::recordWhoseHtmlDisagreesShowsItsFields()
{
    // As older layouts were saved: the HTML says Arial 8 pt, the fields Bebas Neue 10 pt.
    const QString html = "<p><span style=\" font-family:'Arial'; font-size:8pt;\">Home</span></p>";
    QJsonObject record = newText()->frame()->toJson();
    record["Text"] = html;
    record["Font"] = "Bebas Neue";
    record["Size"] = "10";
    ScreenItem *loaded = m_canvas->createItemFromJson(record);
    auto *text = qobject_cast<TextOutput *>(loaded->content());
    const QTextCharFormat shown = formatOfFirstCharacter(text->editor()->document());
    QCOMPARE(shown.fontFamily(), QStringLiteral("Bebas Neue"));
    QCOMPARE(shown.fontPointSize(), 10.0);
    // What it saves is what it read.
    QCOMPARE(text->toJson().value("Text"), QJsonValue(html));
}

// Numbers and booleans passed to setValue() for style fields come out as strings, while position,
// extent and Align_int stay numbers. QJsonValue compares types as well: the string "14" and the
// number 14 are not equal.
void tst_TextOutput::savedRecordUsesStringsForStyles()
{
    TextOutput *text = newText();
    text->setValue("X", 30);
    text->setValue("Size", 14);
    text->setValue("Underlined", true);
    const QJsonObject record = text->toJson();

    QCOMPARE(record.value("Type"), QJsonValue("Text"));
    QCOMPARE(record.value("Size"), QJsonValue("14"));
    QCOMPARE(record.value("Underlined"), QJsonValue("true"));
    QCOMPARE(record.value("Bold"), QJsonValue("false"));
    QCOMPARE(record.value("Auto Size"), QJsonValue("true"));
    QCOMPARE(record.value("Align_int"), QJsonValue(22));
    QCOMPARE(record.value("X"), QJsonValue(30));
    QCOMPARE(record.value("W"), QJsonValue(100));
    QCOMPARE(record.value("Color"), QJsonValue("white"));
    QVERIFY(record.value("Text").isString());
}

void tst_TextOutput::textTypeStoresFieldOnly()
{
    TextOutput *text = newText();
    const QStringList fields = text->getEnumsFor("Text Type");
    QCOMPARE(fields.size(), 50);
    QCOMPARE(fields.first(), QStringLiteral("Text"));
    QCOMPARE(fields.at(3), QStringLiteral("Shot Timer"));
    QCOMPARE(fields.at(5), QStringLiteral("Home Score"));
    QCOMPARE(fields.at(11), QStringLiteral("Home Time Out Spot"));
    QCOMPARE(fields.at(12), QStringLiteral("Visitor Team Name"));
    // The player fields fill the end of the list: indexes 20 to 34 for H and 35 to 49 for V,
    // fifteen each, which brings the list to 50.
    QCOMPARE(fields.at(20), QStringLiteral("H Player #1 No."));
    QCOMPARE(fields.at(34), QStringLiteral("H Player #5 Points"));
    QCOMPARE(fields.at(35), QStringLiteral("V Player #1 No."));
    QCOMPARE(fields.last(), QStringLiteral("V Player #5 Points"));
    // A set drops duplicates, so 50 entries here prove that no field name occurs twice.
    QCOMPARE(QSet<QString>(fields.begin(), fields.end()).size(), 50);
    QVERIFY(text->getEnumsFor("Font").isEmpty());

    // The HTML is compared before and after because choosing a field must not alter what the
    // editor shows.
    const QString htmlBefore = text->editor()->toHtml();
    text->setValue("Text Type", "Home Score");
    QCOMPARE(text->editor()->toHtml(), htmlBefore);
    QCOMPARE(text->toJson().value("Text Type"), QJsonValue("Home Score"));
}

void tst_TextOutput::boundsKeepFrameOnCanvas()
{
    TextOutput *text = newText();
    text->setValue("X", 700);
    QCOMPARE(text->frame()->geometry(), QRect(700, 0, 100, 50));

    // The limits leave room for the item's present position and size on the 800 by 400 canvas: X
    // up to 800 - 100, W up to 800 - 700 now that X is 700, Y up to 400 - 50 and H up to 400 - 0.
    QCOMPARE(text->getMaxValue("X"), QVariant(700));
    QCOMPARE(text->getMaxValue("W"), QVariant(100));
    QCOMPARE(text->getMaxValue("Y"), QVariant(350));
    QCOMPARE(text->getMaxValue("H"), QVariant(400));
    QCOMPARE(text->getMaxValue("Size"), QVariant(512));
    QCOMPARE(text->getMinValue("Size"), QVariant(1));
    for (const char *key : { "X", "Y", "W", "H" })
        QCOMPARE(text->getMinValue(key), QVariant(0));
    // A key without a range gives an invalid QVariant, which differs from a limit of 0.
    QVERIFY(!text->getMaxValue("Align_int").isValid());
    QVERIFY(!text->getMinValue("Text").isValid());
}

void tst_TextOutput::doubleClickEditsInPlace()
{
    TextOutput *text = newText();
    ScreenItem *frame = text->frame();
    frame->move(100, 100);
    MouseCounter frameMouse;
    // Installed before the editing starts, so a filter added by the editing runs first and can
    // hold events back from the counter.
    frame->installEventFilter(&frameMouse);

    doubleClick(m_canvas, QPoint(150, 125));
    QVERIFY(text->isEditing());
    QVERIFY(!text->editor()->isReadOnly());
    // While editing, the editor is a direct child of the frame and fills it; finishEditing() gives
    // it back to the text.
    QCOMPARE(text->editor()->parentWidget(), frame);
    QCOMPARE(text->editor()->geometry(), QRect(0, 0, 100, 50));

    // A drag across the text now selects it; the frame stays where it is.
    const int delivered = frameMouse.count;
    // The item spans x 100 to 199. The drag starts left of the centred word and ends right of it,
    // so the selection must be the whole word.
    sendMouse(m_canvas, QEvent::MouseButtonPress, QPoint(102, 125), Qt::LeftButton);
    sendMouse(m_canvas, QEvent::MouseMove, QPoint(140, 126), Qt::LeftButton);
    sendMouse(m_canvas, QEvent::MouseMove, QPoint(197, 126), Qt::LeftButton);
    sendMouse(m_canvas, QEvent::MouseButtonRelease, QPoint(197, 126), Qt::NoButton);
    QVERIFY(text->editor()->textCursor().hasSelection());
    QCOMPARE(text->editor()->textCursor().selectedText(), QStringLiteral("Text"));
    QCOMPARE(frame->pos(), QPoint(100, 100));

    // Mouse events that reach the frame itself are held back while editing.
    QMouseEvent move(QEvent::MouseMove, QPoint(1, 1), frame->mapToGlobal(QPoint(1, 1)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    QCOMPARE(frameMouse.count, delivered);
    QCOMPARE(frame->pos(), QPoint(100, 100));

    // A second double-click changes nothing.
    text->editor()->textCursor().insertText("X");
    doubleClick(m_canvas, QPoint(150, 125));
    QVERIFY(text->isEditing());
    QVERIFY(text->editor()->toPlainText().contains("X"));

    text->finishEditing();
    // The same event that was held back during editing now reaches the frame, so the count grows
    // by one.
    QApplication::sendEvent(frame, &move);
    QCOMPARE(frameMouse.count, delivered + 1);
    frame->removeEventFilter(&frameMouse);

    // Back in display mode the same drag moves the frame.
    sendMouse(m_canvas, QEvent::MouseMove, QPoint(150, 125), Qt::NoButton);
    sendMouse(m_canvas, QEvent::MouseButtonPress, QPoint(150, 125), Qt::LeftButton);
    sendMouse(m_canvas, QEvent::MouseMove, QPoint(170, 135), Qt::LeftButton);
    sendMouse(m_canvas, QEvent::MouseButtonRelease, QPoint(170, 135), Qt::NoButton);
    // The pointer went 20 pixels right and 10 down from where it was pressed, and the frame
    // follows by the same amount from 100, 100.
    QCOMPARE(frame->pos(), QPoint(120, 110));
}

void tst_TextOutput::finishEditingCommitsHtml()
{
    TextOutput *text = newText();
    ScreenItem *frame = text->frame();
    doubleClick(m_canvas, QPoint(50, 25));
    QVERIFY(text->isEditing());
    QTest::keyClicks(text->editor(), " Home");

    // Created after the typing, so the single announcement expected below is the one made when the
    // edit is committed.
    QSignalSpy spy(frame, &ScreenItem::valueChanged);
    // Another item becoming active ends the editing, through the canvas's wiring.
    m_canvas->newItem(QStringLiteral("Text"));

    QVERIFY(!text->isEditing());
    QVERIFY(text->editor()->isReadOnly());
    QCOMPARE(text->editor()->parentWidget(), text);
    QCOMPARE(text->editor()->geometry(), QRect(QPoint(0, 0), text->size()));
    const QString html = text->getValue("Text").toString();
    // The stored text is now a full document as Qt writes it, in place of the short HTML of a new
    // item.
    QVERIFY(html.startsWith("<!DOCTYPE HTML"));
    QTextDocument saved;
    saved.setHtml(html);
    // The typed characters follow the old word, so opening the editor must leave the cursor at the
    // end with nothing selected; a selection would have been replaced.
    QCOMPARE(saved.toPlainText(), QStringLiteral("Text Home"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Text"));
    QCOMPARE(spy.at(0).at(1).toString(), html);
    QCOMPARE(text->toJson().value("Text").toString(), html);

    // Committing twice announces nothing more.
    text->finishEditing();
    QCOMPARE(spy.count(), 1);
}

void tst_TextOutput::editorUndoStopsAtTheEditsStart()
{
    TextOutput *made = newText();
    // Colour, weight and alignment differ from the defaults, so an undo that reached back past the
    // loading of the item would show in the checks below.
    QJsonObject record = made->frame()->toJson();
    record["Color"] = "#ff0800";
    record["Bold"] = "true";
    record["Align_int"] = 23;
    record["X"] = 200;
    record["Y"] = 100;
    ScreenItem *frame = m_canvas->createItemFromJson(record);
    auto *text = qobject_cast<TextOutput *>(frame->content());
    // This item does not come from newText(), so the test waits here itself before it measures the
    // placement.
    QVERIFY(QTest::qWaitFor([text] { return text->editor()->isVisible(); }));
    const int placed = topMargin(text);
    // A margin of 0 would make the later comparison weak, since a lost placement could read as 0
    // as well.
    QVERIFY(placed > 0);

    doubleClick(m_canvas, QPoint(250, 125));
    QVERIFY(text->isEditing());
    QTest::keyClicks(text->editor(), "ab");
    // More Ctrl+Z than there were edits: the typing goes, the formats and the placement that
    // the item had before the edit stay.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(text->editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->editor()->toPlainText(), QStringLiteral("Text"));
    const QTextCharFormat format = formatOfFirstCharacter(text->editor()->document());
    QCOMPARE(format.foreground().color(), QColor(255, 8, 0));
    QCOMPARE(format.fontWeight(), int(QFont::Bold));
    QCOMPARE(topMargin(text), placed);

    // Ctrl+Shift+Z brings the typing back.
    QTest::keyClick(text->editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(text->editor()->toPlainText(), QStringLiteral("Textab"));
    text->finishEditing();
    // Finishing the edit empties the undo history, so the next edit cannot be undone past its own
    // start.
    QVERIFY(!text->editor()->document()->isUndoAvailable());
}

// The macro's main() creates the QApplication before the tests run, which initTestCase() needs for
// qApp. The moc file is included below because a class with Q_OBJECT is defined in this source
// file.
QTEST_MAIN(tst_TextOutput)
#include "tst_TextOutput.moc"
