/*
 * Feeds ordinary, resource-loading and deeply nested HTML to RichTextGuard and to text items on a
 * canvas, then checks both the string that is kept and the document Qt builds from it. The HTML
 * reaches an item through JSON creation, a loaded layout, a paste on the canvas or a paste into
 * the editor. A slot ending in _data supplies rows, and Qt Test runs the slot of the same name
 * once per row. Slots that need an item share one canvas in one shown window, set up by
 * initTestCase, so canvas state carries over from slot to slot.
 */
#include "content/CustomTextEditor.h"
#include "content/RichTextGuard.h"
#include "content/TextBound.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QtTest>

namespace {
using TestFiles::readFile;
using TestFiles::writeFile;

QString nested(const QString &open, const QString &close, int depth, const QString &inner)
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

// One level is a table with a single row and cell, so depth equals the table depth: 2 gives a
// table inside the cell of another, with inner in the innermost cell.
QString nestedTables(int depth, const QString &inner = QStringLiteral("x"))
{
    return nested("<table><tr><td>", "</td></tr></table>", depth, inner);
}

// PNG is lossless, so a decoded pixel is still pure red (255, 0, 0) and hasRed() recognises it
// wherever the picture is drawn unblended.
QByteArray redPng()
{
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    return buffer.data();
}

// The thresholds accept slightly blended red but reject white (255, 255, 255), whose green and
// blue are too high, and black, whose red is too low.
bool hasRed(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    }
    return false;
}

// Tables are frames in Qt's document model, so recursing over child frames measures them too. The
// frame passed in counts as 1: a root without children gives 1, a root holding a table within a
// table gives 3.
int nestingDepth(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        deepest = qMax(deepest, nestingDepth(child));
    return deepest + 1;
}
}

class tst_RichTextGuard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ordinaryTextPassesUnchanged_data();
    void ordinaryTextPassesUnchanged();
    void resourcesAreNeverLoaded_data();
    void resourcesAreNeverLoaded();
    void hostileSamplesLoadQuickly_data();
    void hostileSamplesLoadQuickly();
    void nestingIsBounded_data();
    void nestingIsBounded();
    void pasteIntoTheEditorIsBounded();
    void valueTypedOverIsBounded_data();
    void valueTypedOverIsBounded();

private:
    TextOutput *textItem(const QString &html);

    // Declared before m_window, so it is destroyed after it: the folder with the red files
    // outlives the canvas and its items.
    QTemporaryDir m_dir;
    // Owned by m_window through Qt's parent relation; it must not be deleted separately.
    Screen *m_canvas = nullptr;
    std::unique_ptr<QWidget> m_window;
};

void tst_RichTextGuard::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The red files have to exist and be readable, or the resource tests would pass merely because
    // there was nothing to load.
    QVERIFY(writeFile(m_dir.filePath("red.png"), redPng()));
    QVERIFY(writeFile(m_dir.filePath("red.css"), "body { background-color: #ff0000; }\n"));
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 500);
    m_canvas = new Screen(m_window.get());
    m_canvas->setFixedSize(800, 400);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Passes the HTML in unbounded, so whatever bounding a test observes was done by the item itself.
// The result is null when no item is created or its content is not a TextOutput, so callers check
// it before use.
TextOutput *tst_RichTextGuard::textItem(const QString &html)
{
    ScreenItem *item = m_canvas->createItemFromJson({ { "Type", "Text" }, { "X", 0 }, { "Y", 0 },
        { "W", 200 }, { "H", 100 }, { "Text", html }, { "Align_int", 11 }, { "Size", "8" } });
    return item ? qobject_cast<TextOutput *>(item->content()) : nullptr;
}

