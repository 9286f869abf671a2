#pragma once

#include <QJsonObject>

class Screen;

// Writes the layout document of a canvas and rebuilds a canvas from one.
class LayoutDocument final
{
public:
    static QJsonObject write(const Screen &screen);
    static void read(Screen &screen, const QJsonObject &document);
};
