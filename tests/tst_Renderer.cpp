/*
 * Checks the command-line renderer from outside: a test writes a layout, passes it to render() and
 * judges the exit status, the error lines and the bytes written. Its pictures are compared with
 * what the designer's window exports in this process, or with another run that should give the
 * same pixels. One temporary folder holds the layouts, pictures and results, and one designer
 * window serves the tests that need an export. initTestCase() has to come first, since it writes
 * every.lay with the picture files it names and opens that window. Raw stream frames and picture
 * files are both brought to three bytes a pixel before they are compared.
 */
#include "RendererRun.h"
#include "TestSupport.h"

#include "content/CustomTextEditor.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using TestFiles::entriesOf;
using TestFiles::readFile;
using TestFiles::writeFile;

// The places of the four texts in everyItemType(). They do not overlap each other or the other
// items, so a changed pixel can be put down to one text. The clock and the second score share
// columns 330 to 449 and are kept apart by their rows, 150 to 209 and 230 to 289.
const QRect scoreRect(10, 150, 300, 100);
const QRect clockRect(330, 150, 200, 60);
const QRect secondScoreRect(330, 230, 120, 60);
const QRect plainTextRect(460, 10, 160, 40);

using RendererRun::render;
using RendererRun::Run;

// Builds the record of one text item. Flags and the size go in as strings, while the alignment is
// a number. The item is named after its field, so "Home Score" gives "Home Score item", which the
// --list-fields test expects. Auto Size is on; scoreAndClock() turns it off afterwards where a
// text has to be cut.
QJsonObject text(const QString &field, const QString &html, const QRect &rect, const QString &font,
    int size, int align, const QString &color, bool bold = false)
{
    return { { "Type", "Text" }, { "ScreenItemName", field + " item" }, { "Text", html },
        { "Text Type", field }, { "X", rect.x() }, { "Y", rect.y() }, { "W", rect.width() },
        { "H", rect.height() }, { "Font", font }, { "Size", QString::number(size) },
        { "Auto Size", "true" }, { "Bold", bold ? "true" : "false" }, { "Italic", "false" },
        { "Underlined", "false" }, { "Align_int", align }, { "Color", color } };
}

// A layout with every item type: two texts for the home score, one for the clock, one
// without a field, a shape, a picture and an animation of one frame.
QJsonObject everyItemType(const QString &folder)
{
    // A blue picture with a yellow diagonal, so that a shifted, scaled or mirrored picture shows
    // in the comparison. The row is x * 30 / 40 in whole numbers: column 4 gives row 3 and the
    // last column, 39, gives row 29, still inside the picture.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor("#3080c0"));
    for (int x = 0; x < 40; ++x)
        picture.setPixelColor(x, x * 30 / 40, Qt::yellow);
    // Every call writes the two picture files again, as the records below name them by their path
    // in this folder. picturesBesideTheLayoutAreFound() copies the same files.
    picture.save(folder + "/picture.png");
    // The result of convert is not looked at here; initTestCase() checks that movie.gif exists.
    QProcess::execute(
        "/usr/bin/convert", { "-size", "20x20", "xc:#40ff40", folder + "/movie.gif" });

    const QJsonObject shape { { "Type", "Shape" }, { "ScreenItemName", "Ring" }, { "X", 5 },
        { "Y", 5 }, { "W", 200 }, { "H", 100 }, { "Shape", "Ellipse" }, { "Color", "#00ff00" },
        { "Fill", true }, { "Opacity", 60 }, { "Border", true }, { "Border Color", "#ffffff" },
        { "Line Width", 3 }, { "Align", "Center" } };
    const QJsonObject image { { "Type", "Image Viewer" }, { "ScreenItemName", "Logo" },
        { "X", 220 }, { "Y", 10 }, { "W", 80 }, { "H", 60 }, { "Path", folder + "/picture.png" } };
    const QJsonObject movie { { "Type", "Animation Viewer" }, { "ScreenItemName", "Flag" },
        { "X", 320 }, { "Y", 10 }, { "W", 50 }, { "H", 50 }, { "Path", folder + "/movie.gif" } };
    // Two items carry the field "Home Score", so one value has to reach both. The last one, of
    // type "Text", has no field and must stay as it is whatever values are given.
    const QJsonArray items { shape, image, movie,
        text("Home Score", "<p>0</p>", scoreRect, "DSEG7 Classic", 30, 33, "#ffff00", true),
        text("Game Clock", "<p>12:00</p>", clockRect, "Arial", 20, 22, "#ff0800"),
        text("Home Score", "<p>0</p>", secondScoreRect, "Play", 16, 11, "white"),
        text("Text", "<p>Visitors</p>", plainTextRect, "Arial", 14, 22, "#80ff80") };
    // At this size a raw frame takes 640 * 320 * 3 = 614400 bytes, the unit in which the stream
    // tests count frames.
    const QJsonObject parameters { { "Width", 640 }, { "Height", 320 },
        { "Background Color", "#203040" } };
    return { { "items", items }, { "parameters", parameters } };
}

