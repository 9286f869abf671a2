#pragma once

#include "app/WindowPaintingOff.h"
#include "screen/ScreenContainer.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class LayoutFields;
class Screen;
class ScreenItem;

// A layout of its own, off screen, in render mode, whose scoreboard fields take values, and
// the picture it gives: the renderer writes that picture, the designer's board preview
// shows it, so the two draw the same pixels.
class FilledLayout final
{
public:
    FilledLayout();
    ~FilledLayout();

    // Replaces the layout with the document; every field shows its text from the document
    // again until it is filled.
    void load(const QJsonObject &document);

    enum class Change { None, Items, Whole };
    // Brings the layout to the document, a later state of the one it holds, changing only
    // what differs: the items whose records are gone are removed, those whose records are new
    // are made from them as load makes them and get their fields' values, and the others
    // keep their widgets and values and take the document's order. A canvas of another size
    // or colour is loaded whole. With Change::Items, `changed` lists the new items and
    // those that changed places in the stacking order.
    Change follow(const QJsonObject &document, QList<ScreenItem *> *changed);
    // Gives the item at the place the value under the key, as a later record of it would,
    // without reading the rest of the document; false, with nothing changed, for a place
    // that holds no item. `changed` gets the item when its value changed.
    bool followValue(int place, const QString &key, const QJsonValue &value,
        QList<ScreenItem *> *changed);
    const LayoutFields &fields() const { return *m_fields; }
    // Gives every item tagged with the field the value as its text; false for a field that
    // the layout does not have. The items whose text changed are added to `changed`.
    bool fill(const QString &field, const QString &value, QList<ScreenItem *> *changed = nullptr);
    // The layout as it shows now, one picture pixel per canvas pixel.
    QImage picture();
    // Stops every animation at its first frame, also those that load and follow make later,
    // so that a picture of the layout is the same whenever it is taken.
    void holdFirstFrames();

    // Each picture or animation whose file could not be read, as "name (path)".
    QStringList unreadablePictures() const;
    Screen *screen() const { return m_screen; }

private:
    // Before the window, which it outlives.
    WindowPaintingOff m_paintingOff;
    ScreenContainer m_container;
    Screen *m_screen = nullptr;
    // Stops the item's animation at its first frame, when it has one.
    static void holdFirstFrame(ScreenItem *item);

    std::unique_ptr<LayoutFields> m_fields;
    QJsonObject m_document;
    bool m_firstFramesHeld = false;
};
