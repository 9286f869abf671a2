/*
 * Draws one geometric figure, filled, outlined or both, from keyed settings held in m_values, and
 * builds the panel that edits them. The constructor fills in the defaults, and anyValueChanged
 * applies the geometry and asks for a repaint. paintFigure reads the settings afresh on each
 * paint, so nothing drawn is cached here. A resize goes the other way, from the widget back into
 * m_values. Figures and alignments are matched by their literal text, so the lists in getEnumsFor
 * must agree with the comparisons in placeSquare and paintFigure.
 */
#include "content/Shape.h"

#include "content/ContentSettingsPanel.h"
#include "content/GeometryBounds.h"
#include "content/ParameterKeys.h"
#include "content/ShapeKeys.h"
#include "settings/CheckEdit.h"
#include "settings/ColorEdit.h"
#include "settings/DesignerLog.h"
#include "settings/EnumEdit.h"
#include "settings/IntEdit.h"

#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
const qreal cornerRadius = 10.0;

// Cuts the fraction off toward zero, so 52.5 becomes 52 and positions land on whole pixels.
int truncated(qreal value)
{
    return int(std::trunc(value));
}

// Where a square of side s sits inside a W x H content: the corner of its fill and the
// corner of its border (which is also the corner of the rounded square's path).
struct SquarePlacement
{
    QPoint fill;
    QPoint border;
};

// Expects side to be the smaller of width and height. The border corner lies half a line width
// inside the fill corner, because a pen paints equally to both sides of its path. With a 200 x 100
// content, side 100 and lw 4, Center gives fill (50, 0) and border (52, 2), and Right gives (100,
// 0) and (102, 2). An alignment that does not apply falls back to the centre.
SquarePlacement placeSquare(const QString &align, int width, int height, int side, int lw)
{
    const qreal half = lw * 0.5;
    const SquarePlacement centred { QPoint(truncated((width - side) * 0.5),
                                        truncated((height - side) * 0.5)),
        QPoint(truncated((width - side + lw) * 0.5), truncated((height - side + lw) * 0.5)) };
    if (align == QLatin1String("Center"))
        return centred;
    // Left and Right only move a square in a content at least as wide as high, Top and
    // Bottom only in one higher than wide: along the other direction there is no room.
    if (height == side) {
        if (align == QLatin1String("Left"))
            return { QPoint(0, 0), QPoint(truncated(half), truncated(half)) };
        if (align == QLatin1String("Right"))
            return { QPoint(width - side, 0),
                QPoint(truncated(width - side + half), truncated(half)) };
        return centred;
    }
    if (align == QLatin1String("Top"))
        return { QPoint(0, 0), QPoint(truncated(half), truncated(half)) };
    if (align == QLatin1String("Bottom"))
        return { QPoint(0, height - side),
            QPoint(truncated(half), truncated(height - side + half)) };
    return centred;
}

// The radius is in pixels, not a share of the size, so large and small figures get the same curve.
QPainterPath roundedPath(const QRectF &rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, cornerRadius, cornerRadius, Qt::AbsoluteSize);
    return path;
}
}

Shape::Shape(ContentFrame *frame) : ContentViewer(frame)
{
    const QRect geometry = GeometryBounds::itemGeometry(this);
    // The type is part of the record but not of getValueNameTypeDefinition, so it is not listed as
    // an editable value.
    m_values[ParameterKeys::type] = QStringLiteral("Shape");
    m_values[ShapeKeys::figure] = QStringLiteral("Round Rectangle");
    m_values[ShapeKeys::align] = QStringLiteral("Center");
    m_values[ParameterKeys::x] = geometry.x();
    m_values[ParameterKeys::y] = geometry.y();
    m_values[ParameterKeys::w] = geometry.width();
    m_values[ParameterKeys::h] = geometry.height();
    m_values[ShapeKeys::opacity] = 100;
    m_values[ShapeKeys::fill] = true;
    // Colours are kept as text and become a QColor only while painting.
    m_values[ShapeKeys::fillColor] = QStringLiteral("black");
    m_values[ShapeKeys::border] = true;
    m_values[ShapeKeys::lineWidth] = 1;
    m_values[ShapeKeys::borderColor] = QStringLiteral("white");
}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>> Shape::getValueNameTypeDefinition()
{
    static const QVector<QPair<QString, Parameters::ValueType>> definitions
        = { { ShapeKeys::figure, Parameters::Enum }, { ShapeKeys::align, Parameters::Enum },
              { ParameterKeys::x, Parameters::Int }, { ParameterKeys::y, Parameters::Int },
              { ParameterKeys::w, Parameters::Int }, { ParameterKeys::h, Parameters::Int },
              { ShapeKeys::opacity, Parameters::Int }, { ShapeKeys::fill, Parameters::Bool },
              { ShapeKeys::fillColor, Parameters::Color }, { ShapeKeys::border, Parameters::Bool },
              { ShapeKeys::lineWidth, Parameters::Int },
              { ShapeKeys::borderColor, Parameters::Color } };
    return definitions;
}

