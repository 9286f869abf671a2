#include "items/ScreenItem.h"

#include "content/ParameterKeys.h"
#include "items/ItemCanvas.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The direction of an arrow key, a null point for any other key.
QPoint arrowStep(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return QPoint(0, -1);
    case Qt::Key_Down:
        return QPoint(0, 1);
    case Qt::Key_Left:
        return QPoint(-1, 0);
    case Qt::Key_Right:
        return QPoint(1, 0);
    default:
        return QPoint();
    }
}

// Width of the bands along the edges that grab an edge or a corner instead of the inside.
const int bandWidth = 2;
// Smallest width or height that a drag of the mouse leaves.
const int minimumDragSize = 4;

bool movesLeftEdge(ResizeMode mode)
{
    return mode == ResizeMode::TopLeft || mode == ResizeMode::Left
        || mode == ResizeMode::BottomLeft;
}

bool movesRightEdge(ResizeMode mode)
{
    return mode == ResizeMode::TopRight || mode == ResizeMode::Right
        || mode == ResizeMode::BottomRight;
}

bool movesTopEdge(ResizeMode mode)
{
    return mode == ResizeMode::TopLeft || mode == ResizeMode::Top || mode == ResizeMode::TopRight;
}

bool movesBottomEdge(ResizeMode mode)
{
    return mode == ResizeMode::BottomLeft || mode == ResizeMode::Bottom
        || mode == ResizeMode::BottomRight;
}

Qt::CursorShape cursorFor(ResizeMode mode)
{
    switch (mode) {
    case ResizeMode::TopLeft:
    case ResizeMode::BottomRight:
        return Qt::SizeFDiagCursor;
    case ResizeMode::TopRight:
    case ResizeMode::BottomLeft:
        return Qt::SizeBDiagCursor;
    case ResizeMode::Top:
    case ResizeMode::Bottom:
        return Qt::SizeVerCursor;
    case ResizeMode::Left:
    case ResizeMode::Right:
        return Qt::SizeHorCursor;
    case ResizeMode::None:
    case ResizeMode::Move:
        break;
    }
    return Qt::ArrowCursor;
}
}

ScreenItem::ScreenItem(ItemCanvas *canvas, Membership membership)
    : QWidget(nullptr), m_canvas(canvas)
{
    if (m_canvas && membership == Membership::Listed)
        m_canvas->addScreenItem(this);

    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::ClickFocus);
}

QSize ScreenItem::canvasSize() const
{
    return m_canvas ? m_canvas->canvasSize() : QSize();
}

ScreenItem::~ScreenItem()
{
    // The content may still reach its frame while it goes: it goes while the frame is whole.
    delete m_content;
    m_content = nullptr;
}

QMenu *ScreenItem::contextMenu()
{
    if (m_menu)
        return m_menu;
    // The actions belong to the frame so that they go with it.
    m_menu = new QMenu(this);
    m_bringToFrontAction = new QAction(tr("Bring to Front"), this);
    m_sendToBackAction = new QAction(tr("Send to Back"), this);
    m_duplicateAction = new QAction(tr("Duplicate Layer"), this);
    m_deleteAction = new QAction(tr("Delete Layer"), this);
    m_menu->addAction(m_bringToFrontAction);
    m_menu->addAction(m_sendToBackAction);
    m_menu->addAction(m_duplicateAction);
    m_menu->addAction(m_deleteAction);
    connect(m_bringToFrontAction, &QAction::triggered, this, &ScreenItem::bringToFrontSlot);
    connect(m_sendToBackAction, &QAction::triggered, this, &ScreenItem::sendToBackSlot);
    connect(m_duplicateAction, &QAction::triggered, this, &ScreenItem::duplicateSlot);
    connect(m_deleteAction, &QAction::triggered, this, &ScreenItem::deleteSlot);
    return m_menu;
}

void ScreenItem::setContent(ContentViewer *content)
{
    if (content) {
        m_content = content;
        content->setParent(this);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->setGeometry(rect());
        // A hidden frame shows its content with itself.
        if (isVisible())
            content->show();
        if (m_forwardingValues)
            connect(content, &ContentViewer::valueChanged, this, &ScreenItem::valueChanged);
        m_border.setOverflowing(content->isOverflowing());
    }
    updateBorder();
}

void ScreenItem::contentOverflowChanged(bool overflowing)
{
    if (m_border.setOverflowing(overflowing))
        update();
}

