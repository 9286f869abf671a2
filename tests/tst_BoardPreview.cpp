/*
 * Tests the board preview, the dock that shows the canvas with a value filled into each field. One
 * main window serves the whole run, and the tests that need a picture start with
 * openWithPreview(). That picture is compared with two references: rendered() runs the renderer
 * program on a layout file, and freshlyFilled() fills a new copy of the canvas in this process.
 * Edits of the canvas reach the preview through the event loop, so the tests wait for
 * pictureChanged or poll after an edit, while a value typed into a box is expected to show at
 * once.
 */
#include "TestSupport.h"

#include "app/BoardPreview.h"
#include "app/BoardPreviewView.h"
#include "app/FilledLayout.h"
#include "items/ScreenItem.h"

#include <QAction>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QMenuBar>
#include <QMovie>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {
using TestFiles::readFile;

// The renderer's picture of the layout with the values, "FIELD=VALUE" each.
QImage rendered(const QString &layout, const QStringList &values, const QString &picture)
{
    // Each value becomes a --set pair ahead of the two paths: "Game Clock=10:00" gives --set, Game
    // Clock=10:00, the layout, the picture. The arguments go as a list and not through a shell, so
    // the blanks in field names need no quoting.
    QStringList arguments;
    for (const QString &value : values)
        arguments << "--set" << value;
    arguments << layout << picture;
    QProcess process;
    process.start(qEnvironmentVariable("RENDERER_BINARY"), arguments);
    // A renderer that can't start, takes longer than two minutes or exits with an error gives a
    // null image, which then fails the caller's comparison; its error output goes to the log.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning() << "the renderer failed:" << process.readAllStandardError();
        return {};
    }
    return QImage(picture).convertToFormat(QImage::Format_ARGB32);
}

// Brings a picture to the format rendered() returns. QImage takes pictures of different formats as
// unequal, even when they look the same.
QImage straight(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString fixture(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR) + "/" + name;
}

// The picture a fresh copy of the canvas's layout gives with the values, as the renderer
// draws it in a run of its own.
QImage freshlyFilled(Screen *screen, const QMap<QString, QString> &values)
{
    // With an empty map the picture is that of the layout as designed. The copy is made from the
    // canvas's JSON, so an edit has to be in toJson() to count here.
    FilledLayout layout;
    layout.load(screen->toJson());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        layout.fill(it.key(), it.value());
    return straight(layout.picture());
}

ScreenItem *itemNamed(Screen *screen, const QString &name)
{
    // The first match wins if names repeat, and no match gives null, which the callers check
    // before they use the item.
    for (ScreenItem *item : screen->allItems()) {
        if (item->getMyName() == name)
            return item;
    }
    return nullptr;
}
}

// The slots run in the order declared and share one window, so a test that changes something
// init() does not reset, such as the dock's floating state, has to put it back itself.
class tst_BoardPreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void viewMenuOpensThePreview();
    void valuesNeverReachTheLayout();
    void pixelsEqualTheRenderer_data();
    void pixelsEqualTheRenderer();
    void followsEditsOfTheLayout();
    void keptCopyEqualsAFreshOne();
    void followsTypingInPlace();
    void typingUnderAValueKeepsTheValue();
    void animationsStayAtTheirFirstFrame();
    void scaleAndRoundLeds();
    void textsThatDoNotFitAreListed();
    void everyFieldHasAWidestValue();

private:
    BoardPreview *preview() const { return m_designer->window.boardPreview(); }
    // Opens the layout and the preview, and waits until the preview shows it.
    bool openWithPreview(const QString &layout);
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Declared before the window so that it is destroyed after it: the files saved here outlast
    // the window that opened some of them. The directory is removed with this object.
    QTemporaryDir m_dir;
    QScopedPointer<ShownMainWindow> m_designer;
};

void tst_BoardPreview::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A failure here ends the run before the other tests, so a missing renderer is reported once
    // and not by each comparison.
    QVERIFY(QFileInfo(qEnvironmentVariable("RENDERER_BINARY")).isExecutable());
    m_designer.reset(new ShownMainWindow);
}

void tst_BoardPreview::init()
{
    // Runs before each test and each data row, so that the dock starts hidden and one test's
    // values do not show in the next.
    m_designer->window.boardPreviewDock()->hide();
    preview()->clearValues();
}

