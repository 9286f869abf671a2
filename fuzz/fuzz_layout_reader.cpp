// Opens arbitrary bytes as a layout file in the program's main window, duplicates and moves
// everything it read, and checks the canvas after it (FuzzWindow::checkAfterInput).

#include "FuzzWindow.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzWindow::window();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    // Text that is not JSON ends in the program's error box, before anything is read.
    QJsonParseError error;
    QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    const QString path = folder.filePath(QStringLiteral("input.lay"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 0;
    }

    FuzzWindow::startFromNew();
    MainWindow &window = FuzzWindow::window();
    window.openFile(path);
    Screen *canvas = window.screen();
    // A corner of the canvas, as the screen shows it: lays out and paints every item there.
    QImage corner(256, 256, QImage::Format_ARGB32_Premultiplied);
    canvas->render(&corner, QPoint(), QRegion(0, 0, 256, 256));

    const QByteArray before = FuzzWindow::documentOf(canvas);
    const int start = canvas->undoStack()->index();
    canvas->selectAllShortcutActivated();
    canvas->duplicateItems(canvas->selectedItems());
    canvas->nudgeSelection(QPoint(3, 2));
    FuzzWindow::checkAfterInput(before, start);
    return 0;
}