void ScreenItem::connectNotify(const QMetaMethod &signal)
{
    QWidget::connectNotify(signal);
    if (signal != QMetaMethod::fromSignal(&ScreenItem::valueChanged) || m_forwardingValues)
        return;
    m_forwardingValues = true;
    if (m_content)
        connect(m_content, &ContentViewer::valueChanged, this, &ScreenItem::valueChanged);
}

void ScreenItem::updateBorder()
{
    // The content paints the marks above itself. The frame, which the content fills, asks
    // for the repaint: a frame just shown has asked already, and each widget that asks costs
    // the repaint a walk over all items stacked above it.
    if (takeBorderState())
        update();
}

bool ScreenItem::takeBorderState()
{
    const bool outlined = !m_canvas || m_canvas->outlinesShown();
    return m_border.setState(m_selected, m_renderMode || !m_content, outlined) && m_content;
}

void ScreenItem::paintMarksOnView(QPainter *painter, const QRect &viewRect) const
{
    m_border.paintOnView(*painter, viewRect);
}

void ScreenItem::paintMarks(QPainter *painter, const QRect &frameRect)
{
    painter->save();
    // Drawn as on a painter of their own, whatever the content left set.
    painter->setOpacity(1.0);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setBrush(Qt::NoBrush);
    painter->translate(frameRect.topLeft());
    m_border.paint(*painter, frameRect.size());
    m_border.paintOverflowMark(*painter, frameRect.size());
    painter->restore();
}

void ScreenItem::select()
{
    if (markSelected(true))
        update();
}

void ScreenItem::deselect()
{
    if (markSelected(false))
        update();
}

bool ScreenItem::markSelected(bool selected)
{
    if (m_selected == selected)
        return false;
    m_selected = selected;
    return takeBorderState();
}

void ScreenItem::goToRenderMode()
{
    m_renderMode = true;
    updateBorder();
    if (m_content)
        m_content->finishEditing();
}

void ScreenItem::goOutRenderMode()
{
    m_renderMode = false;
    updateBorder();
}

void ScreenItem::leaveMarksOut(bool leaveOut)
{
    m_border.leaveOut(leaveOut);
}

void ScreenItem::fillSettingsPanel(QWidget *panel)
{
    if (panel && m_content)
        m_content->buildSettingsPanel(panel);
}

QJsonObject ScreenItem::toJson() const
{
    if (m_content)
        return m_content->toJsonWithName(m_myName);
    return QJsonObject { { ParameterKeys::itemName, m_myName } };
}

void ScreenItem::fromJson(QJsonObject record)
{
    // The content keeps the name with its record; it reads only its own values.
    setMyName(record.value(ParameterKeys::itemName).toString());
    if (m_content)
        m_content->fromJson(record);
}

QList<ScreenItem *> ScreenItem::contextItems() const
{
    if (m_canvas && m_selected) {
        const QList<ScreenItem *> selection = m_canvas->selectedItems();
        if (selection.size() >= 2)
            return selection;
    }
    return { const_cast<ScreenItem *>(this) };
}

void ScreenItem::showContextMenu(QPoint point)
{
    QMenu *menu = contextMenu();
    if (m_renderMode)
        return;
    const QPoint globalPoint = mapToGlobal(point);
    // The menu takes the focus; that loss must not drop the grabbed part of the frame.
    m_contextMenuOpen = true;
    if (contextItems().size() < 2) {
        m_duplicateAction->setText(
            tr("Duplicate Layer") + QStringLiteral(" \"") + m_myName + QStringLiteral("\""));
        m_deleteAction->setText(
            tr("Delete Layer") + QStringLiteral(" \"") + m_myName + QStringLiteral("\""));
    } else {
        m_duplicateAction->setText(tr("Duplicate Layers"));
        m_deleteAction->setText(tr("Delete Layers"));
    }
    menu->exec(globalPoint);
    m_contextMenuOpen = false;
}

void ScreenItem::updateResizeMode(QPoint point)
{
    const bool nearLeft = point.x() <= x() + bandWidth;
    const bool nearRight = point.x() >= x() + width() - bandWidth;
    const bool nearTop = point.y() <= y() + bandWidth;
    const bool nearBottom = point.y() >= y() + height() - bandWidth;

    ResizeMode mode = ResizeMode::Move;
    if ((nearTop || nearBottom) && (nearLeft || nearRight)) {
        // In a frame only a few pixels wide or high several corners hold; the last one wins.
        if (nearBottom && nearLeft)
            mode = ResizeMode::BottomLeft;
        if (nearBottom && nearRight)
            mode = ResizeMode::BottomRight;
        if (nearTop && nearLeft)
            mode = ResizeMode::TopLeft;
        if (nearTop && nearRight)
            mode = ResizeMode::TopRight;
    } else if (nearLeft) {
        mode = ResizeMode::Left;
    } else if (nearRight) {
        mode = ResizeMode::Right;
    } else if (nearTop) {
        mode = ResizeMode::Top;
    } else if (nearBottom) {
        mode = ResizeMode::Bottom;
    }
    m_resizeMode = mode;
    setCursor(cursorFor(mode));
}

