/*
 * Undoes and redoes moves and resizes by sending the stored geometries, keyed by stacking place,
 * to the screen.
 */
#include "screen/GeometryCommand.h"

#include "screen/Screen.h"

GeometryCommand::GeometryCommand(Screen *screen, const QVector<QPair<int, QRect>> &before,
    const QVector<QPair<int, QRect>> &after, const QString &text, int mergeId)
    : LayoutCommand(screen, text), m_before(before), m_after(after), m_mergeId(mergeId)
{
}

bool GeometryCommand::mergeWith(const QUndoCommand *other)
{
    const auto *step = static_cast<const GeometryCommand *>(other);
    if (step->m_after.size() != m_after.size())
        return false;
    // Places must match pairwise and in the same order; otherwise the merged step would pair one
    // item's old geometry with another's new one.
    for (int i = 0; i < m_after.size(); ++i) {
        if (step->m_after.at(i).first != m_after.at(i).first)
            return false;
    }
    m_after = step->m_after;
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
