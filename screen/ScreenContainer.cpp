#include "screen/ScreenContainer.h"

#include "screen/Screen.h"

#include <QEvent>
#include <QScrollBar>

ScreenContainer::ScreenContainer(QWidget *parent) : QScrollArea(parent)
{
    auto *inner = new QWidget;
    setWidget(inner);
    inner->setStyleSheet(QStringLiteral("background:transparent;"));
}

ScreenContainer::~ScreenContainer()
{
    // The canvas dies with the inner widget, after this object's part is gone: its destroyed
    // signal must not reach us then.
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
}

void ScreenContainer::setScreen(Screen *screen)
{
    if (screen == m_screen)
        return;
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
    if (!m_screen)
        return;
    QWidget *inner = widget();
    inner->setMinimumSize(m_screen->width(), m_screen->height());
    // Let the scroll area size the inner widget and set its scroll ranges now, not when the
    // posted layout request arrives, so that the centring below reads current values.
    QEvent layoutRequest(QEvent::LayoutRequest);
    QScrollArea::event(&layoutRequest);

    m_screen->move(
        (inner->width() - m_screen->width()) / 2, (inner->height() - m_screen->height()) / 2);
    horizontalScrollBar()->setValue(int(horizontalScrollBar()->maximum() * 0.5));
    verticalScrollBar()->setValue(int(verticalScrollBar()->maximum() * 0.5));
}

void ScreenContainer::resizeEvent(QResizeEvent *event)
{
    // The scroll area first fits the inner widget to the visible area (at least the canvas's
    // size) and updates its scroll ranges; centring on stale ranges would land off the middle.
    QScrollArea::resizeEvent(event);
    calculateGeometry();
}
