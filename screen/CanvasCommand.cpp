/*
 * Undoes and redoes a change of canvas size or background by handing the screen both values
 * together, as they were before or after the step.
 */
#include "screen/CanvasCommand.h"

#include "screen/Screen.h"

namespace {
// Must differ from the merge ids of the other command classes, since mergeWith casts without
// checking the type.
const int canvasSizeMergeId = 4;
}

CanvasCommand::CanvasCommand(Screen *screen, QSize sizeBefore, const QColor &backgroundBefore,
    QSize sizeAfter, const QColor &backgroundAfter, const QString &text)
    : LayoutCommand(screen, text), m_sizeBefore(sizeBefore), m_backgroundBefore(backgroundBefore),
      m_sizeAfter(sizeAfter), m_backgroundAfter(backgroundAfter)
{
}

int CanvasCommand::id() const
{
    // Only size changes merge; every colour picked is a step of its own.
    return m_backgroundBefore == m_backgroundAfter ? canvasSizeMergeId : -1;
}

bool CanvasCommand::mergeWith(const QUndoCommand *other)
{
    // The first step's before-size stays, so 1 to 19 and 19 to 192 undo straight back to 1.
    const auto *step = static_cast<const CanvasCommand *>(other);
    m_sizeAfter = step->m_sizeAfter;
    return true;
}

void CanvasCommand::apply()
{
    m_screen->applyCanvas(m_sizeAfter, m_backgroundAfter);
}

void CanvasCommand::revert()
{
    m_screen->applyCanvas(m_sizeBefore, m_backgroundBefore);
}
