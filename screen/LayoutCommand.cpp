/*
 * Runs a step's apply() and revert() within a Screen::StepScope, and marks a step without effect
 * obsolete before it touches the canvas.
 */
#include "screen/LayoutCommand.h"

#include "screen/Screen.h"

LayoutCommand::LayoutCommand(Screen *screen, const QString &text, int gesture)
    : QUndoCommand(text), m_screen(screen), m_gesture(gesture)
{
}

bool LayoutCommand::sameGesture(const QUndoCommand *other) const
{
    const auto *step = static_cast<const LayoutCommand *>(other);
    // Two steps numbered -1 are equal here, yet must not merge.
    return m_gesture >= 0 && step->m_gesture == m_gesture;
}

void LayoutCommand::undo()
{
    const Screen::StepScope scope(m_screen);
    revert();
}

void LayoutCommand::redo()
{
    if (changesNothing()) {
        setObsolete(true);
        return;
    }
    const Screen::StepScope scope(m_screen);
    apply();
}
