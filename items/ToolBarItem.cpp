#include "items/ToolBarItem.h"

ToolBarItem::ToolBarItem(const QString &, const QString &, QWidget *parent) : QWidget(parent) {}

void ToolBarItem::mousePressEvent(QMouseEvent *)
{
    emit clicked(this);
}

void ToolBarItem::paintEvent(QPaintEvent *) {}
