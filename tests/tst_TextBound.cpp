/*
 * Feeds overlong words and texts into a text item and checks that they come out within the two
 * bounds of TextBound, one for a word and one for the whole text. boundsPlainText() tests the
 * cutting function directly; the other tests go through a canvas or a LayoutRenderer and read the
 * plain text back from the item's editor document. Loaded, pasted, dropped and rendered text is
 * cut with an ellipsis, while a key press that would break a bound changes nothing. The canvas is
 * shared by the tests, and cleanup() resets it after each row.
 */
#include "app/LayoutRenderer.h"
#include "content/CustomTextEditor.h"
#include "content/TextBound.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include "TestSupport.h"

#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QtTest>

#include <cstdio>
#include <sstream>

namespace {
using TestFiles::readFile;
using TestFiles::writeFile;

const QString ellipsis = QString(QChar(0x2026));
// Serves both as the record's "Text Type" and as the key under which the renderer tests pass a
// value; the two must be the same string for the value to reach the item.
const QString field = QStringLiteral("Home Score");

QString letters(int count)
{
    return QString(count, QLatin1Char('W'));
}

// The longest run between two places where a line may break, its trailing spaces left out.
int longestWord(const QString &text)
{
    int longest = 0;
    for (const QString &line : text.split(QChar::ParagraphSeparator)) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, line);
        int start = 0;
        // toNextBoundary() returns -1 past the end, and at once for an empty line, which ends the
        // loop. In "AB  CD" the boundaries are 4 and 6; the spaces before 4 are stripped, so both
        // words count 2.
        for (int end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
            int wordEnd = end;
            while (wordEnd > start && line.at(wordEnd - 1).isSpace())
                --wordEnd;
            longest = qMax(longest, wordEnd - start);
            start = end;
        }
    }
    return longest;
}

// What a text of one word of so many letters holds once bounded.
QString boundedWord(int count)
{
    // The ellipsis takes the last permitted place, so a cut word is exactly as long as the bound.
    // With a bound of 1000, 1001 letters become 999 and the ellipsis.
    return count <= TextBound::maximumWordLength
        ? letters(count)
        : letters(TextBound::maximumWordLength - 1) + ellipsis;
}

QJsonObject textRecord(const QString &html)
{
    return { { "Type", "Text" }, { "ScreenItemName", "T" }, { "X", 0 }, { "Y", 0 }, { "W", 400 },
        { "H", 100 }, { "Text", html }, { "Text Type", field }, { "Align_int", 11 },
        { "Size", "8" }, { "Font", "Arial" }, { "Color", "white" }, { "Bold", "false" },
        { "Italic", "false" }, { "Underlined", "false" }, { "Auto Size", "true" } };
}

QJsonObject layoutOf(const QJsonObject &record)
{
    return { { "items", QJsonArray { record } },
        { "parameters", QJsonObject { { "Width", 800 }, { "Height", 400 } } } };
}

QByteArray documentText(const QJsonObject &document)
{
    return QJsonDocument(document).toJson();
}
}

class tst_TextBound : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void boundsPlainText_data();
    void boundsPlainText();
    void longWordFromEveryWayIn_data();
    void longWordFromEveryWayIn();
    void typingStopsAtTheBounds_data();
    void typingStopsAtTheBounds();

private:
    TextOutput *onlyText() const;
    TextOutput *editText(const QString &html);
    QString textOfRenderedField(const QStringList &options, const std::string &input);

    QTemporaryDir m_dir;
    // The canvas is a child of this window and is deleted with it, so the raw pointer below owns
    // nothing.
    std::unique_ptr<QWidget> m_window;
    Screen *m_canvas = nullptr;
};

void tst_TextBound::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 500);
    m_canvas = new Screen(m_window.get());
    m_canvas->setFixedSize(800, 400);
    QVERIFY(showAndActivate(*m_window));
}

