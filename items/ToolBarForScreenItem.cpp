#include "items/ToolBarForScreenItem.h"

ToolBarForScreenItem::ToolBarForScreenItem(QWidget *parent) : QWidget(parent) {}

void ToolBarForScreenItem::setScreen(Screen *screen)
{
    m_screen = screen;
}

void ToolBarForScreenItem::toolBarItemClicked(ToolBarItem *) {}

void ToolBarForScreenItem::addToolBarItem(QWidget *) {}
