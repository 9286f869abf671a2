/*
 * Checks the marks that an item's frame draws in edit mode: thin dotted lines, or thicker ones
 * with eight green handles once it is selected, and nothing in render mode or without a content.
 * BorderFixture shows one frame on a canvas, and its render() has paintMarks draw on a transparent
 * picture, where alpha 0 means untouched. The pixel tests read that picture. Another test compares
 * paintMarks with a recording of the same marks that is stroked again, and the last sends clicks
 * through the window to the frame.
 */
#include "content/Shape.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QPainter>
#include <QPicture>
#include <QtTest>

namespace {
const QRgb green = qRgb(0, 255, 0);

bool isGreen(const QImage &image, int x, int y)
{
    return image.pixel(x, y) == green;
}

// The alpha may be anything above zero, because a line that covers half a pixel keeps its colour
// and loses only opacity. The leeway of 2 per channel takes up the rounding when such a pixel is
// converted from its premultiplied form.
bool isGray(QRgb pixel)
{
    return qAlpha(pixel) > 0 && qAbs(qRed(pixel) - 160) <= 2 && qAbs(qGreen(pixel) - 160) <= 2
        && qAbs(qBlue(pixel) - 164) <= 2;
}

// The area's last row and column are included. An empty area counts as clear, so callers have to
// pass one with a positive size.
bool isClear(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

// Gray dots with gaps between them along a run of pixels of one row or column.
bool isDotted(const QImage &image, QPoint from, QPoint step, int count)
{
    int gray = 0;
    int clear = 0;
    for (int i = 0; i < count; ++i) {
        const QPoint p = from + i * step;
        const QRgb pixel = image.pixel(p);
        if (qAlpha(pixel) == 0)
            ++clear;
        else if (isGray(pixel))
            ++gray;
        else
            return false;
    }
    // The limits are loose, so the exact dot pattern is free, but a solid or an empty run fails.
    // For 84 pixels at least 22 must be gray and 11 clear; for 38 pixels, 10 and 5. Any other
    // colour has already failed above.
    return gray > count / 4 && clear > count / 8;
}

int countGreen(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += isGreen(image, x, y);
    }
    return count;
}
}

// One frame with a content on a shown canvas; the marks are looked at on their own.
struct BorderFixture
{
    Screen screen;
    ScreenItem *item = nullptr;

    explicit BorderFixture(QSize size = QSize(100, 50), bool withContent = true)
    {
        screen.setFixedSize(400, 300);
        item = new ScreenItem(&screen);
        if (withContent)
            new Shape(item);
        item->move(10, 10);
        item->resize(size);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // The tests work out pixel positions from the requested size, so the fixture waits until
        // the frame really has it.
        QTRY_COMPARE(item->size(), size);
    }

    // What the frame's marks themselves draw, without any background.
    QImage render() const
    {
        QImage image(item->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item->paintMarks(&painter, item->rect());
        painter.end();
        // In the premultiplied form a half-covered gray of 160 is stored as about 80. The
        // conversion brings back the full colour, which isGray expects.
        return image.convertToFormat(QImage::Format_ARGB32);
    }
};

class tst_EditModeBorder : public QObject
{
    Q_OBJECT
private slots:
    void unselectedFrameHasThinDottedBorder();
    void selectedFrameHasThickBorderAndHandles_data();
    void selectedFrameHasThickBorderAndHandles();
    void drawsNothing_data();
    void drawsNothing();
    void keptLinesPaintTheStrokedPixels_data();
    void keptLinesPaintTheStrokedPixels();
    void clicksReachTheFrame();
};

void tst_EditModeBorder::unselectedFrameHasThinDottedBorder()
{
    BorderFixture f;
    const QImage image = f.render();

    // The runs keep away from the corners: 84 pixels from 8 are columns 8 to 91 of 100, and 38
    // from 6 are rows 6 to 43 of 50.
    QVERIFY(isDotted(image, QPoint(8, 0), QPoint(1, 0), 84)); // top
    QVERIFY(isDotted(image, QPoint(8, 49), QPoint(1, 0), 84)); // bottom
    QVERIFY(isDotted(image, QPoint(0, 6), QPoint(0, 1), 38)); // left
    QVERIFY(isDotted(image, QPoint(99, 6), QPoint(0, 1), 38)); // right
    // One pixel wide: the lines on the far sides sit on the last pixel's centre and so cover
    // half of the last two; everything else inside stays clear.
    QVERIFY(isDotted(image, QPoint(98, 6), QPoint(0, 1), 38));
    QVERIFY(isDotted(image, QPoint(8, 48), QPoint(1, 0), 84));
    // Columns 1 to 97 and rows 1 to 47: all that lies between the first pixel and the last two.
    QVERIFY(isClear(image, QRect(1, 1, 97, 47)));
    QCOMPARE(countGreen(image), 0);
}

void tst_EditModeBorder::selectedFrameHasThickBorderAndHandles_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("midX");
    QTest::addColumn<int>("midY");
    // A middle handle is 4 wide and centred, so it starts at (size - 4) / 2: 48 for 100, and 48.5,
    // rounded up to 49, for 101. In height, 50 gives 23 and 51 gives 23.5, so 24.
    QTest::newRow("100 x 50") << QSize(100, 50) << 48 << 23;
    QTest::newRow("halves round away from zero") << QSize(101, 51) << 49 << 24;
}

