#include "content/PictureReader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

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

// A GIF is decoded onto its logical screen, whose size the reader does not report (it gives
// the first frame's): take it from the header.
QSize gifScreenSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(10);
    if (header.size() < 10 || !(header.startsWith("GIF87a") || header.startsWith("GIF89a")))
        return {};
    const auto word
        = [&header](int at) { return int(quint8(header[at])) | int(quint8(header[at + 1])) << 8; };
    return QSize(word(6), word(8));
}
}

bool PictureReader::isAcceptableSize(const QSize &size)
{
    if (size.isEmpty())
        return false;
    return qint64(size.width()) * qint64(size.height()) * 4 <= maximumDecodedBytes;
}

bool PictureReader::isAcceptableFile(const QString &path)
{
    // The readers would also try the path with picture suffixes added ("logo" finding
    // "logo.png"): only a file of exactly this name counts.
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    // The header gives the size before anything is allocated: a small file can claim a
    // picture of many gigabytes.
    if (reader.supportsOption(QImageIOHandler::Size) && !isAcceptableSize(reader.size()))
        return false;
    const QSize screen = gifScreenSize(path);
    return !screen.isValid() || isAcceptableSize(screen);
}

QImage PictureReader::read(const QString &path)
{
    dropUnusedPictures();
    if (!isAcceptableFile(path))
        return {};
    const QFileInfo file(path);
    const auto cached = cache().constFind(path);
    if (cached != cache().constEnd() && cached->modified == file.lastModified()
        && cached->size == file.size())
        return cached->image;

    QImage image = QImageReader(path).read();
    if (image.isNull() || !isAcceptableSize(image.size()))
        return {};
    cache().insert(path, { file.lastModified(), file.size(), image });
    return image;
}
