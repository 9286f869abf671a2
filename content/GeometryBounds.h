#pragma once

#include <QJsonValue>
#include <QSize>
#include <QString>
#include <QVariant>

class ContentViewer;

// The limits of the geometry parameters "X", "Y", "W", "H" that keep an item on its canvas,
// and of the canvas itself.
class GeometryBounds final
{
public:
    static constexpr int minimumCanvasSide = 10;
    static constexpr int maximumCanvasSide = 10000;

    // A record's value as a content takes it in. A number for "X" or "Y" (also one written
    // as text) is limited to -maximumCanvasSide ... maximumCanvasSide, one for "W" or "H" to
    // 0 ... maximumCanvasSide, so that no frame arithmetic can overflow; anything else is
    // passed on as read.
    static QVariant valueFromRecord(const QString &key, const QJsonValue &value);
    // A canvas side as a document gives it: a whole number limited to the canvas's range;
    // anything else (missing, not a number, not whole) gives the smallest side.
    static int canvasSideFromJson(const QJsonValue &value);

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