void tst_EditModeBorder::selectedFrameHasThickBorderAndHandles()
{
    QFETCH(QSize, size);
    QFETCH(int, midX);
    QFETCH(int, midY);
    BorderFixture f(size);
    f.item->select();
    const QImage image = f.render();
    const int w = size.width();
    const int h = size.height();

    // Two pixels wide: the first two rows and columns carry dots, the third none.
    QVERIFY(isDotted(image, QPoint(8, 0), QPoint(1, 0), 36));
    QVERIFY(isDotted(image, QPoint(8, 1), QPoint(1, 0), 36));
    // With midX 48 this covers columns 6 to 45, again clear of both handles.
    QVERIFY(isClear(image, QRect(6, 2, midX - 8, 1)));
    QVERIFY(isDotted(image, QPoint(1, 6), QPoint(0, 1), midY - 8));
    QVERIFY(isClear(image, QRect(2, 6, 1, midY - 8)));
    QVERIFY(isDotted(image, QPoint(w - 1, 6), QPoint(0, 1), midY - 8));
    QVERIFY(isDotted(image, QPoint(8, h - 1), QPoint(1, 0), midX - 10));

    const QList<QPoint> handles = { { 0, 0 }, { 0, midY }, { 0, h - 4 }, { w - 4, 0 },
        { w - 4, midY }, { w - 4, h - 4 }, { midX, 0 }, { midX, h - 4 } };
    for (const QPoint &corner : handles) {
        for (int dy = 0; dy < 4; ++dy) {
            for (int dx = 0; dx < 4; ++dx)
                QVERIFY2(isGreen(image, corner.x() + dx, corner.y() + dy),
                    qPrintable(QStringLiteral("handle at %1,%2").arg(corner.x()).arg(corner.y())));
        }
    }
    // Eight handles of 4 by 4 pixels make 128. The loop has found all of these green, so an equal
    // total means there is no green elsewhere.
    QCOMPARE(countGreen(image), 8 * 16);
    // The middle handles start exactly there.
    QVERIFY(!isGreen(image, midX - 1, 0));
    QVERIFY(!isGreen(image, midX + 4, 0));
    QVERIFY(!isGreen(image, 0, midY - 1));
    QVERIFY(!isGreen(image, 0, midY + 4));

    // On the canvas the content paints them above its figure.
    QCOMPARE(countGreen(f.item->grab().toImage()), 8 * 16);
}

void tst_EditModeBorder::drawsNothing_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("frame in render mode") << "frame render mode";
    QTest::newRow("canvas in render mode") << "canvas render mode";
    QTest::newRow("frame without content") << "no content";
}

void tst_EditModeBorder::drawsNothing()
{
    QFETCH(QString, state);
    BorderFixture f(QSize(100, 50), state != "no content");
    // Selected before the mode changes, so that there are lines and handles to suppress.
    f.item->select();
    if (state == "frame render mode")
        f.item->goToRenderMode();
    else if (state == "canvas render mode")
        f.screen.goToRenderMode();
    QVERIFY(isClear(f.render(), QRect(0, 0, 100, 50)));

    // The handles return without another select(), so the selection must outlast render mode.
    if (state == "canvas render mode") {
        f.screen.goOutRenderMode();
        QCOMPARE(countGreen(f.render()), 8 * 16);
    }
}