// toJson() writes its indented form, with a space after each colon.
// picturesBesideTheLayoutAreFound() searches the file for text in that form, so a compact form
// would break it.
bool writeJson(const QString &path, const QJsonObject &object)
{
    return writeFile(path, QJsonDocument(object).toJson());
}

// Drops any alpha and brings the picture to the format of rawFrame(), so that the two can be
// compared directly. A file that cannot be read gives a null image, and two null images are equal:
// check the run's status or the export's result before comparing.
QImage pixels(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB888);
}

// Cuts one frame out of a raw stream, counting from 0. The bytes must hold at least index + 1
// whole frames of this size, three bytes a pixel with no gap between rows or frames.
QImage rawFrame(const QByteArray &bytes, int index, const QSize &size)
{
    // For 640 x 320 this is 614400, so frame 2 starts at byte 1228800. The offset below is
    // computed as qptrdiff so that a long stream does not overflow an int.
    const int frameBytes = size.width() * size.height() * 3;
    QImage frame(size, QImage::Format_RGB888);
    const char *data = bytes.constData() + qptrdiff(index) * frameBytes;
    // Copied row by row because QImage pads its rows to a multiple of four bytes and the stream
    // does not: a row of 3 pixels takes 9 bytes there but 12 in the image.
    for (int y = 0; y < size.height(); ++y)
        memcpy(frame.scanLine(y), data + y * size.width() * 3, size_t(size.width()) * 3);
    return frame;
}
}

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// to fill the rows of the test it is named after. The tests share the folder and the window, so
// each one that uses the window opens its own layout first.
class tst_Renderer : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before the tests and runs none of them if it fails, so they can rely on
    // what it prepares.
    void initTestCase();
    void pictureEqualsExport_data();
    void pictureEqualsExport();
    void setFillsLikeTypingOverTheText_data();
    void setFillsLikeTypingOverTheText();
    void streamGivesOneFramePerLine();
    void streamOfPngFrames();
    void streamAppliesWhatItCan_data();
    void streamAppliesWhatItCan();
    void unreadablePictureIsReported();
    void overflowIsReported_data();
    void overflowIsReported();
    void streamReportsEachOverflowOnce();
    void translucentCanvasStreamsItsColours();
    void listFieldsNamesTheItems();
    void fontsFolderOfTheWorkingDirectory();
    void helpAndVersion();
    void picturesBesideTheLayoutAreFound();
    void errorsWriteNothing_data();
    void errorsWriteNothing();

private:
    // Opens the layout in the designer and exports it through the same call as its menu.
    bool exportInDesigner(const QString &layout, const QString &picture);
    // The name has to be relative: QTemporaryDir::filePath() does not take absolute paths.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Members are destroyed in reverse order, so the window goes before the folder that holds the
    // files it opened.
    QTemporaryDir m_dir;
    QScopedPointer<ShownMainWindow> m_designer;
};

void tst_Renderer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFileInfo(qEnvironmentVariable("RENDERER_BINARY")).isExecutable());
    // The call also writes picture.png and movie.gif into the folder, as a side effect that later
    // tests need.
    QVERIFY(writeJson(path("every.lay"), everyItemType(m_dir.path())));
    QVERIFY(QFileInfo::exists(path("movie.gif")));
    // Made here and not as a plain member, so that no window is opened when one of the checks
    // above fails.
    m_designer.reset(new ShownMainWindow);
}

// The result is that of the export alone; what openFile() does with the layout shows only in the
// picture.
bool tst_Renderer::exportInDesigner(const QString &layout, const QString &picture)
{
    m_designer->window.openFile(layout);
    return m_designer->window.exportPicture(picture);
}

// The first three rows put one layout through three picture formats. Even the lossy jpg can be
// compared exactly, because both sides should encode the same pixels in the same way.
void tst_Renderer::pictureEqualsExport_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("suffix");
    const QString data = QStringLiteral(TEST_DATA_DIR);
    QTest::newRow("every item type, png") << "every.lay"
                                          << "png";
    QTest::newRow("every item type, bmp") << "every.lay"
                                          << "bmp";
    QTest::newRow("every item type, jpg") << "every.lay"
                                          << "jpg";
    QTest::newRow("scoreboard fixture") << data + "/scoreboard.lay"
                                        << "png";
    // One row for each layout found in the folder, so a file added there is tested without a
    // change here.
    for (const QString &name : QDir(data + "/hostile").entryList({ "*.lay" }, QDir::Files))
        QTest::newRow(qPrintable("hostile " + name)) << data + "/hostile/" + name << "png";
}

