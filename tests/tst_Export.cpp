/*
 * Exports the canvas of a real main window to image files and compares the result with what the
 * canvas shows. The fixture loads a fixed document of two red rectangles and two texts and selects
 * the first of each pair. Most tests trigger the menu action with the dialogs answered by a
 * script; others call the renderer or the window's export directly. They then look at the written
 * picture, the entries of a temporary folder, the recorded dialogs and the editing state left
 * behind. The rectangle constants feed both the document and the pixel checks, so a change to one
 * moves both.
 */
#include "TestSupport.h"

#include "app/CanvasPicture.h"
#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"

#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QPainter>
#include <QProgressDialog>
#include <QtTest>

namespace {
using TestFiles::entriesOf;
using TestFiles::readFile;
using TestFiles::writeFile;

const QColor background("#102030");
const QColor red(255, 0, 0);
// Two red rectangles and two texts, side by side in the top-left corner; the first of each
// pair gets selected.
const QRect selectedShape(4, 4, 60, 30);
const QRect plainShape(70, 4, 60, 30);
const QRect selectedText(140, 4, 80, 30);
// The four rectangles must stay apart and fit the smallest canvas they are loaded on, 333 x 77:
// this last one ends at x = 230 + 80 = 310 and y = 4 + 30 = 34.
const QRect plainText(230, 4, 80, 30);

// The record is taken by value, so one template can be placed several times under different names
// without the caller's copy changing.
QJsonObject withGeometry(QJsonObject record, const QString &name, const QRect &rect)
{
    record["ScreenItemName"] = name;
    record["X"] = rect.x();
    record["Y"] = rect.y();
    record["W"] = rect.width();
    record["H"] = rect.height();
    return record;
}

// Builds the layout that the fixture loads. The text record is taken from a real item, so it
// carries whatever keys a text item writes without listing them here.
QJsonObject document(const QSize &size)
{
    const QJsonObject shape { { "Type", "Shape" }, { "Shape", "Rectangle" }, { "Align", "Center" },
        { "Opacity", 100 }, { "Fill", true }, { "Color", "#ff0000" }, { "Border", false },
        { "Line Width", 1 }, { "Border Color", "#ffffff" } };
    // A text item's own record, with a size at which its letters are plain to see.
    Screen scratch;
    scratch.newItem("Text");
    QJsonObject text = scratch.allItems().first()->toJson();
    text["Size"] = 18;
    // The order counts: the tests pick items by index, 0 and 1 for the shapes, 2 and 3 for the
    // texts, with the even ones selected by the fixture.
    const QJsonArray items { withGeometry(shape, "Shape A", selectedShape),
        withGeometry(shape, "Shape B", plainShape), withGeometry(text, "Text A", selectedText),
        withGeometry(text, "Text B", plainText) };
    const QJsonObject parameters { { "Width", size.width() }, { "Height", size.height() },
        { "Background Color", background.name() } };
    return { { "items", items }, { "parameters", parameters } };
}

// The canvas as the user sees it while editing, one pixel per canvas pixel.
QImage editView(Screen *screen)
{
    QImage image(screen->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined memory; without the fill, pixels that the rendering leaves
    // alone could differ between two views of the same canvas.
    image.fill(Qt::transparent);
    screen->render(&image);
    return image;
}

// Searches the menus of the menu bar for the exact label and gives nullptr when none has it. Every
// entry of the menu bar is expected to open a menu.
QAction *exportAction(const MainWindow &window)
{
    for (QAction *menu : window.menuBar()->actions()) {
        for (QAction *action : menu->menu()->actions()) {
            if (action->text() == "Export")
                return action;
        }
    }
    return nullptr;
}

// The main window shown and active with the four items loaded and the first shape and
// the first text selected.
struct Fixture : ShownMainWindow
{
    QTemporaryDir dir;

    explicit Fixture(const QSize &size = QSize(800, 400))
    {
        // QVERIFY would merely return from the constructor and let the test go on without a
        // folder, so the run is ended instead.
        if (!dir.isValid())
            qFatal("no temporary folder");
        screen->fromJson(document(size));
        // Relative to each clicked item: well within a 60 x 30 shape and an 80 x 30 text, and away
        // from the corner where a selected item draws a handle.
        const QPoint inside(20, 15);
        QTest::mouseClick(screen->allItems().at(0), Qt::LeftButton, Qt::NoModifier, inside);
        // Ctrl adds the text to the selection; a plain click here would drop the shape selected
        // just before.
        QTest::mouseClick(screen->allItems().at(2), Qt::LeftButton, Qt::ControlModifier, inside);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Export through the menu, answering the file dialog with the path.
    DialogScript::Seen exportTo(const QString &path, QList<DialogScript::Answer> more = {})
    {
        // Answers are used in the order in which dialogs appear, and the file dialog comes first.
        QList<DialogScript::Answer> answers { DialogScript::fileName(path) };
        answers << more;
        // The script has to stand before the trigger, because the dialogs open and close while
        // trigger() runs.
        DialogScript dialogs(answers, &window);
        exportAction(window)->trigger();
        seen = dialogs.seen();
        // value(0) gives an empty record when no dialog appeared, so the caller's comparisons fail
        // instead of the program crashing.
        return seen.value(0);
    }

    QList<DialogScript::Seen> seen;
};
}

class tst_Export : public QObject
{
    Q_OBJECT
private slots:
    void canvasIsDrawnScaled();
    void pictureShowsWhatTheDisplayShows_data();
    void pictureShowsWhatTheDisplayShows();
    void pictureIsTheCanvasInRenderMode_data();
    void pictureIsTheCanvasInRenderMode();
    void failedExportIsReported_data();
    void failedExportIsReported();
    void cancelledExportWritesNothing();
    void nameWithoutSuffixGetsPng_data();
    void nameWithoutSuffixGetsPng();
    void textThatDoesNotFitShowsNoScrollBar();
    void largeExportKeepsTheWindowWorking();
};

void tst_Export::canvasIsDrawnScaled()
{
    // Every test here runs with widgets scaled by 2: a grab of the canvas holds twice its
    // pixels, which the exported picture must not.
    Fixture f;
    QCOMPARE(f.screen->devicePixelRatioF(), 2.0);
    // A grab of the 800 x 400 canvas is 1600 x 800 pixels here, so a picture made from a plain
    // grab would fail the size checks of the other tests.
    QCOMPARE(f.screen->grab().size(), f.screen->size() * 2);
}

void tst_Export::pictureShowsWhatTheDisplayShows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("lossless");
    QTest::newRow("x.png, 800 x 400") << "x.png" << QSize(800, 400) << QByteArray("png") << true;
    // Both numbers are odd: a size halved and doubled again in whole numbers under the scale of 2
    // would come out as 332 x 76.
    QTest::newRow("x.png, 333 x 77") << "x.png" << QSize(333, 77) << QByteArray("png") << true;
    // The upper-case suffix must select the PNG format, and the file keeps the name as typed.
    QTest::newRow("X.PNG") << "X.PNG" << QSize(800, 400) << QByteArray("png") << true;
    QTest::newRow("x.bmp") << "x.bmp" << QSize(800, 400) << QByteArray("bmp") << true;
    QTest::newRow("x.jpeg") << "x.jpeg" << QSize(800, 400) << QByteArray("jpeg") << false;
    // Both JPEG suffixes are read back under the one format name "jpeg". The false selects the
    // comparison with a tolerance.
    QTest::newRow("x.jpg") << "x.jpg" << QSize(800, 400) << QByteArray("jpeg") << false;
}

void tst_Export::pictureShowsWhatTheDisplayShows()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(bool, lossless);
    Fixture f(size);
    const QList<ScreenItem *> selection = f.screen->selectedItems();
    QCOMPARE(selection.size(), 2);
    const QImage before = editView(f.screen);
    // While editing, the grid and the handles show.
    QVERIFY(before.pixelColor(0, 0) != background);
    // This is point (5, 5), inside the red rectangle; it is green only because the handle of the
    // selected item covers it.
    QCOMPARE(before.pixelColor(selectedShape.topLeft() + QPoint(1, 1)), QColor(0, 255, 0));

