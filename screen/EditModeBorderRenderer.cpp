/*
 * Draws an item frame's dotted outline and, on a selected frame, its eight handles. setState
 * reports whether anything changed, and paint works from the stored flags alone.
 */
#include "screen/EditModeBorderRenderer.h"

#include <QPainter>
#include <cmath>

bool EditModeBorderRenderer::setState(bool selected, bool hidden)
{
    if (selected == m_selected && hidden == m_hidden)
        return false;
    m_selected = selected;
    m_hidden = hidden;
    return true;
}

void EditModeBorderRenderer::paint(QPainter &painter, QSize size) const
{
    if (m_hidden || m_leftOut)
        return;

    const bool selected = m_selected;
    const int w = size.width();
    const int h = size.height();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int penWidth = selected ? 2 : 1;
    painter.setPen(QPen(QBrush(Qt::gray), penWidth, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));

    // The lines run half a pen width inside the edges, truncated to whole pixels.
    const qreal inset = penWidth / 2.0;
    // For a width of 100, the 1 pixel pen runs from 0 to 99 and the 2 pixel pen from 1 to 99.
    const int near = int(inset);
    const int farX = int(w - inset);
    const int farY = int(h - inset);
    painter.drawLine(near, near, farX, near);
    painter.drawLine(farX, near, farX, farY);
    painter.drawLine(farX, farY, near, farY);
    painter.drawLine(near, farY, near, near);

    if (!selected)
        return;
    // Handles are 4 pixels wide, so a width of 100 puts the middle one at 48, covering 48 to 51.
    const int midX = int(std::lround((w - 4) / 2.0));
    const int midY = int(std::lround((h - 4) / 2.0));
    const QPoint corners[] = { { 0, 0 }, { 0, midY }, { 0, h - 4 }, { w - 4, 0 }, { w - 4, midY },
        { w - 4, h - 4 }, { midX, 0 }, { midX, h - 4 } };
    // QRect built from two points includes both, so an offset of 3 gives 4 pixels.
    for (const QPoint &corner : corners)
        painter.fillRect(QRect(corner, corner + QPoint(3, 3)), QColor(0, 255, 0));
}
