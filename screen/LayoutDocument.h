#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

class Screen;

// Writes the layout document of a canvas and rebuilds a canvas from one.
class LayoutDocument final
{
public:
    static QJsonObject write(const Screen &screen);
    static void read(Screen &screen, const QJsonObject &document);

    // The document as it is stored in a file in folder (an absolute path): a picture's path
    // inside that folder, or below it, becomes relative to it, so that the layout and its
    // pictures can move together; every other path stays as it is.
    static QJsonObject withPicturePathsRelativeTo(
        const QJsonObject &document, const QString &folder);
    // The document as read from a file in folder: a relative picture path that names a file
    // there becomes that file's absolute path; any other path stays as it is (a relative
    // one then names a file in the working folder, as before).
    static QJsonObject withPicturePathsResolvedIn(
        const QJsonObject &document, const QString &folder);

private:
    static QJsonObject withPicturePaths(
        const QJsonObject &document, const std::function<QString(const QString &)> &change);
};
