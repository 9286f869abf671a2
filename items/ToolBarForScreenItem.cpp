#include "items/ToolBarForScreenItem.h"

#include "items/ScreenItem.h"
#include "items/ToolBarItem.h"
#include "screen/Screen.h"

#include <QHBoxLayout>
#include <QSpacerItem>

namespace {
const char *const iconFolder = ":/assets/interface/layerToolBarSettings/";
}

ToolBarForScreenItem::ToolBarForScreenItem(QWidget *parent) : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addSpacerItem(new QSpacerItem(2, 30, QSizePolicy::Expanding, QSizePolicy::Maximum));
    setFixedHeight(30);

    auto button = [this](const char *iconFile, const QString &toolTip) {
        auto *item
            = new ToolBarItem(QLatin1String(iconFolder) + QLatin1String(iconFile), toolTip, this);
        addToolBarItem(item);
        return item;
    };
    m_deleteItem = button("delete.png", tr("Delete"));
    // A button without function, kept for its place in the row.
    button("___.png", QString());
    m_moveUpItem = button("moveUp.png", tr("Move Layer Up"));
    m_moveDownItem = button("moveDown.png", tr("Move Layer Down"));
    m_moveToTopItem = button("moveToTop.png", tr("Move to the Top Layer"));
    m_moveToBottomItem = button("movToBottom.png", tr("Move to the Bottom Layer"));
    m_fillScreenItem = button("fullScreen.png", tr("Fill the Screen"));
    m_fitHorizontallyItem = button("horisontalFull.png", tr("Fit the Screen Horizontally"));
    m_fitVerticallyItem = button("verticallFull.png", tr("Fit the Screen Vertically"));
    m_alignTopItem = button("alignTop.png", tr("Align Top"));
    m_centerVerticallyItem = button("alignVerticalCenter.png", tr("Center Vertically"));
    m_alignBottomItem = button("alignBottom.png", tr("Align Bottom"));
    m_alignLeftItem = button("alignLeft.png", tr("Align Left"));
    m_centerHorizontallyItem = button("alignHorisontalCenter.png", tr("Center Horizontally"));
    m_alignRightItem = button("alignRight.png", tr("Align Right"));

    const QList<ToolBarItem *> stored = { m_deleteItem, m_moveDownItem, m_moveUpItem,
        m_moveToTopItem, m_moveToBottomItem, m_fillScreenItem, m_fitHorizontallyItem,
        m_fitVerticallyItem, m_alignTopItem, m_centerVerticallyItem, m_alignBottomItem,
        m_alignLeftItem, m_centerHorizontallyItem, m_alignRightItem };
    for (ToolBarItem *item : stored)
        connect(item, &ToolBarItem::clicked, this, &ToolBarForScreenItem::toolBarItemClicked);
}

void ToolBarForScreenItem::setScreen(Screen *screen)
{
    m_screen = screen;
}

void ToolBarForScreenItem::toolBarItemClicked(ToolBarItem *button)
{
    if (!m_screen || m_screen->m_selectedItems.isEmpty())
        return;

    if (button == m_deleteItem) {
        m_screen->deleteSelectedItems();
        return;
    }

    ScreenItem *target = m_screen->m_selectedItems.last();
    const int screenWidth = m_screen->width();
    const int screenHeight = m_screen->height();
    const int x = target->x();
    const int y = target->y();
    const int w = target->width();
    const int h = target->height();

    // The fitting buttons move before they resize: the frame cuts its size at the canvas's
    // right and bottom edges from where it stands.
    if (button == m_moveUpItem) {
        target->sendToLayerUp();
    } else if (button == m_moveDownItem) {
        target->sendToLayerDown();
    } else if (button == m_moveToTopItem) {
        target->bringToFrontSlot();
    } else if (button == m_moveToBottomItem) {
        target->sendToBackSlot();
    } else if (button == m_fillScreenItem) {
        target->move(0, 0);
        target->resize(screenWidth, screenHeight);
    } else if (button == m_fitHorizontallyItem) {
        target->move(0, y);
        target->resize(screenWidth, h);
    } else if (button == m_fitVerticallyItem) {
        target->move(x, 0);
        target->resize(w, screenHeight);
    } else if (button == m_alignTopItem) {
        target->move(x, 0);
    } else if (button == m_centerVerticallyItem) {
        target->move(x, (screenHeight - h) / 2);
    } else if (button == m_alignBottomItem) {
        target->move(x, screenHeight - h);
    } else if (button == m_alignLeftItem) {
        target->move(0, y);
    } else if (button == m_centerHorizontallyItem) {
        target->move((screenWidth - w) / 2, y);
    } else if (button == m_alignRightItem) {
        target->move(screenWidth - w, y);
    }
}

void ToolBarForScreenItem::addToolBarItem(QWidget *item)
{
    m_layout->insertWidget(m_layout->count() - 1, item);
}