void tst_TextBound::cleanup()
{
    // Editing is ended before the layout under it is replaced, so the next row starts with no
    // editor open.
    m_canvas->commitEditing();
    m_canvas->fromJson(layoutOf({}));
    // Qt Test calls the slots outside an event loop, where objects passed to deleteLater() would
    // linger; this deletes them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_TextBound::boundsPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bounded");

    const int word = TextBound::maximumWordLength;
    const int length = TextBound::maximumLength;
    QTest::newRow("a word at the bound") << letters(word) << letters(word);
    QTest::newRow("a word one letter over") << letters(word + 1) << boundedWord(word + 1);
    QTest::newRow("a long word between others") << "A " + letters(5000) + "  B"
                                                << "A " + boundedWord(5000) + "  B";
    QTest::newRow("two long words on two lines")
        << letters(2000) + "\n" + letters(3000) << boundedWord(2000) + "\n" + boundedWord(3000);
    // A space that does not break joins its words.
    QTest::newRow("words joined by no-break spaces")
        << QString("WWWWWWWWW").append(QChar::Nbsp).repeated(200)
        << QString("WWWWWWWWW").append(QChar::Nbsp).repeated(200).left(word - 1) + ellipsis
            + QChar::Nbsp;
    // A fifth of the bound times ten units makes about twice the bound. The words are short, so
    // just the total is cut, to length - 1 units plus the ellipsis.
    const QString words = QString("WWWWWWWWW ").repeated(length / 5);
    QTest::newRow("many short words") << words << words.left(length - 1) + ellipsis;
    // Cut after a word at the bound, the ellipsis would make it one letter too long.
    const QString full = QString(" ").repeated(length - 1 - word) + letters(word) + " more";
    // The text is length + 4 units long: length - 1 - word spaces, the word and " more". A cut to
    // length - 1 keeps the word whole, and an ellipsis would join it as one unit too many, so the
    // word gives up its last letter for it.
    QTest::newRow("cut right after a word at the bound")
        << full << full.left(length - 1 - word) + boundedWord(word + 1);
    // A letter of two UTF-16 units.
    const QString pair = QString::fromUtf8("\xf0\x9d\x90\x80");
    // The first place for the ellipsis, after word - 1 units, falls between the two halves of the
    // pair. The whole pair goes instead, which leaves the result one unit under the bound.
    QTest::newRow("never inside a surrogate pair")
        << letters(word - 2) + pair + letters(10) << letters(word - 2) + ellipsis;
}

void tst_TextBound::boundsPlainText()
{
    QFETCH(QString, text);
    QFETCH(QString, bounded);
    const QString result = TextBound::boundedPlain(text);
    // Sizes are compared first, because a failure then reports two numbers instead of two very
    // long strings.
    QCOMPARE(result.size(), bounded.size());
    QCOMPARE(result, bounded);
    // Text already within the bounds must come back unchanged, or it would shrink further with
    // repeated bounding.
    QCOMPARE(TextBound::boundedPlain(result), result);
    QVERIFY(result.size() <= TextBound::maximumLength);
    QVERIFY(longestWord(result) <= TextBound::maximumWordLength);
}

// Null unless the canvas holds exactly one item and its content is a TextOutput. Tests ask again
// after loading a layout instead of keeping an earlier pointer.
TextOutput *tst_TextBound::onlyText() const
{
    const QList<ScreenItem *> items = m_canvas->allItems();
    return items.size() == 1 ? qobject_cast<TextOutput *>(items.first()->content()) : nullptr;
}

// Loads the markup as the one item, opens its editor by a double click inside the 400 x 100 frame
// and puts the cursor at the end. Returns null when the item is missing or editing did not start.
TextOutput *tst_TextBound::editText(const QString &html)
{
    m_canvas->fromJson(layoutOf(textRecord(html)));
    TextOutput *text = onlyText();
    if (!text)
        return nullptr;
    QTest::mouseDClick(text->frame(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 25));
    if (!text->isEditing())
        return nullptr;
    text->editor()->moveCursor(QTextCursor::End);
    return text;
}