void ScreenItem::deactivateSlot(ScreenItem *item)
{
    if (m_renderMode)
        return;
    if (item == this) {
        select();
    } else {
        deselect();
        if (m_content)
            m_content->finishEditing();
    }
}

void ScreenItem::setMyName(QString myName)
{
    if (myName == m_myName)
        return;
    m_myName = myName;
    emit nameChanged(m_myName);
}

void ScreenItem::rename(QString myName)
{
    if (m_canvas)
        m_canvas->renameItem(this, myName);
    else
        setMyName(myName);
}

void ScreenItem::editValue(const QString &key, const QVariant &value)
{
    if (!ParameterKeys::isEditable(key))
        return;
    if (m_canvas)
        m_canvas->setItemValue(this, key, value);
    else
        setValue(key, value);
}

void ScreenItem::valueEditedInPlace(const QString &key, const QVariant &previous)
{
    if (m_canvas)
        m_canvas->valueEditedInPlace(this, key, previous);
}

void ScreenItem::changingInPlace()
{
    if (m_canvas)
        m_canvas->itemChanged(this);
}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>>
ScreenItem::getValueNameTypeDefinition()
{
    return m_content ? m_content->getValueNameTypeDefinition()
                     : QVector<QPair<QString, ContentViewer::Parameters::ValueType>>();
}

QStringList ScreenItem::getEnumsFor(QString enumName)
{
    return m_content ? m_content->getEnumsFor(enumName) : QStringList();
}

QVariantMap ScreenItem::getValues()
{
    return m_content ? m_content->getValues() : QVariantMap();
}

QVariant ScreenItem::getValue(QString key)
{
    return m_content ? m_content->getValue(key) : QVariant();
}

QVariant ScreenItem::getMaxValue(QString key)
{
    return m_content ? m_content->getMaxValue(key) : QVariant();
}

QVariant ScreenItem::getMinValue(QString key)
{
    return m_content ? m_content->getMinValue(key) : QVariant();
}

void ScreenItem::setValue(QString key, QVariant value)
{
    if (!ParameterKeys::isEditable(key))
        return;
    if (m_content)
        m_content->setValue(key, value);
    if (m_canvas)
        m_canvas->itemChanged(this);
}

void ScreenItem::setValues(QVariantMap values)
{
    if (m_content)
        m_content->setValues(values);
    if (m_canvas)
        m_canvas->itemChanged(this);
}

void ScreenItem::bringToFrontSlot()
{
    if (m_canvas)
        m_canvas->bringToFront(this);
    else
        raise();
}

void ScreenItem::sendToBackSlot()
{
    if (m_canvas)
        m_canvas->sendToBack(this);
    else
        lower();
}

void ScreenItem::sendToLayerUp()
{
    if (m_canvas)
        m_canvas->moveLayerUp(this);
}

void ScreenItem::sendToLayerDown()
{
    if (m_canvas)
        m_canvas->moveLayerDown(this);
}

void ScreenItem::duplicateSlot()
{
    if (m_canvas)
        m_canvas->duplicateItems(contextItems());
}

void ScreenItem::deleteSlot()
{
    if (m_canvas)
        m_canvas->removeItems(contextItems());
    else
        deleteLater();
}

void ScreenItem::mousePressEvent(QMouseEvent *event)
{
    if (m_renderMode) {
        event->ignore();
        return;
    }
    if (event->buttons() == Qt::LeftButton && m_canvas) {
        // A press on a member of the selection keeps it, so that the group can be dragged.
        if (QGuiApplication::keyboardModifiers() == Qt::ControlModifier)
            m_canvas->toggleSelected(this);
        else if (!m_selected)
            m_canvas->selectOnly(this);
        const QList<ScreenItem *> selection = m_canvas->selectedItems();
        if (selection.size() == 1)
            emit activated(selection.first());
        else
            m_canvas->clearActiveItem();
    }

    const QPoint canvasPoint = mapToParent(event->pos());
    m_pressOffset = canvasPoint - pos();

    if (!m_focused)
        return;
    if (event->buttons() == Qt::LeftButton && m_canvas) {
        // Only the frame under the pointer resizes; a move takes the whole selection along.
        const bool moves = m_resizeMode == ResizeMode::None || m_resizeMode == ResizeMode::Move;
        if (!moves)
            m_canvas->beginGeometryChange({ this });
        else if (m_selected)
            m_canvas->beginGeometryChange(m_canvas->selectedItems());
        m_gestureOpen = !moves || m_selected;
    }
    if (event->button() == Qt::RightButton) {
        showContextMenu(event->pos());
        event->accept();
    }
}

