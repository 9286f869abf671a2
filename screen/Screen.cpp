#include "screen/Screen.h"

#include "content/AnimationViewer.h"
#include "content/ImageViewerItem.h"
#include "content/ParameterKeys.h"
#include "content/Shape.h"
#include "content/TextOutput.h"
#include "items/ItemTypesDragBar.h"
#include "items/ScreenItem.h"
#include "screen/CanvasCommand.h"
#include "screen/GeometryCommand.h"
#include "screen/GuideOverlay.h"
#include "screen/ItemRecordCommand.h"
#include "screen/ItemsCommand.h"
#include "screen/LayoutDocument.h"
#include "screen/RestackCommand.h"
#include "settings/DesignerLog.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDragEnterEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QJsonDocument>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <QShortcut>
#include <QUndoStack>

#include <algorithm>
#include <numeric>

namespace {
const char *const clipboardFormat = "Screen/ItemsJson";
const int gridSpacing = 11;
const QColor gridColor(50, 50, 50, 100);
// Where a line of the given positions lands on the nearest of the targets within reach:
// the offset along that axis, 0 when none is within reach; the target reached in guide.
qreal nearestTarget(
    const QVector<qreal> &moving, const QVector<qreal> &targets, qreal reach, bool *found)
{
    qreal best = 0;
    *found = false;
    for (qreal position : moving) {
        for (qreal target : targets) {
            const qreal distance = target - position;
            if (qAbs(distance) <= reach && (!*found || qAbs(distance) < qAbs(best))) {
                best = distance;
                *found = true;
            }
        }
    }
    return best;
}

// The targets the moved lines lie on, after the move.
QVector<qreal> reached(const QVector<qreal> &moving, const QVector<qreal> &targets)
{
    QVector<qreal> lines;
    for (qreal position : moving) {
        for (qreal target : targets) {
            // A centre line of an odd size lands half a pixel beside an edge at best.
            if (qAbs(target - position) <= 0.5 && !lines.contains(target))
                lines.append(target);
        }
    }
    return lines;
}
}

Screen::Screen(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
    m_cutShortcut
        = new QShortcut(QKeySequence("Ctrl+X"), this, nullptr, nullptr, Qt::WindowShortcut);
    m_copyShortcut
        = new QShortcut(QKeySequence("Ctrl+C"), this, nullptr, nullptr, Qt::WindowShortcut);
    m_pasteShortcut
        = new QShortcut(QKeySequence("Ctrl+V"), this, nullptr, nullptr, Qt::WindowShortcut);
    m_selectAllShortcut
        = new QShortcut(QKeySequence("Ctrl+A"), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_cutShortcut, &QShortcut::activated, this, &Screen::cutShortcutActivated);
    connect(m_copyShortcut, &QShortcut::activated, this, &Screen::copyShortcutActivated);
    connect(m_pasteShortcut, &QShortcut::activated, this, &Screen::pasteShortcutActivated);
    connect(m_selectAllShortcut, &QShortcut::activated, this, &Screen::selectAllShortcutActivated);
    setFocusPolicy(Qt::StrongFocus);
    // The pointer's position is shown wherever it is over the canvas.
    setMouseTracking(true);

    m_guides = new GuideOverlay(this);

    m_undoStack = new QUndoStack(this);
    m_undoStack->setUndoLimit(undoLimit);
    // The layout is edited exactly while the history is away from the saved state.
    connect(m_undoStack, &QUndoStack::cleanChanged, this,
        [this](bool clean) { emit editedChanged(!clean); });
    // The keyboard focus moving on (to another field, say) ends the gesture under way.
    connect(qApp, &QApplication::focusChanged, this, &Screen::breakGesture);
}

Screen::~Screen()
{
    // The history refers to the canvas; it goes first, and a canvas that is going away
    // announces nothing: the stack's destructor reports its clearing.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(m_undoStack, nullptr, this, nullptr);
    m_undoStack->blockSignals(true);
    delete m_undoStack;
    m_undoStack = nullptr;
    // The items' destroyed signals reach screenItemDeleted; let them go while the canvas
    // is still whole, not from QWidget's destructor.
    const QList<ScreenItem *> items = m_allItems;
    for (ScreenItem *item : items)
        disconnect(item, nullptr, this, nullptr);
    m_allItems.clear();
    m_selectedItems.clear();
    qDeleteAll(items);
}

void Screen::addScreenItem(ScreenItem *item)
{
    if (m_allItems.contains(item)) {
        qCDebug(lcDesigner) << "m_allItems.contains(item)";
        return;
    }
    qCDebug(lcDesigner) << "addScreenItem(ScreenItem* item=" << item << ")";
    m_allItems.append(item);
    item->setParent(this);
    // The canvas tells its items of the active one itself (tellItemsActive): a connection
    // from the canvas to every item, and one more back, cost each item as much memory as
    // its content's values.
    connect(item, &ScreenItem::activated, this, &Screen::activate);
    connect(item, &QObject::destroyed, this, &Screen::screenItemDeleted);
    emit itemsChanged();
}

bool Screen::isKnownItemType(const QString &typeName)
{
    return typeName == QLatin1String("Text") || typeName == QLatin1String("Shape")
        || typeName == QLatin1String("Image Viewer")
        || typeName == QLatin1String("Animation Viewer");
}

ScreenItem *Screen::createItem(const QString &typeName)
{
    return createItem(typeName, nullptr);
}

ScreenItem *Screen::createItemFromJson(QJsonObject record)
{
    return createItem(record.value(ParameterKeys::type).toString(), &record);
}

