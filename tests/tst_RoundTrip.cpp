/*
 * Checks that a layout keeps its pixels: an export taken after saving and opening again has to
 * equal the one taken before, and duplicated or pasted items have to paint like their source.
 * Table rows describe items as data, build() makes them on the main window's canvas with the calls
 * and clicks a user would cause, and exported() or paintedFrame() yields the images to compare.
 * The window is made once and shared, so init() empties its canvas before each row. Two further
 * tests read the text editor directly, for overflowing text and for a new item's formats.
 */
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "content/CustomTextEditor.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>
#include <QtTest>

namespace {
// One item made as a user makes it: its type, then values set one by one, in key order, then
// optionally a text typed in place.
struct Build
{
    QString type;
    // A QVariantMap sorts its keys, so the order written in a row has no effect: Align_int, Size,
    // W, H, X, Y is applied as Align_int, H, Size, W, X, Y.
    QVariantMap values;
    // Empty means that build() does not open the editor, so a row cannot ask for the text to be
    // cleared by typing.
    QString typed = QString();
};
using Builds = QList<Build>;

const QString longText = QStringLiteral("Home Visitor Period Shot Clock Fouls Bonus");

// The canvas size is tied to build(), which clicks at (415, 255) to leave the items: 5 pixels from
// the right and bottom edges of 420 by 260. Rows have to keep that corner free.
QJsonObject emptyLayout()
{
    return { { "items", QJsonArray() },
        { "parameters",
            QJsonObject {
                { "Width", 420 }, { "Height", 260 }, { "Background Color", "#102030" } } } };
}

// QCOMPARE on images compares the format too, so each picture read back gets the same one. A file
// that cannot be read gives a null image, and converting that gives a null image again.
QImage picture(const QString &path)
{
    QImage image(path);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The frame alone as the export paints it: no border, no selection mark.
QImage paintedFrame(ScreenItem *item)
{
    auto *canvas = qobject_cast<Screen *>(item->getScreen());
    // Render mode belongs to the whole canvas, so it is left again below before the image is
    // returned; otherwise later clicks in the same test would meet a canvas that is still
    // rendering.
    canvas->goToRenderMode();
    QImage image(item->size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Filling it gives the transparent parts of an item a fixed
    // background, without which two equal items could compare as different.
    image.fill(Qt::black);
    item->render(&image);
    canvas->goOutRenderMode();
    return image;
}

// Gives null for an item whose content is not a text. Callers that use the result unchecked pass
// items they created as "Text".
CustomTextEditor *editorOf(ScreenItem *item)
{
    auto *text = qobject_cast<TextOutput *>(item->content());
    return text ? text->editor() : nullptr;
}
}

// Needed for the Builds column: test data is stored by meta type, and QList<Build> gets its own
// from the one declared here for Build.
Q_DECLARE_METATYPE(Build)

class tst_RoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void reopenedLayoutExportsSamePixels_data();
    void reopenedLayoutExportsSamePixels();
    void copiesPaintLikeTheirSource_data();
    void copiesPaintLikeTheirSource();
    void overflowingTextShowsItsStart_data();
    void overflowingTextShowsItsStart();
    void textItemHoldsItsTextFromCreation();

private:
    void addRows();
    void build(const Builds &items);
    void typeInPlace(ScreenItem *item, const QString &text);
    QImage exported(const QString &name);

    // Layouts and exports go here under fixed names, so each row overwrites the files of the row
    // before. The directory is removed together with the test object.
    QTemporaryDir m_dir;
    MainWindow *m_window = nullptr;
    QString m_picturePath;
};

// Runs once, before the data functions, which is why addRows() can already put m_picturePath into
// its rows.
void tst_RoundTrip::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_window = new MainWindow;
    m_window->resize(1280, 800);
    m_window->show();
    // Exposure and activation are granted by the window system some time after the request, so
    // both are waited for. The typing tests need an active window for their keys.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    // A picture with an edge and a colour step, so that a shift shows.
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The yellow area leaves 10 pixels free on the left, 20 on the right, 5 above and 15 below, so
    // a mirrored picture differs from the original as well.
    QPainter(&image).fillRect(10, 5, 30, 20, Qt::yellow);
    m_picturePath = m_dir.filePath("picture.png");
    QVERIFY(image.save(m_picturePath));
}

