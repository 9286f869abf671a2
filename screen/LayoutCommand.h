#pragma once

#include <QUndoCommand>

class Screen;

// Base of the steps in the canvas's undo history. redo() applies the after-state every
// time, the first time (which QUndoStack::push runs) included: the canvas's operations make
// their change through the step they push, so every user action runs the code of a redo.
// For a gesture that has already changed the items (a drag) applying it again changes
// nothing. While a step is applied the canvas takes every value exactly as recorded.
//
// A step whose after-state is its before-state marks itself obsolete and is dropped. Steps of
// one gesture (a run of key presses, typing into one field) merge: they carry the gesture's
// number, which the canvas hands out (Screen::gestureFor), and merge only with the step of
// the same number.
class LayoutCommand : public QUndoCommand
{
public:
    // gesture: the number of the gesture the step belongs to, or -1 for a step that never
    // merges.
    LayoutCommand(Screen *screen, const QString &text, int gesture = -1);

    void undo() final;
    void redo() final;

    // Whether applying the step would change nothing. Such a step is never pushed: the
    // stack would drop it, but only after dropping the steps that could be redone.
    virtual bool changesNothing() const = 0;

protected:
    virtual void apply() = 0;
    virtual void revert() = 0;
    // Whether the other step (of the same id) belongs to the same gesture as this one.
    bool sameGesture(const QUndoCommand *other) const;

    Screen *m_screen = nullptr;

private:
    int m_gesture;
};