ScreenItem *Screen::createItem(const QString &typeName, const QJsonObject *record)
{
    if (!isKnownItemType(typeName))
        return nullptr;
    auto *item = new ScreenItem(this);
    item->resize(100, 50);
    if (typeName == QLatin1String("Text") && record) {
        // Built from its record at once: the default text would only be formatted to be
        // replaced.
        item->setMyName(record->value(ParameterKeys::itemName).toString());
        QJsonObject values = *record;
        values.remove(ParameterKeys::itemName);
        new TextOutput(item, values);
        record = nullptr;
    } else {
        addDefaultContent(item, typeName);
    }
    if (record)
        item->fromJson(*record);
    // Shown only now, built and filled: the frame is polished and painted once, with its
    // content, and nothing of it was repainted while the record was applied.
    item->show();
    item->setFocus(Qt::OtherFocusReason);
    return item;
}

void Screen::addDefaultContent(ScreenItem *item, const QString &typeName)
{
    if (typeName == QLatin1String("Text"))
        new TextOutput(item);
    else if (typeName == QLatin1String("Shape"))
        new Shape(item);
    else if (typeName == QLatin1String("Image Viewer"))
        new ImageViewerItem(item);
    else
        new AnimationViewer(item);
}

QJsonObject Screen::toJson() const
{
    return LayoutDocument::write(*this);
}

void Screen::fromJson(const QJsonObject &document)
{
    {
        const StepScope scope(this);
        LayoutDocument::read(*this, document);
    }
    // A loaded document starts a history of its own, clean at the state read.
    m_undoStack->clear();
    markSaved();
    emit documentLoaded();
}

bool Screen::isEdited() const
{
    return !m_undoStack->isClean();
}

void Screen::markSaved()
{
    m_undoStack->setClean();
    breakGesture();
}

int Screen::gestureFor(const QString &kind)
{
    if (m_gestureBroken || kind != m_gestureKind) {
        ++m_gestureNumber;
        m_gestureKind = kind;
        m_gestureBroken = false;
    }
    return m_gestureNumber;
}

void Screen::breakGesture()
{
    m_gestureBroken = true;
}

// Brings the widgets' stacking in line with the list. Each raise puts an item above all its
// siblings, so going from first to last leaves the last one on top.
void Screen::restack()
{
    for (ScreenItem *item : qAsConst(m_allItems))
        item->raise();
}

QJsonArray Screen::selectedItemsJson() const
{
    QJsonArray records;
    // Walks the whole stack rather than m_selectedItems, whose order is the order of clicking; the
    // records must come out bottom first.
    for (ScreenItem *item : m_allItems) {
        if (item->isSelected())
            records.append(item->toJson());
    }
    return records;
}

void Screen::commitEditing()
{
    for (ScreenItem *item : qAsConst(m_allItems)) {
        if (ContentViewer *content = item->content())
            content->finishEditing();
    }
}

void Screen::screenItemDeleted(QObject *item)
{
    // The item is half destroyed here and no longer a ScreenItem: compare it as a QObject only.
    const auto isItem = [item](ScreenItem *entry) { return static_cast<QObject *>(entry) == item; };
    m_allItems.erase(
        std::remove_if(m_allItems.begin(), m_allItems.end(), isItem), m_allItems.end());
    m_selectedItems.erase(std::remove_if(m_selectedItems.begin(), m_selectedItems.end(), isItem),
        m_selectedItems.end());
}

// Asks for the settings of the item, or for none when it is null. An item that is not a direct
// child of this canvas is ignored.
void Screen::setActiveItem(ScreenItem *item)
{
    if (!item) {
        emit showSettingsFor(nullptr);
        return;
    }
    if (item->parentWidget() == this)
        emit showSettingsFor(item);
}

void Screen::activate(ScreenItem *item)
{
    tellItemsActive(item);
    setActiveItem(item);
}

void Screen::tellItemsActive(ScreenItem *item)
{
    // A copy: an item that finishes its editing may change the list.
    const QList<ScreenItem *> items = m_allItems;
    for (ScreenItem *each : items)
        each->deactivateSlot(item);
    emit deactivateFor(item);
}

void Screen::selectOnly(ScreenItem *item)
{
    setSelection({ item });
}

void Screen::toggleSelected(ScreenItem *item)
{
    breakGesture();
    if (item->isSelected()) {
        m_selectedItems.removeOne(item);
        changeSelectionMarks({ item }, {});
    } else {
        m_selectedItems.append(item);
        changeSelectionMarks({}, { item });
    }
    emit selectionChanged();
}

void Screen::clearActiveItem()
{
    emit showSettingsFor(nullptr);
}

void Screen::clearSelection()
{
    breakGesture();
    // The marks go first: the items told that none is active find themselves deselected
    // already and ask for no repaint of their own.
    changeSelectionMarks(m_selectedItems, {});
    tellItemsActive(nullptr);
    emit showSettingsFor(nullptr);
    const bool hadSelection = !m_selectedItems.isEmpty();
    m_selectedItems.clear();
    if (hadSelection)
        emit selectionChanged();
}

void Screen::setSelection(const QList<ScreenItem *> &items)
{
    // Even the same selection again (a click on the selected item) ends the gesture.
    breakGesture();
    if (items == m_selectedItems)
        return;
    const QList<ScreenItem *> previous = m_selectedItems;
    m_selectedItems = items;
    changeSelectionMarks(previous, items);
    emit selectionChanged();
}

void Screen::changeSelectionMarks(
    const QList<ScreenItem *> &deselected, const QList<ScreenItem *> &selected)
{
    QVector<QRect> changed;
    const auto mark = [this, &changed](ScreenItem *item, bool select) {
        if (!item->markSelected(select))
            return;
        if (item->parentWidget() == this)
            changed.append(item->geometry());
        else
            item->update();
    };
    for (ScreenItem *item : deselected)
        mark(item, false);
    for (ScreenItem *item : selected)
        mark(item, true);
    // The marks lie inside the frames. Each widget that asks for a repaint costs Qt a walk
    // over every frame stacked above it, the canvas asking costs one: a few frames are
    // repainted each in its place, many in the one rectangle that holds them all.
    const int fewFrames = 16;
    if (changed.size() <= fewFrames) {
        for (const QRect &frame : qAsConst(changed))
            update(frame);
        return;
    }
    QRect around;
    for (const QRect &frame : qAsConst(changed))
        around |= frame;
    update(around);
}

