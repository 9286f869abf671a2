/*
 * Tests the drawing, the saved record and the settings panel of the Shape content. For the
 * drawing, renderShape paints a shape onto a transparent image, which is compared with a picture
 * painted separately from coordinates worked out by hand, or checked at chosen pixels. The
 * expected pictures use the same image format, antialiasing and pen style, since the comparison is
 * exact. Later tests put a shape on a canvas to check its start size, saving and copying, or work
 * its editors and look at the values and the picture that result.
 */
#include "content/Shape.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "settings/CheckEdit.h"
#include "settings/ColorEdit.h"
#include "settings/EnumEdit.h"
#include "settings/IntEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

namespace {
const QColor transparent(0, 0, 0, 0);

QImage blank(QSize size)
{
    // Both sides of a comparison start from this format, so equal pictures are equal pixel by
    // pixel. A new QImage holds undefined pixels, which is why it is filled.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// What a shape of this size and these parameters (over the defaults) draws, on transparency.
QImage renderShape(QSize size, const QVariantMap &values)
{
    // No frame is needed for drawing: the size is set by hand and the values replace the defaults
    // one at a time, in the map's key order and not in the order a case lists them.
    Shape shape(nullptr);
    shape.resize(size);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        shape.setValue(it.key(), it.value());
    QImage image = blank(size);
    // Passing DrawChildren alone leaves out the window background, which would otherwise cover the
    // transparency the tests rely on.
    shape.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The caps and joins matter for exact pictures: the miter join keeps the corners of a rectangle
// sharp.
QPen borderPen(const QColor &color, int width)
{
    return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

QPainterPath rounded(const QRectF &rect)
{
    QPainterPath path;
    // The radius is 10 pixels at any size. With relative sizes it would be a percentage of the
    // rectangle.
    path.addRoundedRect(rect, 10, 10, Qt::AbsoluteSize);
    return path;
}

// Expected pictures, painted from the geometry that each case names.
QImage roundedFigure(QSize size, const QRectF &fillPath, const QRectF &borderPath, int lw)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(rounded(fillPath), QBrush(Qt::black));
    if (!borderPath.isNull())
        painter.strokePath(rounded(borderPath), borderPen(Qt::white, lw));
    return image;
}

// Counterpart for figures with square corners, on whole pixels. The outline of a QRect runs to x +
// width, so a border of 98 x 48 at (1, 1) has its centre line from 1 to 99 and from 1 to 49.
QImage integerFigure(QSize size, const QRect &fill, const QRect &border, int lw)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(fill, Qt::black);
    if (!border.isNull()) {
        painter.setPen(borderPen(Qt::white, lw));
        painter.drawRect(border);
    }
    return image;
}

// The end points lie on the item's edges. The square caps reach beyond them and are cut off by the
// image.
QImage line(QSize size, QPoint from, QPoint to, int lw)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(borderPen(Qt::white, lw));
    painter.drawLine(from, to);
    return image;
}

}

class tst_Shape : public QObject
{
    Q_OBJECT
private slots:
    void figures_data();
    void figures();
    void linesLieInsideTheItem_data();
    void linesLieInsideTheItem();
    void opacityAppliesToTheFillOnly_data();
    void opacityAppliesToTheFillOnly();
    void newShapeFromTheTypePanel();
    void recordRoundTrip();
    void appearsOnTheCanvasPicture();
    void panelLayout();
    void panelEditsRedrawAtOnce();
    void panelBounds();
};

