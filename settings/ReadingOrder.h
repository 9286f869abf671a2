#pragma once

#include <QList>

class QLayout;
class QWidget;

// The widgets that Tab reaches inside a panel, in reading order: rows from top to bottom and
// each row from left to right, as the panel's layouts place them; the sections of a tree of
// sections in their order.
class ReadingOrder final
{
public:
    static QList<QWidget *> focusWidgets(QWidget *panel);
    // Tab then goes from first through the panel's widgets in reading order.
    static void chainTabOrder(QWidget *first, QWidget *panel);

private:
    static void collect(QWidget *widget, QList<QWidget *> *found);
    static void collect(QLayout *layout, QList<QWidget *> *found);
};
