/*
 * Checks how a Screen is written to a JSON document by toJson() and read back by fromJson(): the
 * canvas's size and colour, the item records, their order, and the limits put on numbers. The
 * usual path is to load a document and compare what the canvas then shows; several tests go on to
 * save it, load the result into a second canvas and compare the bytes. Loading replaces the items,
 * clears the selection and the edited mark, and applies the limits, so that a second save changes
 * nothing. The canvases of a test live in one window, which owns them.
 */
#include "content/CustomTextEditor.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTextCursor>
#include <QtTest>

namespace {
using TestFiles::readFile;

// QJsonObject keeps its keys sorted, so equal contents give equal bytes and documents can be
// compared as text.
QByteArray documentText(const Screen &canvas)
{
    return QJsonDocument(canvas.toJson()).toJson();
}

QStringList itemNames(const Screen &canvas)
{
    QStringList names;
    for (ScreenItem *item : canvas.allItems())
        names << item->getMyName();
    return names;
}

// Taken from QObject's child list, to find frames that a load left behind on the canvas although
// allItems() no longer has them.
QList<ScreenItem *> screenItemChildren(Screen *canvas)
{
    return canvas->findChildren<ScreenItem *>(QString(), Qt::FindDirectChildrenOnly);
}
}

class tst_LayoutDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyCanvasIsBuiltInLayout();
    void backgroundColourAsLowerCaseHex_data();
    void backgroundColourAsLowerCaseHex();
    void canvasParametersAreRead_data();
    void canvasParametersAreRead();
    void loadingReplacesEverything();
    void sameNameLoadsAsTwoItems();
    void handWrittenLayoutLoads();
    void roundTripKeepsBytes();
    void malformedDocumentLoadsSafely_data();
    void malformedDocumentLoadsSafely();
    void readLimitsOnce_data();
    void readLimitsOnce();
    void wrongTypesReadAsTheItemShowsThem_data();
    void wrongTypesReadAsTheItemShowsThem();

private:
    // The new canvas belongs to m_window, so the caller need not delete it, and it is gone after
    // cleanup().
    Screen *newCanvas();

    // Shown inside a window of ordinary size, as in the program's scroll area, so that a
    // huge canvas never needs a huge window.
    QWidget *m_window = nullptr;
    Screen *m_canvas = nullptr;
};

void tst_LayoutDocument::init()
{
    m_window = new QWidget;
    m_window->resize(900, 500);
    m_canvas = newCanvas();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_LayoutDocument::cleanup()
{
    // Deletes the canvases too, as they are its children; m_canvas only has to be cleared.
    delete m_window;
    m_window = nullptr;
    m_canvas = nullptr;
}

Screen *tst_LayoutDocument::newCanvas()
{
    auto *canvas = new Screen(m_window);
    canvas->setFixedSize(800, 400);
    // A child added to a window that is already visible stays hidden until it is shown, and tests
    // call this in mid-run.
    canvas->show();
    return canvas;
}

void tst_LayoutDocument::emptyCanvasIsBuiltInLayout()
{
    // A layout compiled into the program as a resource. To match byte for byte, it has to be
    // formatted just as QJsonDocument writes it.
    const QByteArray builtIn = readFile(":/assets/resources/empty.lay");
    QVERIFY(!builtIn.isEmpty());
    QCOMPARE(documentText(*m_canvas), builtIn);

    // Reading it gives the same canvas back, unedited.
    m_canvas->newItem("Text");
    // Items, colour and width are all changed first, so that equal bytes afterwards show the load
    // set each of them back.
    m_canvas->setBackgrounColor(Qt::red);
    m_canvas->setWidgth(1000);
    m_canvas->fromJson(QJsonDocument::fromJson(builtIn).object());
    QCOMPARE(documentText(*m_canvas), builtIn);
    QVERIFY(!m_canvas->isEdited());
}

void tst_LayoutDocument::backgroundColourAsLowerCaseHex_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("written");
    // Each part takes two lower-case digits: 255 is ff, 8 is 08 with its leading zero, and 0 is
    // 00.
    QTest::newRow("red 255, green 8, blue 0") << QColor(255, 8, 0) << "#ff0800";
    QTest::newRow("alpha is not stored") << QColor(0xab, 0xcd, 0xef, 0x40) << "#abcdef";
    // A canvas without a valid colour is written as black.
    QTest::newRow("invalid colour") << QColor() << "#000000";
}

