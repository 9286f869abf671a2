// Reads arbitrary bytes as a picture file, under each name suffix the readers know, as the
// image and animation items do.

#include "FuzzSupport.h"
#include "content/AnimationViewer.h"
#include "content/PictureReader.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QFile>
#include <QJsonObject>
#include <QMovie>
#include <QTemporaryDir>

#include <cstdio>

namespace {
QTemporaryDir *folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *suffixes[] = { "gif", "png", "ico", "bmp", "jpg", "xpm", "pbm", "cur" };
    if (size < 1)
        return 0;
    // The length picks the suffix, so all the bytes stay picture data: 10 bytes give 10 % 8 = 2,
    // "ico". The divisor has to match the number of suffixes.
    const QString path
        = folder->filePath(QStringLiteral("picture.%1").arg(QLatin1String(suffixes[size % 8])));
    {
        // The inner block closes the file, which flushes the bytes to disk before the reader opens
        // it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(FuzzSupport::bytes(data, size));
    }

    const QImage image = PictureReader::read(path);
    // A null image is a valid answer to unreadable bytes; only a decoded picture of a size that
    // isAcceptableSize rejects stops the run.
    if (!image.isNull() && !PictureReader::isAcceptableSize(image.size())) {
        fprintf(stderr, "decoded %d x %d\n", image.width(), image.height());
        std::abort();
    }

    Screen canvas;
    canvas.setFixedSize(200, 100);
    ScreenItem *item = canvas.createItemFromJson({ { "Type", "Animation Viewer" } });
    auto *animation = item ? qobject_cast<AnimationViewer *>(item->content()) : nullptr;
    if (!animation)
        return 0;
    animation->setValue(QStringLiteral("Path"), path);
    // A few frames, as the movie's timer would show them.
    if (QMovie *movie = animation->movie()) {
        // The limit of eight matters for movies that loop, which would otherwise go on giving
        // frames; a false return ends it sooner.
        for (int frame = 0; frame < 8 && movie->jumpToNextFrame(); ++frame) { }
    }
    QFile::remove(path);
    return 0;
}
