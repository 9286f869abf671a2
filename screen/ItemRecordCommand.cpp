/*
 * Replaces an item's whole record with the earlier or later one, finding the item by index, so the
 * index must mean the same item whenever the step runs.
 */
#include "screen/ItemRecordCommand.h"

#include "screen/Screen.h"

namespace {
const int recordMergeId = 3;
}

ItemRecordCommand::ItemRecordCommand(Screen *screen, int index, const QJsonObject &before,
    const QJsonObject &after, const QString &text, int gesture)
    : LayoutCommand(screen, text, gesture), m_index(index), m_before(before), m_after(after),
      m_merges(gesture >= 0)
{
}

int ItemRecordCommand::id() const
{
    return m_merges ? recordMergeId : -1;
}

bool ItemRecordCommand::mergeWith(const QUndoCommand *other)
{
    const auto *step = static_cast<const ItemRecordCommand *>(other);
    if (!sameGesture(other) || step->m_index != m_index)
        return false;
    // The first m_before stays: 10 changed to 2, then to 24, undoes straight to 10.
    m_after = step->m_after;
    // Typing a value back to what it was leaves no step.
    setObsolete(changesNothing());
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
