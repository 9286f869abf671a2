#include "screen/LayersPanel.h"

#include "content/ParameterKeys.h"
#include "items/ItemTypesDragBar.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QDropEvent>
#include <QHash>
#include <QIcon>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMimeData>
#include <QSet>
#include <QTimer>

LayersPanel::LayersPanel(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::itemSelectionChanged, this, &LayersPanel::selectionEdited);
    connect(this, &QListWidget::itemChanged, this, &LayersPanel::rowRenamed);
}

void LayersPanel::setScreen(Screen *screen)
{
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    if (screen) {
        connect(screen, &Screen::itemsChanged, this, &LayersPanel::scheduleRebuild);
        connect(screen, &Screen::selectionChanged, this, &LayersPanel::followSelection);
    }
    rebuild();
}

ScreenItem *LayersPanel::itemOfRow(int row) const
{
    return row >= 0 && row < m_rowItems.size() ? m_rowItems.at(row).data() : nullptr;
}

int LayersPanel::rowOf(ScreenItem *item) const
{
    for (int row = 0; row < m_rowItems.size(); ++row) {
        if (m_rowItems.at(row) == item)
            return row;
    }
    return -1;
}

void LayersPanel::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, &LayersPanel::rebuild);
}

void LayersPanel::rebuild()
{
    m_rebuildPending = false;
    m_following = true;
    clear();
    m_rowItems.clear();
    if (m_screen) {
        QHash<QString, QIcon> icons;
        for (const auto &type : ItemTypesDragBar::getItemTypes())
            icons.insert(type.first, QIcon(type.second));
        const QList<ScreenItem *> &items = m_screen->allItems();
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            ScreenItem *item = *it;
            auto *row = new QListWidgetItem(
                icons.value(item->getValue(ParameterKeys::type).toString()), item->getMyName());
            row->setFlags(row->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
            addItem(row);
            m_rowItems.append(item);
        }
    }
    m_following = false;
    followSelection();
}

void LayersPanel::followSelection()
{
    // A rebuild to come shows the selection too.
    if (!m_screen || m_rebuildPending)
        return;
    m_following = true;
    const QList<ScreenItem *> selected = m_screen->selectedItems();
    const QSet<ScreenItem *> wanted(selected.begin(), selected.end());
    // The runs of selected rows, given to the selection model at once: selecting row by row
    // has it compare every row with all the rows selected before, which made following a
    // selection of many items cost the square of their number.
    QItemSelection rows;
    int runStart = -1;
    for (int row = 0; row <= count(); ++row) {
        const bool selectedRow = row < count() && wanted.contains(itemOfRow(row));
        if (selectedRow && runStart < 0) {
            runStart = row;
        } else if (!selectedRow && runStart >= 0) {
            rows.select(model()->index(runStart, 0), model()->index(row - 1, 0));
            runStart = -1;
        }
    }
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    m_following = false;
}

void LayersPanel::selectionEdited()
{
    if (m_following || !m_screen)
        return;
    // The items that stay selected keep their order (the last one is the key item); the
    // ones added come after them.
    QSet<ScreenItem *> picked;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->isSelected() && itemOfRow(row))
            picked.insert(itemOfRow(row));
    }
    QList<ScreenItem *> selection;
    for (ScreenItem *item : m_screen->selectedItems()) {
        if (picked.remove(item))
            selection.append(item);
    }
    for (int row = 0; row < count(); ++row) {
        ScreenItem *item = itemOfRow(row);
        if (picked.remove(item))
            selection.append(item);
    }
    m_screen->selectItems(selection);
}

void LayersPanel::rowRenamed(QListWidgetItem *row)
{
    if (m_following)
        return;
    if (ScreenItem *item = itemOfRow(this->row(row)))
        item->rename(row->text());
}

void LayersPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && m_screen && state() != EditingState) {
        m_screen->deleteSelectedItems();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

bool LayersPanel::isOwnRowDrag(const QDropEvent *event) const
{
    // Rows dragged within this list. The drop of a synthetic or foreign drag names no source;
    // it can only restack the current row, as a drag of it would.
    const QObject *source = event->source();
    return (!source || source == this) && event->mimeData()
        && event->mimeData()->hasFormat(model()->mimeTypes().value(0));
}

void LayersPanel::dragEnterEvent(QDragEnterEvent *event)
{
    if (isOwnRowDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LayersPanel::dragMoveEvent(QDragMoveEvent *event)
{
    if (isOwnRowDrag(event)) {
        // The drop indicator follows the pointer.
        QListWidget::dragMoveEvent(event);
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void LayersPanel::dropEvent(QDropEvent *event)
{
    // The canvas restacks the dragged item; the list then follows it. The list itself moves
    // nothing, so the drag must not remove the row either.
    ScreenItem *moved = itemOfRow(currentRow());
    if (!m_screen || !moved || !isOwnRowDrag(event)) {
        event->ignore();
        return;
    }
    int target = indexAt(event->pos()).row();
    if (target < 0)
        target = count() - 1;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_screen->restackItem(moved, m_screen->allItems().size() - 1 - target);
}
