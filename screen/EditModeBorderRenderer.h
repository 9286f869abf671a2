#pragma once

#include <QSize>

class QPainter;

// The marks of an item frame: its dotted border and, when selected, the eight green handles.
// The frame tells it what to show; the frame's content paints it above itself.
class EditModeBorderRenderer final
{
public:
    // hidden: nothing is drawn (render mode, or a frame without content). Answers whether
    // the marks changed, so that the frame paints them again.
    bool setState(bool selected, bool hidden);
    // Leaves the lines and handles out of the paintings until called again with false,
    // without a repaint: for a picture of the canvas painted while the window does not paint.
    void leaveOut(bool leaveOut) { m_leftOut = leaveOut; }

    // Paints the marks of a frame of the given size whose top left is the painter's origin.
    void paint(QPainter &painter, QSize size) const;

private:
    bool m_selected = false;
    bool m_hidden = true;
    bool m_leftOut = false;
};