void tst_Shape::figures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QImage>("expected");

    const QSize wide(100, 50);
    const QSize tall(50, 100);
    // The path lies half a line width inside the item: 0.5 on each side leaves 99 x 49, and the
    // stroke then covers exactly the outermost pixels.
    QTest::newRow("defaults: rounded rectangle with a one-pixel white border")
        << wide << QVariantMap()
        << roundedFigure(wide, QRectF(0.5, 0.5, 99, 49), QRectF(0.5, 0.5, 99, 49), 1);
    // With width 2 the centre line runs 1 pixel inside the item, so the stroke reaches from 0 to 2
    // on the left and from 98 to 100 on the right.
    QTest::newRow("rectangle, lw 2")
        << wide << QVariantMap { { "Shape", "Rectangle" }, { "Line Width", 2 } }
        << integerFigure(wide, QRect(0, 0, 100, 50), QRect(1, 1, 98, 48), 2);
    QTest::newRow("round rectangle without border fills the whole item")
        << wide << QVariantMap { { "Border", false } }
        << roundedFigure(wide, QRectF(0, 0, 100, 50), QRectF(), 0);
    // The side is the shorter one of the item, 50, which leaves the square at x = 100 - 50. Given
    // by its corners, a QRect includes the last pixel, so 50 to 99 is 50 wide.
    QTest::newRow("square right, no border: (50, 0)-(99, 49)")
        << wide << QVariantMap { { "Shape", "Square" }, { "Align", "Right" }, { "Border", false } }
        << integerFigure(wide, QRect(QPoint(50, 0), QPoint(99, 49)), QRect(), 0);
    QTest::newRow("square left, no border")
        << wide << QVariantMap { { "Shape", "Square" }, { "Align", "Left" }, { "Border", false } }
        << integerFigure(wide, QRect(QPoint(0, 0), QPoint(49, 49)), QRect(), 0);
    // The square already takes up the full height, so Top has no effect, and it is centred
    // sideways at (100 - 50) / 2 = 25.
    QTest::newRow("square top in a wide item is centred: (25, 0)-(74, 49)")
        << wide << QVariantMap { { "Shape", "Square" }, { "Align", "Top" }, { "Border", false } }
        << integerFigure(wide, QRect(QPoint(25, 0), QPoint(74, 49)), QRect(), 0);
    QTest::newRow("square bottom in a tall item: (0, 50)-(49, 99)")
        << tall << QVariantMap { { "Shape", "Square" }, { "Align", "Bottom" }, { "Border", false } }
        << integerFigure(tall, QRect(QPoint(0, 50), QPoint(49, 99)), QRect(), 0);
    QTest::newRow("square right in a tall item is centred")
        << tall << QVariantMap { { "Shape", "Square" }, { "Align", "Right" }, { "Border", false } }
        << integerFigure(tall, QRect(QPoint(0, 25), QPoint(49, 74)), QRect(), 0);
    // An odd remainder: 101 - 50 = 51, and the fill starts at 25. The border is 50 - 3 = 47 wide
    // and starts at 27, not at 25 + 3 / 2 = 26, so its corner cannot be derived from the rounded
    // corner of the fill.
    QTest::newRow("square lw 3 centred in 101 x 50: border corner (27, 1)")
        << QSize(101, 50) << QVariantMap { { "Shape", "Square" }, { "Line Width", 3 } }
        << integerFigure(QSize(101, 50), QRect(25, 0, 50, 50), QRect(27, 1, 47, 47), 3);
    // The square starts at y = 100 - 50. Half the line width, 2, moves the border to (2, 52), and
    // its side is 50 - 4 = 46.
    QTest::newRow("square lw 4 bottom in a tall item")
        << tall << QVariantMap { { "Shape", "Square" }, { "Align", "Bottom" }, { "Line Width", 4 } }
        << integerFigure(tall, QRect(0, 50, 50, 50), QRect(2, 52, 46, 46), 4);
    QTest::newRow("round square lw 4 right: path (52, 2, 46, 46)")
        << wide
        << QVariantMap { { "Shape", "Round Square" }, { "Align", "Right" }, { "Line Width", 4 } }
        << roundedFigure(wide, QRectF(52, 2, 46, 46), QRectF(52, 2, 46, 46), 4);
    // With the border off the line width must not shrink the path, so the full 50 x 50 is filled.
    QTest::newRow("round square lw 2 without border, centred: path (25, 0, 50, 50)")
        << wide
        << QVariantMap { { "Shape", "Round Square" }, { "Line Width", 2 }, { "Border", false } }
        << roundedFigure(wide, QRectF(25, 0, 50, 50), QRectF(), 0);
    // The line is moved in by half its width, 40 - 4 / 2 = 38, so that none of it falls outside
    // the item.
    QTest::newRow("horizontal line lw 4 bottom in 40 high: y = 38")
        << QSize(100, 40)
        << QVariantMap { { "Shape", "Horizontal Line" }, { "Align", "Bottom" },
               { "Line Width", 4 } }
        << line(QSize(100, 40), QPoint(0, 38), QPoint(100, 38), 4);
    // Left means nothing to a horizontal line, which then goes to the middle of the height.
    QTest::newRow("horizontal line lw 4 left is centred: y = 20")
        << QSize(100, 40)
        << QVariantMap { { "Shape", "Horizontal Line" }, { "Align", "Left" }, { "Line Width", 4 } }
        << line(QSize(100, 40), QPoint(0, 20), QPoint(100, 20), 4);
    // For a line the stroke is the figure, so switching the border off must not remove it. It lies
    // at x = 100 - 2 / 2 = 99.
    QTest::newRow("vertical line without border is still drawn")
        << wide
        << QVariantMap { { "Shape", "Vertical Line" }, { "Align", "Right" }, { "Line Width", 2 },
               { "Border", false } }
        << line(wide, QPoint(99, 0), QPoint(99, 50), 2);
    // Qt draws a pen of width 0 one pixel wide, so the line does not vanish.
    QTest::newRow("line width 0: the thinnest line")
        << wide << QVariantMap { { "Shape", "Vertical Line" }, { "Line Width", 0 } }
        << line(wide, QPoint(50, 0), QPoint(50, 50), 0);
    QTest::newRow("unknown figure draws nothing")
        << wide << QVariantMap { { "Shape", "Circle" } } << blank(wide);
    QTest::newRow("figure names are case-sensitive")
        << wide << QVariantMap { { "Shape", "square" } } << blank(wide);

    // A negative width draws like 0.
    QTest::newRow("negative lw: line like lw 0")
        << wide << QVariantMap { { "Shape", "Horizontal Line" }, { "Line Width", -3 } }
        << line(wide, QPoint(0, 25), QPoint(100, 25), 0);
    // As there is no border, the path is not moved in, and surely not outwards by a negative half
    // width.
    QTest::newRow("negative lw: round square without border")
        << wide << QVariantMap { { "Shape", "Round Square" }, { "Line Width", -5 } }
        << roundedFigure(wide, QRectF(25, 0, 50, 50), QRectF(), 0);
    QTest::newRow("negative lw: rectangle without border")
        << wide << QVariantMap { { "Shape", "Rectangle" }, { "Line Width", -1 } }
        << integerFigure(wide, QRect(0, 0, 100, 50), QRect(), 0);

    // A border wider than the figure is dropped rather than drawn inside out.
    QTest::newRow("oversized lw: rectangle keeps only its fill")
        << wide << QVariantMap { { "Shape", "Rectangle" }, { "Line Width", 51 } }
        << integerFigure(wide, QRect(0, 0, 100, 50), QRect(), 0);
    // 60 is more than the height of 50. The path is not moved in either, so the fill covers the
    // same area as with the border off.
    QTest::newRow("oversized lw: round rectangle fills the whole item")
        << wide << QVariantMap { { "Line Width", 60 } }
        << roundedFigure(wide, QRectF(0, 0, 100, 50), QRectF(), 0);
    QTest::newRow("oversized lw: square keeps only its fill")
        << wide << QVariantMap { { "Shape", "Square" }, { "Align", "Left" }, { "Line Width", 80 } }
        << integerFigure(wide, QRect(0, 0, 50, 50), QRect(), 0);
}