void Screen::itemChanged(ScreenItem *)
{
    // The step of the gesture records the change when the gesture ends.
}

// Turns items into their places in the stack. The result is ascending and free of duplicates, and
// items not on the canvas are left out: items at places 5, 2 and 5 give 2, 5. The undo records
// depend on this order, see insertRecords.
QVector<int> Screen::indexesOf(const QList<ScreenItem *> &items) const
{
    QVector<int> indexes;
    // A few items are looked up one by one; a selection of many in one walk over the stack.
    if (items.size() <= 4) {
        indexes.reserve(items.size());
        for (ScreenItem *item : items) {
            const int index = m_allItems.indexOf(item);
            if (index >= 0)
                indexes.append(index);
        }
        // Lookup follows the order of the argument, so sorting and dropping repeats are needed to
        // match what the walk below yields by itself.
        std::sort(indexes.begin(), indexes.end());
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
        return indexes;
    }
    const QSet<ScreenItem *> wanted(items.begin(), items.end());
    indexes.reserve(wanted.size());
    for (int index = 0; index < m_allItems.size(); ++index) {
        if (wanted.contains(m_allItems.at(index)))
            indexes.append(index);
    }
    return indexes;
}

// Pairs each place with the item's current rectangle. The places must be valid, as they are when
// they come fresh from indexesOf.
QVector<QPair<int, QRect>> Screen::geometriesOf(const QVector<int> &indexes) const
{
    QVector<QPair<int, QRect>> geometries;
    geometries.reserve(indexes.size());
    for (int index : indexes)
        geometries.append({ index, m_allItems.at(index)->geometry() });
    return geometries;
}

void Screen::pushStep(LayoutCommand *step)
{
    if (step->changesNothing()) {
        delete step;
        return;
    }
    // A step that never merges ends the gesture before it. Asked first: the stack deletes
    // a step that merges or changes nothing.
    const bool merges = step->id() != -1;
    m_undoStack->push(step);
    if (!merges)
        breakGesture();
}

// Remembers where the items stand as a gesture starts. Nothing is recorded until endGeometryChange
// compares these rectangles with the final ones.
void Screen::beginGeometryChange(const QList<ScreenItem *> &items)
{
    m_gestureItems = indexesOf(items);
    m_gestureStart = geometriesOf(m_gestureItems);
}

void Screen::endGeometryChange(const QString &stepName)
{
    m_guides->setGuides({}, {});
    emit gestureBoxChanged(QRect());
    QVector<int> indexes;
    QVector<QPair<int, QRect>> before;
    indexes.swap(m_gestureItems);
    before.swap(m_gestureStart);
    // The items of the gesture are all still there unless something else changed the
    // stack meanwhile; then the gesture is not recorded.
    for (const auto &entry : qAsConst(before)) {
        if (entry.first >= m_allItems.size())
            return;
    }
    pushStep(new GeometryCommand(this, before, geometriesOf(indexes), stepName));
}

// Moves the selection as one block and returns the shift really made, which may be smaller than
// asked. No step is recorded here; beginGeometryChange and endGeometryChange around the gesture do
// that.
QPoint Screen::moveSelectionBy(QPoint offset)
{
    if (m_selectedItems.isEmpty())
        return {};
    const QList<ScreenItem *> &selection = m_selectedItems;

    // The bounding box of the whole selection is limited, not each item, so the distances between
    // the items stay the same.
    int minX = selection.first()->x();
    int minY = selection.first()->y();
    int maxX = selection.first()->x() + selection.first()->width();
    int maxY = selection.first()->y() + selection.first()->height();
    for (ScreenItem *item : selection) {
        minX = qMin(minX, item->x());
        minY = qMin(minY, item->y());
        maxX = qMax(maxX, item->x() + item->width());
        maxY = qMax(maxY, item->y() + item->height());
    }

    // For a canvas 300 wide and a box from 250 to 290, an offset of 30 would end at 320, so dx
    // becomes 300 - 290 = 10. For a box starting at 20, an offset of -50 would start at -30, so dx
    // becomes -20.
    int dx = offset.x();
    int dy = offset.y();
    if (maxX + dx > width())
        dx = width() - maxX;
    if (maxY + dy > height())
        dy = height() - maxY;
    const QPoint newMin(minX + offset.x(), minY + offset.y());
    qCDebug(lcDesigner) << "newMin = " << newMin;
    // The left and top edges win over the right and bottom ones.
    if (newMin.x() < 0)
        dx = -minX;
    if (newMin.y() < 0)
        dy = -minY;

    if (dx == 0 && dy == 0)
        return {};
    for (ScreenItem *item : selection)
        item->move(item->pos() + QPoint(dx, dy));
    update();
    return QPoint(dx, dy);
}

QPoint Screen::dragSelectionBy(QPoint offset, bool snap)
{
    if (m_selectedItems.isEmpty())
        return {};
    QRect box;
    for (ScreenItem *item : qAsConst(m_selectedItems))
        box |= item->geometry();
    box.translate(offset);
    const qreal left = box.x();
    const qreal top = box.y();
    const qreal right = box.x() + box.width();
    const qreal bottom = box.y() + box.height();
    const QPoint snapped
        = snapEdges({ left, (left + right) / 2, right }, { top, (top + bottom) / 2, bottom }, snap);
    return moveSelectionBy(offset + snapped);
}

