// Pastes arbitrary bytes as the canvas's clipboard format onto a canvas with one item.

#include "FuzzSupport.h"
#include "screen/Screen.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Screen canvas;
    canvas.setFixedSize(800, 400);
    canvas.show();
    canvas.newItem("Shape");
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("Screen/ItemsJson"), FuzzSupport::bytes(data, size));
    QApplication::clipboard()->setMimeData(mime);
    canvas.pasteShortcutActivated();
    QImage picture(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&picture);
    // The pasted copies are pasted again, as a user would duplicate them.
    canvas.copyShortcutActivated();
    canvas.pasteShortcutActivated();
    return 0;
}
