// Reads arbitrary bytes as a picture file, under each name suffix the readers know, and shows
// it in a picture and an animation item of the program's main window; no decoded picture or
// frame may be above the picture limit (FuzzWindow::checkAfterInput).

#include "FuzzWindow.h"

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzWindow::window();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    static const char *suffixes[] = { "gif", "png", "ico", "bmp", "jpg", "xpm", "pbm", "cur" };
    if (size < 1)
        return 0;
    const QString path
        = folder.filePath(QStringLiteral("picture.%1").arg(QLatin1String(suffixes[size % 8])));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(FuzzSupport::bytes(data, size));
    }
    const QImage image = PictureReader::read(path);
    if (!image.isNull() && !PictureReader::isAcceptableSize(image.size()))
        FuzzWindow::fail("a picture above the limit was decoded");

    FuzzWindow::startFromNew();
    Screen *canvas = FuzzWindow::canvas();
    const QByteArray before = FuzzWindow::documentOf(canvas);
    const int start = canvas->undoStack()->index();
    // Pasted, as the file dialog that a new picture item opens cannot be answered here.
    const QJsonArray records = {
        QJsonObject { { "Type", "Image Viewer" }, { "X", 0 }, { "Y", 0 }, { "W", 100 }, { "H", 50 },
            { "Path", path } },
        QJsonObject { { "Type", "Animation Viewer" }, { "X", 100 }, { "Y", 0 }, { "W", 100 },
            { "H", 50 }, { "Path", path } },
    };
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("Screen/ItemsJson"), QJsonDocument(records).toJson());
    QApplication::clipboard()->setMimeData(mime);
    canvas->pasteShortcutActivated();
    QImage picture(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    canvas->render(&picture);
    FuzzWindow::checkAfterInput(before, start);
    FuzzWindow::startFromNew();
    QFile::remove(path);
    return 0;
}
