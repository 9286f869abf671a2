#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

// Answers the context menu that a right press opens: keeps its texts, then triggers the
// action at `actionIndex` as a user would (or just closes the menu for -1).
//
// It answers only once the window system has shown the menu (exposed it). A slow machine
// opens the menu well before that; answered earlier, the menu's pending activation arrives
// after it has closed and leaves the closed menu as the active window, so the next frame
// clicked gets no focus and opens no menu. While the menu is open that activation changes
// nothing. A menu that never gets exposed is answered after a generous ceiling all the
// same, so that the test fails on what it checks instead of hanging in the menu.
class MenuAnswer
{
public:
    static constexpr int ceilingMs = 60000;

    explicit MenuAnswer(int actionIndex) : m_actionIndex(actionIndex)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    bool seen = false;
    QStringList texts;

private:
    static bool isReady(QMenu *menu)
    {
        return menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed();
    }

    void answer()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (!m_waiting.isValid())
            m_waiting.start();
        if (!isReady(menu)) {
            if (m_waiting.elapsed() < ceilingMs)
                return;
            qWarning("the context menu was not exposed after %d ms", ceilingMs);
        }
        m_timer.stop();
        seen = true;
        for (QAction *action : menu->actions())
            texts << action->text();
        if (m_actionIndex < 0 || m_actionIndex >= menu->actions().size()) {
            menu->close();
            return;
        }
        menu->setActiveAction(menu->actions().at(m_actionIndex));
        QTest::keyClick(menu, Qt::Key_Return);
    }

    QTimer m_timer;
    QElapsedTimer m_waiting;
    int m_actionIndex;
};