void ScreenItem::mouseMoveEvent(QMouseEvent *event)
{
    if (m_renderMode) {
        event->ignore();
        return;
    }
    // Taken here: handed on, the canvas would read it at where the frame has moved to.
    event->accept();
    const QPoint canvasPoint = mapToParent(event->pos());
    if (m_focused)
        followPointer(event, canvasPoint);
    if (m_canvas)
        m_canvas->pointerMoved(canvasPoint);
}

void ScreenItem::followPointer(QMouseEvent *event, QPoint canvasPoint)
{
    const QPoint startPosition = pos();
    if (event->buttons() == Qt::NoButton) {
        updateResizeMode(canvasPoint);
        return;
    }

    // Alt held, the pointer goes where it is put.
    const bool snap = !(event->modifiers() & Qt::AltModifier);
    if (m_resizeMode == ResizeMode::None || m_resizeMode == ResizeMode::Move) {
        if (m_selected && m_canvas) {
            m_canvas->dragSelectionBy(canvasPoint - m_pressOffset - startPosition, snap);
        } else if (m_resizeMode == ResizeMode::Move) {
            announceGeometry();
        } else {
            if (m_canvas)
                m_canvas->updateCanvas();
            announceGeometry();
        }
        return;
    }

    resizeByMouse(canvasPoint, event->pos(), snap);
    if (m_canvas)
        m_canvas->updateCanvas();
    announceGeometry();
}

void ScreenItem::resizeByMouse(QPoint canvasPoint, QPoint localPoint, bool snap)
{
    if (!m_canvas)
        return;
    // The edges the pointer moves, where it would put them; snapped, the pointer is taken
    // to be where it puts them onto their targets.
    QVector<qreal> xs;
    QVector<qreal> ys;
    if (movesLeftEdge(m_resizeMode))
        xs.append(canvasPoint.x() - m_pressOffset.x());
    else if (movesRightEdge(m_resizeMode))
        xs.append(canvasPoint.x());
    if (movesTopEdge(m_resizeMode))
        ys.append(canvasPoint.y() - m_pressOffset.y());
    else if (movesBottomEdge(m_resizeMode))
        ys.append(canvasPoint.y());
    const QPoint snapped = m_canvas->snapEdges(xs, ys, snap);
    canvasPoint += snapped;
    localPoint += snapped;
    const QSize canvasSize = m_canvas->canvasSize();
    const int screenWidth = canvasSize.width();
    const int screenHeight = canvasSize.height();
    // The room is measured from where the frame stands before this step, so a left or top
    // edge dragged outward beyond it slides the frame instead of widening it.
    const int roomWidth = screenWidth - x();
    const int roomHeight = screenHeight - y();
    // A left or top edge dragged beyond the canvas stops at its edge; the opposite edge
    // stays where it is instead of creeping outward with the overshoot.
    QPoint desiredPosition = canvasPoint - m_pressOffset;
    desiredPosition.setX(qMax(desiredPosition.x(), 0));
    desiredPosition.setY(qMax(desiredPosition.y(), 0));

    int desiredWidth = width();
    if (movesLeftEdge(m_resizeMode))
        desiredWidth = width() - (desiredPosition.x() - x());
    else if (movesRightEdge(m_resizeMode))
        desiredWidth = localPoint.x();
    int desiredHeight = height();
    if (movesTopEdge(m_resizeMode))
        desiredHeight = height() - (desiredPosition.y() - y());
    else if (movesBottomEdge(m_resizeMode))
        desiredHeight = localPoint.y();

    const int newWidth = desiredWidth > roomWidth ? roomWidth : qMax(desiredWidth, minimumDragSize);
    const int newHeight
        = desiredHeight > roomHeight ? roomHeight : qMax(desiredHeight, minimumDragSize);
    resize(newWidth, newHeight);

    if (movesLeftEdge(m_resizeMode) || movesTopEdge(m_resizeMode)) {
        const int wantedX = movesLeftEdge(m_resizeMode) ? desiredPosition.x() : x();
        const int wantedY = movesTopEdge(m_resizeMode) ? desiredPosition.y() : y();
        move(qMin(qMax(wantedX, 0), screenWidth - newWidth),
            qMin(qMax(wantedY, 0), screenHeight - newHeight));
    }
}

