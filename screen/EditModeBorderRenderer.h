#pragma once

#include <QRect>
#include <QSize>

class QPainter;

// The marks of an item frame: its dotted border, when selected the eight green handles, and a
// red corner when its content is cut. The frame tells it what to show; at 100 % the frame's
// content paints it above itself, at any other zoom the zoomed view paints it in its own
// pixels above the enlarged canvas.
class EditModeBorderRenderer final
{
public:
    // hidden: nothing is drawn (render mode, or a frame without content). Answers whether
    // the marks changed, so that the frame paints them again.
    // outlined: an unselected frame shows its border (selected ones always do).
    bool setState(bool selected, bool hidden, bool outlined = true);
    // Leaves the lines and handles out of the paintings until called again with false,
    // without a repaint: for a picture of the canvas painted while the window does not paint.
    void leaveOut(bool leaveOut) { m_leftOut = leaveOut; }

    // Whether the frame's content is cut at the frame's edges; answers whether that changed.
    bool setOverflowing(bool overflowing);

    // Paints the marks of a frame of the given size whose top left is the painter's origin.
    void paint(QPainter &painter, QSize size) const;
    // Paints, for a content that is cut, a red triangle into the frame's top right corner,
    // when the marks are shown; on the same painter as paint(), after it.
    void paintOverflowMark(QPainter &painter, QSize size) const;
    // Paints the marks of a frame that covers the given view pixels, in view pixels: lines
    // as thin and handles and the red corner of the same size at every zoom. Not left out
    // by leaveOut, which the view uses while it paints the canvas under them.
    void paintOnView(QPainter &painter, const QRect &viewRect) const;

    // The side of a handle in view pixels, at any zoom but 100 %.
    static const int viewHandleSide = 6;

private:
    void paintMarks(QPainter &painter, QSize size, int handleSide) const;
    void paintOverflowCorner(QPainter &painter, QSize size) const;

    bool m_overflowing = false;
    bool m_selected = false;
    bool m_hidden = true;
    bool m_outlined = true;
    bool m_leftOut = false;
};
