#pragma once

#include <QVector>
#include <QWidget>

class QTransform;

// The thin lines that show where a dragged edge snapped, along the whole canvas. A child of
// the canvas above its items, shown only while there are lines; in the zoomed view, which
// leaves it out of the canvas it enlarges, the view paints the lines in its own pixels.
class GuideOverlay final : public QWidget
{
    Q_OBJECT
public:
    explicit GuideOverlay(QWidget *canvas);

    // Vertical lines by their x, horizontal ones by their y, in canvas pixels (a centre line
    // may lie on a half pixel).
    void setGuides(const QVector<qreal> &xs, const QVector<qreal> &ys);
    QVector<qreal> verticalGuides() const { return m_xs; }
    QVector<qreal> horizontalGuides() const { return m_ys; }
    void leaveOut(bool leaveOut) { m_leftOut = leaveOut; }
    // Paints the lines one view pixel wide, the painter in view pixels.
    void paintOnView(QPainter &painter, const QTransform &canvasToView) const;

    static QColor guideColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The areas of the canvas the lines cover, to repaint them.
    QRegion linesRegion() const;

    QVector<qreal> m_xs;
    QVector<qreal> m_ys;
    bool m_leftOut = false;
};
