#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class QHBoxLayout;

// Row of item-type buttons; a click asks for a new item of that type.
class ItemTypesDragBar final : public QWidget
{
    Q_OBJECT
public:
    explicit ItemTypesDragBar(QWidget *parent = nullptr);

    // (type name, icon path) of every item type, in the order of the buttons.
    static QList<QPair<QString, QString>> getItemTypes();

    void addItemTypes(const QList<QPair<QString, QString>> &types);
    void addItemType(const QString &typeName, const QString &iconPath);

signals:
    void signalNewItem(QString str);

private:
    QHBoxLayout *m_layout = nullptr;
};
