/*
 * Keeps two lists of places and rectangles and hands the screen one of them; merging replaces only
 * the later list, so one undo returns to the start of the gesture.
 */
#include "screen/GeometryCommand.h"

#include "screen/Screen.h"

namespace {
const int geometryMergeId = 1;
}

GeometryCommand::GeometryCommand(Screen *screen, const QVector<QPair<int, QRect>> &before,
    const QVector<QPair<int, QRect>> &after, const QString &text, int gesture)
    : LayoutCommand(screen, text, gesture), m_before(before), m_after(after), m_merges(gesture >= 0)
{
}

int GeometryCommand::id() const
{
    // With -1, QUndoStack never tries to merge the step.
    return m_merges ? geometryMergeId : -1;
}

bool GeometryCommand::mergeWith(const QUndoCommand *other)
{
    const auto *step = static_cast<const GeometryCommand *>(other);
    if (!sameGesture(other) || step->m_after.size() != m_after.size())
        return false;
    // The order counts too: places 2, 5 do not merge with 5, 2.
    for (int i = 0; i < m_after.size(); ++i) {
        if (step->m_after.at(i).first != m_after.at(i).first)
            return false;
    }
    m_after = step->m_after;
    // A run that ends where it began leaves no step.
    setObsolete(changesNothing());
    return true;
}

void GeometryCommand::apply()
{
    m_screen->setGeometriesAt(m_after);
}

void GeometryCommand::revert()
{
    m_screen->setGeometriesAt(m_before);
}
