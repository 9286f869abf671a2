#include "screen/ScreenContainer.h"

#include "screen/Screen.h"
#include "screen/ZoomedCanvasView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
const QList<int> zoomStepsInPercent { 10, 25, 50, 100, 200, 400, 800, 1600, 3200 };
// The zoomed view is a window of its own, and the window system takes none wider or higher.
const int largestZoomedSide = 32000;

bool isActualSize(double zoom)
{
    return qAbs(zoom - 1.0) < 1e-9;
}
}

ScreenContainer::ScreenContainer(QWidget *parent) : QScrollArea(parent)
{
    auto *inner = new QWidget;
    setWidget(inner);
    inner->setStyleSheet(QStringLiteral("background:transparent;"));
    m_zoomedView = new ZoomedCanvasView(inner);
    m_zoomedView->hide();
}

ScreenContainer::~ScreenContainer()
{
    // The canvas dies with the inner widget, after this object's part is gone: its destroyed
    // signal must not reach us then.
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
}

QList<int> ScreenContainer::zoomSteps()
{
    return zoomStepsInPercent;
}

double ScreenContainer::minimumZoom()
{
    return zoomStepsInPercent.first() / 100.0;
}

double ScreenContainer::maximumZoom() const
{
    const double steps = zoomStepsInPercent.last() / 100.0;
    if (!m_screen)
        return steps;
    const int side = qMax(m_screen->width(), m_screen->height());
    return qMax(1.0, qMin(steps, double(largestZoomedSide) / side));
}

QWidget *ScreenContainer::canvasView() const
{
    if (!m_screen)
        return nullptr;
    if (isActualSize(m_zoom))
        return m_screen;
    return m_zoomedView;
}

void ScreenContainer::setScreen(Screen *screen)
{
    if (screen == m_screen)
        return;
    // A new canvas starts at 100 %, a child of the inner widget like the first one.
    setZoom(1.0);
    // Deleting the old canvas resets m_screen through its destroyed connection.
    delete m_screen;
    m_screen = screen;
    if (!screen)
        return;
    connect(screen, &QObject::destroyed, this, [this] { m_screen = nullptr; });
    connect(screen, &Screen::meResized, this, &ScreenContainer::calculateGeometry);
    screen->setParent(widget());
    // A reparented widget is hidden; it shows with the container.
    screen->show();
    calculateGeometry();
}

void ScreenContainer::calculateGeometry()
{
    QWidget *shown = canvasView();
    if (!shown)
        return;
    // A canvas grown while zoomed in may no longer fit the largest zoom.
    if (m_zoom > maximumZoom()) {
        setZoom(maximumZoom());
        return;
    }
    if (shown == m_zoomedView)
        m_zoomedView->followCanvasSize();
    QWidget *inner = widget();
    inner->setMinimumSize(shown->width(), shown->height());
    // Let the scroll area size the inner widget and set its scroll ranges now, not when the
    // posted layout request arrives, so that the centring below reads current values.
    QEvent layoutRequest(QEvent::LayoutRequest);
    QScrollArea::event(&layoutRequest);

    shown->move((inner->width() - shown->width()) / 2, (inner->height() - shown->height()) / 2);
    horizontalScrollBar()->setValue(int(horizontalScrollBar()->maximum() * 0.5));
    verticalScrollBar()->setValue(int(verticalScrollBar()->maximum() * 0.5));
}

void ScreenContainer::setZoomAround(double zoom, QPoint viewportPoint)
{
    zoom = qBound(minimumZoom(), zoom, maximumZoom());
    if (isActualSize(zoom))
        zoom = 1.0;
    if (zoom == m_zoom)
        return;
    QWidget *shown = canvasView();
    if (!shown) {
        m_zoom = zoom;
        emit zoomChanged(m_zoom);
        return;
    }
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QPointF canvasPoint = QPointF(viewportPoint + scroll - shown->pos()) / m_zoom;

    const bool wasZoomed = shown == m_zoomedView;
    m_zoom = zoom;
    m_zoomedView->setZoom(zoom);
    if (wasZoomed == isActualSize(zoom)) {
        // Moving the canvas between the two homes takes the focus from its item: give it back.
        QPointer<QWidget> focused = m_screen->focusWidget();
        if (wasZoomed) {
            m_zoomedView->release();
            m_zoomedView->hide();
            m_screen->setParent(widget(), Qt::Widget);
            m_screen->show();
        } else {
            m_screen->setParent(nullptr);
            m_zoomedView->embed(m_screen);
            m_zoomedView->show();
        }
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
    }
    calculateGeometry();

    shown = canvasView();
    const QPoint wanted = shown->pos() + (canvasPoint * zoom).toPoint() - viewportPoint;
    horizontalScrollBar()->setValue(wanted.x());
    verticalScrollBar()->setValue(wanted.y());
    emit zoomChanged(m_zoom);
}

void ScreenContainer::setZoom(double zoom)
{
    setZoomAround(zoom, viewportCentre());
}

void ScreenContainer::zoomIn()
{
    setZoom(nextZoomStep(m_zoom, 1));
}

void ScreenContainer::zoomOut()
{
    setZoom(nextZoomStep(m_zoom, -1));
}

void ScreenContainer::resetZoom()
{
    setZoom(1.0);
}

void ScreenContainer::fitToView()
{
    if (!m_screen)
        return;
    // The room without scroll bars: once the canvas fits, they go.
    const QSize room = maximumViewportSize();
    const double zoom = qMin(
        double(room.width()) / m_screen->width(), double(room.height()) / m_screen->height());
    setZoom(zoom);
}

double ScreenContainer::nextZoomStep(double zoom, int direction) const
{
    // A zoom between two steps (after fitting) goes to the next step in that direction.
    const double percent = zoom * 100.0;
    if (direction > 0) {
        for (int step : zoomStepsInPercent) {
            if (step > percent + 1e-6)
                return step / 100.0;
        }
        return maximumZoom();
    }
    for (auto it = zoomStepsInPercent.crbegin(); it != zoomStepsInPercent.crend(); ++it) {
        if (*it < percent - 1e-6)
            return *it / 100.0;
    }
    return minimumZoom();
}

QPoint ScreenContainer::viewportCentre() const
{
    return viewport()->rect().center();
}

void ScreenContainer::resizeEvent(QResizeEvent *event)
{
    // The scroll area first fits the inner widget to the visible area (at least the canvas's
    // size) and updates its scroll ranges; centring on stale ranges would land off the middle.
    QScrollArea::resizeEvent(event);
    calculateGeometry();
}

void ScreenContainer::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta > 0)
        setZoomAround(nextZoomStep(m_zoom, 1), event->position().toPoint());
    else if (delta < 0)
        setZoomAround(nextZoomStep(m_zoom, -1), event->position().toPoint());
    event->accept();
}

void ScreenContainer::mousePressEvent(QMouseEvent *event)
{
    if (m_screen && event->button() == Qt::LeftButton)
        m_screen->clearSelection();
    QScrollArea::mousePressEvent(event);
}