void tst_RichTextGuard::ordinaryTextPassesUnchanged_data()
{
    QTest::addColumn<QString>("html");

    // A round trip through QTextDocument yields the full markup Qt writes, with its header and
    // inline styles, rather than the short source given here.
    QTextDocument saved;
    saved.setHtml("<p align=\"center\"><b>Home</b> <i>12</i><br/>Guest</p>");
    QTest::newRow("as the editor saves it") << saved.toHtml();
    QTest::newRow("default text")
        << "<html><body><p align = \"center\" width = \"100%\">Text</p></body></html>";
    QTest::newRow("a small table") << "<table border=1><tr><td>1</td><td>2</td></tr>"
                                      "<tr><td>3</td><td>4</td></tr></table>";
    // Built from the constant, so nesting exactly at the limit must pass. The row names here and
    // the fixed depth of five in nestingIsBounded_data() spell the number out, and need changing
    // along with the constant.
    QTest::newRow("tables four deep") << nestedTables(RichTextGuard::maximumTableDepth);
    QTest::newRow("lists sixty-four deep")
        << nested("<ul>", "</ul>", RichTextGuard::maximumElementDepth, "x");
    QTest::newRow("comment and stray brackets") << "<!-- <b> <b> --> 1 < 2 > 0 <3";
    QTest::newRow("plain text") << "Shot clock";
}

void tst_RichTextGuard::ordinaryTextPassesUnchanged()
{
    QFETCH(QString, html);
    QCOMPARE(RichTextGuard::bounded(html), html);
}

void tst_RichTextGuard::resourcesAreNeverLoaded_data()
{
    QTest::addColumn<QString>("html"); // %1: the folder with red.png and red.css

    QTest::newRow("image from a path") << "<img src=\"%1/red.png\" width=100 height=50>";
    QTest::newRow("image from a file URL") << "<img src=\"file://%1/red.png\">";
    // Base64 has no percent sign, so the arg() call in the test finds no placeholder and leaves
    // this row's HTML as it is.
    QTest::newRow("image from a data URL")
        << "<img src=\"data:image/png;base64," + QString::fromLatin1(redPng().toBase64()) + "\">";
    QTest::newRow("background image") << "<table background=\"%1/red.png\" width=200 "
                                         "height=100><tr><td>x</td></tr></table>";
    QTest::newRow("style sheet link")
        << "<html><head><link rel=\"stylesheet\" href=\"%1/red.css\"></head>"
           "<body>x</body></html>";
    QTest::newRow("style sheet import") << "<style>@import url(\"%1/red.css\");</style>x";
}

