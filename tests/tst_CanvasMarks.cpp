#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"
#include "screen/ZoomedCanvasView.h"

#include "TestSupport.h"

#include <QJsonObject>
#include <QtTest>

namespace {
const QRgb green = qRgb(0, 255, 0);

int countGreen(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == green;
    }
    return count;
}

// Pixels of the row that differ from the fill further inside the frame, the same number of
// view pixels below (so that the pixel grid, where there is one, looks the same): the marks.
int marksOnRow(const QImage &image, const QRect &row, int inside)
{
    int count = 0;
    for (int x = row.left(); x <= row.right(); ++x)
        count += image.pixel(x, row.top()) != image.pixel(x, row.top() + inside);
    return count;
}

// A shown container with a canvas and three shapes, as the main window sets it up.
struct MarksFixture
{
    ScreenContainer container;
    Screen *screen = new Screen;
    QList<ScreenItem *> items;

    MarksFixture()
    {
        container.setFrameShape(QFrame::NoFrame);
        container.setScreen(screen);
        container.setWidgetResizable(true);
        screen->setFixedSize(200, 100);
        screen->setBackgrounColor(QColor("#102030"));
        container.resize(640, 400);
        items = { addShape(QRect(10, 10, 60, 40), "#ff0000"),
            addShape(QRect(90, 45, 41, 31), "#0000ff"),
            addShape(QRect(150, 8, 13, 12), "#ffff00") };
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
    }

    ScreenItem *addShape(QRect geometry, const QString &color)
    {
        ScreenItem *item = screen->createItemFromJson(
            QJsonObject { { "Type", "Shape" }, { "Shape", "Rectangle" }, { "Color", color },
                { "Fill", true }, { "Opacity", 100 }, { "Border", false }, { "X", geometry.x() },
                { "Y", geometry.y() }, { "W", geometry.width() }, { "H", geometry.height() } });
        item->setGeometry(geometry);
        return item;
    }

    void select(int count)
    {
        screen->clearSelection();
        for (int i = 0; i < count; ++i)
            screen->toggleSelected(items.at(i));
    }

    // The view pixels a frame covers at the container's zoom.
    QRect onView(const QRect &geometry) const
    {
        const double zoom = container.zoom();
        return QRect(QPoint(qRound(geometry.x() * zoom), qRound(geometry.y() * zoom)),
            QPoint(qRound((geometry.x() + geometry.width()) * zoom) - 1,
                qRound((geometry.y() + geometry.height()) * zoom) - 1));
    }

    // What the window shows of the canvas, once every repaint asked for is done.
    QImage shownCanvas()
    {
        QCoreApplication::processEvents();
        // Zoomed, the view is larger than the window: it is painted as a whole.
        QWidget *shown = container.canvasView();
        if (shown == screen)
            return shownPixels(shown);
        return renderedPixels(shown);
    }
};

}

class tst_CanvasMarks : public QObject
{
    Q_OBJECT

private slots:
    void actualSizeLooksAsBefore_data();
    void actualSizeLooksAsBefore();
    void zoomedMarksStayInViewPixels_data();
    void zoomedMarksStayInViewPixels();
    void hiddenOutlinesLeaveTheSelection_data();
    void hiddenOutlinesLeaveTheSelection();
    void selectAllShowsWhatAFullRepaintShows_data();
    void selectAllShowsWhatAFullRepaintShows();
    void zoomedSelectionShowsWhatAFullRepaintShows();
};

void tst_CanvasMarks::actualSizeLooksAsBefore_data()
{
    QTest::addColumn<int>("selected");
    QTest::newRow("nothing selected") << 0;
    QTest::newRow("one selected") << 1;
    QTest::newRow("two selected") << 2;
}

void tst_CanvasMarks::actualSizeLooksAsBefore()
{
    QFETCH(int, selected);
    MarksFixture f;
    f.select(selected);
    const QImage shown = f.shownCanvas();
    const QString name = QStringLiteral("/marks/selected-%1.png").arg(selected);
    // The pictures were taken from the program before its marks were drawn in screen pixels;
    // MARK_PICTURES_OUT=folder takes them again.
    const QString out = qEnvironmentVariable("MARK_PICTURES_OUT");
    if (!out.isEmpty()) {
        QVERIFY(shown.save(out + name));
        QSKIP("picture written");
    }
    const QImage before(QStringLiteral(TEST_DATA_DIR) + name);
    QVERIFY(!before.isNull());
    QCOMPARE(shown, before.convertToFormat(QImage::Format_RGB32));
}

void tst_CanvasMarks::zoomedMarksStayInViewPixels_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("50 %") << 0.5;
    QTest::newRow("400 %") << 4.0;
    QTest::newRow("1600 %") << 16.0;
}