    const DialogScript::Seen dialog = f.exportTo(f.path(name));
    QCOMPARE(dialog.title, QString("Export"));
    QCOMPARE(dialog.nameFilters, QStringList { "Image file (*.png *.jpg *.jpeg *.bmp)" });
    QVERIFY(dialog.parentIsWindow);
    // The file dialog was the only one: a successful export shows no message of its own.
    QCOMPARE(f.seen.size(), 1);
    QCOMPARE(entriesOf(f.dir.path()), QStringList { name });

    QImageReader reader(f.path(name));
    QCOMPARE(reader.format(), format);
    // Two QImages are equal only if their formats are too, so the picture is brought to the format
    // of the images built below.
    const QImage picture = reader.read().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), size);

    QImage blank(selectedText.size(), QImage::Format_RGB32);
    blank.fill(background);
    // Shows that text was drawn at all; without this, two empty text areas would pass as alike in
    // the next comparison.
    QVERIFY(picture.copy(selectedText) != blank);
    if (lossless) {
        // Selected items look like the others: the texts alike, and both shapes plain red.
        QCOMPARE(picture.copy(selectedText), picture.copy(plainText));
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(background);
        QPainter painter(&expected);
        painter.fillRect(selectedShape, red);
        painter.fillRect(plainShape, red);
        painter.end();
        // Background and shapes exactly: no grid point, border or handle anywhere.
        QImage outsideTexts = picture;
        QPainter mask(&outsideTexts);
        // The look of letters depends on the fonts at hand, so both text areas are painted over
        // with the expected background and the rest can be compared pixel for pixel.
        for (const QRect &text : { selectedText, plainText })
            mask.drawImage(text.topLeft(), expected.copy(text));
        mask.end();
        QCOMPARE(outsideTexts, expected);
    } else {
        // JPEG changes colours slightly, so each channel may be off by up to 23: a red of 232
        // still passes for 255, and 231 does not. The points checked lie away from edges, where
        // the losses are largest.
        auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24
                && qAbs(a.blue() - b.blue()) < 24;
        };
        QVERIFY(near(picture.pixelColor(selectedShape.center()), red));
        QVERIFY(near(picture.pixelColor(plainShape.center()), red));
        QVERIFY(near(picture.pixelColor(size.width() - 20, size.height() - 20), background));
    }

    // Afterwards the canvas is back to editing, with the same selection.
    QCOMPARE(f.screen->selectedItems(), selection);
    QVERIFY(!f.screen->isInRenderMode());
    for (ScreenItem *item : f.screen->allItems()) {
        QVERIFY(!item->isInRenderMode());
        QCOMPARE(item->isSelected(), selection.contains(item));
    }
    // Compares whole views, so grid and handles must have come back exactly as they were.
    QCOMPARE(editView(f.screen), before);
}