void tst_LayoutDocument::backgroundColourAsLowerCaseHex()
{
    QFETCH(QColor, colour);
    QFETCH(QString, written);
    m_canvas->setBackgrounColor(colour);
    const QJsonObject parameters = m_canvas->toJson().value("parameters").toObject();
    QCOMPARE(parameters.value("Background Color"), QJsonValue(written));
    QCOMPARE(parameters.value("Width"), QJsonValue(800));
    QCOMPARE(parameters.value("Height"), QJsonValue(400));
    // Width, Height and Background Color, and nothing else.
    QCOMPARE(parameters.keys().size(), 3);
}

void tst_LayoutDocument::canvasParametersAreRead_data()
{
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("written");

    QTest::newRow("whole numbers") << QByteArray(R"({"Width": 1024, "Height": 256,
        "Background Color": "#10A0FF"})")
                                   << QSize(1024, 256) << QColor(16, 160, 255) << "#10a0ff";
    // 640.5 is not rounded: a width that is no whole number is treated like a missing one and ends
    // at the smallest size, 10.
    QTest::newRow("width 640.5") << QByteArray(R"({"Width": 640.5, "Height": 400})")
                                 << QSize(10, 400) << QColor() << "#000000";
    // Unlike the geometry of an item, the canvas's size is not read from text.
    QTest::newRow("sizes as strings") << QByteArray(R"({"Width": "800", "Height": "400"})")
                                      << QSize(10, 10) << QColor() << "#000000";
    QTest::newRow("nothing") << QByteArray("{}") << QSize(10, 10) << QColor() << "#000000";
    QTest::newRow("negative") << QByteArray(R"({"Width": -20, "Height": 400})") << QSize(10, 400)
                              << QColor() << "#000000";
    QTest::newRow("below the smallest canvas")
        << QByteArray(R"({"Width": 7, "Height": 9})") << QSize(10, 10) << QColor() << "#000000";
    QTest::newRow("largest canvas") << QByteArray(R"({"Width": 10000, "Height": 10000})")
                                    << QSize(10000, 10000) << QColor() << "#000000";
    // 3e9 does not fit a 32-bit int but still ends at the upper limit; the same holds for 1e12
    // below, and -1e300 ends at the lower one.
    QTest::newRow("beyond the largest canvas") << QByteArray(R"({"Width": 10001, "Height": 3e9})")
                                               << QSize(10000, 10000) << QColor() << "#000000";
    QTest::newRow("beyond an integer") << QByteArray(R"({"Width": 1e12, "Height": -1e300})")
                                       << QSize(10000, 10) << QColor() << "#000000";
    QTest::newRow("short form") << QByteArray(R"({"Width": 10, "Height": 10,
        "Background Color": "#abc"})")
                                << QSize(10, 10) << QColor(0xaa, 0xbb, 0xcc) << "#aabbcc";
    QTest::newRow("colour name") << QByteArray(R"({"Width": 10, "Height": 10,
        "Background Color": "white"})")
                                 << QSize(10, 10) << QColor(Qt::white) << "#ffffff";
    // The first pair of digits is the alpha. The canvas keeps it, but the written colour has only
    // the other three pairs.
    QTest::newRow("alpha form") << QByteArray(R"({"Width": 10, "Height": 10,
        "Background Color": "#80ff0000"})")
                                << QSize(10, 10) << QColor(255, 0, 0, 0x80) << "#ff0000";
    QTest::newRow("unparsable colour") << QByteArray(R"({"Width": 10, "Height": 10,
        "Background Color": "reddish"})")
                                       << QSize(10, 10) << QColor() << "#000000";
    QTest::newRow("colour as number") << QByteArray(R"({"Width": 10, "Height": 10,
        "Background Color": 16711680})")
                                      << QSize(10, 10) << QColor() << "#000000";
}

