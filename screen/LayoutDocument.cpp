/*
 * Converts a canvas to and from a JSON object with an "items" array and a "parameters" object. The
 * keys in write and read must stay identical, or saved values are not found again.
 */
#include "screen/LayoutDocument.h"

#include "content/GeometryBounds.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "settings/ColorText.h"

#include <QJsonArray>
#include <QJsonValue>

QJsonObject LayoutDocument::write(const Screen &screen)
{
    QJsonArray items;
    for (const ScreenItem *item : screen.allItems())
        items.append(item->toJson());

    QJsonObject parameters;
    parameters.insert(QStringLiteral("Height"), screen.height());
    parameters.insert(QStringLiteral("Width"), screen.width());
    parameters.insert(QStringLiteral("Background Color"), colorToText(screen.backgroundColor()));

    QJsonObject document;
    document.insert(QStringLiteral("items"), items);
    document.insert(QStringLiteral("parameters"), parameters);
    return document;
}

// Replaces the canvas's contents: old items go first, then size and background are set, then items
// are created in array order. Without an "items" array the canvas ends up empty.
void LayoutDocument::read(Screen &screen, const QJsonObject &document)
{
    screen.clearItems();

    const QJsonObject parameters = document.value(QStringLiteral("parameters")).toObject();

    // Limited here, once: what is read is what the next save writes.
    const auto side = [&parameters](const char *key) {
        return GeometryBounds::canvasSideFromJson(parameters.value(QLatin1String(key)));
    };
    screen.setFixedSize(side("Width"), side("Height"));

    QColor background;
    // A missing or unreadable colour text leaves this colour invalid, and it is passed on in that
    // state.
    background.setNamedColor(parameters.value(QStringLiteral("Background Color")).toString());
    screen.setBackgrounColor(background);

    const QJsonArray items = document.value(QStringLiteral("items")).toArray();
    for (const QJsonValue &record : items)
        screen.createItemFromJson(record.toObject());
}
