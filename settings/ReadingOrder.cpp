/*
 * Finds the widgets inside a panel that Tab can reach and links them in that order. Two collect()
 * overloads, one for widgets and one for layouts, call each other down the panel and append to one
 * shared list. For a widget the first rule that fits wins: tree, then own focus, then layout, then
 * plain children.
 */
#include "settings/ReadingOrder.h"

#include <QGridLayout>
#include <QTreeWidget>

#include <algorithm>

QList<QWidget *> ReadingOrder::focusWidgets(QWidget *panel)
{
    QList<QWidget *> found;
    if (panel)
        collect(panel, &found);
    // collect() stops at a widget that takes Tab, so such a panel, unless it is a tree, yields
    // just itself and the list ends up empty.
    found.removeAll(panel);
    return found;
}

void ReadingOrder::chainTabOrder(QWidget *first, QWidget *panel)
{
    QWidget *previous = first;
    for (QWidget *next : focusWidgets(panel)) {
        // For a, b and c the calls link first to a, a to b and b to c; each pair builds on the one
        // before.
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void ReadingOrder::collect(QWidget *widget, QList<QWidget *> *found)
{
    if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
        // A section's header, then its body, section after section.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *section = tree->topLevelItem(i);
            if (QWidget *header = tree->itemWidget(section, 0))
                collect(header, found);
            for (int row = 0; row < section->childCount(); ++row) {
                if (QWidget *body = tree->itemWidget(section->child(row), 0))
                    collect(body, found);
            }
        }
        return;
    }
    // A widget that takes the focus itself (a spin box, a combo box) keeps its inner parts.
    if (widget->focusPolicy() & Qt::TabFocus) {
        found->append(widget);
        return;
    }
    if (widget->layout()) {
        collect(widget->layout(), found);
        return;
    }
    for (QWidget *child : widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        collect(child, found);
}

void ReadingOrder::collect(QLayout *layout, QList<QWidget *> *found)
{
    QList<QLayoutItem *> items;
    for (int i = 0; i < layout->count(); ++i)
        items.append(layout->itemAt(i));
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        const auto cell = [grid](QLayoutItem *item) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(item), &row, &column, &rowSpan, &columnSpan);
            return qMakePair(row, column);
        };
        // Pairs compare by row, then by column, so (0, 1) comes before (1, 0). Items that share a
        // cell keep the order of the layout.
        std::stable_sort(items.begin(), items.end(),
            [&cell](QLayoutItem *a, QLayoutItem *b) { return cell(a) < cell(b); });
    }
    for (QLayoutItem *item : qAsConst(items)) {
        if (QWidget *widget = item->widget())
            collect(widget, found);
        else if (QLayout *inner = item->layout())
            collect(inner, found);
    }
}
