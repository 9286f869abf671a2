#pragma once

#include <QSize>
#include <QString>
#include <QVariant>

class ContentViewer;

// The limits of the geometry parameters "X", "Y", "W", "H" that keep an item on its canvas.
class GeometryBounds final
{
public:
    // 0 for the geometry keys; an invalid value (no limit) for any other key.
    static QVariant minimum(const QString &key);
    // "X": SW - W, "Y": SH - H, "W": SW - X, "H": SH - Y, from the frame and its canvas as
    // they are now; an invalid value for any other key and when there is no canvas.
    static QVariant maximum(const ContentViewer *content, const QString &key);
    // The size of the canvas that holds the content's frame; invalid without one.
    static QSize screenSize(const ContentViewer *content);
    // The content's frame geometry, or its own geometry when it has no frame.
    static QRect itemGeometry(const ContentViewer *content);
};