// The explicit update is needed because a new colour, figure or alignment does not resize the
// widget and so would not cause a repaint by itself.
void Shape::anyValueChanged()
{
    qCDebug(lcDesigner) << "void Shape::anyValueChanged()";
    applyGeometry();
    update();
}

// A figure name that paintFigure does not know draws nothing, while an unknown alignment is drawn
// centred. An enum name other than these two gives an empty list.
QStringList Shape::getEnumsFor(QString enumName)
{
    if (enumName == ShapeKeys::figure)
        return { "Rectangle", "Round Rectangle", "Square", "Round Square", "Horizontal Line",
            "Vertical Line" };
    if (enumName == ShapeKeys::align)
        return { "Top", "Center", "Bottom", "Right", "Left" };
    return {};
}

void Shape::storeGeometry(QRect geometry)
{
    storeAndAnnounceGeometry(geometry);
}

// Only the opacity has its own range, in percent. Any other key, the line width included, is left
// to GeometryBounds, and paintFigure still guards against a negative width itself.
QVariant Shape::getMinValue(QString key)
{
    if (key == ShapeKeys::opacity)
        return 0;
    return GeometryBounds::minimum(key);
}

QVariant Shape::getMaxValue(QString key)
{
    if (key == ShapeKeys::opacity)
        return 100;
    return GeometryBounds::maximum(this, key);
}

// The editors are created as children of the panel, which therefore deletes them. The four
// geometry editors go to the area section, the rest into the grid of the basic section.
void Shape::buildSettingsPanel(QWidget *panel)
{
    if (!panel)
        return;
    ContentSettingsPanel builder(this, panel);

    auto *shape = new EnumEdit(panel);
    shape->setLabel(QString());
    shape->setAvailableValues(getEnumsFor(ShapeKeys::figure));
    builder.addEditor(shape, ShapeKeys::figure);
    // Setting the value with a new key puts the key into the caption: the figure choice
    // has none.
    shape->setLabel(QString());
    auto *align = new EnumEdit(panel);
    align->setAvailableValues(getEnumsFor(ShapeKeys::align));
    builder.addEditor(align, ShapeKeys::align);

    auto *x = builder.addEditor(new IntEdit(panel), ParameterKeys::x, true);
    auto *y = builder.addEditor(new IntEdit(panel), ParameterKeys::y, true);
    auto *w = builder.addEditor(new IntEdit(panel), ParameterKeys::w, true);
    auto *h = builder.addEditor(new IntEdit(panel), ParameterKeys::h, true);
    auto *opacity = builder.addEditor(new IntEdit(panel), ShapeKeys::opacity, true);
    auto *fill = builder.addEditor(new CheckEdit(panel), ShapeKeys::fill);
    auto *color = builder.addEditor(new ColorEdit(panel), ShapeKeys::fillColor);
    auto *border = builder.addEditor(new CheckEdit(panel), ShapeKeys::border);
    auto *lineWidth = builder.addEditor(new IntEdit(panel), ShapeKeys::lineWidth, true);
    auto *borderColor = builder.addEditor(new ColorEdit(panel), ShapeKeys::borderColor);

    builder.addAreaSection(x, y, w, h);
    QFrame *basic = builder.addBasicSection();
    auto *grid = new QGridLayout(basic);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    grid->addWidget(shape, 0, 0, 1, 2);
    // Beside "Border Color" the caption and the combo box would not fit the settings editor.
    grid->addWidget(align, 1, 0, 1, 2);
    grid->addWidget(fill, 3, 0);
    grid->addWidget(color, 3, 1);
    grid->addWidget(opacity, 4, 0, 1, 2);
    grid->addWidget(border, 5, 0);
    grid->addWidget(borderColor, 5, 1);
    grid->addWidget(lineWidth, 6, 0, 1, 2);
    builder.finish();
}

bool Shape::event(QEvent *event)
{
    // The figure is drawn in the record's colours alone, with no palette, font or background
    // of the style sheet: polishing every shape would only give it a palette, a font and the
    // style's caches that nothing reads, and a transparent background painted each time.
    if (event->type() == QEvent::Polish)
        return true;
    // Other events have to reach the base class, since QWidget's own handling is what calls
    // paintEvent and resizeEvent.
    return ContentViewer::event(event);
}

// The marks are painted after the figure so that they lie on top. Both use one painter without
// saving its state, so whatever paintFigure leaves set, such as pen and antialiasing, carries
// over.
void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFigure(painter);
    paintFrameMarks(&painter, this);
}

