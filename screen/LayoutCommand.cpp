/*
 * Routes the undo stack's calls to the subclasses' apply and revert, skipping the first redo.
 */
#include "screen/LayoutCommand.h"

LayoutCommand::LayoutCommand(Screen *screen, const QString &text)
    : QUndoCommand(text), m_screen(screen)
{
}

void LayoutCommand::undo()
{
    revert();
}

void LayoutCommand::redo()
{
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    apply();
}
