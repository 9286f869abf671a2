/*
 * Undoes and redoes an edit of one item by applying its stored record at its stacking place.
 */
#include "screen/ItemRecordCommand.h"

#include "screen/Screen.h"

namespace {
const int recordMergeId = 3;
}

ItemRecordCommand::ItemRecordCommand(Screen *screen, int index, const QJsonObject &before,
    const QJsonObject &after, const QString &key, const QString &text)
    : LayoutCommand(screen, text), m_index(index), m_before(before), m_after(after), m_key(key)
{
}

int ItemRecordCommand::id() const
{
    return recordMergeId;
}

bool ItemRecordCommand::mergeWith(const QUndoCommand *other)
{
    const auto *step = static_cast<const ItemRecordCommand *>(other);
    // Another item or key starts a new step. On a match the oldest before-record is kept, so "2"
    // and then "24" undo together.
    if (step->m_index != m_index || step->m_key != m_key)
        return false;
    m_after = step->m_after;
    return true;
}

void ItemRecordCommand::apply()
{
    m_screen->applyRecordAt(m_index, m_after);
}

void ItemRecordCommand::revert()
{
    m_screen->applyRecordAt(m_index, m_before);
}
