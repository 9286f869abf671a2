#pragma once

#include <QSize>
#include <QString>
#include <QVariant>

class QPainter;
class QRect;
class QWidget;
class ContentViewer;
class ScreenItem;

// What a content knows of the frame it lives in: the frame's widget (whose geometry is the
// item's and whose parent is the canvas), and the way back for edits made in its panel.
class ContentFrame
{
public:
    virtual ~ContentFrame() = default;

    virtual QWidget *frameWidget() = 0;
    // The size of the canvas the frame is on; invalid when it is on none.
    virtual QSize canvasSize() const = 0;
    // The frame as the canvas and its tools know it.
    virtual ScreenItem *screenItem() = 0;
    // Makes the content the frame's child that fills it.
    virtual void adoptContent(ContentViewer *content) = 0;
    // A value the user edited in the content's panel; it reaches the content through the
    // canvas, which records the step.
    virtual void editValue(const QString &key, const QVariant &value) = 0;
    // The content keeps a value that the user changed in place; previous is the old one.
    virtual void valueEditedInPlace(const QString &key, const QVariant &previous) = 0;
    // The user is changing a value in place right now (every keystroke).
    virtual void changingInPlace() = 0;
    // The content can no longer show all of itself in the frame, or can again.
    virtual void contentOverflowChanged(bool overflowing) = 0;
    // Paints the frame's border and handles over what a widget of the content has just
    // painted; frameRect is the frame's rectangle in that widget's coordinates.
    virtual void paintMarks(QPainter *painter, const QRect &frameRect) = 0;
};
