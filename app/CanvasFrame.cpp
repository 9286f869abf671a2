/*
 * Keeps a painted image together with the rectangle each item had when last painted. A partial
 * repaint joins those old rectangles with the items' present geometry, clears that region and has
 * the screen paint only there. A canvas whose size no longer matches the image is painted whole
 * instead.
 */
#include "app/CanvasFrame.h"

#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRegion>
#include <QSet>

CanvasFrame::CanvasFrame(Screen *screen) : m_screen(screen)
{
}

void CanvasFrame::paintAll()
{
    // The layouts and formatting that the changes posted come first, as for any picture.
    QCoreApplication::sendPostedEvents();
    m_picture = QImage(m_screen->size(), QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    m_screen->paintPicture(&m_picture);
    m_painted = m_picture.rect();
    rememberAreas();
}

void CanvasFrame::repaint(const QList<ScreenItem *> &changed)
{
    repaintAreas(changed, QRegion());
}

void CanvasFrame::repaintAfterStackChange(const QList<ScreenItem *> &changed)
{
    QRegion gone;
    const QList<ScreenItem *> &items = m_screen->allItems();
    const QSet<const ScreenItem *> present(items.cbegin(), items.cend());
    // Keys of items gone are only compared, never dereferenced, so those items may already be
    // deleted.
    for (auto it = m_areas.begin(); it != m_areas.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        gone += it.value();
        it = m_areas.erase(it);
    }
    repaintAreas(changed, gone);
}

void CanvasFrame::repaintAreas(const QList<ScreenItem *> &changed, QRegion region)
{
    QCoreApplication::sendPostedEvents();
    if (m_picture.size() != m_screen->size()) {
        paintAll();
        return;
    }
    for (ScreenItem *item : changed) {
        // An item not seen before yields an empty rectangle here, so only its present area is
        // added.
        region += m_areas.value(item);
        region += item->geometry();
        m_areas.insert(item, item->geometry());
    }
    region &= m_picture.rect();
    // Set before the early return, so an empty repaint reports an empty region, not the previous
    // one.
    m_painted = region;
    if (region.isEmpty())
        return;
    // The areas start as clear as the whole picture does.
    {
        QPainter painter(&m_picture);
        // Blending a transparent colour over the old pixels would leave them unchanged; Source
        // mode overwrites them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &rect : region)
            painter.fillRect(rect, Qt::transparent);
    }
    m_screen->paintPicture(&m_picture, region);
}

void CanvasFrame::rememberAreas()
{
    m_areas.clear();
    for (ScreenItem *item : m_screen->allItems())
        m_areas.insert(item, item->geometry());
}