void tst_Shape::figures()
{
    QFETCH(QSize, size);
    QFETCH(QVariantMap, values);
    QFETCH(QImage, expected);
    const QImage actual = renderShape(size, values);
    // Reports a shape that drew nothing in plain words before the image comparison does. The cases
    // that expect an empty picture are let through.
    QVERIFY2(actual != blank(size) || expected == blank(size), "nothing was drawn");
    QCOMPARE(actual, expected);
}

// The range of rows or columns follows from the centre line and half the width. For the bottom
// line of width 4 in a height of 40, the centre is 38 and the stroke covers 36 to 40, which is the
// pixel rows 36 to 39.
void tst_Shape::linesLieInsideTheItem_data()
{
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("align");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<int>("first"); // first and last row (column) fully covered
    QTest::addColumn<int>("last");

    QTest::newRow("horizontal bottom, lw 4, 40 high")
        << "Horizontal Line"
        << "Bottom" << QSize(100, 40) << 4 << 36 << 39;
    QTest::newRow("horizontal top, lw 4") << "Horizontal Line"
                                          << "Top" << QSize(100, 40) << 4 << 0 << 3;
    // The centre is at 20, so two rows on either side are covered: 18 to 21.
    QTest::newRow("horizontal other alignment, lw 4") << "Horizontal Line"
                                                      << "Left" << QSize(100, 40) << 4 << 18 << 21;
    QTest::newRow("vertical right, lw 2") << "Vertical Line"
                                          << "Right" << QSize(100, 50) << 2 << 98 << 99;
    QTest::newRow("vertical left, lw 6") << "Vertical Line"
                                         << "Left" << QSize(100, 50) << 6 << 0 << 5;
}