void tst_RichTextGuard::resourcesAreNeverLoaded()
{
    QFETCH(QString, html);
    TextOutput *text = textItem(html.arg(m_dir.path()));
    QVERIFY(text);
    QImage picture(text->size(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory; filling it black keeps stray pixels from being
    // taken for red.
    picture.fill(Qt::black);
    text->render(&picture);
    QVERIFY(!hasRed(picture));
}

void tst_RichTextGuard::hostileSamplesLoadQuickly_data()
{
    QTest::addColumn<QString>("file");
    // Chooses the route: true puts the bytes on the clipboard and pastes them on the canvas, false
    // parses them as a layout for fromJson().
    QTest::addColumn<bool>("paste");
    QTest::newRow("image from /dev/zero in a layout")
        << "text-html-image-from-dev-zero.lay" << false;
    QTest::newRow("image from /dev/zero in a paste")
        << "paste-text-html-image-from-dev-zero.json" << true;
    QTest::newRow("18 nested tables in a layout") << "text-html-18-nested-tables.lay" << false;
    // Found by fuzzing: leaving tags out changed how the later ones paired up, so a second
    // reading bounded the text differently.
    QTest::newRow("tags that pair differently once bounded")
        << "fuzz-text-tags-pair-differently-when-bounded.lay" << false;
    // Found by fuzzing: "<<!--" is a tag to Qt's parser, not a comment, so the tables after it
    // are parsed.
    QTest::newRow("tables after a comment inside a tag")
        << "fuzz-text-tables-after-a-comment-inside-a-tag.lay" << false;
}

void tst_RichTextGuard::hostileSamplesLoadQuickly()
{
    QFETCH(QString, file);
    QFETCH(bool, paste);
    const QByteArray bytes = readFile(QStringLiteral(TEST_DATA_DIR "/hostile/") + file);
    QVERIFY(!bytes.isEmpty());

    if (paste) {
        auto *mime = new QMimeData;
        mime->setData("Screen/ItemsJson", bytes);
        // The clipboard takes ownership of the mime object, so it is not deleted here.
        QApplication::clipboard()->setMimeData(mime);
        m_canvas->pasteShortcutActivated();
    } else {
        m_canvas->fromJson(QJsonDocument::fromJson(bytes).object());
    }
    // Guards the last() call below, which must not be used on an empty list.
    QVERIFY(!m_canvas->allItems().isEmpty());
    auto *text = qobject_cast<TextOutput *>(m_canvas->allItems().last()->content());
    QVERIFY(text);
    // Grabbing the window forces a paint, so the cost of laying out and drawing the text falls
    // inside the test.
    m_window->grab();
    // Without the bound these take minutes (or read without end): the test program's time
    // limit catches that; the structure checks below catch a bound that is too loose.
    QVERIFY(
        RichTextGuard::tableDepth(*text->editor()->document()) <= RichTextGuard::maximumTableDepth);
    // Applies only to samples with "tables" in their file name: it shows that bounding the tables
    // did not drop the text within them.
    QVERIFY(!file.contains("tables") || text->editor()->document()->toPlainText().contains("x"));

    // Saved and opened again, the layout saves the same bytes.
    const QByteArray saved = QJsonDocument(m_canvas->toJson()).toJson();
    m_canvas->fromJson(QJsonDocument::fromJson(saved).object());
    QCOMPARE(QJsonDocument(m_canvas->toJson()).toJson(), saved);
}

void tst_RichTextGuard::nestingIsBounded_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("tables"); // the table depth the document keeps
    QTest::addColumn<bool>("plain"); // whether only the plain text is kept

    QTest::newRow("tables five deep") << nestedTables(5) << 0 << true;
    QTest::newRow("tables thirty deep") << nestedTables(30) << 0 << true;
    // Qt makes one table around them.
    QTest::newRow("rows and cells without tables")
        << QString("<tr><td><p>").repeated(40) + "x" << 1 << false;
    // At its deepest this has 50 divs plus 3 times table, row and cell, 59 open elements, which is
    // under the sixty-four that the list row passes. In the next row 100 divs exceed that before
    // the first table opens, so no table remains.
    QTest::newRow("tables inside deep divs")
        << nested("<div>", "</div>", 50, nestedTables(3)) << 3 << false;
    QTest::newRow("tables below too deep divs")
        << nested("<div>", "</div>", 100, nestedTables(3)) << 0 << false;
    QTest::newRow("20000 unclosed divs") << QString("<div>").repeated(20000) + "x" << 0 << false;
    QTest::newRow("20000 nested spans")
        << nested("<span style=\"font-size:9pt\">", "</span>", 20000, "x") << 0 << false;
    QTest::newRow("deep lists") << nested("<ul><li>", "</li></ul>", 5000, "x") << 0 << false;
    QTest::newRow("mis-nested closes") << QString("<b><i></u>").repeated(5000) + "x" << 0 << false;
    QTest::newRow("a comment opened inside a tag")
        << "<table><tr><td><<!--" + nestedTables(30) << 0 << true;
    // Qt's parser makes one table of these; the depth is what it builds, not what it reads.
    QTest::newRow("a tag inside a tag")
        << QString("<b <table><tr><td>").repeated(10) + "x" << 1 << false;
    QTest::newRow("unknown element names, 20000 deep")
        << QString::fromUtf8("<\u00e9l\u00e9ment>").repeated(20000) + "x" << 0 << false;
    // The opening part ends in an unfinished "<td", so the next repetition starts inside that tag;
    // only the ">" in the inner text closes the last one.
    QTest::newRow("names with odd characters")
        << nested("<table\"a><tr/b><td", "</td></tr></table>", 30, ">x") << 1 << false;
    QTest::newRow("spaces inside the tags")
        << nested("< table><tr ><td\n>", "</td></tr></table>", 30, "x") << 0 << true;
}

void tst_RichTextGuard::nestingIsBounded()
{
    QFETCH(QString, html);
    QFETCH(int, tables);
    QFETCH(bool, plain);

    const QString bounded = RichTextGuard::bounded(html);
    TextOutput *text = textItem(html);
    QVERIFY(text);
    QTextDocument *document = text->editor()->document();
    text->grab();

    QCOMPARE(RichTextGuard::tableDepth(*document), tables);
    // Measures the built frames independently of the guard's own tableDepth(); the extra 1 is the
    // root frame.
    QVERIFY(nestingDepth(document->rootFrame()) <= RichTextGuard::maximumTableDepth + 1);
    // The text itself is kept, and the item keeps (and saves) what it shows.
    QVERIFY(document->toPlainText().contains("x"));
    QCOMPARE(text->getValue("Text").toString(), bounded);
    // Table markup may remain only in rows that keep a table: "tables inside deep divs" expects
    // it, while the plain rows and those with depth 0 expect none.
    QCOMPARE(bounded.contains("<t"), !plain && tables > 0);
    // Bounding must be idempotent, because kept text is bounded again when a saved layout is
    // opened.
    QCOMPARE(RichTextGuard::bounded(bounded), bounded);
}

void tst_RichTextGuard::pasteIntoTheEditorIsBounded()
{
    TextOutput *text = textItem("start");
    QVERIFY(text);
    CustomTextEditor *editor = text->editor();
    // A read-only Qt text edit ignores paste(), which would leave nothing to check.
    editor->setReadOnly(false);
    editor->moveCursor(QTextCursor::End);

    auto *mime = new QMimeData;
    mime->setHtml(nestedTables(20) + "<img src=\"" + m_dir.filePath("red.png") + "\">");
    // Plain text is offered beside the HTML, and both contain "x", so the check below holds
    // whichever form the editor inserts.
    mime->setText("x");
    QApplication::clipboard()->setMimeData(mime);
    editor->paste();
    editor->grab();
    QVERIFY(RichTextGuard::tableDepth(*editor->document()) <= RichTextGuard::maximumTableDepth);
    QVERIFY(editor->document()->toPlainText().contains("x"));
    // Without the frame's marks: the text is cut, which its red corner shows.
    m_canvas->goToRenderMode();
    QVERIFY(!hasRed(editor->grab().toImage()));
    // The canvas is shared, so the mode is put back for the slot that runs next.
    m_canvas->goOutRenderMode();
}

void tst_RichTextGuard::valueTypedOverIsBounded_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("value");
    // A single unbroken word, three times the permitted length.
    const QString word = QString(TextBound::maximumWordLength * 3, QLatin1Char('W'));
    QTest::newRow("over tables") << nestedTables(3) << "12:34";
    QTest::newRow("over rows without tables") << QString("<tr><td><p>").repeated(40) + "x"
                                              << "1\n2";
    QTest::newRow("over deep lists") << nested("<ul><li>", "</li></ul>", 50, "x") << "a\nb\nc";
    QTest::newRow("over 20000 nested spans")
        << nested("<span style=\"font-size:9pt\">", "</span>", 20000, "x") << "7";
    // A value that no field filling has bounded before.
    QTest::newRow("a word too long") << "<p>0</p>" << word;
    // Three characters per repetition make the value three times maximumLength, while its words
    // stay short, so here it is the total length that counts.
    QTest::newRow("a text too long over tables")
        << nestedTables(2) << QString("ab ").repeated(TextBound::maximumLength);
}

void tst_RichTextGuard::valueTypedOverIsBounded()
{
    QFETCH(QString, html);
    QFETCH(QString, value);
    TextOutput *text = textItem(html);
    QVERIFY(text);
    // The value replaces what the item held: the text must equal the bounded value alone, and no
    // table from the earlier HTML may survive.
    text->typeOver(value);
    QTextDocument *document = text->editor()->document();
    QCOMPARE(document->toPlainText(), TextBound::boundedPlain(value));
    QCOMPARE(RichTextGuard::tableDepth(*document), 0);
    // What the item keeps (and saves) passes both bounds unchanged.
    const QString kept = text->getValue("Text").toString();
    QCOMPARE(RichTextGuard::bounded(kept), kept);
    QCOMPARE(TextBound::bounded(kept), kept);
}

// Supplies the application object that the widgets and clipboard need. The moc output is included
// after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_RichTextGuard)
#include "tst_RichTextGuard.moc"
