#pragma once

#include <QScrollArea>

class QWheelEvent;
class Screen;
class ZoomedCanvasView;

// Scroll area that keeps the canvas centred, and scrolls to the middle when it does not fit.
// It shows the canvas zoomed from 10 % to 3200 %; at 100 % the canvas is its own child, at
// any other zoom it is seen through a zoomed view. The canvas itself never changes size.
class ScreenContainer final : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScreenContainer(QWidget *parent = nullptr);
    ~ScreenContainer() override;

    void setScreen(Screen *screen);
    Screen *screen() const { return m_screen; }

    // Zoom as a factor: 1 is 100 %.
    double zoom() const { return m_zoom; }
    // The steps that zooming in and out go through, in percent.
    static QList<int> zoomSteps();
    static double minimumZoom();
    // 3200 %, or less for a canvas that would be larger than a window can be at that zoom.
    double maximumZoom() const;
    // The widget that shows the canvas: the canvas itself at 100 %, else the zoomed view.
    QWidget *canvasView() const;
    ZoomedCanvasView *zoomedView() const { return m_zoomedView; }

    // Zooms so that the canvas point under the viewport point stays where it is.
    void setZoomAround(double zoom, QPoint viewportPoint);

signals:
    void zoomChanged(double zoom);

public slots:
    void calculateGeometry();
    // Keeps the canvas point in the middle of the visible area in place.
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void resetZoom();
    // The largest zoom at which the whole canvas is visible without scrolling.
    void fitToView();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // A press beside the canvas clears the selection.
    void mousePressEvent(QMouseEvent *event) override;

private:
    double nextZoomStep(double zoom, int direction) const;
    QPoint viewportCentre() const;

    Screen *m_screen = nullptr;
    ZoomedCanvasView *m_zoomedView = nullptr;
    double m_zoom = 1.0;
};