void tst_Shape::linesLieInsideTheItem()
{
    QFETCH(QString, figure);
    QFETCH(QString, align);
    QFETCH(QSize, size);
    QFETCH(int, lineWidth);
    QFETCH(int, first);
    QFETCH(int, last);
    const bool horizontal = figure == "Horizontal Line";
    // The fill is switched on deliberately. A line has no inside, so nothing but the border colour
    // may appear.
    const QImage image = renderShape(size,
        { { "Shape", figure }, { "Align", align }, { "Line Width", lineWidth },
            { "Border Color", "#00ff00" }, { "Fill", true } });
    const int across = horizontal ? size.width() : size.height();
    const int along = horizontal ? size.height() : size.width();
    // The outer loop follows the line and the inner one crosses it. The point is swapped for
    // vertical lines, so one range check serves both directions. Each pixel is compared, which
    // also rules out half-covered rows beside the line.
    for (int a = 0; a < across; ++a) {
        for (int b = 0; b < along; ++b) {
            const QPoint p = horizontal ? QPoint(a, b) : QPoint(b, a);
            const QColor expected = (b >= first && b <= last) ? QColor(0, 255, 0) : transparent;
            if (image.pixelColor(p) != expected)
                QFAIL(qPrintable(QString("pixel (%1, %2) is %3")
                                     .arg(p.x())
                                     .arg(p.y())
                                     .arg(image.pixelColor(p).name(QColor::HexArgb))));
        }
    }
}

// Each row names a point on the left border and one in the middle of the figure. The border point
// is at half the figure's height, well away from the corners with their radius of 10, so it is
// fully covered for rounded figures too.
void tst_Shape::opacityAppliesToTheFillOnly_data()
{
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("align");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("onBorder");
    QTest::addColumn<QPoint>("inside");

    // lw 2: the border covers whole pixels along the figure's left edge.
    const QSize wide(100, 50);
    const QSize tall(50, 100);
    QTest::newRow("rectangle") << "Rectangle"
                               << "Center" << wide << QPoint(0, 25) << QPoint(50, 25);
    QTest::newRow("round rectangle") << "Round Rectangle"
                                     << "Right" << wide << QPoint(1, 25) << QPoint(50, 25);
    for (const QString &figure : { QString("Square"), QString("Round Square") }) {
        const QByteArray name = figure.toLatin1();
        QTest::newRow(name + ", centre")
            << figure << "Center" << wide << QPoint(25, 25) << QPoint(50, 25);
        QTest::newRow(name + ", left")
            << figure << "Left" << wide << QPoint(0, 25) << QPoint(25, 25);
        QTest::newRow(name + ", right")
            << figure << "Right" << wide << QPoint(50, 25) << QPoint(75, 25);
        QTest::newRow(name + ", top") << figure << "Top" << tall << QPoint(0, 25) << QPoint(25, 25);
        // The square takes the rows 50 to 99 of the tall item, so its middle is at y = 75.
        QTest::newRow(name + ", bottom")
            << figure << "Bottom" << tall << QPoint(0, 75) << QPoint(25, 75);
    }
}

