#include "content/GeometryBounds.h"

#include "content/ContentViewer.h"
#include "content/ParameterKeys.h"

#include <cmath>

namespace {
bool isGeometryKey(const QString &key)
{
    return key == ParameterKeys::x || key == ParameterKeys::y || key == ParameterKeys::w
        || key == ParameterKeys::h;
}

// A position may lie left of or above the canvas (an item pushed there by the keys) as far
// as a size may reach to the right or below; a size is never negative.
int lowestValue(const QString &key)
{
    const bool position = key == ParameterKeys::x || key == ParameterKeys::y;
    return position ? -GeometryBounds::maximumCanvasSide : 0;
}
}

QVariant GeometryBounds::valueFromRecord(const QString &key, const QJsonValue &value)
{
    if (!isGeometryKey(key))
        return value.toVariant();
    const int lowest = lowestValue(key);
    if (value.isDouble()) {
        const double bounded = qBound(double(lowest), value.toDouble(), double(maximumCanvasSide));
        // Whole pixels are kept as the frame reports its geometry, as an int: kept as a
        // double, the first report of the same geometry would write every value again.
        if (std::floor(bounded) == bounded)
            return int(bounded);
        return bounded;
    }
    // A number written as text converts to an integer as well.
    bool whole = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&whole);
    if (whole)
        return int(qBound(qlonglong(lowest), number, qlonglong(maximumCanvasSide)));
    return value.toVariant();
}

int GeometryBounds::canvasSideFromJson(const QJsonValue &value)
{
    const double side = value.toDouble(0);
    if (!value.isDouble() || std::floor(side) != side)
        return minimumCanvasSide;
    // Clamped while still a double, because casting an out-of-range double to int is undefined.
    return int(qBound(double(minimumCanvasSide), side, double(maximumCanvasSide)));
}

QVariant GeometryBounds::minimum(const QString &key)
{
    return isGeometryKey(key) ? QVariant(0) : QVariant();
}

QVariant GeometryBounds::maximum(const ContentViewer *content, const QString &key)
{
    const QSize screen = screenSize(content);
    if (!screen.isValid() || !isGeometryKey(key))
        return {};
    const QRect item = itemGeometry(content);
    if (key == ParameterKeys::x)
        return screen.width() - item.width();
    if (key == ParameterKeys::y)
        return screen.height() - item.height();
    // With x at 150 on a canvas 800 wide, the width may reach 650.
    if (key == ParameterKeys::w)
        return screen.width() - item.x();
    return screen.height() - item.y();
}

QSize GeometryBounds::screenSize(const ContentViewer *content)
{
    return content ? content->canvasSize() : QSize();
}

QRect GeometryBounds::itemGeometry(const ContentViewer *content)
{
    if (!content)
        return {};
    // The frame's position is relative to the canvas, the content's only to its parent.
    const QWidget *frame = content->frameWidget();
    return frame ? frame->geometry() : content->geometry();
}
