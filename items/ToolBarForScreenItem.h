/*
 * Declares the toolbar widget, which keeps a pointer to each working button and to the canvas it
 * acts on.
 */
#pragma once

#include <QWidget>

class QHBoxLayout;
class ItemCanvas;
class ToolBarItem;

// Toolbar above the canvas: deletes, restacks, stretches and aligns the last selected item.
class ToolBarForScreenItem final : public QWidget
{
    Q_OBJECT
public:
    explicit ToolBarForScreenItem(QWidget *parent = nullptr);

public slots:
    // Can be called again to switch to another canvas; passing null makes the buttons idle.
    void setScreen(ItemCanvas *screen);
    void toolBarItemClicked(ToolBarItem *button);

private:
    // Inserts in front of the trailing spacer, which must already be in the layout.
    void addToolBarItem(QWidget *item);

    QHBoxLayout *m_layout = nullptr;
    // These pointers serve as identities: toolBarItemClicked compares the clicked button with them
    // to choose the action.
    ToolBarItem *m_deleteItem = nullptr;
    ToolBarItem *m_moveDownItem = nullptr;
    ToolBarItem *m_moveUpItem = nullptr;
    ToolBarItem *m_moveToTopItem = nullptr;
    ToolBarItem *m_moveToBottomItem = nullptr;
    ToolBarItem *m_fillScreenItem = nullptr;
    ToolBarItem *m_fitHorizontallyItem = nullptr;
    ToolBarItem *m_fitVerticallyItem = nullptr;
    ToolBarItem *m_alignTopItem = nullptr;
    ToolBarItem *m_centerVerticallyItem = nullptr;
    ToolBarItem *m_alignBottomItem = nullptr;
    ToolBarItem *m_alignLeftItem = nullptr;
    ToolBarItem *m_centerHorizontallyItem = nullptr;
    ToolBarItem *m_alignRightItem = nullptr;
    ItemCanvas *m_screen = nullptr;
};