double Screen::viewZoom() const
{
    const QGraphicsProxyWidget *proxy = graphicsProxyWidget();
    if (!proxy || !proxy->scene() || proxy->scene()->views().isEmpty())
        return 1.0;
    return proxy->scene()->views().first()->transform().m11();
}

QPoint Screen::snapEdges(const QVector<qreal> &xs, const QVector<qreal> &ys, bool snap)
{
    if (!snap || !m_snapping) {
        m_guides->setGuides({}, {});
        return {};
    }
    // The lines of every item the gesture does not move, and the canvas's.
    QVector<bool> moving(m_allItems.size(), false);
    for (int index : qAsConst(m_gestureItems)) {
        if (index >= 0 && index < moving.size())
            moving[index] = true;
    }
    QVector<qreal> targetXs { 0, width() / 2.0, qreal(width()) };
    QVector<qreal> targetYs { 0, height() / 2.0, qreal(height()) };
    for (int index = 0; index < m_allItems.size(); ++index) {
        if (moving.at(index))
            continue;
        const QRect geometry = m_allItems.at(index)->geometry();
        const qreal left = geometry.x();
        const qreal top = geometry.y();
        const qreal right = left + geometry.width();
        const qreal bottom = top + geometry.height();
        targetXs << left << (left + right) / 2 << right;
        targetYs << top << (top + bottom) / 2 << bottom;
    }
    const qreal reach = snapDistance / viewZoom();
    bool foundX = false;
    bool foundY = false;
    const qreal dx = nearestTarget(xs, targetXs, reach, &foundX);
    const qreal dy = nearestTarget(ys, targetYs, reach, &foundY);
    // Whole pixels only; a centre line half a pixel off lands on the nearer side.
    const QPoint offset(qRound(dx), qRound(dy));
    QVector<qreal> movedXs;
    QVector<qreal> movedYs;
    for (qreal x : xs)
        movedXs.append(x + offset.x());
    for (qreal y : ys)
        movedYs.append(y + offset.y());
    m_guides->setGuides(foundX ? reached(movedXs, targetXs) : QVector<qreal>(),
        foundY ? reached(movedYs, targetYs) : QVector<qreal>());
    return offset;
}

void Screen::pointerMoved(QPoint canvasPoint)
{
    emit pointerAt(canvasPoint);
    if (m_gestureItems.isEmpty())
        return;
    QRect box;
    for (int index : qAsConst(m_gestureItems)) {
        if (index < m_allItems.size())
            box |= m_allItems.at(index)->geometry();
    }
    emit gestureBoxChanged(box);
}

void Screen::nudgeSelection(QPoint step)
{
    const QVector<int> indexes = indexesOf(m_selectedItems);
    const QVector<QPair<int, QRect>> before = geometriesOf(indexes);
    const QList<ScreenItem *> selection = m_selectedItems;
    // No limit: a frame pushed over the right or bottom edge is cut there.
    for (ScreenItem *item : selection)
        item->move(item->pos() + step);
    const int gesture = gestureFor(QStringLiteral("Move %1 %2").arg(step.x()).arg(step.y()));
    pushStep(new GeometryCommand(this, before, geometriesOf(indexes), tr("Move"), gesture));
}

void Screen::resizeSelection(QSize step)
{
    const QVector<int> indexes = indexesOf(m_selectedItems);
    const QVector<QPair<int, QRect>> before = geometriesOf(indexes);
    // Each item resizes itself: its resize handling may touch the selection's geometry only.
    const QList<ScreenItem *> selection = m_selectedItems;
    for (ScreenItem *item : selection)
        item->resize(item->size() + step);
    const int gesture
        = gestureFor(QStringLiteral("Resize %1 %2").arg(step.width()).arg(step.height()));
    pushStep(new GeometryCommand(this, before, geometriesOf(indexes), tr("Resize"), gesture));
}

void Screen::setItemGeometry(ScreenItem *item, QRect geometry, const QString &stepName)
{
    const QVector<int> indexes = indexesOf({ item });
    if (indexes.isEmpty())
        return;
    const QVector<QPair<int, QRect>> before = geometriesOf(indexes);
    // Move before resizing: the frame cuts its size at the canvas's right and bottom edges
    // from where it stands.
    item->move(geometry.topLeft());
    item->resize(geometry.size());
    pushStep(new GeometryCommand(this, before, geometriesOf(indexes), stepName));
}

void Screen::setItemValue(ScreenItem *item, const QString &key, const QVariant &value)
{
    if (!ParameterKeys::isEditable(key))
        return;
    const int index = m_allItems.indexOf(item);
    if (index < 0) {
        item->setValue(key, value);
        return;
    }
    // The content works out what follows from the value; the step then applies the record
    // that came of it, as every redo will.
    const QJsonObject before = item->toJson();
    item->setValue(key, value);
    const int gesture = gestureFor(QStringLiteral("Change %1 %2").arg(index).arg(key));
    pushStep(new ItemRecordCommand(
        this, index, before, item->toJson(), tr("Change %1").arg(key), gesture));
}

void Screen::renameItem(ScreenItem *item, const QString &name)
{
    const int index = m_allItems.indexOf(item);
    if (index < 0) {
        item->setMyName(name);
        return;
    }
    const QJsonObject before = item->toJson();
    item->setMyName(name);
    const int gesture = gestureFor(QStringLiteral("Rename %1").arg(index));
    pushStep(new ItemRecordCommand(this, index, before, item->toJson(), tr("Rename"), gesture));
    emit itemsChanged();
}

void Screen::valueEditedInPlace(ScreenItem *item, const QString &key, const QVariant &previous)
{
    const int index = m_allItems.indexOf(item);
    if (index < 0 || m_applyingSteps)
        return;
    const QJsonObject after = item->toJson();
    QJsonObject before = after;
    before.insert(key, QJsonValue::fromVariant(previous));
    // Each edit in place is a step of its own.
    pushStep(new ItemRecordCommand(this, index, before, after, tr("Edit %1").arg(key)));
}

