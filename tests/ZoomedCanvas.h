#pragma once

// A canvas in a shown container, as the main window sets it up, and the pointer over its
// viewport, for the tests that work on the canvas at a zoom.

#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"

#include <QApplication>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <cmath>

// A shown container with a canvas of its own, as the main window sets it up.
struct ZoomFixture
{
    ScreenContainer container;
    Screen *screen = new Screen;

    explicit ZoomFixture(QSize canvasSize = QSize(200, 100), QSize containerSize = QSize(640, 400))
    {
        container.setFrameShape(QFrame::NoFrame);
        container.setScreen(screen);
        container.setWidgetResizable(true);
        screen->setFixedSize(canvasSize);
        container.resize(containerSize);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
    }

    ScreenItem *addShape(QRect geometry, const QString &color = QStringLiteral("red"))
    {
        ScreenItem *item = screen->createItemFromJson(QJsonObject {
            { "Type", "Shape" },
            { "Shape", "Rectangle" },
            { "Color", color },
            { "Border", false },
            { "X", geometry.x() },
            { "Y", geometry.y() },
            { "W", geometry.width() },
            { "H", geometry.height() },
        });
        item->setGeometry(geometry);
        return item;
    }

    // The viewport point over the top-left corner of a canvas pixel, scrolled into sight.
    QPoint viewportPoint(QPoint canvasPixel)
    {
        const double zoom = container.zoom();
        QWidget *shown = container.canvasView();
        const QPoint inInner = shown->pos()
            + QPoint(
                int(std::ceil(canvasPixel.x() * zoom)), int(std::ceil(canvasPixel.y() * zoom)));
        container.ensureVisible(inInner.x(), inInner.y(), 60, 60);
        return inInner
            - QPoint(
                container.horizontalScrollBar()->value(), container.verticalScrollBar()->value());
    }
};

// Mouse input as the window system delivers it: to the widget under the pointer, and while a
// button is held to the widget that took the press.
class Pointer
{
public:
    explicit Pointer(QWidget *viewport) : m_viewport(viewport) { }

    void move(QPoint at, Qt::MouseButtons buttons = Qt::NoButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = m_grabber ? m_grabber.data() : widgetAt(at);
        const QPoint local = target->mapFrom(m_viewport, at);
        QMouseEvent event(
            QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, buttons, modifiers);
        QApplication::sendEvent(target, &event);
    }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_grabber = widgetAt(at);
        QTest::mousePress(m_grabber, button, modifiers, m_grabber->mapFrom(m_viewport, at));
    }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget *target = m_grabber ? m_grabber.data() : widgetAt(at);
        m_grabber.clear();
        QTest::mouseRelease(target, button, Qt::NoModifier, target->mapFrom(m_viewport, at));
    }
    void drag(QPoint from, QPoint to)
    {
        move(from);
        press(from);
        const QPoint step = (to - from) / 2;
        move(from + step, Qt::LeftButton);
        move(to, Qt::LeftButton);
        release(to);
    }
    void doubleClick(QPoint at)
    {
        QWidget *target = widgetAt(at);
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(m_viewport, at));
    }
    QWidget *widgetAt(QPoint at) const
    {
        QWidget *child = m_viewport->childAt(at);
        return child ? child : m_viewport.data();
    }

private:
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_grabber;
};