void tst_LayoutDocument::canvasParametersAreRead()
{
    QFETCH(QByteArray, parameters);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    QFETCH(QString, written);
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(parameters, &error);
    // Makes sure the row's own JSON is sound; otherwise a typing error would load as an empty
    // object and look like missing parameters.
    QCOMPARE(error.error, QJsonParseError::NoError);

    m_canvas->fromJson(
        QJsonObject { { "items", QJsonArray() }, { "parameters", parsed.object() } });

    QCOMPARE(m_canvas->size(), size);
    // The held colour and the written one are compared apart, since they differ for an alpha or an
    // invalid colour.
    QCOMPARE(m_canvas->backgroundColor(), colour);
    QCOMPARE(m_canvas->toJson().value("parameters").toObject().value("Background Color"),
        QJsonValue(written));
    QVERIFY(!m_canvas->isEdited());
}

void tst_LayoutDocument::loadingReplacesEverything()
{
    m_canvas->newItem("Text");
    m_canvas->newItem("Text");
    m_canvas->newItem("Shape");
    QPointer<ScreenItem> old = m_canvas->allItems().first();
    auto *editing = qobject_cast<TextOutput *>(m_canvas->allItems().at(1)->content());
    // Opens the second text for editing, so that the load has to do away with an item whose editor
    // is in use.
    QTest::mouseDClick(editing->frame(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 25));
    QVERIFY(editing->isEditing());
    QVERIFY(m_canvas->isEdited());

    const QJsonObject document {
        { "items",
            QJsonArray { QJsonObject { { "Type", "Text" }, { "ScreenItemName", "Score" } } } },
        { "parameters", QJsonObject { { "Width", 640 }, { "Height", 480 } } }
    };
    m_canvas->fromJson(document);

    // Destroyed at once, not on the next pass of the event loop.
    QVERIFY(old.isNull());
    QCOMPARE(itemNames(*m_canvas), QStringList { "Score" });
    QCOMPARE(m_canvas->allItems(), screenItemChildren(m_canvas));
    QVERIFY(m_canvas->selectedItems().isEmpty());
    QCOMPARE(m_canvas->size(), QSize(640, 480));
    QVERIFY(!m_canvas->isEdited());

    // Two texts were numbered before the load, yet the count begins at 0 again.
    m_canvas->newItem("Text");
    QCOMPARE(m_canvas->allItems().last()->getMyName(), QStringLiteral("Text 0"));
}

void tst_LayoutDocument::sameNameLoadsAsTwoItems()
{
    // Names are no keys: equal records make two separate items, and no name is changed to tell
    // them apart.
    const QJsonObject twin { { "Type", "Text" }, { "ScreenItemName", "Text 0" }, { "X", 5 } };
    m_canvas->fromJson(QJsonObject { { "items", QJsonArray { twin, twin } } });
    QCOMPARE(itemNames(*m_canvas), (QStringList { "Text 0", "Text 0" }));
    QVERIFY(m_canvas->allItems().at(0) != m_canvas->allItems().at(1));
}

void tst_LayoutDocument::handWrittenLayoutLoads()
{
    // TEST_DATA_DIR has to be a string literal, as the compiler joins it with the file name.
    const QByteArray text = readFile(TEST_DATA_DIR "/scoreboard.lay");
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(text, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);

    m_canvas->fromJson(parsed.object());

    QCOMPARE(m_canvas->size(), QSize(1024, 256));
    QCOMPARE(m_canvas->backgroundColor(), QColor(0x10, 0x20, 0x30));
    QCOMPARE(itemNames(*m_canvas), (QStringList { "Clock", "Home", "Frame" }));
    const QList<ScreenItem *> items = m_canvas->allItems();
    QCOMPARE(items.at(0)->geometry(), QRect(10, 20, 300, 80));
    QCOMPARE(items.at(1)->geometry(), QRect(10, 150, 200, 60));
    // The stacking follows the document: the last record is on top.
    QCOMPARE(m_canvas->childAt(15, 25), static_cast<QWidget *>(items.at(2)));

    auto *clock = qobject_cast<TextOutput *>(items.at(0)->content());
    QTextCursor cursor(clock->editor()->document());
    // charFormat() describes the character before the cursor, so position 1 gives the format of
    // the first character.
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(cursor.charFormat().fontPointSize(), 48.0);
    QCOMPARE(clock->editor()->toPlainText(), QStringLiteral("12:00"));

    const QJsonObject home = m_canvas->toJson().value("items").toArray().at(1).toObject();
    // A text item records its size and its switches as strings, while X and Align_int stay
    // numbers.
    QCOMPARE(home.value("Size"), QJsonValue("24"));
    QCOMPARE(home.value("Auto Size"), QJsonValue("false"));
    QCOMPARE(home.value("Italic"), QJsonValue("true"));
    QCOMPARE(home.value("X"), QJsonValue(10));
    QCOMPARE(home.value("Align_int"), QJsonValue(11));
    QCOMPARE(home.value("ScreenItemName"), QJsonValue("Home"));
    // A member that the item does not know is dropped on loading and does not come back on saving.
    QVERIFY(!home.contains("Unknown Member"));
}

