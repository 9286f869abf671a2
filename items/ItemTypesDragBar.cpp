/*
 * Shows a row of icon buttons, one for each item type added, and offers two ways to ask for a new
 * item. A click emits signalNewItem with the type's name; a drag carries the same name as UTF-8
 * bytes under the bar's own data format. The bar starts empty, and getItemTypes supplies name and
 * icon pairs in the form that addItemTypes takes. Each button keeps its type name as a property,
 * and the bar filters the button's mouse events to tell a drag from a click.
 */
#include "items/ItemTypesDragBar.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>

namespace {
// What a click on the type's button does.
QString toolTipFor(const QString &typeName)
{
    if (typeName == QLatin1String("Text"))
        return ItemTypesDragBar::tr("Add a text at the top-left corner of the screen");
    if (typeName == QLatin1String("Shape"))
        return ItemTypesDragBar::tr("Add a shape at the top-left corner of the screen");
    if (typeName == QLatin1String("Image Viewer"))
        return ItemTypesDragBar::tr("Add a picture at the top-left corner (asks for its file)");
    if (typeName == QLatin1String("Animation Viewer"))
        return ItemTypesDragBar::tr("Add an animation at the top-left corner (asks for its file)");
    // Reached by a name not listed above. The names are compared exactly, so one changed in
    // getItemTypes must change here too or it falls back to this text.
    return ItemTypesDragBar::tr("Add a %1").arg(typeName);
}
}

ItemTypesDragBar::ItemTypesDragBar(QWidget *parent) : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    // Takes the remaining width, so the buttons stay packed at the left.
    m_layout->addSpacerItem(new QSpacerItem(10, 50, QSizePolicy::Expanding, QSizePolicy::Fixed));
}

QList<QPair<QString, QString>> ItemTypesDragBar::getItemTypes()
{
    return {
        { QStringLiteral("Text"), QStringLiteral(":/assets/interface/text.png") },
        { QStringLiteral("Shape"), QStringLiteral(":/assets/interface/shapes.png") },
        { QStringLiteral("Image Viewer"), QStringLiteral(":/assets/interface/image.png") },
        { QStringLiteral("Animation Viewer"), QStringLiteral(":/assets/interface/gif.png") },
    };
}

void ItemTypesDragBar::addItemTypes(const QList<QPair<QString, QString>> &types)
{
    for (const auto &type : types)
        addItemType(type.first, type.second);
}

void ItemTypesDragBar::addItemType(const QString &typeName, const QString &iconPath)
{
    auto *button = new QPushButton(this);
    button->setIcon(QIcon(iconPath));
    button->setIconSize(QSize(45, 45));
    button->setFixedSize(50, 50);
    button->setToolTip(toolTipFor(typeName));
    // The application style sheet takes the border off widgets of this name.
    button->setObjectName(QStringLiteral("ItemType"));
    // Read back by eventFilter, which knows only the button and not the type it was made for.
    button->setProperty("itemType", typeName);
    button->installEventFilter(this);
    connect(
        button, &QPushButton::clicked, this, [this, typeName] { emit signalNewItem(typeName); });
    // The spacer stays last, so its index is where the new button goes: 0 for the first button, 2
    // when two are already there.
    m_layout->insertWidget(m_layout->count() - 1, button);
}

// A drop target has to look for exactly this string to recognise the drag.
QString ItemTypesDragBar::dragFormat()
{
    return QStringLiteral("screen/screenItem");
}

// The caller owns the result until it hands it on, as eventFilter does to the QDrag.
QMimeData *ItemTypesDragBar::mimeDataFor(const QString &typeName)
{
    auto *data = new QMimeData;
    data->setData(dragFormat(), typeName.toUtf8());
    return data;
}

bool ItemTypesDragBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // Only noted, not consumed: the press still reaches the button, which has to go down for
        // the test on a later move to pass.
        m_pressPosition = static_cast<QMouseEvent *>(event)->pos();
    } else if (event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        // The horizontal and vertical distances are added: with a start distance of 10, a move of
        // 6 right and 4 down is far enough. Shorter moves leave the press a click.
        const bool far = (move->pos() - m_pressPosition).manhattanLength()
            >= QApplication::startDragDistance();
        if ((move->buttons() & Qt::LeftButton) && button->isDown() && far) {
            // Dragged, the button is no longer pressed: its release makes no click.
            button->setDown(false);
            auto *drag = new QDrag(button);
            drag->setMimeData(mimeDataFor(button->property("itemType").toString()));
            drag->setPixmap(button->icon().pixmap(button->iconSize()));
            // Returns only when the drag was dropped or cancelled. The move is then consumed, as
            // the button could otherwise handle it and go down again.
            drag->exec(Qt::CopyAction);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
