/*
 * Hands the screen the size and colour of one side together, so undo and redo never mix the old
 * size with the new colour.
 */
#include "screen/CanvasCommand.h"

#include "screen/Screen.h"

CanvasCommand::CanvasCommand(Screen *screen, QSize sizeBefore, const QColor &backgroundBefore,
    QSize sizeAfter, const QColor &backgroundAfter, const QString &text)
    : LayoutCommand(screen, text), m_sizeBefore(sizeBefore), m_backgroundBefore(backgroundBefore),
      m_sizeAfter(sizeAfter), m_backgroundAfter(backgroundAfter)
{
}

bool CanvasCommand::changesNothing() const
{
    // Both must match: the same size with another colour still counts as a change.
    return m_sizeBefore == m_sizeAfter && m_backgroundBefore == m_backgroundAfter;
}

void CanvasCommand::apply()
{
    m_screen->applyCanvas(m_sizeAfter, m_backgroundAfter);
}

void CanvasCommand::revert()
{
    m_screen->applyCanvas(m_sizeBefore, m_backgroundBefore);
}
