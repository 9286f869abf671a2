#pragma once

#include <QObject>

// Keeps a window that never appears from painting itself: the pictures are rendered from its
// widgets, so the repaints that Qt schedules for the window after every change would paint
// pixels that nobody sees. Installed as the window's event filter.
class WindowPaintingOff final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