void tst_Renderer::pictureEqualsExport()
{
    QFETCH(QString, layout);
    QFETCH(QString, suffix);
    // A row names either a file in the test's folder or one below TEST_DATA_DIR. Only a relative
    // name is completed, as path() cannot take an absolute one.
    if (QFileInfo(layout).isRelative())
        layout = path(layout);
    const QString exported = path("exported." + suffix);
    const QString rendered = path("rendered." + suffix);
    QVERIFY(exportInDesigner(layout, exported));

    const Run run = render({ layout, rendered });
    // A text that is cut is only warned about (the hostile long word).
    for (const QByteArray &line : run.errorLines)
        QVERIFY2(line.contains(" does not fit item "), line.constData());
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.isEmpty());
    // The same pixels through the same writer: the same bytes.
    QCOMPARE(readFile(rendered), readFile(exported));
    // Two files that are both missing or both broken would also compare equal, so the result has
    // to decode as a picture too.
    QVERIFY(!QImage(rendered).isNull());
}

void tst_Renderer::setFillsLikeTypingOverTheText_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::newRow("smooth edges") << true;
    // Hard edges, which the text's HTML does not carry: the value keeps them, as typing does.
    QTest::newRow("hard edges") << false;
}

// Makes three pictures of one layout: plain.png without values, filled.png with values from --set,
// and typed.png with the same values typed in the designer. The last two must be equal, and
// plain.png then shows that nothing but the tagged texts moved.
void tst_Renderer::setFillsLikeTypingOverTheText()
{
    QFETCH(bool, smooth);
    QJsonObject layout = everyItemType(m_dir.path());
    QJsonArray items = layout["items"].toArray();
    // Qt's JSON values are copies: a changed record has to be put back into the array, and the
    // array back into the layout, or the change is lost.
    for (int i = 0; i < items.size(); ++i) {
        QJsonObject record = items[i].toObject();
        if (record["Type"] == "Text")
            record["Smooth Edges"] = smooth ? "true" : "false";
        items[i] = record;
    }
    layout["items"] = items;
    QVERIFY(writeJson(path("typing.lay"), layout));
    const Run plain = render({ path("typing.lay"), path("plain.png") });
    QCOMPARE(plain.status, 0);
    // Each field is given once, although "Home Score" has two items to fill.
    const Run filled = render({ "--set", "Home Score=12", "--set", "Game Clock=04:31",
        path("typing.lay"), path("filled.png") });
    QCOMPARE(filled.errorLines, QList<QByteArray>());
    QCOMPARE(filled.status, 0);

    // In the designer: double-click each tagged text, select all of it, type the value and
    // click the canvas's background to end the editing.
    Screen *screen = m_designer->screen;
    m_designer->window.openFile(path("typing.lay"));
    // Typing works on one item at a time, so the score's value is listed for both of its items.
    const QList<QPair<QRect, QString>> typed
        = { { scoreRect, "12" }, { clockRect, "04:31" }, { secondScoreRect, "12" } };
    for (const auto &entry : typed) {
        // childAt() takes a point in the canvas's coordinates, which are used here as those of the
        // layout. The cast gives null if another kind of widget lies there, and the check below
        // then ends the test.
        ScreenItem *item = qobject_cast<ScreenItem *>(screen->childAt(entry.first.center()));
        QVERIFY(item);
        auto *content = qobject_cast<TextOutput *>(item->content());
        QVERIFY(content);
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseDClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(content->isEditing());
        // The focus may arrive only once events have been handled, so this waits for it instead of
        // looking once.
        QTRY_COMPARE(QApplication::focusWidget(), content->editor());
        // Without selecting the old text first, the typed value would be added to it, and the "0"
        // would remain beside the "12".
        QTest::keyClick(content->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(content->editor(), entry.second);
        // A point outside every item: the plain text reaches furthest right, to column 619, and
        // the second score furthest down, to row 289.
        QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, QPoint(630, 310));
        QVERIFY(!content->isEditing());
        QCOMPARE(content->editor()->toPlainText(), entry.second);
    }
    QVERIFY(m_designer->window.exportPicture(path("typed.png")));
    QCOMPARE(pixels(path("filled.png")), pixels(path("typed.png")));

    // Only the tagged texts changed, and each of them did.
    const QImage before = pixels(path("plain.png"));
    const QImage after = pixels(path("filled.png"));
    // Starts as the filled picture and gets the old pixels back inside the tagged rectangles. If
    // it then equals the plain picture, nothing outside those rectangles has changed. Writing to
    // it leaves `after` alone, since QImage copies its data on the first write.
    QImage outside = after;
    for (const QRect &tagged : { scoreRect, clockRect, secondScoreRect }) {
        QVERIFY(before.copy(tagged) != after.copy(tagged));
        // QRect::bottom() is the last row inside the rectangle, hence the <=. Offsets are in
        // bytes: for the first score, 900 bytes are copied from byte 30 of each row.
        for (int y = tagged.top(); y <= tagged.bottom(); ++y)
            memcpy(outside.scanLine(y) + tagged.left() * 3,
                before.constScanLine(y) + tagged.left() * 3, size_t(tagged.width()) * 3);
    }
    QCOMPARE(outside, before);
}