void Screen::removeItems(const QList<ScreenItem *> &items)
{
    const QVector<int> indexes = indexesOf(items);
    if (indexes.isEmpty())
        return;
    pushStep(new ItemsCommand(this, ItemsCommand::Removed, recordsAt(indexes), tr("Delete")));
}

QVector<QPair<int, QJsonObject>> Screen::recordsAt(const QVector<int> &indexes) const
{
    QVector<QPair<int, QJsonObject>> records;
    records.reserve(indexes.size());
    for (int index : indexes)
        records.append({ index, m_allItems.at(index)->toJson() });
    return records;
}

void Screen::deleteSelectedItems()
{
    // Passing the member list itself works because removeItems reads it only before removeItemsAt
    // shortens it.
    removeItems(m_selectedItems);
}

void Screen::pushAdded(
    const QJsonArray &records, const QString &stepName, ItemsCommand::Selection selection)
{
    // Only records of a known type make items; they go on top of the stack in their order.
    QVector<QPair<int, QJsonObject>> placed;
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        if (isKnownItemType(record.value(ParameterKeys::type).toString()))
            placed.append({ m_allItems.size() + placed.size(), record });
    }
    if (!placed.isEmpty())
        pushStep(new ItemsCommand(this, ItemsCommand::Added, placed, stepName, selection));
}

void Screen::duplicateItems(const QList<ScreenItem *> &items)
{
    // The copies take what the user sees, also of a text being edited.
    commitEditing();
    QJsonArray records;
    for (int index : indexesOf(items)) {
        QJsonObject record = m_allItems.at(index)->toJson();
        record.insert(ParameterKeys::itemName,
            record.value(ParameterKeys::itemName).toString()
                + QStringLiteral(" duplicate"));
        records.append(record);
    }
    // Each copy lies exactly over its source: the panel follows the selection, showing the
    // one copy, or nothing for several.
    pushAdded(records, tr("Duplicate"));
}

void Screen::selectItems(const QList<ScreenItem *> &items)
{
    setSelection(items);
    if (items.size() == 1)
        activate(items.first());
    else
        clearActiveItem();
}

void Screen::restackItem(ScreenItem *item, int index)
{
    if (!m_allItems.isEmpty())
        moveItemTo(item, qBound(0, index, m_allItems.size() - 1), tr("Restack"));
}

void Screen::setGeometries(
    const QList<ScreenItem *> &items, const QList<QRect> &geometries, const QString &stepName)
{
    QVector<QPair<int, QRect>> after;
    for (int i = 0; i < items.size(); ++i) {
        const int index = m_allItems.indexOf(items.at(i));
        if (index >= 0)
            after.append({ index, geometries.at(i) });
    }
    std::sort(after.begin(), after.end(),
        [](const QPair<int, QRect> &a, const QPair<int, QRect> &b) { return a.first < b.first; });
    QVector<int> indexes;
    for (const auto &entry : qAsConst(after))
        indexes.append(entry.first);
    const QVector<QPair<int, QRect>> before = geometriesOf(indexes);
    setGeometriesAt(after);
    // What the frames took: one cut at the canvas's edge keeps its cut size.
    const QVector<QPair<int, QRect>> taken = geometriesOf(indexes);
    if (taken != before)
        pushStep(new GeometryCommand(this, before, taken, stepName));
    for (ScreenItem *item : items)
        item->announceGeometry();
}

void Screen::alignSelection(Alignment alignment, bool toKeyItem)
{
    if (!canAlign())
        return;
    const QList<ScreenItem *> items = m_selectedItems;
    QRect target;
    if (toKeyItem) {
        target = items.last()->geometry();
    } else {
        for (ScreenItem *item : items)
            target |= item->geometry();
    }
    QList<QRect> geometries;
    for (ScreenItem *item : items) {
        QRect geometry = item->geometry();
        switch (alignment) {
        case Alignment::Left:
            geometry.moveLeft(target.left());
            break;
        case Alignment::Centre:
            geometry.moveLeft(target.left() + (target.width() - geometry.width()) / 2);
            break;
        case Alignment::Right:
            geometry.moveLeft(target.left() + target.width() - geometry.width());
            break;
        case Alignment::Top:
            geometry.moveTop(target.top());
            break;
        case Alignment::Middle:
            geometry.moveTop(target.top() + (target.height() - geometry.height()) / 2);
            break;
        case Alignment::Bottom:
            geometry.moveTop(target.top() + target.height() - geometry.height());
            break;
        }
        geometries.append(geometry);
    }
    static const char *const names[]
        = { QT_TR_NOOP("Align Left"), QT_TR_NOOP("Align Centres"), QT_TR_NOOP("Align Right"),
              QT_TR_NOOP("Align Top"), QT_TR_NOOP("Align Middles"), QT_TR_NOOP("Align Bottom") };
    setGeometries(items, geometries, tr(names[int(alignment)]));
}

