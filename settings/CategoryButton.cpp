/*
 * A header row inside a tree that folds and unfolds one tree item when the mouse is released on
 * it. The item itself holds the state: ButtonPressed flips it, then updateArrow reads it back to
 * pick the picture.
 */
#include "settings/CategoryButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QTreeWidget>

// The tree becomes the parent and deletes the header. The item is a plain pointer that may be
// null, but must not be deleted while the header can still be clicked.
CategoryButton::CategoryButton(QString title, QTreeWidget *tree, QTreeWidgetItem *item)
    : QWidget(tree), m_item(item)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(30);

    m_textLabel = new QLabel(title, this);
    QFont font = m_textLabel->font();
    font.setWeight(QFont::ExtraLight);
    m_textLabel->setFont(font);

    m_arrowLabel = new QLabel(this);
    // The arrow is a style sheet background, which gives the label no width of its own.
    m_arrowLabel->setFixedWidth(15);

    layout->addWidget(m_arrowLabel);
    layout->addWidget(m_textLabel);
    layout->addSpacerItem(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Only an item already in a tree can be expanded; any other starts with the folded arrow.
    if (m_item && m_item->treeWidget())
        m_item->setExpanded(true);
    updateArrow();

    // Lets the tree's background show through the header.
    setStyleSheet(QStringLiteral("background: transparent;"));
}

void CategoryButton::ButtonPressed()
{
    if (m_item && m_item->treeWidget())
        m_item->setExpanded(!m_item->isExpanded());
    updateArrow();
}

void CategoryButton::mouseReleaseEvent(QMouseEvent *)
{
    // Any button, anywhere on the header: the labels pass their releases up to here.
    ButtonPressed();
}

void CategoryButton::updateArrow()
{
    const bool unfolded = m_item && m_item->treeWidget() && m_item->isExpanded();
    const QString image = unfolded ? QStringLiteral(":/assets/interface/widget_down.png")
                                   : QStringLiteral(":/assets/interface/widget_right.png");
    m_arrowLabel->setStyleSheet(QStringLiteral("background:url(\"") + image
        + QStringLiteral("\"); background-position:center;"
                         " background-repeat:no-repeat;"));
}