void tst_Shape::opacityAppliesToTheFillOnly()
{
    QFETCH(QString, figure);
    QFETCH(QString, align);
    QFETCH(QSize, size);
    QFETCH(QPoint, onBorder);
    QFETCH(QPoint, inside);
    const QVariantMap values { { "Shape", figure }, { "Align", align }, { "Line Width", 2 },
        { "Color", "#ff0000" }, { "Border Color", "#0000ff" } };

    QVariantMap half = values;
    half["Opacity"] = 50;
    QImage image = renderShape(size, half);
    // The comparison includes the alpha, so the border has to be fully opaque at half opacity.
    QCOMPARE(image.pixelColor(onBorder), QColor(0, 0, 255));
    const QColor fill = image.pixelColor(inside);
    // Half of 255 is 127.5, so both 127 and 128 are accepted, and one step of rounding beyond.
    QVERIFY2(qAbs(fill.alpha() - 128) <= 1, qPrintable(fill.name(QColor::HexArgb)));
    QCOMPARE(fill.red(), 255);

    QVariantMap none = values;
    none["Opacity"] = 0;
    image = renderShape(size, none);
    QCOMPARE(image.pixelColor(onBorder), QColor(0, 0, 255));
    // Only the alpha is compared, since a fully transparent pixel has no meaningful colour.
    QCOMPARE(image.pixelColor(inside).alpha(), 0);
}

void tst_Shape::newShapeFromTheTypePanel()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.newItem("Shape");
    QCOMPARE(screen.allItems().size(), 1);
    ScreenItem *item = screen.allItems().first();
    QCOMPARE(item->getMyName(), QString("Shape 0"));
    // The start size is the same 100 x 50 as in the table of figures, so the default picture can
    // be compared again below.
    QCOMPARE(item->geometry(), QRect(0, 0, 100, 50));
    auto *shape = qobject_cast<Shape *>(item->content());
    QVERIFY(shape);
    // The content may get its size only when events are handled, so this waits for it instead of
    // checking once.
    QTRY_COMPARE(shape->size(), QSize(100, 50));
    QCOMPARE(shape->getValue("W").toInt(), 100);
    QCOMPARE(shape->getValue("H").toInt(), 50);

    QImage image = blank(QSize(100, 50));
    // The figure alone, without the frame's marks that the shape paints above it.
    item->leaveMarksOut(true);
    shape->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image,
        roundedFigure(QSize(100, 50), QRectF(0.5, 0.5, 99, 49), QRectF(0.5, 0.5, 99, 49), 1));
}

void tst_Shape::recordRoundTrip()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    // The record also holds Opacity and Color while Fill is off: values that draw nothing at
    // present still have to be saved.
    const QJsonObject record { { "Type", "Shape" }, { "ScreenItemName", "Shape 7" },
        { "Shape", "Round Square" }, { "Align", "Left" }, { "X", 10 }, { "Y", 20 }, { "W", 200 },
        { "H", 40 }, { "Opacity", 35 }, { "Fill", false }, { "Color", "#123456" },
        { "Border", true }, { "Line Width", 5 }, { "Border Color", "#abcdef" } };
    ScreenItem *item = screen.createItemFromJson(record);
    QVERIFY(item);
    QCOMPARE(item->geometry(), QRect(10, 20, 200, 40));
    // The comparison is made on text. A QJsonObject keeps its keys sorted, so the order in which
    // they were written does not matter.
    QCOMPARE(QJsonDocument(item->toJson()).toJson(), QJsonDocument(record).toJson());

    // A duplicate is built from the same record and draws the same figure.
    ScreenItem *copy = screen.createItemFromJson(item->toJson());
    QVERIFY(copy);
    QCOMPARE(QJsonDocument(copy->toJson()).toJson(), QJsonDocument(record).toJson());
    // This canvas is never shown, so the contents are given the size of their frames by hand
    // before they are drawn.
    item->content()->resize(200, 40);
    copy->content()->resize(200, 40);
    QImage a = blank(QSize(200, 40));
    QImage b = blank(QSize(200, 40));
    item->content()->render(&a, QPoint(), QRegion(), QWidget::DrawChildren);
    copy->content()->render(&b, QPoint(), QRegion(), QWidget::DrawChildren);
    // Two empty pictures would be equal as well, so something must have been drawn for the next
    // check to count.
    QVERIFY(a != blank(QSize(200, 40)));
    QCOMPARE(a, b);
}

