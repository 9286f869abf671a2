#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Reads picture files for the picture items, refusing pictures too large to decode safely.
class PictureReader final
{
public:
    // Largest decoded picture accepted, in bytes at four bytes a pixel: a picture as large as
    // the largest canvas (10000 x 10000).
    static constexpr qint64 maximumDecodedBytes = qint64(10000) * 10000 * 4;

    // The decoded picture; a null image when the file is missing, unreadable, not a
    // picture, or larger than maximumDecodedBytes once decoded. Items that show the same
    // unchanged file share one decoded picture.
    static QImage read(const QString &path);
    // Whether a picture of this size may be decoded.
    static bool isAcceptableSize(const QSize &size);
    // The format that the file's content (never its name) says it has, when the file exists
    // under exactly this name and every picture in it (each frame of an animation) decodes
    // to an acceptable size; empty otherwise. Says nothing yet about whether the pixel data
    // can be read.
    static QByteArray acceptableFormat(const QString &path);
    static bool isAcceptableFile(const QString &path) { return !acceptableFormat(path).isEmpty(); }
};
