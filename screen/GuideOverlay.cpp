/*
 * Draws guide lines over the canvas as rectangles one pixel wide. setGuides stores the positions
 * and repaints only where lines were or now are. linesRegion turns the positions into pixels both
 * for that and for paintEvent, so the repainted area matches what is drawn. paintOnView maps the
 * same positions through the view's transform instead and pays no heed to m_leftOut.
 */
#include "screen/GuideOverlay.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {
// The pixel column or row a line at the position lies on, within length pixels.
int pixelOf(qreal position, int length)
{
    // Position 31.5 falls on pixel 31, and 64 in a length of 64 is pulled back to 63. With length
    // 0 the inner qMax keeps the upper bound from dropping below 0.
    return qBound(0, int(std::floor(position)), qMax(0, length - 1));
}
}

GuideOverlay::GuideOverlay(QWidget *canvas) : QWidget(canvas)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

QColor GuideOverlay::guideColor()
{
    // No LED colour a layout uses is this pure magenta's neighbour on the dark boards.
    return QColor(255, 0, 255);
}

void GuideOverlay::setGuides(const QVector<qreal> &xs, const QVector<qreal> &ys)
{
    if (xs == m_xs && ys == m_ys)
        return;
    // Taken before the positions are replaced, or the old lines would not be repainted.
    QRegion changed = linesRegion();
    m_xs = xs;
    m_ys = ys;
    changed += linesRegion();
    if (m_xs.isEmpty() && m_ys.isEmpty()) {
        // Hidden, it costs the repaints of the items under it nothing.
        hide();
        if (QWidget *canvas = parentWidget())
            canvas->update(changed);
        return;
    }
    if (QWidget *canvas = parentWidget())
        setGeometry(canvas->rect());
    if (!isVisible()) {
        // Siblings created since the last showing would otherwise lie above the lines.
        raise();
        show();
    }
    update(changed);
}

QRegion GuideOverlay::linesRegion() const
{
    const QWidget *canvas = parentWidget();
    if (!canvas)
        return {};
    QRegion region;
    for (qreal x : m_xs)
        region += QRect(pixelOf(x, canvas->width()), 0, 1, canvas->height());
    for (qreal y : m_ys)
        region += QRect(0, pixelOf(y, canvas->height()), canvas->width(), 1);
    return region;
}

void GuideOverlay::paintEvent(QPaintEvent *)
{
    if (m_leftOut)
        return;
    QPainter painter(this);
    for (const QRect &line : linesRegion())
        painter.fillRect(line, guideColor());
}

void GuideOverlay::paintOnView(QPainter &painter, const QTransform &canvasToView) const
{
    const QWidget *canvas = parentWidget();
    if (!canvas || (m_xs.isEmpty() && m_ys.isEmpty()))
        return;
    const QRect onView = canvasToView.mapRect(QRectF(canvas->rect())).toAlignedRect();
    for (qreal x : m_xs) {
        // Clamped relative to the canvas's left edge in the view: at fourfold zoom with left 20, x
        // 64 of a canvas 64 wide maps to 276, becomes 256, is clamped to 255 and ends at column
        // 275.
        const int column
            = pixelOf(canvasToView.map(QPointF(x, 0)).x() - onView.left(), onView.width())
            + onView.left();
        painter.fillRect(QRect(column, onView.top(), 1, onView.height()), guideColor());
    }
    for (qreal y : m_ys) {
        const int row = pixelOf(canvasToView.map(QPointF(0, y)).y() - onView.top(), onView.height())
            + onView.top();
        painter.fillRect(QRect(onView.left(), row, onView.width(), 1), guideColor());
    }
}