void tst_Shape::appearsOnTheCanvasPicture()
{
    Screen screen;
    screen.setFixedSize(300, 200);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    ScreenItem *item = screen.createItemFromJson({ { "Type", "Shape" }, { "Shape", "Rectangle" },
        { "X", 40 }, { "Y", 30 }, { "W", 100 }, { "H", 50 }, { "Color", "#ff0000" },
        { "Border", false }, { "Fill", true }, { "Opacity", 100 } });
    QVERIFY(item);
    QTRY_COMPARE(item->content()->size(), QSize(100, 50));
    // Done before the picture is taken, because the pixels beside the figure are compared with the
    // plain black background.
    screen.goToRenderMode();
    const QImage picture = screen.grab().toImage();
    QCOMPARE(picture.pixelColor(40, 30), QColor(255, 0, 0));
    // The last pixel covered is (40 + 100 - 1, 30 + 50 - 1). The next two checks look just past
    // the right edge and just before the left one.
    QCOMPARE(picture.pixelColor(139, 79), QColor(255, 0, 0));
    QCOMPARE(picture.pixelColor(140, 79), QColor(Qt::black));
    QCOMPARE(picture.pixelColor(39, 30), QColor(Qt::black));
}

namespace {
// Returns the first editor with the key. Asking for the wrong editor type gives null, just as a
// missing key does.
template <class Editor> Editor *editorFor(ContentViewer *content, const QString &key)
{
    for (VariableEdit *editor : content->editors()) {
        if (editor->getKey() == key)
            return qobject_cast<Editor *>(editor);
    }
    return nullptr;
}

// An item that spans several cells is found in each of them. An empty cell gives null, and so does
// one that holds no widget.
QWidget *cell(QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}
}