void tst_LayoutDocument::roundTripKeepsBytes()
{
    m_canvas->setFixedSize(1200, 600);
    m_canvas->setBackgrounColor(QColor(1, 2, 3));
    const QStringList types = { "Text", "Shape", "Text", "Text", "Shape", "Text" };
    // Gives each item values of its own, so that mixed-up records would show. The item at 3, a
    // text, gets X 120, Y 75, W 190, H 51 and size 20.
    for (int i = 0; i < types.size(); ++i) {
        m_canvas->newItem(types.at(i));
        ScreenItem *item = m_canvas->allItems().last();
        item->setValue("X", 40 * i);
        item->setValue("Y", 25 * i);
        item->setValue("W", 100 + 30 * i);
        item->setValue("H", 30 + 7 * i);
        if (types.at(i) == QLatin1String("Text")) {
            item->setValue("Text", QStringLiteral("<p>Line %1</p>").arg(i));
            item->setValue("Size", 8 + 4 * i);
            item->setValue("Bold", i % 2 == 0);
            // Only the texts get here, at 0, 2, 3 and 5, which gives 11, 33, 11 and 33.
            item->setValue("Align_int", 11 + 10 * (i % 3) + i % 3);
            item->setValue("Text Type", i == 3 ? "Period" : "Text");
            item->setValue("Color", "#00ff7f");
        }
    }
    // Renames the third text, Text 2, so the expected names jump from Text 1 to Text 3.
    m_canvas->allItems().at(3)->setMyName("Period");
    const QByteArray saved = documentText(*m_canvas);

    Screen *fresh = newCanvas();
    fresh->fromJson(QJsonDocument::fromJson(saved).object());
    QCOMPARE(documentText(*fresh), saved);
    QCOMPARE(itemNames(*fresh),
        (QStringList { "Text 0", "Shape 0", "Text 1", "Period", "Shape 1", "Text 3" }));

    // Save, clear, reload on the same canvas.
    m_canvas->fromJson(QJsonDocument::fromJson(readFile(":/assets/resources/empty.lay")).object());
    // Emptied in between, so that the second load cannot pass on items still left from before.
    QVERIFY(m_canvas->allItems().isEmpty());
    m_canvas->fromJson(QJsonDocument::fromJson(saved).object());
    QCOMPARE(documentText(*m_canvas), saved);
}

