#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class Screen;

// The picture of a canvas as the display shows it, and its file: the designer's Export and
// the renderer write the same pixels in the same way.
class CanvasPicture final
{
public:
    // The canvas without the grid, borders or handles, one picture pixel per canvas pixel
    // whatever the screen's scaling, with text typed in place committed first. The window
    // goes on showing the canvas as it was.
    static QImage render(Screen *screen);
    // The same picture, leaving text typed in place as it is (the renderer's canvas).
    static QImage draw(Screen *screen);

    // The picture format that the file name's suffix names, as the writer spells it; empty,
    // with the reason in `problem`, when the suffix names no format that can be written.
    static QByteArray formatFor(const QString &path, QString *problem = nullptr);

    // Writes the picture in the format, replacing the file only once all of it is written;
    // on failure the file is as it was and `error` says why. Safe to call on any thread.
    static bool write(
        const QImage &picture, const QString &path, const QByteArray &format, QString *error);
};