// Qt Test calls this before each data row. Items left from the previous row would break the item
// counts and the use of allItems().last().
void tst_RoundTrip::init()
{
    m_window->screen()->fromJson(emptyLayout());
}

// Shared by both pixel tests, so that a new row covers reopening and copying alike. The nine
// alignments give three rows each, 27 in all, followed by five single rows.
void tst_RoundTrip::addRows()
{
    QTest::addColumn<Builds>("items");

    // Both digits run from 1 to 3, which gives nine combinations. The overflow test further down
    // names 21, 22 and 23 top, middle and bottom.
    const int alignments[] = { 11, 12, 13, 21, 22, 23, 31, 32, 33 };
    for (int align : alignments) {
        for (int size : { 8, 24 }) {
            QTest::addRow("text %d, %d pt, fits", align, size) << Builds { { "Text",
                { { "Align_int", align }, { "Size", size }, { "W", 160 }, { "H", 90 }, { "X", 30 },
                    { "Y", 20 } } } };
        }
        // Too high and too wide for its item: wraps, and the lines below are cut.
        QTest::addRow("text %d, 28 pt, overflows", align) << Builds { { "Text",
            { { "Align_int", align }, { "Size", 28 }, { "W", 90 }, { "H", 40 } }, longText } };
    }
    QTest::newRow("text typed in place, bold 18 pt") << Builds { { "Text",
        { { "Bold", true }, { "Size", 18 }, { "W", 200 }, { "H", 70 } }, "Game Clock" } };
    // With no values to set, the item keeps what newItem() gave it.
    QTest::newRow("text left untouched") << Builds { { "Text", {} } };
    QTest::newRow("shapes") << Builds {
        { "Shape", { { "Shape", "Rectangle" }, { "W", 80 }, { "X", 10 } } },
        { "Shape",
            { { "Shape", "Round Square" }, { "Color", "#ff0800" }, { "Border", true }, { "X", 150 },
                { "Y", 60 } } },
        { "Shape", { { "Shape", "Horizontal Line" }, { "Line Width", 5 }, { "Y", 200 } } }
    };
    // Path is used twice by build(): as the answer to the file dialog and then again as a value
    // set on the item.
    QTest::newRow("picture") << Builds { { "Image Viewer",
        { { "Path", m_picturePath }, { "X", 40 }, { "Y", 30 } } } };
    // The list order is the order of creation. The texts come last because they are meant to lie
    // over the shape and the picture.
    QTest::newRow("mixed, texts over a shape and a picture") << Builds {
        { "Shape", { { "W", 300 }, { "H", 120 }, { "Color", "#1e90ff" } } },
        { "Image Viewer", { { "Path", m_picturePath }, { "X", 200 }, { "Y", 100 } } },
        { "Text", { { "Align_int", 33 }, { "Size", 20 }, { "W", 250 }, { "H", 100 } } },
        { "Text",
            { { "Align_int", 12 }, { "Font", "DSEG7 Classic" }, { "Size", 30 },
                { "Color", "#00ff7f" }, { "X", 100 }, { "Y", 130 }, { "W", 200 }, { "H", 60 } } }
    };
}