void tst_LayoutDocument::malformedDocumentLoadsSafely_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("items");

    QTest::newRow("root is an array") << QByteArray(R"([{"Type": "Text"}])") << 0;
    QTest::newRow("empty object") << QByteArray("{}") << 0;
    // Six entries, of which only the last is an object; the record inside the nested array is not
    // looked for.
    QTest::newRow("items not objects")
        << QByteArray(R"({"items": [1, "Text", null, [{"Type": "Text"}], true, {"Type": "Text"}]})")
        << 1;
    QTest::newRow("items is an object") << QByteArray(R"({"items": {"Type": "Text"}})") << 0;
    QTest::newRow("parameters is an array")
        << QByteArray(R"({"parameters": [800, 400], "items": [{"Type": "Shape"}]})") << 1;
    // Wrong value types do not cost the item: both records still load.
    QTest::newRow("numbers where strings belong") << QByteArray(R"({"items": [
        {"Type": "Text", "Text": 5, "Font": 12, "Color": 255, "Text Type": 3,
         "Bold": 1, "ScreenItemName": 7},
        {"Type": "Shape", "Shape": 2, "Color": 1, "Border Color": 0.5}]})")
                                                  << 2;
    QTest::newRow("strings where numbers belong") << QByteArray(R"({
        "parameters": {"Width": "800", "Height": "400"},
        "items": [{"Type": "Text", "X": "10", "Y": "abc", "W": "200", "H": "-5",
                   "Align_int": "13", "Size": "big"},
                  {"Type": "Shape", "Opacity": "half", "Line Width": "x"}]})")
                                                  << 2;
    QTest::newRow("arrays and objects as values") << QByteArray(R"({"items": [
        {"Type": "Text", "X": {"a": 1}, "Text": ["a"], "Size": {}, "Bold": [true],
         "ScreenItemName": {"n": 1}}]})") << 1;
    QTest::newRow("nulls everywhere") << QByteArray(R"({"parameters": null, "items": [
        {"Type": "Text", "Text": null, "X": null, "Y": null, "W": null, "H": null,
         "Size": null, "Align_int": null, "Color": null, "ScreenItemName": null}]})")
                                      << 1;
    // Seven records, of which only the Shape at the end has a type name the canvas knows; the
    // others are skipped without stopping the load.
    QTest::newRow("missing, unknown and odd types") << QByteArray(R"({"items": [
        {"X": 1}, {"Type": "Video Viewer"}, {"Type": "text"}, {"Type": 5}, {"Type": null},
        {"Type": ["Text"]}, {"Type": "Shape"}]})") << 1;
    // Sizes below zero and far beyond an int; the four items have to be created all the same.
    QTest::newRow("huge and negative sizes") << QByteArray(R"({
        "parameters": {"Width": 1e12, "Height": -400},
        "items": [{"Type": "Text", "X": 1e12, "Y": -1e12, "W": 1e9, "H": -40, "Size": -3},
                  {"Type": "Text", "W": 16777216, "H": 2147483648, "Size": 0},
                  {"Type": "Text", "Size": 1e9, "Align_int": -2147483648},
                  {"Type": "Shape", "W": -1, "H": 1e300, "Line Width": 1e9}]})")
                                             << 4;
    QTest::newRow("huge canvas") << QByteArray(R"({
        "parameters": {"Width": 100000, "Height": 100000, "Background Color": "#fff"},
        "items": [{"Type": "Text", "X": 99000, "Y": 99000, "W": 5000, "H": 5000}]})")
                                 << 1;
    QTest::newRow("every type, nothing else") << QByteArray(R"({"items": [
        {"Type": "Text"}, {"Type": "Shape"}, {"Type": "Image Viewer"},
        {"Type": "Animation Viewer"}]})") << 4;
}

void tst_LayoutDocument::malformedDocumentLoadsSafely()
{
    QFETCH(QByteArray, text);
    QFETCH(int, items);
    // An item that the load has to remove; without it, the rows that expect 0 items would also
    // pass if nothing was loaded.
    m_canvas->newItem("Text");

    // As the program reads a file: a root that is not an object reads as an empty one.
    m_canvas->fromJson(QJsonDocument::fromJson(text).object());

    QCOMPARE(m_canvas->allItems().size(), items);
    QCOMPARE(m_canvas->allItems(), screenItemChildren(m_canvas));
    QVERIFY(m_canvas->selectedItems().isEmpty());
    QVERIFY(!m_canvas->isEdited());

    // What was read can be written and read again.
    const QByteArray saved = documentText(*m_canvas);
    Screen *fresh = newCanvas();
    fresh->fromJson(QJsonDocument::fromJson(saved).object());
    // Only count and children are compared here; readLimitsOnce() compares the bytes.
    QCOMPARE(fresh->allItems().size(), items);
    QCOMPARE(fresh->allItems(), screenItemChildren(fresh));
}