void tst_Export::pictureIsTheCanvasInRenderMode_data()
{
    QTest::addColumn<QString>("scene");
    // The names double as row labels and as the keys that the test branches on. The first has no
    // branch: it is the fixture's document as loaded.
    for (const char *scene : { "four items, two selected", "scoreboard layout",
             "overlapping, half transparent, over the edges", "deleted item not yet destroyed",
             "zoomed to 200 %", "text typed in place" })
        QTest::newRow(scene) << QString(scene);
}

void tst_Export::pictureIsTheCanvasInRenderMode()
{
    // The picture is painted from the items without switching the shown canvas to render
    // mode; it must be exactly what the canvas shows in render mode.
    QFETCH(QString, scene);
    Fixture f;
    if (scene == "scoreboard layout") {
        f.screen->fromJson(QJsonDocument::fromJson(readFile(TEST_DATA_DIR "/scoreboard.lay")).object());
    } else if (scene == "overlapping, half transparent, over the edges") {
        QJsonObject record = f.screen->allItems().at(0)->toJson();
        record["Opacity"] = 50;
        record["Color"] = "#00ff80";
        // Spans x from 20 to 270 and y from 10 to 50, so it lies partly over all four items and
        // its half opacity mixes with each of them.
        f.screen->createItemFromJson(withGeometry(record, "Over", QRect(20, 10, 250, 40)));
        // Reaches to x = 840 and y = 420 on a canvas of 800 x 400, so part of the item must be cut
        // off.
        f.screen->createItemFromJson(withGeometry(record, "Right", QRect(760, 380, 80, 40)));
        QJsonObject text = f.screen->allItems().at(2)->toJson();
        f.screen->createItemFromJson(withGeometry(text, "Left", QRect(0, 20, 100, 30)));
    } else if (scene == "deleted item not yet destroyed") {
        // No event loop runs between this call and the rendering, so an item whose destruction is
        // deferred still exists when the picture is made.
        f.screen->removeItems({ f.screen->allItems().at(2) });
    } else if (scene == "zoomed to 200 %") {
        f.window.container()->setZoom(2.0);
    } else if (scene == "text typed in place") {
        ScreenItem *text = f.screen->allItems().at(3);
        QTest::mouseDClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
        // The editor is left open, so the picture has to hold text whose editing has not ended.
        QTest::keyClicks(QApplication::focusWidget(), "typed");
    }

    // Must come before the switch to render mode; afterwards the canvas would already look as
    // wanted and the comparison would prove nothing.
    const QImage picture = CanvasPicture::render(f.screen);
    f.screen->goToRenderMode();
    const QImage shown = editView(f.screen);
    f.screen->goOutRenderMode();
    QCOMPARE(picture.size(), f.screen->size());
    QCOMPARE(picture, shown);
}

