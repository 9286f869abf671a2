#pragma once

#include <QString>

// The names of the parameters that several parts of the program read: the geometry every
// content keeps, the type and name of an item record, and the canvas's own parameters.
namespace ParameterKeys {
inline const QString x = QStringLiteral("X");
inline const QString y = QStringLiteral("Y");
inline const QString w = QStringLiteral("W");
inline const QString h = QStringLiteral("H");
inline const QString type = QStringLiteral("Type");
inline const QString itemName = QStringLiteral("ScreenItemName");
inline const QString canvasWidth = QStringLiteral("Width");
inline const QString canvasHeight = QStringLiteral("Height");
inline const QString backgroundColor = QStringLiteral("Background Color");

// Whether an edit may change the key: an item's type decides what it is (a record that
// names no known type is dropped by a copy, a paste or an open), and its name changes only
// by renaming it.
inline bool isEditable(const QString &key)
{
    return key != type && key != itemName;
}
}
