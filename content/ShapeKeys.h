#pragma once

#include <QString>

// The names of the parameters of a shape, beside the geometry of content/ParameterKeys.h.
namespace ShapeKeys {
// The figure: "Rectangle", "Round Square", "Horizontal Line" ...
inline const QString figure = QStringLiteral("Shape");
// Where a square or a line sits inside the item.
inline const QString align = QStringLiteral("Align");
inline const QString opacity = QStringLiteral("Opacity");
inline const QString fill = QStringLiteral("Fill");
inline const QString fillColor = QStringLiteral("Color");
inline const QString border = QStringLiteral("Border");
inline const QString lineWidth = QStringLiteral("Line Width");
inline const QString borderColor = QStringLiteral("Border Color");
}