// The file is opened before the dock is shown, so the preview comes up over the new layout.
// isBehind() turns false once the preview has caught up; the size check then refuses a picture
// that does not have this canvas's size.
bool tst_BoardPreview::openWithPreview(const QString &layout)
{
    m_designer->window.openFile(layout);
    m_designer->window.boardPreviewDock()->show();
    // The preview copies the layout a moment after it is shown; a slow machine gets a minute.
    return QTest::qWaitFor([this] { return !preview()->isBehind(); }, 60000)
        && preview()->picture().size() == m_designer->screen->size();
}

void tst_BoardPreview::viewMenuOpensThePreview()
{
    QStringList menus;
    QMenu *view = nullptr;
    for (QAction *action : m_designer->window.menuBar()->actions()) {
        menus << action->text();
        if (action->text() == "View")
            view = action->menu();
    }
    QCOMPARE(menus, QStringList({ "File", "Edit", "Arrange", "View", "Help" }));
    QVERIFY(view);
    QAction *open = nullptr;
    for (QAction *action : view->actions()) {
        if (action->text() == "Board Preview")
            open = action;
    }
    QVERIFY(open);
    QDockWidget *dock = m_designer->window.boardPreviewDock();
    QCOMPARE(dock->windowTitle(), QString("Board Preview"));
    QVERIFY(!dock->isVisible());
    // init() has hidden the dock, so the first press shows it and the second hides it; the menu's
    // action has to be checked in between.
    m_designer->press(Qt::Key_F5, Qt::NoModifier);
    QVERIFY(dock->isVisible());
    QVERIFY(open->isChecked());
    m_designer->press(Qt::Key_F5, Qt::NoModifier);
    QVERIFY(!dock->isVisible());
}

void tst_BoardPreview::pixelsEqualTheRenderer_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("widest");
    // entryList() gives bare file names; replacing the empty match at ^ puts the folder in front
    // of each, so a.lay becomes hostile/a.lay under the test data folder.
    const QStringList layouts = QStringList { fixture("scoreboard.lay"),
        QStringLiteral(EXAMPLES_DIR) + "/scoreboard.lay" }
        + QStringList(QDir(fixture("hostile")).entryList({ "*.lay" }, QDir::Files))
              .replaceInStrings(QRegularExpression("^"), fixture("hostile/"));
    for (const QString &layout : layouts) {
        // The folder is part of the row's name because two of the layouts are both called
        // scoreboard.lay.
        const QString name = QFileInfo(layout).dir().dirName() + "/" + QFileInfo(layout).fileName();
        QTest::newRow(qPrintable(name + ", as designed")) << layout << false;
        // The hostile layouts have no fields.
        if (!name.startsWith("hostile"))
            QTest::newRow(qPrintable(name + ", widest values")) << layout << true;
    }
}

void tst_BoardPreview::pixelsEqualTheRenderer()
{
    QFETCH(QString, layout);
    QFETCH(bool, widest);
    QVERIFY(openWithPreview(layout));
    QStringList values;
    if (widest) {
        // Without fields this row would only repeat the one as designed.
        QVERIFY(!preview()->fields().isEmpty());
        preview()->fillWidestValues();
        for (const QString &field : preview()->fields()) {
            QCOMPARE(preview()->valueBox(field)->text(), BoardPreview::widestValue(field));
            values << field + "=" + BoardPreview::widestValue(field);
        }
    }
    const QImage expected = rendered(layout, values, path("rendered.png"));
    QVERIFY(!expected.isNull());
    QCOMPARE(straight(preview()->picture()), expected);
}

