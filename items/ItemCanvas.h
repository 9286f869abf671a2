#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

class ScreenItem;

// What an item frame and the layer toolbar may ask of the canvas they work on. Every change
// of the layout goes through these operations, so that the canvas marks the layout edited
// and records each change as one undoable step.
class ItemCanvas
{
public:
    virtual ~ItemCanvas() = default;

    // Takes a new frame into the stacking order, on top.
    virtual void addScreenItem(ScreenItem *item) = 0;
    // The frame's geometry or a value changed without a step of its own (for example while
    // a drag is under way): the layout is edited.
    virtual void itemChanged(ScreenItem *item) = 0;
    virtual QSize canvasSize() const = 0;

    virtual QList<ScreenItem *> selectedItems() const = 0;
    virtual void selectOnly(ScreenItem *item) = 0;
    virtual void toggleSelected(ScreenItem *item) = 0;
    // No item is the active one: the settings editor empties.
    virtual void clearActiveItem() = 0;

    // A mouse gesture: the geometry of the given items is taken when it begins, and one step
    // with the given name is recorded when it ends, if anything moved.
    virtual void beginGeometryChange(const QList<ScreenItem *> &items) = 0;
    virtual void endGeometryChange(const QString &stepName) = 0;
    // Moves every selected item by the offset, keeping their bounding box on the canvas;
    // returns the offset applied.
    virtual QPoint moveSelectionBy(QPoint offset) = 0;
    // One key press: moves or resizes every selected item by one step; a run of presses on
    // the same selection makes one step.
    virtual void nudgeSelection(QPoint step) = 0;
    virtual void resizeSelection(QSize step) = 0;
    virtual void setItemGeometry(ScreenItem *item, QRect geometry, const QString &stepName) = 0;

    virtual void setItemValue(ScreenItem *item, const QString &key, const QVariant &value) = 0;
    virtual void renameItem(ScreenItem *item, const QString &name) = 0;
    // The content changed a value in place (the text typed into a text item) and keeps it
    // now; previous is what it held before.
    virtual void valueEditedInPlace(ScreenItem *item, const QString &key, const QVariant &previous)
        = 0;

    virtual void removeItems(const QList<ScreenItem *> &items) = 0;
    virtual void duplicateItems(const QList<ScreenItem *> &items) = 0;
    virtual void bringToFront(ScreenItem *item) = 0;
    virtual void sendToBack(ScreenItem *item) = 0;
    virtual void moveLayerUp(ScreenItem *item) = 0;
    virtual void moveLayerDown(ScreenItem *item) = 0;
};