// Runs a LayoutRenderer in this process on a layout whose text is "0" and returns the text the
// item then holds. Failures come back as a message in place of the text, so the caller's
// comparison fails on them.
QString tst_TextBound::textOfRenderedField(const QStringList &options, const std::string &input)
{
    const QString layout = m_dir.filePath("field.lay");
    if (!writeFile(layout, documentText(layoutOf(textRecord("<p>0</p>")))))
        return QStringLiteral("layout not written");
    std::istringstream stream(input);
    FILE *sink = std::fopen("/dev/null", "w");
    LayoutRenderer renderer(stream, sink, sink);
    QStringList arguments { "led-layout-render" };
    arguments << options << layout;
    if (!options.contains("--stream"))
        arguments << m_dir.filePath("out.bmp");
    const int status = renderer.run(arguments);
    std::fclose(sink);
    if (status != LayoutRenderer::Success)
        return QStringLiteral("exit status %1").arg(status);
    const QList<ScreenItem *> items = renderer.screen()->allItems();
    auto *text = items.size() == 1 ? qobject_cast<TextOutput *>(items.first()->content()) : nullptr;
    return text ? text->editor()->document()->toPlainText() : QStringLiteral("no text item");
}

void tst_TextBound::longWordFromEveryWayIn_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("count"); // letters of the one word

    // The names double as switches: longWordFromEveryWayIn() picks its branch by whole name, by
    // the beginnings "editor paste" and "renderer", and by the ending "rich text". Eight ways
    // times three counts give 24 rows.
    const QStringList ways = { "layout", "item paste", "editor paste as text",
        "editor paste as rich text", "drop into the editor", "renderer --set", "renderer --values",
        "renderer stream line" };
    for (const QString &way : ways) {
        for (int count : { 1000, 16000, 1000000 })
            QTest::addRow("%s, %d letters", qPrintable(way), count) << way << count;
    }
    // Typing a million letters is no test; the bound refuses the 1001st letter long before.
    QTest::newRow("typing, 1000 letters") << "typing" << 1000;
    QTest::newRow("typing, 1001 letters") << "typing" << 1001;
    QTest::newRow("sample layout, 128000 letters") << "sample" << 128000;
}

// The renderer branches fill shown themselves; the others leave their text on the canvas, where
// the common part after the branches reads it and also checks saving and loading.
void tst_TextBound::longWordFromEveryWayIn()
{
    QFETCH(QString, way);
    QFETCH(int, count);
    const QString word = letters(count);
    const QString html = "<p>" + word + "</p>";

    QString shown;
    if (way == "layout") {
        m_canvas->fromJson(layoutOf(textRecord(html)));
    } else if (way == "sample") {
        m_canvas->fromJson(QJsonDocument::fromJson(
            readFile(TEST_DATA_DIR "/hostile/text-one-word-of-128000-letters.lay"))
                               .object());
    } else if (way == "item paste") {
        auto *mime = new QMimeData;
        mime->setData("Screen/ItemsJson", QJsonDocument(QJsonArray { textRecord(html) }).toJson());
        QApplication::clipboard()->setMimeData(mime);
        m_canvas->pasteShortcutActivated();
    } else if (way.startsWith("editor paste") || way == "drop into the editor" || way == "typing") {
        TextOutput *text = editText("<p></p>");
        QVERIFY(text);
        CustomTextEditor *editor = text->editor();
        if (way == "typing") {
            QTest::keyClicks(editor, word);
        } else {
            auto *mime = new QMimeData;
            if (way.endsWith("rich text"))
                mime->setHtml(html);
            else
                mime->setText(word);
            if (way == "drop into the editor") {
                const QPoint at(10, 10);
                QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(editor->viewport(), &enter);
                QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(editor->viewport(), &move);
                QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(editor->viewport(), &drop);
                // A drop event does not own its mime data, whereas the clipboard takes over what
                // setMimeData() gets, so this branch alone deletes it.
                delete mime;
            } else {
                QApplication::clipboard()->setMimeData(mime);
                editor->paste();
            }
        }
        m_canvas->commitEditing();
        QVERIFY(!text->isEditing());
    } else if (way == "renderer --set") {
        shown = textOfRenderedField({ "--set", field + "=" + word }, {});
    } else if (way == "renderer --values") {
        const QString values = m_dir.filePath("values.json");
        QVERIFY(writeFile(values, documentText({ { field, word } })));
        shown = textOfRenderedField({ "--values", values }, {});
    } else if (way == "renderer stream line") {
        // The stream is fed one JSON object per line, so Compact is needed: the indented form
        // would spread it over several lines.
        const QByteArray line
            = QJsonDocument(QJsonObject { { field, word } }).toJson(QJsonDocument::Compact);
        shown = textOfRenderedField({ "--stream" }, line.toStdString() + "\n");
    }

    if (!way.startsWith("renderer")) {
        TextOutput *text = onlyText();
        QVERIFY(text);
        // grab() paints the window, so the long text is laid out and drawn as well as stored.
        m_window->grab();
        shown = text->editor()->document()->toPlainText();
        // Saved and opened again, the layout saves the same bytes, and shows the same text.
        const QByteArray saved = documentText(m_canvas->toJson());
        m_canvas->fromJson(QJsonDocument::fromJson(saved).object());
        QCOMPARE(documentText(m_canvas->toJson()), saved);
        QCOMPARE(onlyText()->editor()->document()->toPlainText(), shown);
    }
    // A key that would make the word too long types nothing.
    const QString expected
        = way == "typing" ? letters(qMin(count, TextBound::maximumWordLength)) : boundedWord(count);
    QCOMPARE(shown.trimmed().size(), expected.size());
    QCOMPARE(shown.trimmed(), expected);
}