void tst_Export::failedExportIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fileError"); // the reason is the file system's, not the format's
    QTest::addColumn<bool>("exists"); // the dialog asks before it replaces the file
    QTest::newRow("unknown suffix") << "x.foo" << false << false;
    // The slash in the closing tag makes this a path into a folder that does not exist, yet the
    // message must be about the format: the format is judged before the file system.
    QTest::newRow("markup in the name, no writer") << "<b>x</b>.gif" << false << false;
    QTest::newRow("existing file, unknown suffix") << "old.foo" << false << true;
    QTest::newRow("parent is a regular file") << "file.txt/x.png" << true << false;
    QTest::newRow("folder does not exist") << "missing/x.png" << true << false;
}

void tst_Export::failedExportIsReported()
{
    QFETCH(QString, name);
    QFETCH(bool, fileError);
    QFETCH(bool, exists);
    Fixture f;
    QVERIFY(writeFile(f.path("file.txt"), "a file, not a folder\n"));
    QVERIFY(writeFile(f.path("old.foo"), "an older file\n"));
    // Taken after both files are written, so anything that a failed export leaves behind shows up
    // as a difference.
    const QStringList before = entriesOf(f.dir.path());

    const QString target = f.path(name);
    QList<DialogScript::Answer> answers;
    if (exists)
        answers << DialogScript::press(QMessageBox::Yes);
    answers << DialogScript::press(QMessageBox::Ok);
    f.exportTo(target, answers);
    // The file dialog and the error make 2; the question about replacing an existing file makes 3.
    QCOMPARE(f.seen.size(), exists ? 3 : 2);
    const DialogScript::Seen &error = f.seen.last();
    QCOMPARE(error.title, QString("Error"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.format, Qt::PlainText);
    QVERIFY(error.parentIsWindow);
    QVERIFY2(error.text.contains(QDir::toNativeSeparators(target)), qPrintable(error.text));
    if (fileError) {
        // Opening the same path here yields the system's own wording, so the expected reason is
        // not tied to a language or platform.
        QFile file(target);
        QVERIFY(!file.open(QIODevice::WriteOnly));
        QVERIFY2(error.text.contains(file.errorString()), qPrintable(error.text));
    } else {
        QVERIFY2(error.text.contains("format"), qPrintable(error.text));
    }

    QCOMPARE(entriesOf(f.dir.path()), before);
    QCOMPARE(readFile(f.path("file.txt")), QByteArray("a file, not a folder\n"));
    QCOMPARE(readFile(f.path("old.foo")), QByteArray("an older file\n"));
    QVERIFY(!f.screen->isInRenderMode());
}

void tst_Export::nameWithoutSuffixGetsPng_data()
{
    QTest::addColumn<QString>("replaceAnswer"); // "" when no picture.png is there
    QTest::newRow("new file") << "";
    QTest::newRow("picture.png there, replaced") << "Yes";
    QTest::newRow("picture.png there, kept") << "No";
}

void tst_Export::nameWithoutSuffixGetsPng()
{
    QFETCH(QString, replaceAnswer);
    Fixture f;
    const QByteArray older = "an older picture\n";
    if (!replaceAnswer.isEmpty())
        QVERIFY(writeFile(f.path("picture.png"), older));
    // The dialog is answered with "picture", which does not exist, so a question can come only for
    // the name with its suffix added.
    QList<DialogScript::Answer> more;
    if (replaceAnswer == "Yes")
        more << DialogScript::press(QMessageBox::Yes);
    else if (replaceAnswer == "No")
        more << DialogScript::press(QMessageBox::No) << DialogScript::reject();
    f.exportTo(f.path("picture"), more);

    QCOMPARE(entriesOf(f.dir.path()), QStringList { "picture.png" });
    if (replaceAnswer.isEmpty()) {
        QCOMPARE(f.seen.size(), 1);
    } else {
        QCOMPARE(f.seen.at(1).title, QString("Export"));
        QCOMPARE(f.seen.at(1).text, QString("picture.png already exists."));
        // Kept: back to the dialog, which the user cancels.
        QCOMPARE(f.seen.size(), replaceAnswer == "No" ? 3 : 2);
    }
    if (replaceAnswer == "No") {
        QCOMPARE(readFile(f.path("picture.png")), older);
    } else {
        // The older file held plain text, so finding a PNG here shows that it was replaced.
        QImageReader reader(f.path("picture.png"));
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(800, 400));
    }
}