void Screen::distributeSelection(Qt::Orientation orientation)
{
    if (!canDistribute())
        return;
    const bool horizontal = orientation == Qt::Horizontal;
    const auto start
        = [horizontal](ScreenItem *item) { return horizontal ? item->x() : item->y(); };
    const auto length
        = [horizontal](ScreenItem *item) { return horizontal ? item->width() : item->height(); };
    // In the order of their near edges; the stacking order decides between equal ones.
    QList<ScreenItem *> items;
    for (ScreenItem *item : qAsConst(m_allItems)) {
        if (item->isSelected())
            items.append(item);
    }
    std::stable_sort(items.begin(), items.end(),
        [&start](ScreenItem *a, ScreenItem *b) { return start(a) < start(b); });
    int first = start(items.first());
    int last = first;
    int lengths = 0;
    for (ScreenItem *item : qAsConst(items)) {
        last = qMax(last, start(item) + length(item));
        lengths += length(item);
    }
    // The room left between the items, shared out as evenly as whole pixels allow.
    const int room = last - first - lengths;
    const int gaps = items.size() - 1;
    QList<QRect> geometries;
    int position = first;
    for (int i = 0; i < items.size(); ++i) {
        QRect geometry = items.at(i)->geometry();
        if (horizontal)
            geometry.moveLeft(position);
        else
            geometry.moveTop(position);
        geometries.append(geometry);
        // The gaps add up to the room exactly, also when the items overlap (a negative room).
        const int gap = room * (i + 1) / gaps - room * i / gaps;
        position += length(items.at(i)) + gap;
    }
    setGeometries(items, geometries,
        horizontal ? tr("Distribute Horizontally") : tr("Distribute Vertically"));
}

void Screen::moveItemTo(ScreenItem *item, int index, const QString &stepName)
{
    const int from = m_allItems.indexOf(item);
    if (from < 0 || from == index)
        return;
    QVector<int> order(m_allItems.size());
    std::iota(order.begin(), order.end(), 0);
    order.remove(from);
    order.insert(index, from);
    pushStep(new RestackCommand(this, order, stepName));
}

void Screen::bringToFront(ScreenItem *item)
{
    moveItemTo(item, m_allItems.size() - 1, tr("Bring to Front"));
}

void Screen::sendToBack(ScreenItem *item)
{
    moveItemTo(item, 0, tr("Send to Back"));
}

void Screen::moveLayerUp(ScreenItem *item)
{
    const int index = m_allItems.indexOf(item);
    // The topmost item and one not on the canvas are left alone without marking the layout edited,
    // while bringToFront marks it even for the topmost item.
    if (index >= 0 && index < m_allItems.size() - 1)
        moveItemTo(item, index + 1, tr("Move Layer Up"));
}

void Screen::moveLayerDown(ScreenItem *item)
{
    const int index = m_allItems.indexOf(item);
    // Rules out both the bottom item at 0 and an unknown one at -1.
    if (index >= 1)
        moveItemTo(item, index - 1, tr("Move Layer Down"));
}

void Screen::insertRecords(const QVector<QPair<int, QJsonObject>> &records, bool selectThem)
{
    QList<ScreenItem *> created;
    {
        const StepScope scope(this);
        for (const auto &entry : records) {
            ScreenItem *item = createItemFromJson(entry.second);
            if (!item)
                continue;
            m_allItems.removeOne(item);
            m_allItems.insert(qBound(0, entry.first, m_allItems.size()), item);
            created.append(item);
        }
        restack();
    }
    // The new items are the selection; the panel shows the one item, or nothing for several.
    if (!selectThem)
        return;
    setSelection(created);
    if (created.size() == 1)
        activate(created.first());
    else if (!created.isEmpty())
        clearActiveItem();
}

void Screen::detachItem(ScreenItem *item)
{
    disconnect(item, nullptr, this, nullptr);
    // Deleted when control returns to the event loop: the item may be the one whose key
    // press or context menu asked for this. Until then it neither paints nor takes the mouse.
    // Not hidden: Qt builds an accessibility interface for every widget it hides, to delete
    // it again with the widget, which was a third of removing many items. Only the item that
    // holds the keyboard focus is hidden, which passes the focus on to the next widget. Not
    // reparented either: taking a widget out of the window walks the window's whole focus
    // chain, so removing N items cost N times all widgets.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == item || item->isAncestorOf(focus))) {
        item->hide();
    } else {
        item->setUpdatesEnabled(false);
        item->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    item->deleteLater();
}

void Screen::removeItemsAt(const QVector<int> &indexes)
{
    // The lists are rebuilt in one pass each: taking the items out one by one would walk
    // the stack once per item.
    QVector<bool> goes(m_allItems.size(), false);
    QList<ScreenItem *> items;
    items.reserve(indexes.size());
    for (int index : indexes) {
        if (index >= 0 && index < m_allItems.size() && !goes.at(index)) {
            goes[index] = true;
            items.append(m_allItems.at(index));
        }
    }
    if (!items.isEmpty()) {
        QList<ScreenItem *> kept;
        kept.reserve(m_allItems.size() - items.size());
        for (int index = 0; index < m_allItems.size(); ++index) {
            if (!goes.at(index))
                kept.append(m_allItems.at(index));
        }
        m_allItems.swap(kept);
    }
    const bool showsOne = m_selectedItems.size() == 1;
    const int selected = m_selectedItems.size();
    if (!m_selectedItems.isEmpty() && !items.isEmpty()) {
        const QSet<ScreenItem *> removed(items.begin(), items.end());
        m_selectedItems.erase(std::remove_if(m_selectedItems.begin(), m_selectedItems.end(),
                                  [&removed](ScreenItem *item) { return removed.contains(item); }),
            m_selectedItems.end());
    }
    if (m_selectedItems.size() != selected)
        emit selectionChanged();
    for (ScreenItem *item : qAsConst(items))
        detachItem(item);
    if (showsOne && m_selectedItems.isEmpty())
        emit showSettingsFor(nullptr);
    update();
    if (!items.isEmpty())
        emit itemsChanged();
}

void Screen::setGeometriesAt(const QVector<QPair<int, QRect>> &geometries)
{
    const StepScope scope(this);
    for (const auto &entry : geometries) {
        if (entry.first < 0 || entry.first >= m_allItems.size())
            continue;
        ScreenItem *item = m_allItems.at(entry.first);
        item->move(entry.second.topLeft());
        item->resize(entry.second.size());
    }
    update();
}