void tst_LayoutDocument::readLimitsOnce_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QSize>("canvas");
    // Of the last item; a missing size reads as 0. Positions are kept from -10000 to 10000,
    // sizes up to 10000, and a frame over the canvas's edge is not cut: it is read as written.
    QTest::addColumn<QRect>("frame");

    QTest::newRow("canvas 7 wide (sample)")
        << readFile(TEST_DATA_DIR "/hostile/canvas-outside-10-to-10000.lay") << QSize(10, 10)
        << QRect(0, 0, 0, 0);
    QTest::newRow("image at the smallest int (sample)")
        << readFile(TEST_DATA_DIR "/hostile/image-x-at-int-min.lay") << QSize(800, 400)
        << QRect(-10000, 5, 0, 0);
    // The frame is that of the Shape; numbers too large for an int are drawn to the nearer limit,
    // such as X -2147483649 to -10000. The Text before it counts in the comparison of bytes only.
    QTest::newRow("numbers at the limits of int") << QByteArray(R"({
        "parameters": {"Width": 800, "Height": 400},
        "items": [{"Type": "Text", "X": 1e10, "Y": 2147483647, "W": 1e300, "H": 4294967296},
                  {"Type": "Shape", "X": -2147483649, "Y": -1e10, "W": 2147483647,
                   "H": 2147483647}]})") << QSize(800, 400)
                                                  << QRect(-10000, -10000, 10000, 10000);
    // A blank before the number is allowed. Text that does not fit an int reads as 0, as for H
    // here, whereas a plain number of that size would end at 10000.
    QTest::newRow("numbers as text at the limits of int") << QByteArray(R"({
        "parameters": {"Width": 800, "Height": 400},
        "items": [{"Type": "Shape", "X": "2147483647", "Y": " -2147483648", "W": "2147483647",
                   "H": "99999999999999999999"}]})") << QSize(800, 400)
                                                          << QRect(10000, -10000, 10000, 0);
    // The frame reaches from 9990 to 19990, far past the canvas, since position and size are
    // limited each by itself.
    QTest::newRow("beyond the canvas") << QByteArray(R"({
        "parameters": {"Width": 100000, "Height": 20},
        "items": [{"Type": "Text", "X": 9990, "Y": 5, "W": 50000, "H": 50000}]})")
                                       << QSize(10000, 20) << QRect(9990, 5, 10000, 10000);
    QTest::newRow("left of and above the canvas") << QByteArray(R"({
        "parameters": {"Width": 64, "Height": 32},
        "items": [{"Type": "Shape", "X": -1, "Y": -7, "W": 20, "H": 10}]})")
                                                  << QSize(64, 32) << QRect(-1, -7, 20, 10);
}

void tst_LayoutDocument::readLimitsOnce()
{
    QFETCH(QByteArray, text);
    QFETCH(QSize, canvas);
    QFETCH(QRect, frame);

    m_canvas->fromJson(QJsonDocument::fromJson(text).object());
    QCOMPARE(m_canvas->size(), canvas);
    // last() must not be called on an empty list.
    QVERIFY(!m_canvas->allItems().isEmpty());
    QCOMPARE(m_canvas->allItems().last()->geometry(), frame);

    // Save, open, save: the same bytes, since the limits were applied on the first read.
    const QByteArray saved = documentText(*m_canvas);
    Screen *fresh = newCanvas();
    fresh->fromJson(QJsonDocument::fromJson(saved).object());
    QCOMPARE(fresh->size(), canvas);
    QCOMPARE(documentText(*fresh), saved);
}

