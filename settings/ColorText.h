#pragma once

#include <QColor>
#include <QString>

// The text form of a colour in parameters and documents: "#rrggbb" in lower case, without
// alpha; "#000000" for an invalid colour.
inline QString colorToText(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("#000000");
}