void tst_BoardPreview::valuesNeverReachTheLayout()
{
    const QString layout = fixture("scoreboard.lay");
    QVERIFY(openWithPreview(layout));
    m_designer->window.saveFile(path("saved.lay"));
    const QByteArray saved = readFile(path("saved.lay"));
    QVERIFY(!saved.isEmpty());
    const QImage designed = preview()->picture();

    // One box per field, named after it, its tooltip naming the items.
    QCOMPARE(preview()->fields(), QStringList({ "Game Clock", "Home Team Name" }));
    QLineEdit *clock = preview()->valueBox("Game Clock");
    QCOMPARE(clock->accessibleName(), QString("Game Clock"));
    QCOMPARE(clock->toolTip(), QString("Clock"));
    QCOMPARE(preview()->valueBox("Home Team Name")->toolTip(), QString("Home"));

    // Typing shows at once, and only the clock's pixels change.
    QSignalSpy drawn(preview(), &BoardPreview::pictureChanged);
    QTest::keyClicks(clock, "1");
    // There is no wait before the count: a typed value has to be drawn while the key is handled,
    // and only once.
    QCOMPARE(drawn.count(), 1);
    const QRect changed = differingPixels(designed, preview()->picture());
    QVERIFY(!changed.isEmpty());
    QVERIFY2(QRect(10, 20, 300, 80).contains(changed),
        qPrintable(QString("%1,%2 %3x%4")
                       .arg(changed.x())
                       .arg(changed.y())
                       .arg(changed.width())
                       .arg(changed.height())));
    QTest::keyClicks(clock, "0:00");
    QCOMPARE(
        straight(preview()->picture()), rendered(layout, { "Game Clock=10:00" }, path("ten.png")));

    // The layout knows nothing of it.
    QCOMPARE(m_designer->screen->undoStack()->count(), 0);
    QVERIFY(!m_designer->screen->isEdited());
    QVERIFY(!m_designer->window.isWindowModified());
    m_designer->window.saveFile(path("again.lay"));
    QCOMPARE(readFile(path("again.lay")), saved);

    // An emptied box gives the field its text from the layout back.
    clock->selectAll();
    QTest::keyClick(clock, Qt::Key_Delete);
    QCOMPARE(preview()->picture(), designed);
}

void tst_BoardPreview::followsEditsOfTheLayout()
{
    QVERIFY(openWithPreview(fixture("scoreboard.lay")));
    preview()->valueBox("Game Clock")->setText("");
    QTest::keyClicks(preview()->valueBox("Game Clock"), "04:31");
    const QImage before = preview()->picture();
    Screen *screen = m_designer->screen;
    ScreenItem *clock = screen->allItems().first();
    QCOMPARE(clock->getMyName(), QString("Clock"));

    // An edit reaches the preview a moment later; the typed value stays.
    QSignalSpy drawn(preview(), &BoardPreview::pictureChanged);
    screen->setItemValue(clock, "Color", QColor("#00ff00"));
    QVERIFY(drawn.wait(60000));
    QCOMPARE(drawn.count(), 1);
    m_designer->window.saveFile(path("green.lay"));
    QCOMPARE(straight(preview()->picture()),
        rendered(path("green.lay"), { "Game Clock=04:31" }, path("green.png")));

    // So does its undo; a renamed item shows in the box's tooltip.
    screen->undo();
    QTRY_COMPARE(preview()->picture(), before);
    screen->renameItem(clock, "Big Clock");
    QTRY_COMPARE(preview()->valueBox("Game Clock")->toolTip(), QString("Big Clock"));

    // A hidden preview does not follow; it catches up when shown again.
    m_designer->window.boardPreviewDock()->hide();
    // Cleared after the hiding, and then three follow delays pass, time enough for a preview that
    // still followed to have drawn.
    drawn.clear();
    screen->setItemValue(clock, "Color", QColor("#0000ff"));
    QTest::qWait(3 * BoardPreview::followDelay);
    QCOMPARE(drawn.count(), 0);
    m_designer->window.boardPreviewDock()->show();
    QVERIFY(drawn.wait(60000));
    QVERIFY(preview()->picture() != before);
}

