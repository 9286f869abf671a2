#pragma once

#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Answers the context menu that a right press opens: keeps its texts, then triggers the
// action at `actionIndex` as a user would (or just closes the menu for -1).
class MenuAnswer
{
public:
    explicit MenuAnswer(int actionIndex) : m_actionIndex(actionIndex)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    bool seen = false;
    QStringList texts;

private:
    void answer()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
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
    int m_actionIndex;
};
