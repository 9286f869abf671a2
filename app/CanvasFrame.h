#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>

class Screen;
class ScreenItem;

// The picture of a canvas kept from frame to frame: after a change only the areas of the items
// that changed (where they were and where they are) are painted again, and the picture is
// the one a full painting would give.
class CanvasFrame final
{
public:
    explicit CanvasFrame(Screen *screen);

    // Paints the whole canvas anew.
    void paintAll();
    // Paints again the areas of the items whose look changed since the last painting.
    void repaint(const QList<ScreenItem *> &changed);
    // The same after items came, went or changed places in the stacking order: the areas of
    // the items gone are painted again too, and `changed` names the new and restacked ones.
    void repaintAfterStackChange(const QList<ScreenItem *> &changed);
    const QImage &picture() const { return m_picture; }
    // What the last painting painted again, in picture pixels.
    const QRegion &painted() const { return m_painted; }

private:
    void rememberAreas();
    // Paints again the region and the old and new areas of the changed items.
    void repaintAreas(const QList<ScreenItem *> &changed, QRegion region);

    Screen *m_screen;
    QImage m_picture;
    QHash<const ScreenItem *, QRect> m_areas; // each item's area at the last painting
    QRegion m_painted;
};
