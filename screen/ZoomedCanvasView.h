#pragma once

#include <QGraphicsView>
#include <QPointer>

class ZoomedCanvasProxy;

// The canvas shown enlarged or reduced: a view exactly as large as the zoomed canvas, in
// which the canvas widget lives through a proxy while the zoom is not 100 %. Editing goes on
// in canvas pixels; only the picture is scaled.
class ZoomedCanvasView final : public QGraphicsView
{
    Q_OBJECT
public:
    explicit ZoomedCanvasView(QWidget *parent = nullptr);

    // Takes in the canvas (a widget without parent) and shows it at the zoom.
    void embed(QWidget *canvas);
    // Gives the canvas back, without parent; null when none is embedded.
    QWidget *release();
    QWidget *canvas() const;

    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The canvas's size in view pixels at the zoom, never smaller than one pixel.
    static QSize zoomedSize(QSize canvasSize, double zoom);
    // Follows the canvas's size.
    void followCanvasSize();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    QGraphicsScene *m_scene = nullptr;
    QPointer<ZoomedCanvasProxy> m_proxy;
    double m_zoom = 1.0;
    QString m_canvasStyleSheet;
};