void tst_CanvasMarks::zoomedMarksStayInViewPixels()
{
    QFETCH(double, zoom);
    MarksFixture f;
    f.select(1);
    f.container.setZoom(zoom);
    const QImage shown = f.shownCanvas();
    const QRect selected = f.onView(f.items.at(0)->geometry());

    // Eight handles of 6 x 6 view pixels, the first at the frame's corner.
    QCOMPARE(countGreen(shown, selected), 8 * 36);
    QCOMPARE(countGreen(shown, QRect(selected.topLeft(), QSize(6, 6))), 36);
    QCOMPARE(shown.pixel(selected.topLeft() + QPoint(6, 0)) == green, false);
    QCOMPARE(shown.pixel(selected.topLeft() + QPoint(0, 6)) == green, false);
    // The selected border is two view pixels wide, the other one: the next row inside
    // shows the fill only. Between the handles, along the top edge.
    const QRect top(selected.left() + 8, selected.top(), selected.width() / 2 - 12, 1);
    QVERIFY(marksOnRow(shown, top, 8) > 0);
    QVERIFY(marksOnRow(shown, top.translated(0, 1), 8) > 0);
    QCOMPARE(marksOnRow(shown, top.translated(0, 2), 8), 0);
    const QRect other = f.onView(f.items.at(1)->geometry());
    const QRect otherTop(other.left() + 2, other.top(), other.width() - 4, 1);
    QVERIFY(marksOnRow(shown, otherTop, 8) > 0);
    QCOMPARE(marksOnRow(shown, otherTop.translated(0, 1), 8), 0);
}

void tst_CanvasMarks::hiddenOutlinesLeaveTheSelection_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("400 %") << 4.0;
}

void tst_CanvasMarks::hiddenOutlinesLeaveTheSelection()
{
    QFETCH(double, zoom);
    MarksFixture f;
    f.select(1);
    f.container.setZoom(zoom);
    f.screen->setOutlinesShown(false);
    // The top row of a frame, where its border runs.
    const auto topRow = [&f](ScreenItem *item) {
        const QRect onView = f.onView(item->geometry());
        return QRect(onView.left() + 8, onView.top(), onView.width() - 16, 1);
    };
    QImage shown = f.shownCanvas();
    QCOMPARE(marksOnRow(shown, topRow(f.items.at(1)), 4), 0);
    QVERIFY(marksOnRow(shown, topRow(f.items.at(0)), 4) > 0);
    QVERIFY(countGreen(shown, f.onView(f.items.at(0)->geometry())) > 0);

    // Shown again, the outlines are back; an item made meanwhile follows as well.
    f.select(0);
    ScreenItem *added = f.addShape(QRect(20, 60, 30, 20), "#ff0000");
    shown = f.shownCanvas();
    QCOMPARE(marksOnRow(shown, topRow(f.items.at(0)), 4), 0);
    QCOMPARE(marksOnRow(shown, topRow(added), 4), 0);
    f.screen->setOutlinesShown(true);
    shown = f.shownCanvas();
    for (ScreenItem *item : { f.items.at(0), f.items.at(1), added })
        QVERIFY(marksOnRow(shown, topRow(item), 4) > 0);
}

void tst_CanvasMarks::selectAllShowsWhatAFullRepaintShows_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("1000 items") << 1000;
    QTest::newRow("4000 items") << 4000;
}

// The window's pixels after selecting all and after deselecting, against the same window
// painted afresh as a whole: every mark that changed was repainted.
void tst_CanvasMarks::selectAllShowsWhatAFullRepaintShows()
{
    QFETCH(int, count);
    MarksFixture f;
    f.screen->setFixedSize(600, 380);
    // Overlapping shapes, and now and then a text, which paints its marks itself.
    for (int i = 0; i < count; ++i) {
        const QRect geometry((i * 37) % 560, (i * 53) % 350, 12 + (i * 7) % 40, 10 + i % 30);
        if (i % 100 == 0) {
            ScreenItem *text = f.screen->createItemFromJson(QJsonObject { { "Type", "Text" },
                { "Text", QStringLiteral("T%1").arg(i) }, { "Size", "10" }, { "X", geometry.x() },
                { "Y", geometry.y() }, { "W", geometry.width() }, { "H", geometry.height() } });
            text->setGeometry(geometry);
        } else {
            f.addShape(geometry, i % 2 ? "#ff0000" : "#2060ff");
        }
    }
    // The window painted afresh as a whole, where the canvas lies in it.
    const auto shownAfterFullRepaint = [&f] {
        QWidget *window = f.screen->window();
        return window->grab()
            .toImage()
            .copy(QRect(f.screen->mapTo(window, QPoint()), f.screen->size()))
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage unselected = f.shownCanvas();
    QCOMPARE(unselected, shownAfterFullRepaint());

    f.screen->selectItems(f.screen->allItems());
    const QImage selected = f.shownCanvas();
    QVERIFY(selected != unselected);
    QCOMPARE(selected, shownAfterFullRepaint());

    f.screen->clearSelection();
    const QImage deselected = f.shownCanvas();
    QCOMPARE(deselected, shownAfterFullRepaint());
    QCOMPARE(deselected, unselected);
}

// Zoomed, the view paints the marks over the enlarged canvas: it follows a change of the
// selection as well. The view repaints a moment later, hence the polling.
void tst_CanvasMarks::zoomedSelectionShowsWhatAFullRepaintShows()
{
    MarksFixture f;
    f.container.setZoom(4.0);
    QWidget *window = f.container.window();
    const auto shown = [window] {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    };
    const auto paintedAfresh
        = [window] { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QTRY_COMPARE(shown(), paintedAfresh());
    const QImage unselected = shown();

    f.screen->selectItems(f.screen->allItems());
    QTRY_VERIFY(shown() != unselected);
    QTRY_COMPARE(shown(), paintedAfresh());
    f.screen->clearSelection();
    QTRY_COMPARE(shown(), unselected);
    f.screen->toggleSelected(f.items.at(1));
    QTRY_VERIFY(shown() != unselected);
    QTRY_COMPARE(shown(), paintedAfresh());
}

QTEST_MAIN(tst_CanvasMarks)
#include "tst_CanvasMarks.moc"
