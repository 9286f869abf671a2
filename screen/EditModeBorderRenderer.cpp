#include "screen/EditModeBorderRenderer.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

namespace {
QPen borderPen(int penWidth)
{
    return QPen(QBrush(Qt::gray), penWidth, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
}

// One dotted line of a border, from its start: the same run and pen always paint the
// same pixels around the start.
struct LineKey
{
    QPoint run;
    int penWidth = 1;

    bool operator==(const LineKey &other) const
    {
        return run == other.run && penWidth == other.penWidth;
    }
};

uint qHash(const LineKey &key, uint seed = 0)
{
    return ::qHash(qMakePair(qMakePair(key.run.x(), key.run.y()), key.penWidth), seed);
}

// A line drawn alone onto a clear strip, and where the strip's corner lies from the start.
struct LineImage
{
    QImage image;
    QPoint offset;
};

// Stroking a dotted antialiased line costs far more than the rest of a frame's painting, and a
// drag repaints every selected frame at each step. So each line is stroked once onto a strip,
// and the strip is blended where the line goes: a premultiplied pixel blends onto the canvas
// exactly as the stroke's own coverage does. Longer lines are stroked each time.
const int longestKeptLine = 8192;
QCache<LineKey, LineImage> &keptLines()
{
    // Counted in pixels: about 4 MB of strips. Only the GUI thread paints frames.
    static QCache<LineKey, LineImage> lines(1 << 20);
    return lines;
}

LineImage *strokedOnStrip(const LineKey &key)
{
    // Room for the square caps and the antialiased edge around the line.
    const int margin = key.penWidth + 2;
    const QPoint start(margin + qMax(0, -key.run.x()), margin + qMax(0, -key.run.y()));
    auto *line = new LineImage;
    line->image = QImage(qAbs(key.run.x()) + 2 * margin + 1, qAbs(key.run.y()) + 2 * margin + 1,
        QImage::Format_ARGB32_Premultiplied);
    line->image.fill(Qt::transparent);
    line->offset = -start;
    QPainter painter(&line->image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(borderPen(key.penWidth));
    painter.drawLine(start, start + key.run);
    return line;
}

// Whether the painter puts each pixel of the frame onto one whole device pixel, so that a
// kept strip lands on the pixels the stroke would have covered.
bool mapsPixelsOneToOne(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    const QTransform transform = painter.deviceTransform();
    return engine && engine->type() == QPaintEngine::Raster
        && transform.type() <= QTransform::TxTranslate
        && transform.dx() == std::floor(transform.dx())
        && transform.dy() == std::floor(transform.dy());
}

void drawDottedLine(QPainter &painter, QPoint from, QPoint to, int penWidth, bool keep)
{
    const LineKey key { to - from, penWidth };
    // A line of no length is left to the painter, which decides whether it shows a dot.
    const int length = qMax(qAbs(key.run.x()), qAbs(key.run.y()));
    if (!keep || length == 0 || length > longestKeptLine) {
        painter.drawLine(from, to);
        return;
    }
    QCache<LineKey, LineImage> &lines = keptLines();
    if (const LineImage *kept = lines.object(key)) {
        painter.drawImage(from + kept->offset, kept->image);
        return;
    }
    LineImage *line = strokedOnStrip(key);
    painter.drawImage(from + line->offset, line->image);
    // Drawn before it is kept: the cache deletes an entry at once when it does not fit.
    lines.insert(key, line, line->image.width() * line->image.height());
}
}

bool EditModeBorderRenderer::setState(bool selected, bool hidden, bool outlined)
{
    if (selected == m_selected && hidden == m_hidden && outlined == m_outlined)
        return false;
    m_selected = selected;
    m_hidden = hidden;
    m_outlined = outlined;
    return true;
}

bool EditModeBorderRenderer::setOverflowing(bool overflowing)
{
    if (overflowing == m_overflowing)
        return false;
    m_overflowing = overflowing;
    return true;
}

void EditModeBorderRenderer::paintOverflowMark(QPainter &painter, QSize size) const
{
    if (!m_leftOut)
        paintOverflowCorner(painter, size);
}

void EditModeBorderRenderer::paintOverflowCorner(QPainter &painter, QSize size) const
{
    // Shown with the outlines off as well: it warns of what the board will not show.
    if (m_hidden || !m_overflowing)
        return;
    // Whole pixels: a right triangle of side 7, or less on a smaller frame.
    const int side = qMin(7, qMin(size.width(), size.height()));
    const int right = size.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < side; ++row)
        painter.fillRect(QRect(right - side + row, row, side - row, 1), QColor(255, 0, 0));
    painter.restore();
}

void EditModeBorderRenderer::paint(QPainter &painter, QSize size) const
{
    if (m_leftOut)
        return;
    // The handles as they always were at 100 %: four pixels.
    paintMarks(painter, size, 4);
}

void EditModeBorderRenderer::paintOnView(QPainter &painter, const QRect &viewRect) const
{
    if (viewRect.isEmpty())
        return;
    painter.save();
    // Inside the frame's view pixels, which the view repaints whenever the frame changes.
    painter.setClipRect(viewRect, Qt::IntersectClip);
    painter.translate(viewRect.topLeft());
    paintMarks(painter, viewRect.size(), viewHandleSide);
    paintOverflowCorner(painter, viewRect.size());
    painter.restore();
}

void EditModeBorderRenderer::paintMarks(QPainter &painter, QSize size, int handleSide) const
{
    if (m_hidden || (!m_selected && !m_outlined))
        return;

    const bool selected = m_selected;
    const int w = size.width();
    const int h = size.height();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int penWidth = selected ? 2 : 1;
    painter.setPen(borderPen(penWidth));

    // The lines run half a pen width inside the edges, truncated to whole pixels.
    const qreal inset = penWidth / 2.0;
    const int near = int(inset);
    const int farX = int(w - inset);
    const int farY = int(h - inset);
    const bool keep = mapsPixelsOneToOne(painter);
    drawDottedLine(painter, QPoint(near, near), QPoint(farX, near), penWidth, keep);
    drawDottedLine(painter, QPoint(farX, near), QPoint(farX, farY), penWidth, keep);
    drawDottedLine(painter, QPoint(farX, farY), QPoint(near, farY), penWidth, keep);
    drawDottedLine(painter, QPoint(near, farY), QPoint(near, near), penWidth, keep);

    if (!selected)
        return;
    const int side = handleSide;
    const int midX = int(std::lround((w - side) / 2.0));
    const int midY = int(std::lround((h - side) / 2.0));
    const QPoint corners[] = { { 0, 0 }, { 0, midY }, { 0, h - side }, { w - side, 0 },
        { w - side, midY }, { w - side, h - side }, { midX, 0 }, { midX, h - side } };
    // Whole pixels either way; without antialiasing they are plain fills.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QPoint &corner : corners)
        painter.fillRect(QRect(corner, QSize(side, side)), QColor(0, 255, 0));
}
