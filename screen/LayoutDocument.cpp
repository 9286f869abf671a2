/*
 * Turns a canvas into a JSON document of its items and parameters, and back, and rewrites the
 * picture paths in such a document. Reading replaces what the canvas holds and pushes no undo
 * step; Screen::fromJson runs it within a step scope and clears the history afterwards. Both path
 * conversions hand a small function to one shared walk over the records, which leaves the caller's
 * document as it was.
 */
#include "screen/LayoutDocument.h"

#include "content/GeometryBounds.h"
#include "content/ParameterKeys.h"
#include "content/PictureKeys.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "settings/ColorText.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>

QJsonObject LayoutDocument::write(const Screen &screen)
{
    QJsonArray items;
    // The array's order is the stacking order, bottom first; read() creates the items in that
    // order again.
    for (const ScreenItem *item : screen.allItems())
        items.append(item->toJson());

    QJsonObject parameters;
    parameters.insert(ParameterKeys::canvasHeight, screen.height());
    parameters.insert(ParameterKeys::canvasWidth, screen.width());
    parameters.insert(ParameterKeys::backgroundColor, colorToText(screen.backgroundColor()));

    QJsonObject document;
    document.insert(QStringLiteral("items"), items);
    document.insert(QStringLiteral("parameters"), parameters);
    return document;
}

QJsonObject LayoutDocument::withPicturePathsRelativeTo(
    const QJsonObject &document, const QString &folder)
{
    const QString root = QDir::cleanPath(folder);
    // The closing slash keeps a sibling folder out: for /a/b, the path /a/b/c.png becomes c.png,
    // while /a/bc/d.png stays absolute.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return withPicturePaths(document, [&prefix](const QString &path) {
        if (!QDir::isAbsolutePath(path))
            return path;
        const QString clean = QDir::cleanPath(path);
        // The size check keeps a path that is the root itself from becoming empty.
        return clean.startsWith(prefix) && clean.size() > prefix.size() ? clean.mid(prefix.size())
                                                                        : path;
    });
}

QJsonObject LayoutDocument::withPicturePathsResolvedIn(
    const QJsonObject &document, const QString &folder)
{
    return withPicturePaths(document, [&folder](const QString &path) {
        // An empty path counts as relative and would otherwise resolve to the folder itself.
        if (path.isEmpty() || !QDir::isRelativePath(path))
            return path;
        const QString inFolder = QDir::cleanPath(QDir(folder).filePath(path));
        return QFileInfo::exists(inFolder) ? inFolder : path;
    });
}

QJsonObject LayoutDocument::withPicturePaths(
    const QJsonObject &document, const std::function<QString(const QString &)> &change)
{
    QJsonArray items = document.value(QStringLiteral("items")).toArray();
    bool changed = false;
    for (int i = 0; i < items.size(); ++i) {
        QJsonObject record = items.at(i).toObject();
        const QString type = record.value(ParameterKeys::type).toString();
        const QJsonValue path = record.value(PictureKeys::path);
        if ((type != QLatin1String("Image Viewer") && type != QLatin1String("Animation Viewer"))
            || !path.isString())
            continue;
        const QString changedPath = change(path.toString());
        if (changedPath == path.toString())
            continue;
        // The record is a copy, so the change reaches the array only when it is put back.
        record.insert(PictureKeys::path, changedPath);
        items.replace(i, record);
        changed = true;
    }
    if (!changed)
        return document;
    QJsonObject result = document;
    result.insert(QStringLiteral("items"), items);
    return result;
}

void LayoutDocument::read(Screen &screen, const QJsonObject &document)
{
    // This also sets the counters behind the names of new items back to zero.
    screen.clearItems();

    const QJsonObject parameters = document.value(QStringLiteral("parameters")).toObject();

    // Limited here, once: what is read is what the next save writes.
    const auto side = [&parameters](const QString &key) {
        return GeometryBounds::canvasSideFromJson(parameters.value(key));
    };
    QColor background;
    background.setNamedColor(parameters.value(ParameterKeys::backgroundColor).toString());
    screen.applyCanvas(
        QSize(side(ParameterKeys::canvasWidth), side(ParameterKeys::canvasHeight)), background);

    const QJsonArray items = document.value(QStringLiteral("items")).toArray();
    // A record of an unknown type makes no item, so the next save no longer holds it.
    for (const QJsonValue &record : items)
        screen.createItemFromJson(record.toObject());
}
