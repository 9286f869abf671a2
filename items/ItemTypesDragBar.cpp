#include "items/ItemTypesDragBar.h"

ItemTypesDragBar::ItemTypesDragBar(QWidget *parent) : QWidget(parent) {}

QList<QPair<QString, QString>> ItemTypesDragBar::getItemTypes()
{
    return {};
}

void ItemTypesDragBar::addItemTypes(const QList<QPair<QString, QString>> &types)
{
    for (const auto &type : types)
        addItemType(type.first, type.second);
}

void ItemTypesDragBar::addItemType(const QString &, const QString &) {}