void tst_LayoutDocument::wrongTypesReadAsTheItemShowsThem_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key"); // of the last item; empty: only the general checks
    QTest::addColumn<QJsonValue>("recorded");

    // No key, because several members are wrong at once; the checks on frames, copies and bytes
    // still run.
    QTest::newRow("null, texts, lists and objects for the geometry (sample)")
        << readFile(TEST_DATA_DIR "/hostile/record-values-of-the-wrong-json-type.lay") << QString()
        << QJsonValue();
    // Builds a document with one item whose member %2 has the value %3. The value goes in as raw
    // JSON, so text needs its own quotes. For X, Y, W or H the member then stands there twice, and
    // the later one counts: X 10 followed by X "25" is recorded as 25.
    const auto item = [](const QString &type, const QString &key, const char *value) {
        return QStringLiteral(R"({"parameters": {"Width": 800, "Height": 400}, "items": [
            {"Type": "%1", "X": 10, "Y": 20, "W": 40, "H": 30, "%2": %3}]})")
            .arg(type, key, QLatin1String(value))
            .toUtf8();
    };
    QTest::newRow("picture height null")
        << item("Image Viewer", "H", "null") << "H" << QJsonValue(0);
    QTest::newRow("animation width a list")
        << item("Animation Viewer", "W", "[40]") << "W" << QJsonValue(0);
    QTest::newRow("shape X as text") << item("Shape", "X", R"("25")") << "X" << QJsonValue(25);
    QTest::newRow("shape Y as an object")
        << item("Shape", "Y", R"({"y": 1})") << "Y" << QJsonValue(0);
    QTest::newRow("shape opacity a list")
        << item("Shape", "Opacity", "[50]") << "Opacity" << QJsonValue(0);
    QTest::newRow("shape opacity as other text")
        << item("Shape", "Opacity", R"("half")") << "Opacity" << QJsonValue(0);
    // A shape records a real boolean, while a text item records the string false for the same
    // mistake in Bold.
    QTest::newRow("shape border an object")
        << item("Shape", "Border", "{}") << "Border" << QJsonValue(false);
    QTest::newRow("shape colour a list")
        << item("Shape", "Color", R"(["red"])") << "Color" << QJsonValue("");
    // A switch reads as a number here: true is 1.
    QTest::newRow("shape X a switch") << item("Shape", "X", "true") << "X" << QJsonValue(1);
    // The unusable list reads as 0, and the text item writes its size as a string.
    QTest::newRow("text size a list") << item("Text", "Size", "[12]") << "Size" << QJsonValue("0");
    QTest::newRow("text bold an object")
        << item("Text", "Bold", "{}") << "Bold" << QJsonValue("false");
    QTest::newRow("text type a list")
        << item("Text", "Text Type", R"(["Score"])") << "Text Type" << QJsonValue("");
    // What a layout written by the program holds stays as it is.
    QTest::newRow("text size as text")
        << item("Text", "Size", R"("12")") << "Size" << QJsonValue("12");
    // Not all odd values are replaced: null as a shape's colour, like the numbers for fill and
    // path below, is recorded as it was read.
    QTest::newRow("shape colour null") << item("Shape", "Color", "null") << "Color" << QJsonValue();
    QTest::newRow("shape fill a number") << item("Shape", "Fill", "2") << "Fill" << QJsonValue(2);
    QTest::newRow("picture path a number")
        << item("Image Viewer", "Path", "7") << "Path" << QJsonValue(7);
}

void tst_LayoutDocument::wrongTypesReadAsTheItemShowsThem()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QJsonValue, recorded);

    m_canvas->fromJson(QJsonDocument::fromJson(text).object());
    QVERIFY(!m_canvas->allItems().isEmpty());
    if (!key.isEmpty())
        QCOMPARE(m_canvas->allItems().last()->toJson().value(key), recorded);

    // Every record says where its frame is, and a copy made from it records the same.
    Screen *copies = newCanvas();
    for (ScreenItem *item : m_canvas->allItems()) {
        const QJsonObject record = item->toJson();
        // toInt() gives 0 for anything but a whole number, so a place recorded as text or null
        // would not match the frame, unless that is 0.
        const QRect recordedFrame(record.value("X").toInt(), record.value("Y").toInt(),
            record.value("W").toInt(), record.value("H").toInt());
        QCOMPARE(recordedFrame, item->geometry());
        ScreenItem *copy = copies->createItemFromJson(record);
        QVERIFY(copy);
        // The whole records are compared, so creating an item from a record must not change a
        // single member once it has been written.
        QCOMPARE(copy->toJson(), record);
    }

    const QByteArray saved = documentText(*m_canvas);
    Screen *fresh = newCanvas();
    fresh->fromJson(QJsonDocument::fromJson(saved).object());
    QCOMPARE(documentText(*fresh), saved);
}

QTEST_MAIN(tst_LayoutDocument)
#include "tst_LayoutDocument.moc"
