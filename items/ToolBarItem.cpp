#include "items/ToolBarItem.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

ToolBarItem::ToolBarItem(const QString &iconPath, const QString &toolTip, QWidget *parent)
    : QWidget(parent)
{
    setProperty("class", QStringLiteral("ToolBarItem"));
    // The icon is the widget's background, drawn once in the middle.
    setStyleSheet(QStringLiteral("ToolBarItem{background-image:url(\"") + iconPath
        + QStringLiteral("\");background-repeat:no-repeat;background-position:center;}"));
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    setToolTipDuration(100000);
    setFixedSize(30, 30);
}

void ToolBarItem::mousePressEvent(QMouseEvent *)
{
    emit clicked(this);
}

void ToolBarItem::paintEvent(QPaintEvent *)
{
    // A plain widget paints its style-sheet background only when asked to.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
