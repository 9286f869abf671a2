#pragma once

#include <QUndoCommand>

class Screen;

// Base of the steps in the canvas's undo history. The canvas has already made the change
// when it records the step, so the first redo (which QUndoStack::push runs) does nothing;
// every later redo applies the change again.
class LayoutCommand : public QUndoCommand
{
public:
    LayoutCommand(Screen *screen, const QString &text);

    void undo() final;
    void redo() final;

protected:
    virtual void apply() = 0;
    virtual void revert() = 0;

    Screen *m_screen = nullptr;

private:
    bool m_firstRedo = true;
};
