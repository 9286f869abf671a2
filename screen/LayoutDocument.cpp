#include "screen/LayoutDocument.h"

#include "screen/Screen.h"

QJsonObject LayoutDocument::write(const Screen &)
{
    return {};
}

void LayoutDocument::read(Screen &, const QJsonObject &) {}
