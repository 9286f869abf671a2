/*
 * Adding and removing undo each other, so one set of records serves both directions, and m_change
 * decides which of the two is the forward one.
 */
#include "screen/ItemsCommand.h"

#include "screen/Screen.h"

ItemsCommand::ItemsCommand(Screen *screen, Change change,
    const QVector<QPair<int, QJsonObject>> &records, const QString &text, Selection selection)
    : LayoutCommand(screen, text), m_change(change), m_selection(selection), m_records(records)
{
}

void ItemsCommand::apply()
{
    if (m_change == Added)
        add();
    else
        remove();
}

void ItemsCommand::revert()
{
    if (m_change == Added)
        remove();
    else
        add();
}

void ItemsCommand::add()
{
    // The selection choice applies to redoing an addition and to undoing a removal alike.
    m_screen->insertRecords(m_records, m_selection == SelectItems);
}

void ItemsCommand::remove()
{
    QVector<int> indexes;
    indexes.reserve(m_records.size());
    for (const auto &record : qAsConst(m_records))
        indexes.append(record.first);
    m_screen->removeItemsAt(indexes);
}
