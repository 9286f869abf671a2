#pragma once

#include <QGraphicsProxyWidget>

// Shows the canvas in a zoomed view. The pointer lands on whole canvas pixels (the pixel
// under it, never the nearer neighbour), and from 200 % up the canvas's pixels are drawn as
// sharp squares, from 800 % up with a thin grid along their edges. The items' marks and the
// snapping guides are drawn over it in view pixels, as thin at every zoom.
class ZoomedCanvasProxy final : public QGraphicsProxyWidget
{
    Q_OBJECT
public:
    explicit ZoomedCanvasProxy(QGraphicsItem *parent = nullptr);

    void setZoom(double zoom);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    void showCursorOf(const QPointF &position);
    // The canvas enlarged, without its marks.
    void paintCanvas(QWidget *canvas, QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *viewWidget);

    double m_zoom = 1.0;
};