void tst_Shape::panelLayout()
{
    Shape shape(nullptr);
    // Declared after the shape and so destroyed before it, which means the editors go while their
    // content still exists.
    QWidget panel;
    shape.buildSettingsPanel(&panel);

    QStringList keys;
    for (VariableEdit *editor : shape.editors())
        keys << editor->getKey();
    // Compares the order as well as the set, so registering the editors differently in the shape
    // shows up here.
    QCOMPARE(keys,
        QStringList({ "Shape", "Align", "X", "Y", "W", "H", "Opacity", "Fill", "Color", "Border",
            "Line Width", "Border Color" }));

    auto *tree = panel.findChild<QTreeWidget *>();
    QVERIFY(tree);
    QCOMPARE(tree->topLevelItemCount(), 2);
    // The second section holds the shape's own values; the first one is the area.
    auto *basic = qobject_cast<QFrame *>(tree->itemWidget(tree->topLevelItem(1)->child(0), 0));
    QVERIFY(basic);
    auto *grid = qobject_cast<QGridLayout *>(basic->layout());
    QVERIFY(grid);
    QCOMPARE(grid->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(grid->horizontalSpacing(), 3);
    QCOMPARE(grid->verticalSpacing(), 3);
    // Asking for the base class accepts any kind of editor, as only its place in the grid matters
    // here.
    const auto at
        = [&](const QString &key) -> QWidget * { return editorFor<VariableEdit>(&shape, key); };
    QCOMPARE(cell(grid, 0, 0), at("Shape"));
    QCOMPARE(cell(grid, 0, 1), at("Shape")); // spans both columns
    QCOMPARE(cell(grid, 1, 0), at("Align"));
    QCOMPARE(cell(grid, 3, 0), at("Fill"));
    QCOMPARE(cell(grid, 3, 1), at("Color"));
    QCOMPARE(cell(grid, 4, 1), at("Opacity"));
    QCOMPARE(cell(grid, 5, 0), at("Border"));
    QCOMPARE(cell(grid, 5, 1), at("Border Color"));
    QCOMPARE(cell(grid, 6, 1), at("Line Width"));

    // The figure choice has no caption; the alignment's shows its key.
    auto *figure = editorFor<EnumEdit>(&shape, "Shape");
    auto *align = editorFor<EnumEdit>(&shape, "Align");
    QVERIFY(figure && align);
    QStringList captions;
    // Hidden labels are passed over, so a caption that exists but is not shown counts as none.
    for (QLabel *label : figure->findChildren<QLabel *>())
        if (!label->isHidden())
            captions << label->text();
    QCOMPARE(captions, QStringList());
    QCOMPARE(figure->comboBox()->currentText(), QString("Round Rectangle"));
    QCOMPARE(figure->comboBox()->count(), 6);
    QCOMPARE(align->comboBox()->currentText(), QString("Center"));
}

void tst_Shape::panelEditsRedrawAtOnce()
{
    Shape shape(nullptr);
    shape.resize(100, 50);
    QWidget panel;
    shape.buildSettingsPanel(&panel);
    // Draws the shape anew on each call, so every picture reflects the values as they are at that
    // moment.
    const auto picture = [&] {
        QImage image = blank(QSize(100, 50));
        shape.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };

    auto *figure = editorFor<EnumEdit>(&shape, "Shape");
    // Choosing the entry in the box stands for the user's choice and must reach the shape's value
    // without any further step.
    figure->comboBox()->setCurrentText("Square");
    QCOMPARE(shape.getValue("Shape").toString(), QString("Square"));
    auto *align = editorFor<EnumEdit>(&shape, "Align");
    align->comboBox()->setCurrentText("Right");
    auto *border = editorFor<CheckEdit>(&shape, "Border");
    QTest::mouseClick(border->checkBox(), Qt::LeftButton);
    QCOMPARE(shape.getValue("Border").toBool(), false);
    // Three edits together: a square, at the right, without border, which leaves the fill from x =
    // 50 to 99.
    QCOMPARE(picture(), integerFigure(QSize(100, 50), QRect(50, 0, 50, 50), QRect(), 0));

    auto *fill = editorFor<CheckEdit>(&shape, "Fill");
    QTest::mouseClick(fill->checkBox(), Qt::LeftButton);
    QCOMPARE(shape.getValue("Fill").toBool(), false);
    // With the border already off, removing the fill leaves nothing to draw.
    QCOMPARE(picture(), blank(QSize(100, 50)));
    // Switched on again, because the opacity can only be seen in a fill.
    QTest::mouseClick(fill->checkBox(), Qt::LeftButton);

    auto *opacity = editorFor<IntEdit>(&shape, "Opacity");
    opacity->spinBox()->setValue(50);
    QCOMPARE(shape.getValue("Opacity").toInt(), 50);
    // (75, 25) is the middle of the square, so the alpha there is that of the fill: about half of
    // 255.
    QVERIFY(qAbs(picture().pixelColor(75, 25).alpha() - 128) <= 1);

    auto *lineWidth = editorFor<IntEdit>(&shape, "Line Width");
    // Set while the border is still off: the value must be kept and take effect when the border
    // returns.
    lineWidth->spinBox()->setValue(4);
    QCOMPARE(shape.getValue("Line Width").toInt(), 4);
    QTest::mouseClick(border->checkBox(), Qt::LeftButton);
    // The centre line at x = 52 with width 4 covers the columns 50 to 53.
    QCOMPARE(picture().pixelColor(51, 25), QColor(Qt::white)); // border corner (52, 2), lw 4
}

void tst_Shape::panelBounds()
{
    // A real canvas is needed, because the limit for X comes from its width and that of the item.
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.newItem("Shape");
    ScreenItem *item = screen.allItems().first();
    ContentViewer *shape = item->content();
    QWidget panel;
    shape->buildSettingsPanel(&panel);

    auto *opacity = editorFor<IntEdit>(shape, "Opacity");
    QVERIFY(opacity);
    opacity->spinBox()->setValue(150);
    // The box and the stored value are both checked, so a value clamped only on display would be
    // noticed.
    QCOMPARE(opacity->spinBox()->value(), 100);
    QCOMPARE(shape->getValue("Opacity").toInt(), 100);
    opacity->spinBox()->setValue(-5);
    QCOMPARE(opacity->spinBox()->value(), 0);
    QCOMPARE(shape->getValue("Opacity").toInt(), 0);

    auto *x = editorFor<IntEdit>(shape, "X");
    QVERIFY(x);
    x->spinBox()->setValue(790);
    // The item is 100 wide on a canvas of 800, so X can be 700 at most for it to stay inside.
    QCOMPARE(x->spinBox()->value(), 700);
    QCOMPARE(item->x(), 700);

    // "Line Width" has no bounds.
    auto *lineWidth = editorFor<IntEdit>(shape, "Line Width");
    lineWidth->spinBox()->setValue(-7);
    // A negative width is stored as typed. It is the drawing that treats it like 0, as the table
    // of figures shows.
    QCOMPARE(shape->getValue("Line Width").toInt(), -7);
    lineWidth->spinBox()->setValue(5000);
    QCOMPARE(shape->getValue("Line Width").toInt(), 5000);
}

QTEST_MAIN(tst_Shape)
#include "tst_Shape.moc"
