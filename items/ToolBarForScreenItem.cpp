/*
 * Builds a row of icon buttons that act on the selected items of an ItemCanvas. Every button sends
 * its click to one slot, which compares the button's pointer with the stored ones to choose the
 * action, then calls the canvas to carry it out. Deleting takes the whole selection; the other
 * actions take its last item. Until a canvas is set with setScreen, or while nothing is selected,
 * a click does nothing.
 */
#include "items/ToolBarForScreenItem.h"

#include "items/ItemCanvas.h"
#include "items/ScreenItem.h"
#include "items/ToolBarItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>

namespace {
// Joined directly with a file name, so the closing slash has to stay.
const char *const iconFolder = ":/assets/interface/layerToolBarSettings/";
}

ToolBarForScreenItem::ToolBarForScreenItem(QWidget *parent) : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Has to go in before the first button, because addToolBarItem counts on the spacer being the
    // last entry. It takes up the spare width, which keeps the buttons packed together at the
    // start of the row.
    m_layout->addSpacerItem(new QSpacerItem(2, 30, QSizePolicy::Expanding, QSizePolicy::Maximum));
    setFixedHeight(30);

    // Creates a button with the bar as its parent, which therefore deletes it, and returns the
    // pointer that the click slot later compares against.
    auto button = [this](const char *iconFile, const QString &toolTip) {
        auto *item
            = new ToolBarItem(QLatin1String(iconFolder) + QLatin1String(iconFile), toolTip, this);
        addToolBarItem(item);
        return item;
    };
    // The order of these calls is the order of the buttons on the bar.
    m_deleteItem = button("delete.png", tr("Delete"));
    // Sets the delete button apart from the layer buttons: a mark, not a button, that
    // takes no mouse and shows no hover.
    auto *separator = new QLabel(this);
    separator->setObjectName(QStringLiteral("LayerToolBarSeparator"));
    separator->setPixmap(QPixmap(QLatin1String(iconFolder) + QLatin1String("___.png")));
    separator->setAlignment(Qt::AlignCenter);
    separator->setFixedSize(30, 30);
    separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    addToolBarItem(separator);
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

    // Here the order does not matter, as the list serves only to connect. A new button needs an
    // entry here and a branch in toolBarItemClicked, or its click has no effect.
    const QList<ToolBarItem *> stored = { m_deleteItem, m_moveDownItem, m_moveUpItem,
        m_moveToTopItem, m_moveToBottomItem, m_fillScreenItem, m_fitHorizontallyItem,
        m_fitVerticallyItem, m_alignTopItem, m_centerVerticallyItem, m_alignBottomItem,
        m_alignLeftItem, m_centerHorizontallyItem, m_alignRightItem };
    for (ToolBarItem *item : stored)
        connect(item, &ToolBarItem::clicked, this, &ToolBarForScreenItem::toolBarItemClicked);
}

// The canvas is looked up at each click, so it can be replaced at any time; null turns the buttons
// off.
void ToolBarForScreenItem::setScreen(ItemCanvas *screen)
{
    m_screen = screen;
}

void ToolBarForScreenItem::toolBarItemClicked(ToolBarItem *button)
{
    if (!m_screen)
        return;
    const QList<ScreenItem *> selection = m_screen->selectedItems();
    if (selection.isEmpty())
        return;

    // Handled before a target is picked, and returns at once, so that no removed item is used
    // further down.
    if (button == m_deleteItem) {
        m_screen->removeItems(selection);
        return;
    }

    // The empty selection has been turned away above, so last() has an item to give.
    ScreenItem *target = selection.last();
    const int screenWidth = m_screen->canvasSize().width();
    const int screenHeight = m_screen->canvasSize().height();
    const int x = target->x();
    const int y = target->y();
    const int w = target->width();
    const int h = target->height();

    if (button == m_moveUpItem) {
        m_screen->moveLayerUp(target);
    } else if (button == m_moveDownItem) {
        m_screen->moveLayerDown(target);
    } else if (button == m_moveToTopItem) {
        m_screen->bringToFront(target);
    } else if (button == m_moveToBottomItem) {
        m_screen->sendToBack(target);
    } else if (button == m_fillScreenItem) {
        m_screen->setItemGeometry(target, QRect(0, 0, screenWidth, screenHeight), tr("Fill"));
    } else if (button == m_fitHorizontallyItem) {
        // Fitting one axis replaces the position and the size along it and keeps both values of
        // the other axis.
        m_screen->setItemGeometry(target, QRect(0, y, screenWidth, h), tr("Fit Horizontally"));
    } else if (button == m_fitVerticallyItem) {
        m_screen->setItemGeometry(target, QRect(x, 0, w, screenHeight), tr("Fit Vertically"));
    } else if (button == m_alignTopItem) {
        m_screen->setItemGeometry(target, QRect(x, 0, w, h), tr("Align Top"));
    } else if (button == m_centerVerticallyItem) {
        // On a canvas 1080 high an item 200 high gets y = 440. The division drops a half: with a
        // height of 201 it gives 439, leaving 440 pixels below.
        m_screen->setItemGeometry(
            target, QRect(x, (screenHeight - h) / 2, w, h), tr("Center Vertically"));
    } else if (button == m_alignBottomItem) {
        m_screen->setItemGeometry(target, QRect(x, screenHeight - h, w, h), tr("Align Bottom"));
    } else if (button == m_alignLeftItem) {
        m_screen->setItemGeometry(target, QRect(0, y, w, h), tr("Align Left"));
    } else if (button == m_centerHorizontallyItem) {
        m_screen->setItemGeometry(
            target, QRect((screenWidth - w) / 2, y, w, h), tr("Center Horizontally"));
    } else if (button == m_alignRightItem) {
        // On a canvas 1920 wide an item 300 wide gets x = 1620, so its right edge meets the
        // canvas's.
        m_screen->setItemGeometry(target, QRect(screenWidth - w, y, w, h), tr("Align Right"));
    }
}

void ToolBarForScreenItem::addToolBarItem(QWidget *item)
{
    // Inserts just before the spacer: with the spacer alone the count is 1 and the index 0; with
    // one button in place the index is 1, after that button.
    m_layout->insertWidget(m_layout->count() - 1, item);
}