// Creates the items in list order and leaves the canvas with no editor open and its pending events
// handled, so that callers can export or paint at once.
void tst_RoundTrip::build(const Builds &items)
{
    Screen *canvas = m_window->screen();
    for (const Build &build : items) {
        if (build.type == QLatin1String("Image Viewer")) {
            // A new picture item asks for its file at once.
            DialogScript dialogs(
                { DialogScript::fileName(build.values.value("Path").toString()) }, m_window);
            // The dialog opens inside this call, so the script that answers it has to exist
            // beforehand. The count after it catches a missing as well as a second dialog.
            canvas->newItem(build.type);
            QCOMPARE(dialogs.seen().size(), 1);
        } else {
            canvas->newItem(build.type);
        }
        // Relies on a new item being appended to the end of the canvas's list.
        ScreenItem *item = canvas->allItems().last();
        for (auto it = build.values.cbegin(); it != build.values.cend(); ++it)
            item->setValue(it.key(), it.value());
        if (!build.typed.isEmpty())
            typeInPlace(item, build.typed);
    }
    // Clicking the empty canvas ends any editing, as it does for a user.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(415, 255));
    for (ScreenItem *item : canvas->allItems()) {
        if (auto *text = qobject_cast<TextOutput *>(item->content()))
            QVERIFY2(!text->isEditing(), qPrintable(item->getMyName()));
    }
    // Back in the event loop, as after every action of a user: the frames lay out their
    // contents.
    QCoreApplication::processEvents();
}

