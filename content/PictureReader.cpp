#include "content/PictureReader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QVector>
#include <QtEndian>

#include <climits>

namespace {
struct CachedPicture
{
    QDateTime modified;
    qint64 size = 0;
    QImage image;
};

// Decoded pictures by path, each kept only while an item still holds it: a layout that
// shows one file many times decodes it once and keeps it once in memory.
QHash<QString, CachedPicture> &cache()
{
    static QHash<QString, CachedPicture> pictures;
    return pictures;
}

void dropUnusedPictures()
{
    for (auto it = cache().begin(); it != cache().end();) {
        if (it->image.isDetached())
            it = cache().erase(it);
        else
            ++it;
    }
}

quint16 word16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// Every picture the decoder chosen for the file's content reports, in order; empty when it
// cannot report one of them.
QVector<QSize> reportedSizes(QImageReader &reader)
{
    if (!reader.supportsOption(QImageIOHandler::Size))
        return {};
    QVector<QSize> sizes { reader.size() };
    const int count = reader.imageCount();
    for (int frame = 1; frame < count; ++frame) {
        if (!reader.jumpToNextImage())
            return {};
        sizes << reader.size();
    }
    return sizes;
}

// The GIF decoder paints every frame onto one picture of the logical screen, made when the
// first frame starts; the reader reports the first frame's extent, not the screen. A screen
// side of 0 takes the first frame's extent instead.
QVector<QSize> gifSizes(QIODevice &file, QImageReader &reader)
{
    if (!reader.supportsOption(QImageIOHandler::Size))
        return {};
    const QSize first = reader.size();
    file.seek(0);
    const QByteArray header = file.read(13);
    if (!first.isValid() || header.size() < 13)
        return {};
    const int width = word16(header, 6);
    const int height = word16(header, 8);
    return { first, QSize(width ? width : first.width(), height ? height : first.height()) };
}

// An icon's directory states each picture as at most 256 x 256, but the decoder goes by the
// picture itself: a PNG's own header, or a bitmap's header when the directory says 0.
QVector<QSize> iconSizes(QIODevice &file)
{
    file.seek(0);
    const QByteArray header = file.read(6);
    if (header.size() < 6)
        return {};
    const int count = word16(header, 4);
    const QByteArray directory = file.read(16 * count);
    if (count == 0 || directory.size() < 16 * count)
        return {};
    QVector<QSize> sizes;
    for (int index = 0; index < count; ++index) {
        const char *entry = directory.constData() + 16 * index;
        const int listedWidth = quint8(entry[0]) ? quint8(entry[0]) : 256;
        const int listedHeight = quint8(entry[1]) ? quint8(entry[1]) : 256;
        // The decoder reads the whole stated length at once: a length beyond the file would
        // allocate gigabytes for a few bytes of data.
        const quint32 length = qFromLittleEndian<quint32>(entry + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
        if (qint64(offset) + qint64(length) > file.size() || !file.seek(offset))
            return {};
        const QByteArray start = file.read(24);
        if (start.startsWith("\x89PNG\r\n\x1a\n")) {
            // The first chunk of a PNG is its header, width and height first.
            if (start.size() < 24 || start.mid(12, 4) != "IHDR")
                return {};
            const quint32 width = qFromBigEndian<quint32>(start.constData() + 16);
            const quint32 height = qFromBigEndian<quint32>(start.constData() + 20);
            if (width > quint32(INT_MAX) || height > quint32(INT_MAX))
                return {};
            sizes << QSize(int(width), int(height));
        } else if (start.size() >= 12) {
            const qint32 width = qFromLittleEndian<qint32>(start.constData() + 4);
            const qint32 height = qFromLittleEndian<qint32>(start.constData() + 8);
            if (width < 0 || height < 0)
                return {};
            sizes << QSize(qMax(listedWidth, width), qMax(listedHeight, height / 2));
        } else {
            return {};
        }
    }
    return sizes;
}
}

bool PictureReader::isAcceptableSize(const QSize &size)
{
    if (size.isEmpty())
        return false;
    // Divided, not multiplied: two sides of up to 2^31 multiply past any integer type.
    const qint64 maximumPixels = maximumDecodedBytes / 4;
    return size.width() <= maximumPixels / size.height();
}

QByteArray PictureReader::acceptableFormat(const QString &path)
{
    // The readers would also try the path with picture suffixes added ("logo" finding
    // "logo.png"): only a file of exactly this name counts.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The decoder is chosen by what the file holds: one chosen by the name's suffix would
    // decode data that its own checks never looked at.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return {};
    const QByteArray format = reader.format();
    // The headers give the sizes before anything is allocated: a small file can claim a
    // picture of many gigabytes.
    QVector<QSize> sizes;
    if (format == "gif")
        sizes = gifSizes(file, reader);
    else if (format == "ico" || format == "cur")
        sizes = iconSizes(file);
    else
        sizes = reportedSizes(reader);
    if (sizes.isEmpty())
        return {};
    for (const QSize &size : qAsConst(sizes)) {
        if (!isAcceptableSize(size))
            return {};
    }
    return format;
}

QImage PictureReader::read(const QString &path)
{
    dropUnusedPictures();
    const QByteArray format = acceptableFormat(path);
    if (format.isEmpty())
        return {};
    const QFileInfo info(path);
    const auto cached = cache().constFind(path);
    if (cached != cache().constEnd() && cached->modified == info.lastModified()
        && cached->size == info.size())
        return cached->image;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file, format);
    QImage image = reader.read();
    if (image.isNull() || !isAcceptableSize(image.size()))
        return {};
    cache().insert(path, { info.lastModified(), info.size(), image });
    return image;
}
