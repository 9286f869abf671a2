#pragma once

#include <QString>

// The name of the parameter that the still picture and the animation keep beside the
// geometry of content/ParameterKeys.h.
namespace PictureKeys {
// The picture file.
inline const QString path = QStringLiteral("Path");
}
