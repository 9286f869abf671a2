#pragma once

#include <QString>

// The names of the parameters of a text, beside the geometry of content/ParameterKeys.h.
namespace TextKeys {
// The text as HTML.
inline const QString text = QStringLiteral("Text");
// The scoreboard field the text stands for; noField means none.
inline const QString field = QStringLiteral("Text Type");
inline const QString noField = QStringLiteral("Text");
inline const QString font = QStringLiteral("Font");
inline const QString size = QStringLiteral("Size");
inline const QString autoSize = QStringLiteral("Auto Size");
inline const QString bold = QStringLiteral("Bold");
inline const QString italic = QStringLiteral("Italic");
inline const QString underlined = QStringLiteral("Underlined");
inline const QString smoothEdges = QStringLiteral("Smooth Edges");
// The alignment code: tens the horizontal placement, units the vertical one.
inline const QString alignment = QStringLiteral("Align_int");
inline const QString color = QStringLiteral("Color");
// The panel's alignment toggles: each selects its placement, and reads whether it is the one
// in force. No record holds them.
inline const QString alignLeft = QStringLiteral("Horizontal_Left");
inline const QString alignHorizontalCenter = QStringLiteral("Horizontal_Center");
inline const QString alignRight = QStringLiteral("Horizontal_Right");
inline const QString alignTop = QStringLiteral("Vertical_Top");
inline const QString alignVerticalCenter = QStringLiteral("Vertical_Center");
inline const QString alignBottom = QStringLiteral("Vertical_Bottom");
// The alignment as the formats applied to the whole text name it; no record holds it.
inline const QString alignmentFormat = QStringLiteral("Aligment");
}