void tst_Renderer::streamGivesOneFramePerLine()
{
    const QSize size(640, 320);
    // The score comes once as a number and once as a string; both are accepted. Each line names
    // just one field, so the other one has to keep its value from the line before.
    const QByteArray lines = "{\"Home Score\": 3}\n"
                             "{\"Game Clock\": \"04:31\"}\n"
                             "{\"Home Score\": \"7\"}\n";
    const Run run = render({ "--stream", path("every.lay") }, lines);
    QCOMPARE(run.errorLines, QList<QByteArray>());
    QCOMPARE(run.status, 0);
    // Checked before rawFrame() reads from it: three frames make 1843200 bytes.
    QCOMPARE(run.out.size(), 3 * size.width() * size.height() * 3);

    const QImage first = rawFrame(run.out, 0, size);
    const QImage second = rawFrame(run.out, 1, size);
    const QImage third = rawFrame(run.out, 2, size);
    // The first frame is the picture with the same value; the clock changed only its item;
    // the third keeps the clock and changes the scores back.
    const Run once = render({ "--set", "Home Score=3", path("every.lay"), path("three.png") });
    QCOMPARE(once.status, 0);
    QCOMPARE(first, pixels(path("three.png")));
    const QRect clockChange = differingPixels(first, second);
    QVERIFY(!clockChange.isEmpty());
    QVERIFY(clockRect.contains(clockChange));
    // The third line does not mention the clock, so its value must have been kept.
    QCOMPARE(third.copy(clockRect), second.copy(clockRect));
    QVERIFY(third.copy(scoreRect) != second.copy(scoreRect));
    // The union of the two rectangles is the box around both, columns 10 to 449 and rows 150 to
    // 289, which also covers the left part of the clock. That is why the clock is compared on its
    // own above.
    QVERIFY((scoreRect | secondScoreRect).contains(differingPixels(second, third)));
}

void tst_Renderer::streamOfPngFrames()
{
    // Lines that are no JSON object are reported with their number and skipped; a blank
    // line is ignored; the stream goes on.
    const QByteArray lines = "{\"Home Score\": 1}\n"
                             "{\"Home Score\": \n"
                             "\n"
                             "[\"Home Score\"]\n"
                             "{\"Game Clock\": 0.5}\n";
    const Run run = render({ "--stream", "--format", "png", path("every.lay") }, lines);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.errorLines.size(), 2);
    QVERIFY2(run.errorLines.at(0).startsWith("led-layout-render: line 2: not valid JSON ("),
        run.errorLines.at(0));
    QVERIFY(run.errorLines.at(1).startsWith("led-layout-render: line 4: not a JSON object"));

    // Two PNG pictures, one after the other.
    const QByteArray end("IEND\xae\x42\x60\x82", 8);
    // indexOf() gives -1 when the mark is missing. The sum is then 7, which the next check refuses
    // because it is below the mark's own length of 8.
    const int firstEnd = run.out.indexOf(end) + end.size();
    QVERIFY(firstEnd > end.size());
    // The second picture's end has to be the end of the output, so nothing may follow it: no third
    // frame and no stray text.
    QCOMPARE(run.out.indexOf(end, firstEnd) + end.size(), run.out.size());
    const QImage first = QImage::fromData(run.out.left(firstEnd), "png");
    const QImage second = QImage::fromData(run.out.mid(firstEnd), "png");
    QCOMPARE(first.size(), QSize(640, 320));
    QVERIFY(clockRect.contains(differingPixels(first, second)));
    QVERIFY(first != second);
}

