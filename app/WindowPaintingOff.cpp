#include "app/WindowPaintingOff.h"

#include <QEvent>

bool WindowPaintingOff::eventFilter(QObject *watched, QEvent *event)
{
    // The window's own repaint of what changed; rendering a widget does not go through it.
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::UpdateLater)
        return true;
    return QObject::eventFilter(watched, event);
}