void Screen::applyRecordAt(int index, const QJsonObject &record)
{
    if (index < 0 || index >= m_allItems.size())
        return;
    const StepScope scope(this);
    m_allItems.at(index)->fromJson(record);
    // The record may hold another name.
    emit itemsChanged();
}

void Screen::reorderItems(const QVector<int> &order)
{
    if (order.size() != m_allItems.size())
        return;
    QList<ScreenItem *> reordered;
    reordered.reserve(order.size());
    for (int from : order)
        reordered.append(m_allItems.at(from));
    m_allItems = reordered;
    restack();
    emit itemsChanged();
}

void Screen::applyCanvas(QSize size, const QColor &background)
{
    setFixedSize(size);
    m_backgroundColor = background;
    update();
    emit canvasChanged();
    // The frames' room changed: the panel's limits follow their announced geometry.
    for (ScreenItem *item : qAsConst(m_selectedItems))
        item->announceGeometry();
}

void Screen::changeCanvas(QSize size, const QColor &background, const QString &stepName)
{
    const QSize sizeBefore = this->size();
    const QColor backgroundBefore = m_backgroundColor;
    if (m_applyingSteps)
        applyCanvas(size, background);
    else
        pushStep(new CanvasCommand(this, sizeBefore, backgroundBefore, size, background, stepName));
}

void Screen::clearItems()
{
    // Destroyed at once, top first. The item leaves the lists before it is deleted, so the
    // loop ends even for an item whose destruction would not report back.
    while (!m_allItems.isEmpty()) {
        ScreenItem *item = m_allItems.takeLast();
        m_selectedItems.removeAll(item);
        delete item;
    }
    if (!m_selectedItems.isEmpty()) {
        m_selectedItems.clear();
        emit selectionChanged();
    }
    emit itemsChanged();
    m_shapeCounter = 0;
    m_textCounter = 0;
    m_imageCounter = 0;
}

void Screen::setWidgth(int width)
{
    // The other dimension and the background are passed on as they are, so that the step can
    // restore the whole canvas state.
    changeCanvas(QSize(width, height()), m_backgroundColor, tr("Canvas Size"));
}

void Screen::setHeight(int height)
{
    changeCanvas(QSize(width(), height), m_backgroundColor, tr("Canvas Size"));
}

void Screen::setBackgrounColor(QColor color)
{
    changeCanvas(size(), color, tr("Background Color"));
}

// Switches the canvas and each item together: paintEvent leaves out the grid while the flag is
// set, and the items handle their own appearance.
void Screen::goToRenderMode()
{
    m_renderMode = true;
    for (ScreenItem *item : qAsConst(m_allItems))
        item->goToRenderMode();
    update();
}

void Screen::goOutRenderMode()
{
    m_renderMode = false;
    for (ScreenItem *item : qAsConst(m_allItems))
        item->goOutRenderMode();
    update();
}

void Screen::paintPicture(QImage *picture, const QRegion &region)
{
    // Render mode for this one painting, with nothing updated: the window does not paint
    // before the marks are back, and updating every frame for it would repaint them all.
    const bool renderMode = m_renderMode;
    m_renderMode = true;
    setMarksLeftOut(true);
    if (region.isEmpty())
        render(picture);
    else
        render(picture, region.boundingRect().topLeft(), region);
    setMarksLeftOut(false);
    m_renderMode = renderMode;
}

void Screen::setMarksLeftOut(bool leftOut)
{
    for (ScreenItem *item : qAsConst(m_allItems))
        item->leaveMarksOut(leftOut);
    m_guides->leaveOut(leftOut);
}

void Screen::paintMarksOnView(QPainter *painter, const QRect &exposed) const
{
    if (m_renderMode)
        return;
    const QTransform toView = painter->transform();
    painter->save();
    painter->resetTransform();
    // A frame's marks lie inside its own pixels.
    for (ScreenItem *item : m_allItems) {
        const QRect geometry = item->geometry();
        if (!geometry.intersects(exposed))
            continue;
        const QPointF topLeft = toView.map(QPointF(geometry.topLeft()));
        const QPointF end
            = toView.map(QPointF(geometry.topLeft() + QPoint(geometry.width(), geometry.height())));
        const QPoint viewTopLeft(qRound(topLeft.x()), qRound(topLeft.y()));
        const QPoint viewEnd(qRound(end.x()), qRound(end.y()));
        item->paintMarksOnView(painter, QRect(viewTopLeft, viewEnd - QPoint(1, 1)));
    }
    m_guides->paintOnView(*painter, toView);
    painter->restore();
}

void Screen::setOutlinesShown(bool shown)
{
    if (shown == m_outlinesShown)
        return;
    m_outlinesShown = shown;
    for (ScreenItem *item : qAsConst(m_allItems))
        item->updateBorder();
}

void Screen::setSnapping(bool snapping)
{
    m_snapping = snapping;
}

void Screen::copyShortcutActivated()
{
    breakGesture();
    commitEditing();
    const QJsonArray records = selectedItemsJson();
    if (!records.isEmpty())
        putOnClipboard(records);
}

void Screen::putOnClipboard(const QJsonArray &records)
{
    auto *mimeData = new QMimeData;
    mimeData->setData(clipboardFormat, QJsonDocument(records).toJson());
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mimeData, QClipboard::Clipboard);
}

bool Screen::clipboardHasItems()
{
    const QMimeData *mimeData = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return mimeData && mimeData->hasFormat(clipboardFormat)
        && !mimeData->data(clipboardFormat).isEmpty();
}

