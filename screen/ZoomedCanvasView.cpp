#include "screen/ZoomedCanvasView.h"

#include "screen/ZoomedCanvasProxy.h"

#include <QGraphicsScene>
#include <QWheelEvent>

#include <cmath>

ZoomedCanvasView::ZoomedCanvasView(QWidget *parent) : QGraphicsView(parent)
{
    m_scene = new QGraphicsScene(this);
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The canvas paints every pixel it covers; the view behind it is the container's.
    setStyleSheet(QStringLiteral("background:transparent;"));
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setAcceptDrops(true);
}

void ZoomedCanvasView::embed(QWidget *canvas)
{
    release();
    if (!canvas)
        return;
    // Qt 5.15 maps a point of a widget inside a scaled view to the screen correctly only when
    // the view's viewport is a window of its own (otherwise it scales the view's own offset in
    // the main window too); menus open at such points, and mouse events carry them. It becomes
    // one when the view is first needed: a window of its own makes the toolkit give windows of
    // their own to the whole main window, and at 100 % nothing needs them.
    if (!viewport()->testAttribute(Qt::WA_NativeWindow)) {
        viewport()->setAttribute(Qt::WA_DontCreateNativeAncestors);
        viewport()->setAttribute(Qt::WA_NativeWindow);
        winId();
    }
    // Menus and dialogs of the canvas's items open as windows of their own, at their usual
    // size, not as parts of the zoomed picture.
    canvas->setWindowFlag(Qt::BypassGraphicsProxyWidget);
    // In the container the canvas's items draw no background of their own (its inner widget
    // says so); a window of its own must say the same, or text items gain the style's
    // background in the view and in exported pictures.
    m_canvasStyleSheet = canvas->styleSheet();
    canvas->setStyleSheet(QStringLiteral("background:transparent;"));
    // The proxy deletes itself when its widget is destroyed: a fresh one per canvas.
    m_proxy = new ZoomedCanvasProxy;
    m_scene->addItem(m_proxy);
    m_proxy->setWidget(canvas);
    m_proxy->setZoom(m_zoom);
    // A reparented widget is hidden; the proxy shows what its widget shows.
    canvas->show();
    followCanvasSize();
}

QWidget *ZoomedCanvasView::release()
{
    if (!m_proxy)
        return nullptr;
    QWidget *canvas = m_proxy->widget();
    m_proxy->setWidget(nullptr);
    delete m_proxy;
    if (canvas)
        canvas->setStyleSheet(m_canvasStyleSheet);
    return canvas;
}

QWidget *ZoomedCanvasView::canvas() const
{
    return m_proxy ? m_proxy->widget() : nullptr;
}

void ZoomedCanvasView::setZoom(double zoom)
{
    m_zoom = zoom;
    setTransform(QTransform::fromScale(zoom, zoom));
    if (m_proxy)
        m_proxy->setZoom(zoom);
    followCanvasSize();
    viewport()->update();
}

QSize ZoomedCanvasView::zoomedSize(QSize canvasSize, double zoom)
{
    // A tiny tolerance keeps an exact fit (view width / canvas width) from growing a pixel.
    const auto side = [zoom](int length) { return qMax(1, int(std::ceil(length * zoom - 1e-6))); };
    return QSize(side(canvasSize.width()), side(canvasSize.height()));
}

void ZoomedCanvasView::followCanvasSize()
{
    QWidget *shown = canvas();
    if (!shown)
        return;
    m_proxy->setPos(0, 0);
    // The kept picture depends on the canvas's size.
    m_proxy->setZoom(m_zoom);
    m_scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(shown->size())));
    setFixedSize(zoomedSize(shown->size(), m_zoom));
}

void ZoomedCanvasView::wheelEvent(QWheelEvent *event)
{
    // Ctrl with the wheel zooms: that belongs to the container around this view.
    if (event->modifiers() & Qt::ControlModifier) {
        event->ignore();
        return;
    }
    QGraphicsView::wheelEvent(event);
}