void Shape::paintFigure(QPainter &painter)
{
    const QString figure = m_values.value(ShapeKeys::figure).toString();
    const QString align = m_values.value(ShapeKeys::align).toString();
    // A negative width draws like 0: the thinnest line, and no border around a filled figure.
    const int lw = qMax(0, m_values.value(ShapeKeys::lineWidth).toInt());
    const bool fill = m_values.value(ShapeKeys::fill).toBool();
    // Width 0 has to switch the border off explicitly, because Qt draws a pen of width 0 as a line
    // one pixel wide. The two line figures rely on that and stay visible at width 0.
    bool border = m_values.value(ShapeKeys::border).toBool() && lw > 0;
    const QColor fillColor(m_values.value(ShapeKeys::fillColor).toString());
    const QColor borderColor(m_values.value(ShapeKeys::borderColor).toString());
    const qreal opacity = m_values.value(ShapeKeys::opacity).toInt() * 0.01;

    painter.setRenderHint(QPainter::Antialiasing, true);
    // The line figures use this pen too, so they take the border colour even when the border is
    // switched off, and ignore fill and opacity.
    const QPen pen(borderColor, lw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);

    const int w = width();
    const int h = height();
    const qreal half = lw * 0.5;
    const int side = qMin(w, h);

    if (figure == QLatin1String("Horizontal Line")) {
        // Top and Bottom move the line inward by half its width to keep it whole: with h 50 and lw
        // 4 it runs at y 2 or 48, and centred at 25.
        int lineY = truncated(h * 0.5);
        if (align == QLatin1String("Top"))
            lineY = truncated(half);
        else if (align == QLatin1String("Bottom"))
            lineY = truncated(h - half);
        painter.drawLine(0, lineY, w, lineY);
        return;
    }
    if (figure == QLatin1String("Vertical Line")) {
        int lineX = truncated(w * 0.5);
        if (align == QLatin1String("Left"))
            lineX = truncated(half);
        else if (align == QLatin1String("Right"))
            lineX = truncated(w - half);
        painter.drawLine(lineX, 0, lineX, h);
        return;
    }

    // A border wider than the figure would be a rectangle with a negative side, drawn
    // inside out: the figure then has no border.
    if (lw > side)
        border = false;

    if (figure == QLatin1String("Rectangle")) {
        if (fill) {
            painter.setOpacity(opacity);
            painter.fillRect(QRect(0, 0, w, h), fillColor);
            // Opacity belongs to the fill alone. Without this reset the border and the frame marks
            // painted later would turn translucent as well.
            painter.setOpacity(1.0);
        }
        if (border) {
            painter.setBrush(Qt::NoBrush);
            // With w 100 and lw 4 the path runs from x 2 to 98, so the pen covers 0 to 100 and
            // stays inside the content.
            painter.drawRect(QRect(truncated(half), truncated(half), w - lw, h - lw));
        }
    } else if (figure == QLatin1String("Round Rectangle")) {
        // The size is negative when the line is wider than the content, but border is then false
        // and the outline is neither filled nor stroked.
        const QPainterPath outline = roundedPath(QRectF(half, half, w - lw, h - lw));
        if (fill) {
            painter.setOpacity(opacity);
            // Under a border the fill stops at the middle of the line. A fill of the full size
            // with the same radius would show outside the border's corners, whose outer curve is
            // wider by half the line. Without a border the fill reaches the edges.
            painter.fillPath(border ? outline : roundedPath(QRectF(0, 0, w, h)), QBrush(fillColor));
            painter.setOpacity(1.0);
        }
        if (border)
            painter.strokePath(outline, pen);
    } else if (figure == QLatin1String("Square")) {
        const SquarePlacement place = placeSquare(align, w, h, side, lw);
        if (fill) {
            painter.setOpacity(opacity);
            painter.fillRect(QRect(place.fill, QSize(side, side)), fillColor);
            painter.setOpacity(1.0);
        }
        if (border) {
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(place.border, QSize(side - lw, side - lw)));
        }
    } else if (figure == QLatin1String("Round Square")) {
        const QPoint corner = placeSquare(align, w, h, side, lw).border;
        if (corner.x() < 0 || corner.y() < 0)
            return;
        const QPainterPath outline = roundedPath(QRectF(corner, QSizeF(side - lw, side - lw)));
        if (fill) {
            painter.setOpacity(opacity);
            // Steps back from the border corner by half a line to get the full square: corner (52,
            // 2) with lw 4 gives (50, 0).
            const QRectF bare(corner.x() - half, corner.y() - half, side, side);
            painter.fillPath(border ? outline : roundedPath(bare), QBrush(fillColor));
            painter.setOpacity(1.0);
        }
        if (border)
            painter.strokePath(outline, pen);
    }
}

void Shape::resizeEvent(QResizeEvent *event)
{
    // The widget already has its new size when this event arrives, so the geometry stored below is
    // the current one.
    ContentViewer::resizeEvent(event);
    // Keeps the parameters in step with the frame without announcing them.
    storeGeometryValues(GeometryBounds::itemGeometry(this));
}