void tst_Renderer::streamAppliesWhatItCan_data()
{
    // The lines of the stream, with or without --strict; the frames it gives, the last of
    // them equal to the picture with the values `lastFrame`; the error lines without the
    // program's name.
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QStringList>("lastFrame");
    QTest::addColumn<QStringList>("errors");
    // The field names are sorted, and "Home Score" appears once although two items carry it.
    const QString known = "the layout has: Game Clock, Home Score";
    QTest::newRow("known and unknown fields")
        << false << QByteArray("{\"Home Score\": 10, \"Shot Timer\": 24}\n") << 1
        << QStringList { "Home Score=10" }
        << QStringList { "line 1: unknown field \"Shot Timer\" is ignored; " + known };
    // A line with an unknown field still gives a frame. "Shot Timer" stands in all three lines but
    // is reported for the first alone, and the list of known fields comes with the first unknown
    // field and not with "Period".
    QTest::newRow("each unknown field once")
        << false
        << QByteArray("{\"Shot Timer\": 1, \"Home Score\": 1}\n"
                      "{\"Shot Timer\": 2, \"Period\": 3}\n"
                      "{\"Period\": 4, \"Shot Timer\": 5, \"Game Clock\": \"01:00\"}\n")
        << 3 << QStringList { "Home Score=1", "Game Clock=01:00" }
        << QStringList { "line 1: unknown field \"Shot Timer\" is ignored; " + known,
               "line 2: unknown field \"Period\" is ignored" };
    QTest::newRow("values of the wrong type")
        << false
        << QByteArray("{\"Home Score\": null, \"Game Clock\": \"02:00\"}\n"
                      "{\"Game Clock\": true, \"Home Score\": [7]}\n")
        << 2 << QStringList { "Game Clock=02:00" }
        << QStringList {
               "line 1: the value of \"Home Score\" is not a string or a number; it is ignored",
               "line 2: the value of \"Game Clock\" is not a string or a number; it is ignored",
               "line 2: the value of \"Home Score\" is not a string or a number; it is ignored"
           };
    // With --strict the whole line is dropped, its good values included, and gives no frame. Three
    // lines therefore give one frame, and the unknown field is reported again each time, with the
    // known fields.
    QTest::newRow("strict skips a line with an unknown field")
        << true
        << QByteArray("{\"Home Score\": 10, \"Shot Timer\": 24}\n"
                      "{\"Home Score\": 3}\n"
                      "{\"Shot Timer\": 23}\n")
        << 1 << QStringList { "Home Score=3" }
        << QStringList { "line 1: unknown field \"Shot Timer\"; " + known,
               "line 3: unknown field \"Shot Timer\"; " + known };
    QTest::newRow("strict skips a line with a bad value")
        << true
        << QByteArray("{\"Home Score\": 5}\n"
                      "{\"Home Score\": null, \"Game Clock\": \"02:00\"}\n")
        << 1 << QStringList { "Home Score=5" }
        << QStringList { "line 2: the value of \"Home Score\" is not a string or a number" };
}

// Checks the last frame against a single picture made with --set, so that a row needs to name only
// the values in force at the end and no stored picture is needed.
void tst_Renderer::streamAppliesWhatItCan()
{
    QFETCH(bool, strict);
    QFETCH(QByteArray, lines);
    QFETCH(int, frames);
    QFETCH(QStringList, lastFrame);
    QFETCH(QStringList, errors);
    const QSize size(640, 320);
    QStringList arguments { "--stream", path("every.lay") };
    if (strict)
        arguments.prepend("--strict");
    const Run run = render(arguments, lines);
    QCOMPARE(run.status, 0);
    QStringList errorLines;
    for (const QByteArray &line : run.errorLines)
        errorLines << QString::fromUtf8(line).remove(QRegularExpression("^led-layout-render: "));
    QCOMPARE(errorLines, errors);
    // Makes sure that the last frame is there in full before it is cut out below.
    QCOMPARE(run.out.size(), frames * size.width() * size.height() * 3);

    // Turns the settings into option pairs: "Home Score=1" and "Game Clock=01:00" become --set
    // Home Score=1 --set Game Clock=01:00.
    QStringList once;
    for (const QString &setting : lastFrame)
        once << "--set" << setting;
    QCOMPARE(render(once << path("every.lay") << path("last.png")).status, 0);
    QCOMPARE(rawFrame(run.out, frames - 1, size), pixels(path("last.png")));
}

void tst_Renderer::unreadablePictureIsReported()
{
    // Both picture items name files that are not there: each is named with its file, and
    // the picture is the layout without them.
    QJsonObject layout = everyItemType(m_dir.path());
    QJsonArray items = layout["items"].toArray();
    QJsonArray without;
    // One pass builds two lists: `items` keeps every item but points the picture and the animation
    // at missing files, while `without` takes just the texts and the shape. Both layouts are then
    // written from the same object, so they differ in nothing else.
    for (int i = 0; i < items.size(); ++i) {
        QJsonObject item = items[i].toObject();
        if (item["Type"] == "Text" || item["Type"] == "Shape") {
            without.append(item);
        } else {
            item["Path"] = path("gone-" + item["ScreenItemName"].toString() + ".png");
            items[i] = item;
        }
    }
    layout["items"] = items;
    QVERIFY(writeJson(path("gone.lay"), layout));
    layout["items"] = without;
    QVERIFY(writeJson(path("without.lay"), layout));

    const Run run = render({ path("gone.lay"), path("gone.png") });
    QCOMPARE(run.status, 0);
    // The errors come in the order of the items in the layout, Logo before Flag, and the status is
    // still 0.
    QCOMPARE(run.errorLines,
        QList<QByteArray>({ "led-layout-render: cannot read the picture of Logo ("
                + QDir::toNativeSeparators(path("gone-Logo.png")).toUtf8() + "); it is left out",
            "led-layout-render: cannot read the picture of Flag ("
                + QDir::toNativeSeparators(path("gone-Flag.png")).toUtf8()
                + "); it is left out" }));
    QCOMPARE(render({ path("without.lay"), path("without.png") }).status, 0);
    QCOMPARE(pixels(path("gone.png")), pixels(path("without.png")));
}

