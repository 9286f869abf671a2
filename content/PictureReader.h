#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reads picture files for the picture items, refusing pictures too large to decode safely.
class PictureReader final
{
public:
    // Largest decoded picture accepted, in bytes at four bytes a pixel (8192 x 8192).
    static constexpr qint64 maximumDecodedBytes = qint64(256) * 1024 * 1024;

    // The decoded picture; a null image when the file is missing, unreadable, not a
    // picture, or larger than maximumDecodedBytes once decoded. Items that show the same
    // unchanged file share one decoded picture.
    static QImage read(const QString &path);
    // Whether a picture of this size may be decoded.
    static bool isAcceptableSize(const QSize &size);
    // Whether the file exists under exactly this name and claims a picture that may be
    // decoded; says nothing yet about whether its data can be read.
    static bool isAcceptableFile(const QString &path);
};