void ScreenItem::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (m_gestureOpen && m_canvas && event->button() == Qt::LeftButton) {
        m_gestureOpen = false;
        const bool moved = m_resizeMode == ResizeMode::None || m_resizeMode == ResizeMode::Move;
        m_canvas->endGeometryChange(moved ? tr("Move") : tr("Resize"));
    }
}

void ScreenItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click that the content ignores travels back up to this frame; handing it on
    // again would never end.
    if (!m_content || m_forwardingDoubleClick)
        return;
    m_forwardingDoubleClick = true;
    QCoreApplication::sendEvent(m_content, event);
    m_forwardingDoubleClick = false;
}

bool ScreenItem::event(QEvent *event)
{
    // The frame draws nothing itself: its content and border cover it and inherit the
    // canvas's palette and font, which the style sheet gives the frame alike. Polishing it
    // would only give every frame a palette, a font and the style's caches of its own.
    if (event->type() == QEvent::Polish)
        return true;
    return QWidget::event(event);
}

void ScreenItem::keyPressEvent(QKeyEvent *event)
{
    if (m_renderMode) {
        event->ignore();
        return;
    }
    // The canvas never sees the keys of a frame.
    event->accept();
    if (!m_canvas)
        return;
    if (event->key() == Qt::Key_Delete) {
        // The selection goes; a focused frame that is not selected is not part of it.
        m_canvas->removeItems(m_canvas->selectedItems());
        return;
    }
    const bool modifierKey = event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift
        || event->key() == Qt::Key_Alt || event->key() == Qt::Key_Meta;
    // Plain arrows and Ctrl+arrows move by a pixel, Ctrl+Shift+arrows by ten, Shift+arrows
    // resize by a pixel.
    const QPoint step = arrowStep(event->key());
    // Any other key between two presses of an arrow key ends their run; the modifiers held
    // for the run do not.
    if (!modifierKey && step.isNull())
        m_canvas->breakGesture();

    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_canvas->clearSelection();
        return;
    }

    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (!step.isNull()) {
        if (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)
            m_canvas->nudgeSelection(step);
        else if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
            m_canvas->nudgeSelection(step * 10);
        else if (modifiers == Qt::ShiftModifier)
            m_canvas->resizeSelection(QSize(step.x(), step.y()));
    }
    for (ScreenItem *item : m_canvas->selectedItems())
        item->announceGeometry();
}

void ScreenItem::focusInEvent(QFocusEvent *)
{
    if (!m_canvas || m_renderMode)
        return;
    m_focused = true;
    m_canvas->updateCanvas();
    emit inFocus(true);
}

void ScreenItem::focusOutEvent(QFocusEvent *)
{
    if (m_renderMode || m_contextMenuOpen)
        return;
    m_resizeMode = ResizeMode::None;
    emit outFocus(false);
    m_focused = false;
}

void ScreenItem::resizeEvent(QResizeEvent *event)
{
    if (m_canvas && !m_canvas->isRestoring()) {
        // The frame never reaches beyond the canvas's right and bottom edges, unless a
        // recorded geometry is given back exactly.
        const QSize canvasSize = m_canvas->canvasSize();
        int w = event->size().width();
        int h = event->size().height();
        if (y() + h > canvasSize.height())
            h = canvasSize.height() - y();
        if (x() + w > canvasSize.width())
            w = canvasSize.width() - x();
        if (w != event->size().width() || h != event->size().height())
            resize(w, h);
    }
    if (m_content)
        m_content->setGeometry(rect());
    announceGeometry();
    if (m_canvas)
        m_canvas->itemChanged(this);
}

void ScreenItem::announceGeometry()
{
    const QRect frame = geometry();
    // The content follows first, told directly: it is the frame's own, and a connection
    // per frame cost each item more memory than its geometry's values.
    if (m_content)
        m_content->newGeometrySlot(frame);
    emit newGeometry(frame);
}

void ScreenItem::moveEvent(QMoveEvent *)
{
    if (m_canvas && !m_canvas->isRestoring()) {
        // Moved over the canvas's right or bottom edge (by keys, a value or a record), the
        // frame is cut there as a resize would cut it, so its record holds what it shows.
        const QSize canvasSize = m_canvas->canvasSize();
        const QSize room(canvasSize.width() - x(), canvasSize.height() - y());
        if (width() > room.width() || height() > room.height())
            resize(size().boundedTo(room));
    }
    announceGeometry();
    if (m_canvas)
        m_canvas->itemChanged(this);
}
