// Reads arbitrary bytes as a layout file does, shows the canvas, and checks that what was
// read is saved the same way after opening it again.

#include "FuzzSupport.h"
#include "screen/Screen.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(FuzzSupport::bytes(data, size));
    if (!document.isObject())
        return 0;
    Screen canvas;
    canvas.fromJson(document.object());
    canvas.show();
    // A corner of the canvas, as the screen shows it: lays out and paints every item there.
    QImage corner(256, 256, QImage::Format_ARGB32_Premultiplied);
    canvas.render(&corner, QPoint(), QRegion(0, 0, 256, 256));
    const QByteArray saved = QJsonDocument(canvas.toJson()).toJson();

    Screen reopened;
    reopened.fromJson(QJsonDocument::fromJson(saved).object());
    reopened.show();
    if (QJsonDocument(reopened.toJson()).toJson() != saved) {
        fprintf(stderr, "save, open, save wrote other bytes\n");
        std::abort();
    }
    return 0;
}