namespace {
// A score whose text is cut when it does not fit, and a clock drawn smaller when it does not.
QJsonObject scoreAndClock()
{
    QJsonObject score
        = text("Home Score", "<p>0</p>", QRect(0, 0, 56, 30), "DSEG7 Classic", 16, 22, "#ffff00");
    // Replaces the name that text() derives from the field, so that the message has to show the
    // field and the item's name as two different things.
    score["ScreenItemName"] = "Score";
    // This is what makes the two items behave differently: the score is cut at its 56 pixels,
    // while the clock keeps Auto Size and is drawn smaller.
    score["Auto Size"] = "false";
    const QJsonArray items { score,
        text("Game Clock", "<p>0:00</p>", QRect(60, 0, 68, 30), "DSEG7 Classic", 16, 22,
            "#ffffff") };
    return { { "items", items },
        { "parameters", QJsonObject { { "Width", 192 }, { "Height", 64 } } } };
}

// A pattern and not a fixed text, because the width needed depends on the font's measures; it is
// captured so that the test can check it. The multiplication signs are not ASCII, so the pattern
// has to be read as UTF-8 before it is used.
const char *const cutScore = "led-layout-render: Home Score: \"1000\" does not fit item "
                             "\"Score\" \\(needs (\\d+) \u00d7 30 px, has 56 \u00d7 30\\)";
}

void tst_Renderer::overflowIsReported_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("warned");

    QTest::newRow("score fits") << QStringList { "--set", "Home Score=10" } << 0 << false;
    // "12:34" is longer than the layout's "0:00", but the clock shrinks to fit, which does not
    // count as an overflow. The last row checks that --fail-on-overflow sees it the same way.
    QTest::newRow("clock drawn smaller")
        << QStringList { "--set", "Game Clock=12:34" } << 0 << false;
    QTest::newRow("score cut") << QStringList { "--set", "Home Score=1000" } << 0 << true;
    // The same value as in the row before: the option turns the warning into status 6 and keeps
    // the picture from being written.
    QTest::newRow("score cut, --fail-on-overflow")
        << QStringList { "--fail-on-overflow", "--set", "Home Score=1000" } << 6 << true;
    QTest::newRow("fits, --fail-on-overflow")
        << QStringList { "--fail-on-overflow", "--set", "Game Clock=12:34" } << 0 << false;
}

void tst_Renderer::overflowIsReported()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(bool, warned);
    QVERIFY(writeJson(path("fit.lay"), scoreAndClock()));
    // The rows share this file name, so a picture left by an earlier row would pass for one
    // written by this run.
    QFile::remove(path("fit.png"));

    const Run run = render(QStringList { path("fit.lay"), path("fit.png") } + arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(QFile::exists(path("fit.png")), status == 0);
    if (!warned) {
        QCOMPARE(run.errorLines, QList<QByteArray>());
        return;
    }
    QCOMPARE(run.errorLines.size(), 1);
    const QRegularExpressionMatch match = QRegularExpression(QString::fromUtf8(cutScore))
                                              .match(QString::fromUtf8(run.errorLines.first()));
    QVERIFY2(match.hasMatch(), run.errorLines.first().constData());
    // The width reported as needed must be more than the 56 pixels the item has, or there would
    // have been nothing to report.
    QVERIFY(match.captured(1).toInt() > 56);
}

void tst_Renderer::streamReportsEachOverflowOnce()
{
    QVERIFY(writeJson(path("fit.lay"), scoreAndClock()));
    const QByteArray lines = "{\"Home Score\": 1000}\n{\"Game Clock\": \"1:00\"}\n"
                             "{\"Home Score\": 1}\n{\"Home Score\": 1000}\n";
    // 192 * 64 * 3 = 36864 bytes; all four lines give a frame, the cut ones too.
    const int frameBytes = 192 * 64 * 3;

    Run run = render({ "--stream", path("fit.lay") }, lines);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out.size(), 4 * frameBytes);
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY(QRegularExpression(QString::fromUtf8(cutScore))
                .match(QString::fromUtf8(run.errorLines.first()))
                .hasMatch());

    // Stopped at the first frame that does not fit, which is not written.
    run = render(
        { "--stream", "--fail-on-overflow", path("fit.lay") }, "{\"Home Score\": 1}\n" + lines);
    // The added first line fits and gives the one frame counted below; the next line, with 1000,
    // ends the run.
    QCOMPARE(run.status, 6);
    QCOMPARE(run.out.size(), frameBytes);
    QCOMPARE(run.errorLines.size(), 1);
}

void tst_Renderer::translucentCanvasStreamsItsColours()
{
    // A background with alpha: the raw frame holds the colours that the picture holds,
    // without their alpha, as Qt's own conversion to RGB gives them.
    QJsonObject layout = everyItemType(m_dir.path());
    QJsonObject parameters = layout["parameters"].toObject();
    // Eight digits are read by Qt as alpha first, then red, green and blue: alpha 80 over the
    // colour ff8000.
    parameters["Background Color"] = "#80ff8000";
    layout["parameters"] = parameters;
    QVERIFY(writeJson(path("translucent.lay"), layout));
    const Run once = render({ "--set", "Game Clock=1", path("translucent.lay"), path("t.png") });
    QCOMPARE(once.status, 0);
    const Run stream = render({ "--stream", path("translucent.lay") }, "{\"Game Clock\": 1}\n");
    QCOMPARE(stream.status, 0);
    const QImage picture(path("t.png"));
    // Without an alpha channel in the picture, the comparison below would not test the conversion
    // at all.
    QVERIFY(picture.hasAlphaChannel());
    QCOMPARE(rawFrame(stream.out, 0, picture.size()), pixels(path("t.png")));
}

