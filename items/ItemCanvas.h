#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVector>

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
    // The frame's geometry or a value changed without a step of its own (while a drag or an
    // edit in place is under way); the step follows when the gesture ends.
    virtual void itemChanged(ScreenItem *item) = 0;
    virtual QSize canvasSize() const = 0;
    // Paints the canvas again, for marks of a frame that reach beyond the frame.
    virtual void updateCanvas() = 0;
    // Whether unselected items show their dotted outline.
    virtual bool outlinesShown() const = 0;
    // While the canvas applies a recorded step or reads a record, a frame takes the geometry
    // it is given exactly: it is not cut at the canvas's edges.
    virtual bool isRestoring() const = 0;
    // The user did something that is not the next step of the gesture under way (a key other
    // than the one of a run): the next change starts a step of its own.
    virtual void breakGesture() = 0;

    virtual QList<ScreenItem *> selectedItems() const = 0;
    virtual void selectOnly(ScreenItem *item) = 0;
    virtual void toggleSelected(ScreenItem *item) = 0;
    // No item is selected any more.
    virtual void clearSelection() = 0;
    // No item is the active one: the settings editor empties.
    virtual void clearActiveItem() = 0;

    // A mouse gesture: the geometry of the given items is taken when it begins, and one step
    // with the given name is recorded when it ends, if anything moved.
    virtual void beginGeometryChange(const QList<ScreenItem *> &items) = 0;
    virtual void endGeometryChange(const QString &stepName) = 0;
    // Moves every selected item by the offset, keeping their bounding box on the canvas;
    // returns the offset applied.
    virtual QPoint moveSelectionBy(QPoint offset) = 0;
    // A mouse drag of the selection by the offset from where it stands. With snap, an edge
    // or centre line of the selection's bounding box that comes near another item's or the
    // canvas's lands on it, and a guide shows there until the gesture ends. Returns the
    // offset applied.
    virtual QPoint dragSelectionBy(QPoint offset, bool snap) = 0;
    // The edges a mouse resize moves, vertical ones by their x and horizontal ones by their
    // y: the offset that lands the nearest of them on a near edge or centre line of another
    // item or of the canvas, along each axis (none without snap). Guides show as above.
    virtual QPoint snapEdges(const QVector<qreal> &xs, const QVector<qreal> &ys, bool snap) = 0;
    // One key press: moves or resizes every selected item by one step; a run of presses on
    // the same selection makes one step.
    virtual void nudgeSelection(QPoint step) = 0;
    // The pointer moved over the canvas, to the canvas pixel (after any gesture step).
    virtual void pointerMoved(QPoint canvasPoint) = 0;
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
