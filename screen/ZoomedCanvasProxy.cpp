#include "screen/ZoomedCanvasProxy.h"

#include "screen/Screen.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include <cmath>

namespace {
// From this zoom up a canvas pixel is a square of its own colour, as the sign shows it.
const double sharpPixelsFrom = 2.0;
// From this zoom up thin lines show where one canvas pixel ends and the next begins.
const double pixelGridFrom = 8.0;
const QColor pixelGridColor(128, 128, 128, 96);

// The proxy hands positions to the widgets rounded to the nearest whole pixel; a pointer in
// the right half of a canvas pixel would reach its neighbour. Truncating first keeps it on
// the pixel it is over.
QPointF canvasPixel(const QPointF &position)
{
    return QPointF(std::floor(position.x()), std::floor(position.y()));
}
}

ZoomedCanvasProxy::ZoomedCanvasProxy(QGraphicsItem *parent) : QGraphicsProxyWidget(parent)
{
}

void ZoomedCanvasProxy::setZoom(double zoom)
{
    m_zoom = zoom;
    // Reduced, the whole canvas is in sight and every repaint would draw all its items again:
    // the picture is kept and only what changed is drawn anew. Kept only while it is small
    // enough for the pixmap cache, which would otherwise drop it at every repaint.
    const QSizeF zoomed = size() * zoom;
    const qreal bytes = zoomed.width() * zoomed.height() * 4;
    const bool keep = zoom < 1.0 && bytes < QPixmapCache::cacheLimit() * 1024.0 / 4;
    setCacheMode(keep ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache);
}

void ZoomedCanvasProxy::paint(
    QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *viewWidget)
{
    auto *screen = qobject_cast<Screen *>(widget());
    if (!screen) {
        QGraphicsProxyWidget::paint(painter, option, viewWidget);
        return;
    }
    // The marks are drawn in view pixels over the enlarged canvas, never enlarged with it.
    screen->setMarksLeftOut(true);
    paintCanvas(screen, painter, option, viewWidget);
    screen->setMarksLeftOut(false);
    screen->paintMarksOnView(painter, option->exposedRect.toAlignedRect() & screen->rect());
}

void ZoomedCanvasProxy::paintCanvas(
    QWidget *canvas, QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *viewWidget)
{
    if (m_zoom < sharpPixelsFrom) {
        QGraphicsProxyWidget::paint(painter, option, viewWidget);
        return;
    }
    const QRect exposed = option->exposedRect.toAlignedRect() & canvas->rect();
    if (exposed.isEmpty())
        return;
    // Drawn at one picture pixel per canvas pixel, then enlarged without smoothing.
    QImage picture(exposed.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    canvas->render(&picture, QPoint(), QRegion(exposed));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(exposed, picture);
    if (m_zoom < pixelGridFrom)
        return;

    // Each line is one view pixel wide, on the first column and row of every canvas pixel.
    // The rows are drawn between the columns, so that no crossing is covered twice (a darker
    // dot) and no costly shape has to be filled.
    const qreal line = 1.0 / m_zoom;
    for (int x = exposed.left(); x <= exposed.right(); ++x)
        painter->fillRect(QRectF(x, exposed.top(), line, exposed.height()), pixelGridColor);
    for (int y = exposed.top(); y <= exposed.bottom(); ++y) {
        for (int x = exposed.left(); x <= exposed.right(); ++x)
            painter->fillRect(QRectF(x + line, y, 1.0 - line, line), pixelGridColor);
    }
}

void ZoomedCanvasProxy::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->setPos(canvasPixel(event->pos()));
    QGraphicsProxyWidget::mousePressEvent(event);
}

void ZoomedCanvasProxy::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    event->setPos(canvasPixel(event->pos()));
    QGraphicsProxyWidget::mouseMoveEvent(event);
}

void ZoomedCanvasProxy::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->setPos(canvasPixel(event->pos()));
    QGraphicsProxyWidget::mouseReleaseEvent(event);
    showCursorOf(event->pos());
}

void ZoomedCanvasProxy::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    event->setPos(canvasPixel(event->pos()));
    QGraphicsProxyWidget::mouseDoubleClickEvent(event);
}

void ZoomedCanvasProxy::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    event->setPos(canvasPixel(event->pos()));
    QGraphicsProxyWidget::hoverEnterEvent(event);
}

void ZoomedCanvasProxy::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    event->setPos(canvasPixel(event->pos()));
    QGraphicsProxyWidget::hoverMoveEvent(event);
    showCursorOf(event->pos());
}

void ZoomedCanvasProxy::showCursorOf(const QPointF &position)
{
    // A frame sets its cursor while the pointer moves over it; the view shows the proxy's.
    QWidget *canvas = widget();
    if (!canvas)
        return;
    QWidget *under = canvas->childAt(position.toPoint());
    while (under && under != canvas && !under->testAttribute(Qt::WA_SetCursor))
        under = under->parentWidget();
    if (!under)
        under = canvas;
    setCursor(under->cursor());
}

void ZoomedCanvasProxy::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    event->setPos(canvasPixel(event->pos()));
    QGraphicsProxyWidget::contextMenuEvent(event);
}

void ZoomedCanvasProxy::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    event->setPos(canvasPixel(event->pos()));
    QGraphicsProxyWidget::dragEnterEvent(event);
}

void ZoomedCanvasProxy::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    event->setPos(canvasPixel(event->pos()));
    QGraphicsProxyWidget::dragMoveEvent(event);
}

void ZoomedCanvasProxy::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    event->setPos(canvasPixel(event->pos()));
    QGraphicsProxyWidget::dropEvent(event);
}
