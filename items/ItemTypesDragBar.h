#pragma once

#include <QList>
#include <QPair>
#include <QPoint>
#include <QWidget>

class QHBoxLayout;
class QMimeData;

// Row of item-type buttons; a click asks for a new item of that type, and a button dragged
// onto the canvas makes one where it is dropped.
class ItemTypesDragBar final : public QWidget
{
    Q_OBJECT
public:
    explicit ItemTypesDragBar(QWidget *parent = nullptr);

    // (type name, icon path) of every item type, in the order of the buttons.
    static QList<QPair<QString, QString>> getItemTypes();

    void addItemTypes(const QList<QPair<QString, QString>> &types);
    void addItemType(const QString &typeName, const QString &iconPath);

    // What a button's drag carries: the type's name in the canvas's drop format.
    static QMimeData *mimeDataFor(const QString &typeName);
    static QString dragFormat();

signals:
    void signalNewItem(QString str);

protected:
    // Turns a press and a move on a button into a drag of its type.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *m_layout = nullptr;
    QPoint m_pressPosition;
};