void tst_EditModeBorder::keptLinesPaintTheStrokedPixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QPoint>("offset"); // of the frame on the painted picture
    QTest::addColumn<QRect>("clip"); // none when empty
    QTest::addColumn<QColor>("background");
    QTest::newRow("100 x 50 on clear")
        << QSize(100, 50) << false << QPoint(0, 0) << QRect() << QColor(Qt::transparent);
    QTest::newRow("selected, odd size, moved")
        << QSize(101, 37) << true << QPoint(13, 7) << QRect() << QColor(Qt::black);
    QTest::newRow("half-transparent background")
        << QSize(64, 64) << false << QPoint(3, 5) << QRect() << QColor(200, 30, 30, 128);
    QTest::newRow("clipped through the lines")
        << QSize(120, 80) << true << QPoint(10, 10) << QRect(40, 0, 31, 200) << QColor(Qt::white);
    // Only columns 30 to 99 and rows 20 to 49 of the frame land on the picture.
    QTest::newRow("partly outside the picture")
        << QSize(100, 50) << true << QPoint(-30, -20) << QRect() << QColor(Qt::darkBlue);
    QTest::newRow("selected, lines run backwards")
        << QSize(1, 2) << true << QPoint(4, 4) << QRect() << QColor(Qt::white);
    QTest::newRow("selected, tiny")
        << QSize(5, 3) << true << QPoint(4, 4) << QRect() << QColor(Qt::white);
}

void tst_EditModeBorder::keptLinesPaintTheStrokedPixels()
{
    QFETCH(QSize, size);
    QFETCH(bool, selected);
    QFETCH(QPoint, offset);
    QFETCH(QRect, clip);
    QFETCH(QColor, background);
    BorderFixture f(size);
    if (selected)
        f.item->select();

    // A picture records the lines as lines, so playing it strokes them on the image.
    QPicture recorded;
    QPainter recorder(&recorded);
    // Recorded without offset or clip, since the painter that plays the recording applies both,
    // just as it does for the direct call.
    f.item->paintMarks(&recorder, QRect(QPoint(), size));
    // The recording is complete only after end(), so this has to come before it is played.
    recorder.end();

    const auto paint = [&](const std::function<void(QPainter &)> &marks) {
        QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        // Set before the translation, the clip counts in the picture's coordinates. In the clipped
        // row it spans columns 40 to 70, which are columns 30 to 60 of the frame moved by 10, so
        // it cuts the top and bottom lines at both ends.
        if (!clip.isEmpty())
            painter.setClipRect(clip);
        painter.translate(offset);
        marks(painter);
        painter.end();
        return image;
    };
    const QImage stroked = paint([&](QPainter &painter) { painter.drawPicture(0, 0, recorded); });
    // Twice: painting again from the kept lines gives the same pixels.
    for (int round = 0; round < 2; ++round) {
        const QImage kept = paint(
            [&](QPainter &painter) { f.item->paintMarks(&painter, QRect(QPoint(), size)); });
        // The images must agree in every pixel, with no leeway for blending or rounding.
        QCOMPARE(kept, stroked);
    }
}

void tst_EditModeBorder::clicksReachTheFrame()
{
    BorderFixture f;
    f.item->select();

    // Hit-tested like a real click: on a handle, on the border line and inside.
    int presses = 0;
    struct PressCounter : QObject
    {
        int *count;
        explicit PressCounter(int *c) : count(c) { }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                ++*count;
            // Returning false lets the press go on to the frame, so counting does not change how
            // it is handled.
            return false;
        }
    } counter(&presses);
    f.item->installEventFilter(&counter);
    const QList<QPoint> points = { { 1, 1 }, { 49, 1 }, { 50, 0 }, { 98, 25 }, { 50, 25 } };
    for (const QPoint &p : points) {
        // The click goes to the window, so Qt itself looks up the widget under the point; sent
        // straight to the item, it would arrive whatever lay on top. The frame sits at 10,10, so
        // its point 98,25 is clicked at 108,35.
        QTest::mouseClick(
            f.screen.windowHandle(), Qt::LeftButton, Qt::NoModifier, f.item->mapTo(&f.screen, p));
    }
    // One press for each point: a click that ended elsewhere would leave the count short.
    QCOMPARE(presses, points.size());
    f.item->removeEventFilter(&counter);
}

QTEST_MAIN(tst_EditModeBorder)
#include "tst_EditModeBorder.moc"