// Replaces the item's text through real mouse and key events. Editing is still open on return; the
// click on the empty canvas in build() ends it.
void tst_RoundTrip::typeInPlace(ScreenItem *item, const QString &text)
{
    // A closed dialog does not hand the activation back on this platform; the user would
    // click the window first.
    if (!m_window->isActiveWindow()) {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    QTest::mouseDClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    CustomTextEditor *editor = editorOf(item);
    QVERIFY(editor && !editor->isReadOnly());
    // Selects the text already there, so that the first typed letter replaces it. Without this the
    // new letters would be mixed with the "Text" a new item starts with.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
}

// Returns a null image when the export reports failure or when the written file cannot be read.
QImage tst_RoundTrip::exported(const QString &name)
{
    const QString path = m_dir.filePath(name);
    if (!m_window->exportPicture(path))
        return {};
    return picture(path);
}

void tst_RoundTrip::reopenedLayoutExportsSamePixels_data()
{
    addRows();
}

void tst_RoundTrip::reopenedLayoutExportsSamePixels()
{
    QFETCH(Builds, items);
    build(items);

    const QImage before = exported("before.png");
    // Without this check, two failed exports would both be null and compare as equal.
    QVERIFY(!before.isNull());
    const QString layout = m_dir.filePath("layout.lay");
    m_window->saveFile(layout);
    m_window->openFile(layout);
    QCOMPARE(m_window->screen()->allItems().size(), items.size());

    QCoreApplication::processEvents();
    QCOMPARE(exported("opened.png"), before);
    // Painting changes nothing, and a reopened layout is as stable as a freshly built one.
    m_window->screen()->grab();
    QCOMPARE(exported("painted.png"), before);
    // Saves what was itself loaded from a file. A change that creeps in with each save and open
    // would show in this second pass.
    m_window->saveFile(layout);
    m_window->openFile(layout);
    QCoreApplication::processEvents();
    QCOMPARE(exported("reopened.png"), before);
}

void tst_RoundTrip::copiesPaintLikeTheirSource_data()
{
    addRows();
}

void tst_RoundTrip::copiesPaintLikeTheirSource()
{
    QFETCH(Builds, items);
    build(items);
    Screen *canvas = m_window->screen();
    // A copy of the list, so it keeps the sources alone while the canvas's own list grows below.
    const QList<ScreenItem *> sources = canvas->allItems();

    QList<QImage> originals;
    for (ScreenItem *source : sources)
        originals << paintedFrame(source);

    // Every item at once: each copy lies exactly over its source.
    canvas->selectAllShortcutActivated();
    sources.first()->duplicateSlot();
    // Copies are expected at the end of the list. With four sources, the duplicates are entries 4
    // to 7 and the pasted items 8 to 11, hence mid(4) here and mid(8) later.
    const QList<ScreenItem *> duplicates = canvas->allItems().mid(sources.size());
    QCOMPARE(duplicates.size(), sources.size());
    canvas->copyShortcutActivated();
    canvas->pasteShortcutActivated();
    const QList<ScreenItem *> pasted = canvas->allItems().mid(2 * sources.size());
    QCOMPARE(pasted.size(), sources.size());

    QCoreApplication::processEvents();
    // Pairs by index, so duplicating and pasting also have to keep the order of the items.
    for (int i = 0; i < sources.size(); ++i) {
        QCOMPARE(duplicates.at(i)->geometry(), sources.at(i)->geometry());
        QCOMPARE(pasted.at(i)->geometry(), sources.at(i)->geometry());
        QCOMPARE(paintedFrame(duplicates.at(i)), originals.at(i));
        QCOMPARE(paintedFrame(pasted.at(i)), originals.at(i));
    }
}

void tst_RoundTrip::overflowingTextShowsItsStart_data()
{
    QTest::addColumn<int>("align");
    QTest::newRow("top") << 21;
    QTest::newRow("middle") << 22;
    QTest::newRow("bottom") << 23;
}

void tst_RoundTrip::overflowingTextShowsItsStart()
{
    QFETCH(int, align);
    build({ { "Text",
        { { "Align_int", align }, { "Size", 28 }, { "W", 90 }, { "H", 40 },
            { "Auto Size", false } },
        longText } });
    ScreenItem *item = m_window->screen()->allItems().last();
    // Not scrolled to where the cursor ended, on the canvas or once reopened.
    QCOMPARE(editorOf(item)->verticalScrollBar()->value(), 0);
    // Counted from the item's top edge.
    const int margin = align == 21 ? 1 : 3;
    // The text is taller than the item, which leaves no spare height to share out. Middle and
    // bottom therefore expect the same small margin of 3, and top expects 1.
    QCOMPARE(editorOf(item)->document()->rootFrame()->frameFormat().topMargin(), qreal(margin));

    const QString layout = m_dir.filePath("overflow.lay");
    m_window->saveFile(layout);
    m_window->openFile(layout);
    QCoreApplication::processEvents();
    // Fetched again because opening the layout built new items; the pointer from before must not
    // be used.
    item = m_window->screen()->allItems().last();
    QCOMPARE(editorOf(item)->verticalScrollBar()->value(), 0);
    QCOMPARE(editorOf(item)->document()->rootFrame()->frameFormat().topMargin(), qreal(margin));
}

void tst_RoundTrip::textItemHoldsItsTextFromCreation()
{
    // On a canvas that is never shown nor painted: a new item and one built from a record
    // hold their text and formats as soon as they exist.
    Screen canvas;
    canvas.setFixedSize(400, 200);
    canvas.newItem("Text");
    ScreenItem *fresh = canvas.allItems().last();
    CustomTextEditor *editor = editorOf(fresh);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Text"));
    QTextCursor first(editor->document());
    // charFormat() describes the character before the cursor, so the cursor steps over the first
    // letter to read its format.
    first.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(first.charFormat().fontFamily(), QStringLiteral("Arial"));
    QCOMPARE(first.charFormat().fontPointSize(), 8.0);
    QCOMPARE(first.charFormat().foreground().color(), QColor(Qt::white));
    QCOMPARE(editor->document()->begin().blockFormat().alignment(), Qt::AlignCenter);

    // Starting from a full record means that the final comparison covers each key an item writes,
    // not just the four changed here.
    QJsonObject record = fresh->toJson();
    record["Text"] = QStringLiteral("<p>Home 12</p>");
    // Numbers and flags are given as strings because the last check compares JSON values exactly,
    // where "20" and 20 differ.
    record["Size"] = QStringLiteral("20");
    record["Color"] = QStringLiteral("#ff0800");
    record["Bold"] = QStringLiteral("true");
    ScreenItem *loaded = canvas.createItemFromJson(record);
    QVERIFY(loaded);
    editor = editorOf(loaded);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Home 12"));
    QTextCursor last(editor->document());
    last.movePosition(QTextCursor::End);
    QCOMPARE(last.charFormat().fontPointSize(), 20.0);
    QCOMPARE(last.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(last.charFormat().foreground().color(), QColor(0xff, 0x08, 0x00));
    // The item has to write back the short markup it was given, not a longer document made from it
    // by the editor.
    QCOMPARE(loaded->toJson(), record);
}

// Provides main() with an application object. The moc file is included after it because the class
// with Q_OBJECT is declared in a source file.
QTEST_MAIN(tst_RoundTrip)
#include "tst_RoundTrip.moc"
