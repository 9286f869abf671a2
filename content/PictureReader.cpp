#include "content/PictureReader.h"

#include <QFileInfo>
#include <QImageReader>

bool PictureReader::isAcceptableSize(const QSize &size)
{
    if (size.isEmpty())
        return false;
    return qint64(size.width()) * qint64(size.height()) * 4 <= maximumDecodedBytes;
}

QImage PictureReader::read(const QString &path)
{
    // The reader would also try the path with picture suffixes added ("logo" finding
    // "logo.png"): only a file of exactly this name counts.
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    // The header gives the size before anything is allocated: a small file can claim a
    // picture of many gigabytes.
    if (reader.supportsOption(QImageIOHandler::Size) && !isAcceptableSize(reader.size()))
        return {};
    QImage image = reader.read();
    if (!image.isNull() && !isAcceptableSize(image.size()))
        return {};
    return image;
}