void tst_BoardPreview::keptCopyEqualsAFreshOne()
{
    // The preview keeps its copy and brings only the changed items up to date: after each
    // edit it must show what a fresh copy shows, values included.
    QVERIFY(openWithPreview(fixture("scoreboard.lay")));
    preview()->fillWidestValues();
    QMap<QString, QString> values;
    for (const QString &field : preview()->fields())
        values.insert(field, BoardPreview::widestValue(field));
    Screen *screen = m_designer->screen;
    ScreenItem *clock = itemNamed(screen, "Clock");
    ScreenItem *home = itemNamed(screen, "Home");
    QVERIFY(clock && home);
    ScreenItem *shape = screen->allItems().last();

    // The entries run in order on the same canvas, each on top of the last. The single undo takes
    // back bring to front; the next entry's two undos take back send to back and then the delete;
    // redo deletes the item again. An entry put in between shifts what the undos reach. The
    // lambdas hold references to this function's variables, so the list must not outlive it.
    const QList<QPair<QString, std::function<void()>>> edits = {
        { "move",
            [&] { screen->setItemGeometry(clock, clock->geometry().translated(40, 7), "Move"); } },
        { "property", [&] { screen->setItemValue(home, "Color", QColor("#ff8000")); } },
        { "the frame filled over the texts",
            [&] {
                screen->setItemValue(shape, "Shape", "Rectangle");
                screen->setItemValue(shape, "Fill", true);
                screen->setItemValue(shape, "Color", QColor("#00a040"));
                screen->setItemValue(shape, "Opacity", 100);
            } },
        { "add a tagged text", [&] { screen->duplicateItems({ clock }); } },
        { "add a new text", [&] { screen->newItem("Text"); } },
        { "delete", [&] { screen->removeItems({ home }); } },
        { "send to back", [&] { screen->sendToBack(shape); } },
        { "bring to front", [&] { screen->bringToFront(screen->allItems().first()); } },
        { "undo", [&] { screen->undo(); } },
        { "undo the delete",
            [&] {
                screen->undo();
                screen->undo();
            } },
        { "redo", [&] { screen->redo(); } },
        { "canvas colour", [&] { screen->setBackgrounColor(QColor("#203040")); } },
    };
    for (const auto &edit : edits) {
        QSignalSpy drawn(preview(), &BoardPreview::pictureChanged);
        const QByteArray before = QJsonDocument(screen->toJson()).toJson();
        edit.second();
        // A preview that did nothing would still be right after an edit that changed nothing, so
        // each edit must show in the layout's JSON.
        QVERIFY2(QJsonDocument(screen->toJson()).toJson() != before, qPrintable(edit.first));
        QVERIFY2(drawn.wait(60000), qPrintable(edit.first));
        QVERIFY2(straight(preview()->picture()) == freshlyFilled(screen, values),
            qPrintable(edit.first));
    }
}

