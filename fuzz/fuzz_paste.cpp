// Pastes arbitrary bytes as the canvas's clipboard format into the program's main window,
// onto a layout with one shape, copies and pastes what came in again, and checks the canvas
// after it (FuzzWindow::checkAfterInput).

#include "FuzzWindow.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzWindow::window();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWindow::startFromNew();
    Screen *canvas = FuzzWindow::canvas();
    canvas->newItem(QStringLiteral("Shape"));
    const QByteArray before = FuzzWindow::documentOf(canvas);
    const int start = canvas->undoStack()->index();

    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("Screen/ItemsJson"), FuzzSupport::bytes(data, size));
    QApplication::clipboard()->setMimeData(mime);
    canvas->pasteShortcutActivated();
    QImage picture(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    canvas->render(&picture);
    // The pasted copies are pasted again, as a user would duplicate them.
    canvas->copyShortcutActivated();
    canvas->pasteShortcutActivated();
    FuzzWindow::checkAfterInput(before, start);
    return 0;
}