void tst_Export::cancelledExportWritesNothing()
{
    Fixture f;
    MessageCapture capture;
    {
        DialogScript dialogs({ DialogScript::reject() }, &f.window);
        exportAction(f.window)->trigger();
        f.seen = dialogs.seen();
    }
    QCOMPARE(f.seen.size(), 1);
    QCOMPARE(f.seen.at(0).title, QString("Export"));
    QCOMPARE(entriesOf(f.dir.path()), QStringList());
    // Counts messages equal to this whole line, so the action must have run exactly once.
    QCOMPARE(capture.texts(QtDebugMsg).count("exportActionTriggered"), 1);
}

void tst_Export::textThatDoesNotFitShowsNoScrollBar()
{
    // Text far too large for its item, in the background colour: the picture must be the
    // bare background, with no scroll bar drawn over the display.
    Fixture f;
    Screen scratch;
    scratch.newItem("Text");
    QJsonObject text = scratch.allItems().first()->toJson();
    text["Size"] = 40;
    text["Color"] = background.name();
    const QJsonObject parameters { { "Width", 200 }, { "Height", 100 },
        { "Background Color", background.name() } };
    f.screen->fromJson(
        { { "items", QJsonArray { withGeometry(text, "Clock", QRect(10, 10, 60, 30)) } },
            { "parameters", parameters } });

    f.exportTo(f.path("clock.png"));
    const QImage picture = QImage(f.path("clock.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(200, 100));
    QImage expected(picture.size(), QImage::Format_RGB32);
    expected.fill(background);
    QCOMPARE(picture, expected);
}

void tst_Export::largeExportKeepsTheWindowWorking()
{
    // Writing a PNG of this size takes seconds: meanwhile the window shows that it is busy
    // and the canvas still takes clicks.
    const QSize size(10000, 10000);
    // At 4 bytes per pixel one picture of this size takes 10000 x 10000 x 4 = 400 million bytes.
    Fixture f(size);
    ScreenItem *plain = f.screen->allItems().at(1);
    QVERIFY(!plain->isSelected());

    bool exporting = true;
    int ticks = 0;
    bool busyCursor = false;
    bool progressShown = false;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
        // The timer is still running once the export has returned; later ticks must not count as
        // signs of life during it.
        if (!exporting)
            return;
        // One click, on the first tick, while the export is under way. The item was not selected
        // before, so the selection at the end tells whether the click arrived.
        if (++ticks == 1)
            QTest::mouseClick(plain, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
        const QCursor *cursor = QApplication::overrideCursor();
        // The results are collected with |= because the cursor and the dialog need to be seen at
        // just one of the samples taken every 20 ms.
        busyCursor |= cursor && cursor->shape() == Qt::BusyCursor;
        for (QWidget *window : QApplication::topLevelWidgets())
            progressShown |= qobject_cast<QProgressDialog *>(window) && window->isVisible();
    });
    probe.start(20);
    const bool written = f.window.exportPicture(f.path("large.png"));
    exporting = false;

    QVERIFY(written);
    // Ticks need a running event loop, so an export that blocked the window would leave this at 0.
    QVERIFY(ticks > 1);
    QVERIFY(busyCursor);
    QVERIFY(progressShown);
    QCOMPARE(f.screen->selectedItems(), QList<ScreenItem *> { plain });
    QVERIFY(!QApplication::overrideCursor());
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog *>(window) || !window->isVisible());
    // The size is asked of the reader without decoding the picture.
    QImageReader reader(f.path("large.png"));
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), size);
    QCOMPARE(entriesOf(f.dir.path()), QStringList { "large.png" });
}

int main(int argc, char *argv[])
{
    // Widgets are drawn at twice their size, as on a high-density screen.
    qputenv("QT_SCALE_FACTOR", "2");
    // Qt reads the scale factor while the application object starts up, so the variable has to be
    // set before this line.
    QApplication application(argc, argv);
    tst_Export test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Export.moc"