void Screen::cutShortcutActivated()
{
    commitEditing();
    const QVector<int> indexes = indexesOf(m_selectedItems);
    if (indexes.isEmpty())
        return;
    // One set of records serves the clipboard and the step that brings the items back.
    const QVector<QPair<int, QJsonObject>> records = recordsAt(indexes);
    QJsonArray payload;
    for (const auto &record : records)
        payload.append(record.second);
    putOnClipboard(payload);
    pushStep(new ItemsCommand(this, ItemsCommand::Removed, records, tr("Cut")));
}

void Screen::pasteShortcutActivated()
{
    const QMimeData *mimeData = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mimeData || !mimeData->hasFormat(clipboardFormat))
        return;
    const QByteArray bytes = mimeData->data(clipboardFormat);
    if (bytes.isEmpty())
        return;
    const QJsonArray records = QJsonDocument::fromJson(bytes).array();
    // A payload in which no record names a known item type is garbage from elsewhere:
    // it must not even drop the current selection.
    const bool pastesSomething
        = std::any_of(records.begin(), records.end(), [](const QJsonValue &record) {
              return isKnownItemType(record.toObject().value(ParameterKeys::type).toString());
          });
    if (!pastesSomething)
        return;
    pushAdded(records, tr("Paste"));
}

void Screen::selectAllShortcutActivated()
{
    setSelection(m_allItems);
}

QJsonObject Screen::newItemRecord(
    const QString &typeName, const QString &name, QPoint position, bool askForFile)
{
    if (!isKnownItemType(typeName))
        return {};
    // A hidden frame on the canvas that is none of its items: it only makes the record,
    // which the step then turns into the item.
    ScreenItem item(this, ScreenItem::Membership::Unlisted);
    item.setParent(this);
    item.setGeometry(QRect(position, QSize(100, 50)));
    addDefaultContent(&item, typeName);
    item.setMyName(name);
    auto *picture = qobject_cast<PictureContent *>(item.content());
    if (picture && askForFile)
        picture->selectFile();
    return item.toJson();
}

void Screen::newItem(QString name)
{
    QString itemName;
    if (name == QLatin1String("Text"))
        itemName = QStringLiteral("Text %1").arg(m_textCounter++);
    else if (name == QLatin1String("Shape"))
        itemName = QStringLiteral("Shape %1").arg(m_shapeCounter++);
    else if (name == QLatin1String("Image Viewer") || name == QLatin1String("Animation Viewer"))
        itemName = QStringLiteral("Image %1").arg(m_imageCounter++);
    else
        return;
    pushAdded({ newItemRecord(name, itemName, QPoint(0, 0), true) }, tr("Add %1").arg(itemName));
}

void Screen::undo()
{
    commitEditing();
    breakGesture();
    m_gestureItems.clear();
    m_gestureStart.clear();
    m_undoStack->undo();
}

void Screen::redo()
{
    commitEditing();
    breakGesture();
    m_gestureItems.clear();
    m_gestureStart.clear();
    m_undoStack->redo();
}

void Screen::mousePressEvent(QMouseEvent *event)
{
    // A click on the canvas itself selects nothing and ends the gesture under way.
    clearSelection();
    event->accept();
}

void Screen::mouseMoveEvent(QMouseEvent *event)
{
    emit pointerAt(event->pos());
    event->accept();
}

void Screen::keyPressEvent(QKeyEvent *event)
{
    qCDebug(lcDesigner) << event;
    if (event->key() == Qt::Key_Delete)
        deleteSelectedItems();
    else if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        clearSelection();
    else
        breakGesture();
    event->accept();
}

void Screen::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, QBrush(m_backgroundColor));
    // Render mode shows the plain background without the grid.
    if (m_renderMode)
        return;

    // Only the grid points inside the exposed rectangle are drawn. One row of points is
    // built once and blended at every grid line: half the cost of drawing each point.
    const int firstX = (qMax(exposed.left(), 0) + gridSpacing - 1) / gridSpacing * gridSpacing;
    const int firstY = (qMax(exposed.top(), 0) + gridSpacing - 1) / gridSpacing * gridSpacing;
    const int lastX = qMin(exposed.right(), width() - 1);
    const int lastY = qMin(exposed.bottom(), height() - 1);
    // A small exposed area can lie between two grid lines; the image below would then have no
    // valid width.
    if (lastX < firstX || lastY < firstY)
        return;
    QImage row(lastX - firstX + 1, 1, QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::transparent);
    // The image format expects color channels already multiplied by alpha: 50 at alpha 100 is
    // stored as about 20.
    const QRgb dot = qPremultiply(gridColor.rgba());
    auto *line = reinterpret_cast<QRgb *>(row.scanLine(0));
    // The row starts on a grid point, so its dots sit at 0, 11, 22 and so on. With firstX 22 and
    // lastX 60 it is 39 pixels wide and marks columns 22, 33, 44 and 55.
    for (int x = 0; x < row.width(); x += gridSpacing)
        line[x] = dot;
    for (int y = firstY; y <= lastY; y += gridSpacing)
        painter.drawImage(firstX, y, row);
}

void Screen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit meResized();
}

void Screen::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(ItemTypesDragBar::dragFormat()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Screen::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(ItemTypesDragBar::dragFormat()))
        event->accept();
}

void Screen::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(ItemTypesDragBar::dragFormat()))
        return;
    QByteArray payload = event->mimeData()->data(ItemTypesDragBar::dragFormat());
    const int nul = payload.indexOf('\0');
    if (nul >= 0)
        payload.truncate(nul);
    const QPoint position = event->posF().toPoint();
    qCDebug(lcDesigner) << "Droped" << position << payload;

    const QString typeName = QString::fromUtf8(payload);
    if (isKnownItemType(typeName))
        // A dropped item is left as it lands: unnamed, and the selection stays as it was.
        pushAdded({ newItemRecord(typeName, QString(), position, false) }, tr("Add"),
            ItemsCommand::KeepSelection);
    event->acceptProposedAction();
}
