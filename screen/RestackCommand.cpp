/*
 * Puts the canvas's items into a recorded order and, for undo, back through the inverse order.
 */
#include "screen/RestackCommand.h"

#include "screen/Screen.h"

RestackCommand::RestackCommand(Screen *screen, const QVector<int> &order, const QString &text)
    : LayoutCommand(screen, text), m_order(order)
{
}

bool RestackCommand::changesNothing() const
{
    for (int i = 0; i < m_order.size(); ++i) {
        if (m_order.at(i) != i)
            return false;
    }
    return true;
}

void RestackCommand::apply()
{
    m_screen->reorderItems(m_order);
}

void RestackCommand::revert()
{
    // Order {2, 0, 1} turns A B C into C A B; its inverse {1, 2, 0} restores A B C.
    QVector<int> inverse(m_order.size());
    for (int i = 0; i < m_order.size(); ++i)
        inverse[m_order.at(i)] = i;
    m_screen->reorderItems(inverse);
}
