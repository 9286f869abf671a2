#include "app/CanvasPicture.h"

#include "screen/Screen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

QImage CanvasPicture::render(Screen *screen)
{
    // Text typed in place is part of the picture.
    screen->commitEditing();
    return draw(screen);
}

QImage CanvasPicture::draw(Screen *screen)
{
    QImage picture(screen->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    screen->paintPicture(&picture);
    return picture;
}

QByteArray CanvasPicture::formatFor(const QString &path, QString *problem)
{
    const QString suffix = QFileInfo(path).suffix();
    const QByteArray format = suffix.toLower().toLatin1();
    if (QImageWriter::supportedImageFormats().contains(format))
        return format;
    if (problem) {
        *problem = suffix.isEmpty() ? QCoreApplication::translate(
                       "CanvasPicture", "The file name has no suffix naming a picture format.")
                                    : QCoreApplication::translate("CanvasPicture",
                                        "\"%1\" names no picture format that can be written.")
                                          .arg(suffix);
    }
    return {};
}

bool CanvasPicture::write(
    const QImage &picture, const QString &path, const QByteArray &format, QString *error)
{
    // Like a layout, the picture replaces an older file only once it is complete.
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else {
        QImageWriter writer(&file, format);
        // The writer reports failed writes of the device; the flush catches a short final
        // write that commit() alone would not.
        if (!writer.write(picture))
            reason = writer.errorString();
        else if (file.flush() && file.commit())
            return true;
        else
            reason = file.errorString();
        file.cancelWriting();
    }
    if (error)
        *error = reason;
    return false;
}
