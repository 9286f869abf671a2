#include "settings/CategoryButton.h"

#include <QTreeWidget>

CategoryButton::CategoryButton(QString, QTreeWidget *tree, QTreeWidgetItem *item)
    : QWidget(tree), m_item(item)
{
}

void CategoryButton::ButtonPressed() {}

void CategoryButton::mouseReleaseEvent(QMouseEvent *) {}

void CategoryButton::updateArrow() {}
