#include "screen/ScreenContainer.h"

#include "screen/Screen.h"

ScreenContainer::ScreenContainer(QWidget *parent) : QScrollArea(parent)
{
    setWidget(new QWidget);
}

void ScreenContainer::setScreen(Screen *screen)
{
    m_screen = screen;
    if (screen)
        screen->setParent(widget());
}

void ScreenContainer::calculateGeometry() {}

void ScreenContainer::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
}