void tst_BoardPreview::followsTypingInPlace()
{
    QVERIFY(openWithPreview(fixture("scoreboard.lay")));
    Screen *screen = m_designer->screen;
    ScreenItem *home = itemNamed(screen, "Home");
    QVERIFY(home);
    const QImage designed = preview()->picture();
    screen->selectOnly(home);
    // The double click starts the edit in place, and the keys then go to whichever widget has
    // taken the focus for it.
    QTest::mouseDClick(home->content(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QSignalSpy drawn(preview(), &BoardPreview::pictureChanged);
    QTest::keyClicks(QApplication::focusWidget(), "XY");
    // Each keystroke reaches the preview while the edit goes on, and the layout is not edited.
    QVERIFY(drawn.wait(60000));
    // The first redraw may come before all the typing is in the picture; waiting until the preview
    // is no longer behind makes sure that both letters are.
    QTRY_VERIFY(!preview()->isBehind());
    const QImage typed = straight(preview()->picture());
    QVERIFY(typed != straight(designed));
    // Typing that is still going on is no undo step yet; commitEditing() below turns both keys
    // into one.
    QCOMPARE(screen->undoStack()->count(), 0);
    QVERIFY(!screen->isEdited());
    QVERIFY(!m_designer->window.isWindowModified());

    // The edit's end records the text as typed: the preview shows the same, as a fresh copy.
    screen->commitEditing();
    QCOMPARE(screen->undoStack()->count(), 1);
    QTRY_VERIFY(!preview()->isBehind());
    QCOMPARE(straight(preview()->picture()), typed);
    QCOMPARE(typed, freshlyFilled(screen, {}));
}

void tst_BoardPreview::typingUnderAValueKeepsTheValue()
{
    QVERIFY(openWithPreview(fixture("scoreboard.lay")));
    Screen *screen = m_designer->screen;
    ScreenItem *home = itemNamed(screen, "Home");
    QVERIFY(home);
    const QString field = QStringLiteral("Home Team Name");
    QLineEdit *box = preview()->valueBox(field);
    QVERIFY(box);
    QTest::keyClicks(box, "LIONS");
    QTRY_VERIFY(!preview()->isBehind());
    const QImage valued = straight(preview()->picture());
    QCOMPARE(valued, freshlyFilled(screen, { { field, "LIONS" } }));

    // The typed text reaches the copy's item, and the field's value shows over it.
    screen->selectOnly(home);
    QTest::mouseDClick(home->content(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QTest::keyClicks(QApplication::focusWidget(), "XY");
    QTRY_VERIFY(!preview()->isBehind());
    // The item's own text is now different, but the value covers it, so the picture must be the
    // one from before the typing.
    QCOMPARE(straight(preview()->picture()), valued);
    screen->commitEditing();
    QTRY_VERIFY(!preview()->isBehind());
    QCOMPARE(straight(preview()->picture()), valued);
    QCOMPARE(valued, freshlyFilled(screen, { { field, "LIONS" } }));
    // Emptied, the box gives the item's typed text back.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTRY_VERIFY(!preview()->isBehind());
    QCOMPARE(straight(preview()->picture()), freshlyFilled(screen, {}));
    // If these two pictures were equal, the checks above could not have told the value from the
    // item's text.
    QVERIFY(straight(preview()->picture()) != valued);
}

void tst_BoardPreview::animationsStayAtTheirFirstFrame()
{
    // The renderer's picture shows each animation's first frame. The preview paints again
    // only what an edit changed, so a movie left playing in its copy would show a later
    // frame there.
    const QString gif = fixture("pictures/two-frames.gif");
    QMovie movie(gif);
    QVERIFY(movie.jumpToFrame(0));
    const int frameDelay = qMax(movie.nextFrameDelay(), 10);
    // Both items cover the whole 64 x 32 canvas, so moving the text makes the preview paint the
    // movie's area again.
    const QJsonObject document {
        { "parameters",
            QJsonObject { { "Width", 64 }, { "Height", 32 }, { "Background Color", "#000000" } } },
        { "items",
            QJsonArray {
                QJsonObject { { "Type", "Animation Viewer" }, { "ScreenItemName", "Movie" },
                    { "Path", gif }, { "X", 0 }, { "Y", 0 }, { "W", 64 }, { "H", 32 } },
                QJsonObject { { "Type", "Text" }, { "ScreenItemName", "Over" },
                    { "Text", "<p>A</p>" }, { "X", 0 }, { "Y", 0 }, { "W", 64 }, { "H", 32 } } } }
    };
    QVERIFY(TestFiles::writeFile(path("movie.lay"), QJsonDocument(document).toJson()));
    QVERIFY(openWithPreview(path("movie.lay")));
    // One and a half delays, say 150 ms for a delay of 100, put a movie that plays in the middle
    // of its second frame; two whole delays could bring it back to the first.
    QTest::qWait(frameDelay * 3 / 2);
    Screen *screen = m_designer->screen;
    ScreenItem *over = itemNamed(screen, "Over");
    QVERIFY(over);
    QSignalSpy drawn(preview(), &BoardPreview::pictureChanged);
    screen->setItemGeometry(over, over->geometry().translated(1, 0), "Move");
    QVERIFY(drawn.wait(60000));
    m_designer->window.saveFile(path("moved.lay"));
    QCOMPARE(straight(preview()->picture()), rendered(path("moved.lay"), {}, path("moved.png")));
}

void tst_BoardPreview::scaleAndRoundLeds()
{
    QVERIFY(openWithPreview(fixture("scoreboard.lay")));
    preview()->setScale(1);
    BoardPreviewView *view = preview()->view();
    const QImage board = preview()->picture();
    preview()->setRoundLeds(false);
    preview()->setScale(1);
    QCOMPARE(view->size(), board.size());
    QCOMPARE(view->grab().toImage().convertToFormat(QImage::Format_RGB32),
        board.convertToFormat(QImage::Format_RGB32));

    // Each canvas pixel a square of 5 x 5; as an LED, lit in its middle, dark in its corners.
    preview()->setScale(5);
    QCOMPARE(view->size(), board.size() * 5);
    const QPoint lit(20, 40); // inside the clock's seven-segment digits
    const QImage squares = view->grab().toImage();
    // The cell of canvas pixel (20, 40) starts at (100, 200) in the view; the points looked at are
    // that corner, the middle (102, 202) and the opposite corner (104, 204).
    for (const QPoint &inCell : { QPoint(0, 0), QPoint(2, 2), QPoint(4, 4) })
        QCOMPARE(squares.pixel(lit * 5 + inCell), board.pixel(lit));
    preview()->setRoundLeds(true);
    const QImage leds = view->grab().toImage();
    QCOMPARE(leds.pixel(lit * 5 + QPoint(2, 2)), board.pixel(lit));
    QVERIFY(leds.pixel(lit * 5) != board.pixel(lit));
    // Only the brightness of the corner is compared: qGray of (12, 12, 12) is 12, close to black.
    QCOMPARE(qGray(leds.pixel(lit * 5)), qGray(QColor(12, 12, 12).rgb()));

    // Fit: the largest whole factor at which the board is in view, also as the dock grows.
    QVERIFY(openWithPreview(QStringLiteral(EXAMPLES_DIR) + "/scoreboard.lay"));
    const QSize small = preview()->picture().size();
    QDockWidget *dock = m_designer->window.boardPreviewDock();
    dock->setFloating(true);
    dock->resize(900, 700);
    preview()->setScale(0);
    const QWidget *room = view->parentWidget();
    // Tells whether the whole board has room at a factor. A board 200 wide in a room 450 wide fits
    // at 2, taking 400, but not at 3, taking 600. Fitting at the view's scale and not at the next
    // one up therefore proves that scale the largest.
    const auto fits = [&](int scale) {
        return small.width() * scale <= room->width() && small.height() * scale <= room->height();
    };
    QTRY_VERIFY(view->scale() > 1);
    QVERIFY(fits(view->scale()));
    QVERIFY(!fits(view->scale() + 1));
    const int larger = view->scale();
    dock->resize(450, 700);
    QTRY_VERIFY(view->scale() < larger);
    QVERIFY(fits(view->scale()));
    QVERIFY(!fits(view->scale() + 1));
    // The dock goes back into the window because the later tests use the same one.
    dock->setFloating(false);

    // None of it is part of the layout.
    QVERIFY(!m_designer->screen->isEdited());
    QCOMPARE(m_designer->screen->undoStack()->count(), 0);
}

void tst_BoardPreview::textsThatDoNotFitAreListed()
{
    // The example's scores fit "188"; a score box made narrow does not.
    QVERIFY(openWithPreview(QStringLiteral(EXAMPLES_DIR) + "/scoreboard.lay"));
    preview()->fillWidestValues();
    QCOMPARE(preview()->overflowingItems(), QStringList());
    Screen *screen = m_designer->screen;
    ScreenItem *score = nullptr;
    for (ScreenItem *item : screen->allItems()) {
        if (item->getMyName() == "Visitor Score")
            score = item;
    }
    QVERIFY(score);
    // Only the width changes, to 20 pixels. This is the one edit made to the canvas here, so the
    // single undo at the end takes it back.
    screen->setItemGeometry(score, QRect(score->x(), score->y(), 20, score->height()), "Resize");
    QTRY_COMPARE(preview()->overflowingItems(), QStringList({ "Visitor Score" }));

    // A click on the entry selects the item on the canvas.
    screen->clearSelection();
    QListWidget *list = preview()->overflowList();
    // The list gets its mouse events on the viewport, and visualItemRect() is in the viewport's
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
        list->visualItemRect(list->item(0)).center());
    QCOMPARE(screen->selectedItems(), QList<ScreenItem *>({ score }));
    // Back to the layout as opened, with nothing listed.
    screen->undo();
    QVERIFY(!screen->isEdited());
    QTRY_COMPARE(preview()->overflowingItems(), QStringList());
}

void tst_BoardPreview::everyFieldHasAWidestValue()
{
    // The tagged field choices of a text, each with a value.
    m_designer->window.newFileActionTriggered();
    m_designer->screen->newItem("Text");
    ScreenItem *text = m_designer->screen->allItems().last();
    const QStringList choices = text->content()->getEnumsFor("Text Type");
    QCOMPARE(choices.size(), 50);
    // The first choice is not asked for a value; the other 49 are the fields a text can be tagged
    // with.
    for (const QString &field : choices.mid(1))
        QVERIFY2(!BoardPreview::widestValue(field).isEmpty(), qPrintable(field));
    // A field whose name ends in another's takes its own.
    QCOMPARE(BoardPreview::widestValue("Visitor Team Fouls"), QString("88"));
    // This name and the one above both end in Fouls, yet a team's take two digits and a player's
    // one, so a lookup by the shared ending alone would fail one of them.
    QCOMPARE(BoardPreview::widestValue("V Player #5 Fouls"), QString("8"));
    QCOMPARE(BoardPreview::widestValue("Home Double Bonus"), QString("BONUS+"));
}

// The application has to exist before the test makes its window and, being declared first, is
// destroyed after the test object that owns it. qExec() returns 0 only if no test failed, which
// becomes the exit code.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    tst_BoardPreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_BoardPreview.moc"