void tst_Renderer::fontsFolderOfTheWorkingDirectory()
{
    // A seven-segment face under a family name of its own, known only from ./fonts/: a text
    // in that family looks like the original, and like something else without the folder.
    QFile original("/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf");
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray renamed = original.readAll();
    // The new name has the same length as the old one, so everything else in the font file stays
    // at its offset.
    renamed.replace("DSEG7 Classic", "QSEG7 Classic");
    // The family name is also stored with two bytes a character, each letter after a zero byte. An
    // octal escape takes at most three digits, so \0007 is a zero byte followed by the digit 7.
    // The length, 10, is given because the zeros would otherwise end the string.
    renamed.replace(QByteArray("\0D\0S\0E\0G\0007", 10), QByteArray("\0Q\0S\0E\0G\0007", 10));
    QVERIFY(QDir(m_dir.path()).mkpath("work/fonts"));
    QVERIFY(writeFile(path("work/fonts/renamed.ttf"), renamed));

    // Writes a layout with a single text in the given family and returns its file name, or an
    // empty string if writing failed. The layouts differ in the family name alone, so a difference
    // between the pictures comes from the font.
    auto layoutIn = [this](const QString &font) {
        QJsonObject layout = everyItemType(m_dir.path());
        layout["items"] = QJsonArray { text(
            "Game Clock", "<p>88:88</p>", QRect(10, 10, 300, 90), font, 40, 22, "#ffffff") };
        const QString file = path(font + ".lay");
        return writeJson(file, layout) ? file : QString();
    };
    const QString originalLayout = layoutIn("DSEG7 Classic");
    const QString renamedLayout = layoutIn("QSEG7 Classic");
    QCOMPARE(render({ originalLayout, path("original.png") }).status, 0);
    // Run in the folder that holds fonts/. The next run uses the same layout without that folder,
    // so it has to fall back to another face.
    QCOMPARE(render({ renamedLayout, path("renamed.png") }, {}, path("work")).status, 0);
    QCOMPARE(render({ renamedLayout, path("fallback.png") }).status, 0);
    QCOMPARE(pixels(path("renamed.png")), pixels(path("original.png")));
    QVERIFY(pixels(path("fallback.png")) != pixels(path("original.png")));
}

void tst_Renderer::listFieldsNamesTheItems()
{
    const Run every = render({ "--list-fields", path("every.lay") });
    QCOMPARE(every.status, 0);
    // Fields are sorted, and the items of one field follow in a row, equal names repeated. The
    // plain text has no field and is not listed.
    QCOMPARE(every.out,
        QByteArray("Game Clock: Game Clock item\nHome Score: Home Score item, Home Score item\n"));
    const Run fixture
        = render({ "--list-fields", QStringLiteral(TEST_DATA_DIR) + "/scoreboard.lay" });
    QCOMPARE(fixture.out, QByteArray("Game Clock: Clock\nHome Team Name: Home\n"));
}

void tst_Renderer::picturesBesideTheLayoutAreFound()
{
    // The same layout in a folder of its own, its pictures beside it under relative paths,
    // rendered from a working folder that holds no pictures.
    QVERIFY(QDir(m_dir.path()).mkpath("beside"));
    QVERIFY(QFile::copy(path("picture.png"), path("beside/picture.png")));
    QVERIFY(QFile::copy(path("movie.gif"), path("beside/movie.gif")));
    QByteArray layout = readFile(path("every.lay"));
    // Cuts the folder's path out of the file, which leaves bare file names as the picture paths.
    // The next check makes sure that this really happened; otherwise the test would pass with the
    // absolute paths.
    layout.replace(QFile::encodeName(m_dir.path() + "/"), "");
    QVERIFY(layout.contains("\"Path\": \"picture.png\""));
    QVERIFY(writeFile(path("beside/every.lay"), layout));

    const Run absolute = render({ path("every.lay"), path("absolute.png") });
    const Run relative
        = render({ path("beside/every.lay"), path("relative.png") }, {}, QDir::rootPath());
    QCOMPARE(absolute.status, 0);
    QCOMPARE(relative.status, 0);
    // Whole files are compared, so the pictures must have been found and drawn alike.
    QCOMPARE(readFile(path("relative.png")), readFile(path("absolute.png")));
}