void tst_TextBound::typingStopsAtTheBounds_data()
{
    QTest::addColumn<QString>("html"); // the text before
    QTest::addColumn<int>("cursor"); // where the cursor stands; -1 at the end
    QTest::addColumn<QString>("keys"); // typed; "\b" is Backspace, "\r" Return
    QTest::addColumn<QString>("after"); // the plain text afterwards

    const int word = TextBound::maximumWordLength;
    // Nine letters and a space per piece: the text is exactly full when the bound is a multiple of
    // ten, while its words stay short.
    const QString full = QString("WWWWWWWWW ").repeated(TextBound::maximumLength / 10);
    QTest::newRow("a letter after a word at the bound")
        << "<p>" + letters(word) + "</p>" << -1 << "Wx" << letters(word);
    QTest::newRow("a space and more words after it")
        << "<p>" + letters(word) + "</p>" << -1 << " Wx" << letters(word) + " Wx";
    QTest::newRow("a letter into a full text") << "<p>" + full + "</p>" << -1 << "W" << full;
    QTest::newRow("a new line into a full text") << "<p>" + full + "</p>" << -1 << "\r" << full;
    QTest::newRow("removing a letter from a full text")
        << "<p>" + full + "</p>" << -1 << "\b" << full.left(full.size() - 1);
    const QString twoWords = letters(word) + " " + letters(word);
    // Position word + 1 is just behind the space. Deleting it would join the two into one word of
    // twice the bound, so the Backspace is refused: a removal can break a bound too.
    QTest::newRow("removing the space between two long words")
        << "<p>" + twoWords + "</p>" << word + 1 << "\b" << twoWords;
    // Position word is behind the first word's last letter. As the letters are equal, dropping the
    // first by mid(1) gives the same string.
    QTest::newRow("removing a letter before the space")
        << "<p>" + twoWords + "</p>" << word << "\b" << twoWords.mid(1);
}

void tst_TextBound::typingStopsAtTheBounds()
{
    QFETCH(QString, html);
    QFETCH(int, cursor);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    TextOutput *text = editText(html);
    QVERIFY(text);
    CustomTextEditor *editor = text->editor();
    if (cursor >= 0) {
        QTextCursor at = editor->textCursor();
        at.setPosition(cursor);
        // textCursor() returns a copy, so the moved cursor has to be set back on the editor.
        editor->setTextCursor(at);
    }
    for (const QChar key : keys) {
        if (key == QLatin1Char('\b'))
            QTest::keyClick(editor, Qt::Key_Backspace);
        else if (key == QLatin1Char('\r'))
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::keyClicks(editor, QString(key));
    }
    QCOMPARE(editor->document()->toPlainText(), after);
    // The document itself is within the bounds before the commit, and the last comparison shows
    // that committing cuts nothing further.
    QVERIFY(TextBound::isWithinBounds(*editor->document()));
    m_canvas->commitEditing();
    QCOMPARE(text->editor()->document()->toPlainText(), after);
}

QTEST_MAIN(tst_TextBound)
#include "tst_TextBound.moc"