void tst_Renderer::helpAndVersion()
{
    const Run help = render({ "--help" });
    QCOMPARE(help.status, 0);
    for (const char *option :
        { "--set", "--values", "--stream", "--strict", "--format", "--list-fields" })
        QVERIFY2(help.out.contains(option), option);
    const Run version = render({ "--version" });
    QCOMPARE(version.status, 0);
    // The output has to be this one line and nothing more: the name, two numbers with a dot
    // between them, and the line's end.
    QVERIFY2(QRegularExpression("^led-layout-render \\d+\\.\\d+\n$")
                 .match(QString::fromUtf8(version.out))
                 .hasMatch(),
        version.out);
}

// The status tells the kind of error: 2 for wrong arguments, 3 for the layout, 4 for the values
// and 5 for writing the picture.
void tst_Renderer::errorsWriteNothing_data()
{
    // In the arguments, "@" stands for the test's folder.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString out = "@/out/x.png";
    QTest::newRow("no arguments") << QStringList() << 2 << "no layout given";
    QTest::newRow("no picture") << QStringList { "@/every.lay" } << 2 << "no picture";
    QTest::newRow("unknown option")
        << QStringList { "--frobnicate", "@/every.lay", out } << 2 << "frobnicate";
    QTest::newRow("format without stream")
        << QStringList { "--format", "png", "@/every.lay", out } << 2 << "--format";
    QTest::newRow("missing layout")
        << QStringList { "@/missing.lay", out } << 3 << "cannot read the layout";
    // The test makes this folder before it runs the renderer, so the path exists but is no file.
    QTest::newRow("layout is a folder")
        << QStringList { "@/out", out } << 3 << "cannot read the layout";
    // broken.lay holds 12 bytes, the line's end included, so offset 12 is the end of the text,
    // where the array is still open.
    QTest::newRow("layout not JSON") << QStringList { "@/broken.lay", out } << 3
                                     << "is not valid JSON (unterminated array at offset 12)";
    QTest::newRow("layout not an object")
        << QStringList { "@/array.lay", out } << 3 << "is not a JSON object";
    QTest::newRow("unknown field in --set") << QStringList { "--set", "Away Score=1", "@/every.lay",
        out } << 4 << "--set: unknown field \"Away Score\"; the layout has: Game Clock, Home Score";
    QTest::newRow("--set without =")
        << QStringList { "--set", "Home Score", "@/every.lay", out } << 2 << "expected FIELD=VALUE";
    QTest::newRow("--strict without --stream")
        << QStringList { "--strict", "@/every.lay", out } << 2 << "--strict";
    QTest::newRow("unknown field in --values")
        << QStringList { "--values", "@/unknown.json", "@/every.lay", out } << 4
        << "unknown field \"Period\"; the layout has: Game Clock, Home Score";
    QTest::newRow("value not a string or number") << QStringList { "--values", "@/boolean.json",
        "@/every.lay", out } << 4 << "the value of \"Home Score\" is not a string or a number";
    QTest::newRow("values not JSON") << QStringList { "--values", "@/broken.lay", "@/every.lay",
        out } << 4 << "are not valid JSON (unterminated array at offset 12)";
    QTest::newRow("values missing") << QStringList { "--values", "@/missing.json", "@/every.lay",
        out } << 4 << "cannot read the values";
    QTest::newRow("no picture suffix")
        << QStringList { "@/every.lay", "@/out/x" } << 5 << "no suffix naming a picture format";
    QTest::newRow("unknown suffix")
        << QStringList { "@/every.lay", "@/out/x.foo" } << 5 << "\"foo\" names no picture format";
    // The folder "none" is not created, by the test or by the renderer.
    QTest::newRow("folder missing")
        << QStringList { "@/every.lay", "@/out/none/x.png" } << 5 << "cannot write";
}

void tst_Renderer::errorsWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QVERIFY(QDir(m_dir.path()).mkpath("out"));
    QVERIFY(writeFile(path("broken.lay"), "{\"items\": [\n"));
    QVERIFY(writeFile(path("array.lay"), "[{\"items\": []}]\n"));
    QVERIFY(writeFile(path("unknown.json"), "{\"Home Score\": 1, \"Period\": 2}\n"));
    QVERIFY(writeFile(path("boolean.json"), "{\"Home Score\": true}\n"));
    // Only an "@" at the start of an argument is replaced, so every path in the rows has to begin
    // with it.
    arguments.replaceInStrings(QRegularExpression("^@"), m_dir.path());

    const Run run = render(arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(run.errorLines.first().startsWith("led-layout-render: "), run.errorLines.first());
    QVERIFY2(run.errorLines.first().contains(message.toUtf8()), run.errorLines.first());
    QVERIFY(run.out.isEmpty());
    // The folder is shared by the rows, so a file left by any of them would also fail those that
    // follow.
    QCOMPARE(entriesOf(path("out")), QStringList());
}

// The test object is declared after the application and so is destroyed before it, together with
// the designer's window: widgets need a living QApplication. What qExec() returns becomes the exit
// code.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    tst_Renderer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Renderer.moc"
