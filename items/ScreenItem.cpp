#include "items/ScreenItem.h"

#include "screen/EditModeBorderRenderer.h"
#include "screen/Screen.h"
#include "settings/DesignerLog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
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

ScreenItem::ScreenItem(Screen *screen) : QWidget(nullptr)
{
    m_border = new EditModeBorderRenderer(this);
    m_border->move(0, 0);
    if (screen)
        screen->addScreenItem(this);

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

    setAttribute(Qt::WA_DeleteOnClose);
    setVisible(true);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::OtherFocusReason);

    m_layout = new QVBoxLayout(this);
}

ScreenItem::~ScreenItem() = default;

void ScreenItem::setContent(ContentViewer *content)
{
    if (content) {
        m_content = content;
        content->setParent(this);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->show();
        m_layout->addWidget(content);
        m_layout->setContentsMargins(0, 0, 0, 0);
        connect(this, &ScreenItem::newGeometry, content, &ContentViewer::newGeometrySlot);
        connect(content, &ContentViewer::valueChanged, this, &ScreenItem::valueChanged);
    }
    m_border->raise();
}

Screen *ScreenItem::getScreen() const
{
    return qobject_cast<Screen *>(parentWidget());
}

void ScreenItem::select()
{
    m_selected = true;
    m_border->update();
    update();
}

void ScreenItem::deselect()
{
    m_selected = false;
    m_border->update();
    update();
}

void ScreenItem::goToRenderMode()
{
    m_renderMode = true;
    m_border->update();
    if (m_content)
        m_content->finishEditing();
}

void ScreenItem::goOutRenderMode()
{
    m_renderMode = false;
    m_border->update();
}

void ScreenItem::fillSettingsPanel(QWidget *panel)
{
    if (panel && m_content)
        m_content->buildSettingsPanel(panel);
}

QJsonObject ScreenItem::toJson() const
{
    QJsonObject record = m_content ? m_content->toJson() : QJsonObject();
    record["ScreenItemName"] = m_myName;
    return record;
}

void ScreenItem::fromJson(QJsonObject record)
{
    m_myName = record.value("ScreenItemName").toString();
    record.remove("ScreenItemName");
    if (m_content)
        m_content->fromJson(record);
}

void ScreenItem::showContextMenu(QPoint point)
{
    if (m_renderMode || m_menu->actions().isEmpty())
        return;
    const QPoint globalPoint = mapToGlobal(point);
    // The menu takes the focus; that loss must not drop the grabbed part of the frame.
    m_contextMenuOpen = true;
    Screen *screen = getScreen();
    if (!screen || screen->m_selectedItems.size() < 2) {
        m_duplicateAction->setText(
            tr("Duplicate Layer") + QStringLiteral(" \"") + m_myName + QStringLiteral("\""));
        m_deleteAction->setText(
            tr("Delete Layer") + QStringLiteral(" \"") + m_myName + QStringLiteral("\""));
    } else {
        m_duplicateAction->setText(tr("Duplicate Layers"));
        m_deleteAction->setText(tr("Delete Layers"));
    }
    m_menu->exec(globalPoint);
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
        m_selected = true;
        m_border->update();
    } else {
        m_selected = false;
        m_border->update();
        if (m_content)
            m_content->finishEditing();
    }
}

void ScreenItem::setMyName(QString myName)
{
    m_myName = myName;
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
    if (m_content)
        m_content->setValue(key, value);
    if (Screen *screen = getScreen())
        screen->setEdited();
}

void ScreenItem::setValues(QVariantMap values)
{
    if (m_content)
        m_content->setValues(values);
    if (Screen *screen = getScreen())
        screen->setEdited();
}

void ScreenItem::bringToFrontSlot()
{
    raise();
    Screen *screen = getScreen();
    if (!screen)
        return;
    screen->m_edited = true;
    // Only a registered frame is listed again; the list never takes in a stranger.
    if (screen->m_allItems.removeAll(this) > 0)
        screen->m_allItems.append(this);
}

void ScreenItem::sendToBackSlot()
{
    lower();
    Screen *screen = getScreen();
    if (!screen)
        return;
    screen->m_edited = true;
    if (screen->m_allItems.removeAll(this) > 0)
        screen->m_allItems.prepend(this);
}

void ScreenItem::sendToLayerUp()
{
    Screen *screen = getScreen();
    if (!screen)
        return;
    const int index = screen->m_allItems.indexOf(this);
    if (index < 0 || index >= screen->m_allItems.size() - 1)
        return;
    screen->m_edited = true;
    screen->m_allItems.swapItemsAt(index, index + 1);
    screen->restack();
}

void ScreenItem::sendToLayerDown()
{
    Screen *screen = getScreen();
    if (!screen)
        return;
    const int index = screen->m_allItems.indexOf(this);
    if (index < 1)
        return;
    screen->m_edited = true;
    screen->m_allItems.swapItemsAt(index, index - 1);
    screen->restack();
}

void ScreenItem::duplicateSlot()
{
    Screen *screen = getScreen();
    if (!screen)
        return;
    screen->commitEditing();
    QList<ScreenItem *> copies;
    // The copies go on top of the list while it is walked; walking the items as they were
    // keeps them out, and they are never in the old selection anyway.
    const QList<ScreenItem *> items = screen->m_allItems;
    for (ScreenItem *item : items) {
        if (!screen->m_selectedItems.contains(item))
            continue;
        if (ScreenItem *copy = screen->createItemFromJson(item->toJson())) {
            copies.append(copy);
            copy->select();
            copy->setMyName(copy->getMyName() + QStringLiteral(" duplicate"));
        }
        item->deselect();
    }
    screen->m_selectedItems = copies;
    // The panel follows the selection: the one copy, or nothing for several.
    if (!copies.isEmpty())
        screen->setActiveItem(copies.size() == 1 ? copies.first() : nullptr);
}

void ScreenItem::deleteSlot()
{
    deleteSelectionAndThis();
}

void ScreenItem::deleteSelectionAndThis()
{
    if (Screen *screen = getScreen()) {
        for (ScreenItem *item : qAsConst(screen->m_selectedItems)) {
            if (item != this)
                item->deleteLater();
        }
        screen->m_selectedItems.clear();
    }
    deleteLater();
}

void ScreenItem::mousePressEvent(QMouseEvent *event)
{
    if (m_renderMode) {
        event->ignore();
        return;
    }
    Screen *screen = getScreen();
    if (event->buttons() == Qt::LeftButton && screen) {
        QList<ScreenItem *> &selection = screen->m_selectedItems;
        if (QGuiApplication::keyboardModifiers() == Qt::ControlModifier) {
            if (selection.contains(this)) {
                selection.removeAll(this);
                m_selected = false;
            } else {
                selection.append(this);
                m_selected = true;
            }
            m_border->update();
            update();
        } else if (!selection.contains(this)) {
            // A press on a member of the selection keeps it, so that the group can be dragged.
            for (ScreenItem *item : qAsConst(selection))
                item->deselect();
            selection.clear();
            selection.append(this);
            m_selected = true;
            m_border->update();
            update();
        }
        if (selection.size() == 1)
            emit activated(selection.first());
        else
            emit screen->showSettingsFor(nullptr);
    }

    // Canvas coordinates, not screen ones: a zoomed view shows a canvas pixel larger.
    m_pressOffset = mapToParent(event->pos()) - pos();

    if (!m_focused)
        return;
    if (event->button() == Qt::RightButton) {
        showContextMenu(event->pos());
        event->accept();
    }
}

void ScreenItem::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint startPosition = pos();
    if (m_renderMode) {
        event->ignore();
        return;
    }
    QWidget::mouseMoveEvent(event);
    if (!m_focused)
        return;

    if (event->buttons() == Qt::NoButton) {
        updateResizeMode(pos() + event->pos());
        return;
    }

    if (m_resizeMode == ResizeMode::None || m_resizeMode == ResizeMode::Move) {
        if (m_selected) {
            moveSelection(mapToParent(event->pos()) - m_pressOffset - startPosition);
        } else if (m_resizeMode == ResizeMode::Move) {
            emit newGeometry(geometry());
        } else {
            if (Screen *screen = getScreen())
                screen->update();
            emit newGeometry(geometry());
        }
        return;
    }

    resizeByMouse(mapToParent(event->pos()), event->pos());
    if (Screen *screen = getScreen())
        screen->update();
    emit newGeometry(geometry());
}

void ScreenItem::moveSelection(QPoint offset)
{
    Screen *screen = getScreen();
    if (!screen || screen->m_selectedItems.isEmpty())
        return;
    const QList<ScreenItem *> &selection = screen->m_selectedItems;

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

    int dx = offset.x();
    int dy = offset.y();
    if (maxX + dx > screen->width())
        dx = screen->width() - maxX;
    if (maxY + dy > screen->height())
        dy = screen->height() - maxY;
    const QPoint newMin(minX + offset.x(), minY + offset.y());
    qCDebug(lcDesigner) << "newMin = " << newMin;
    // The left and top edges win over the right and bottom ones.
    if (newMin.x() < 0)
        dx = -minX;
    if (newMin.y() < 0)
        dy = -minY;

    for (ScreenItem *item : selection) {
        item->move(item->pos() + QPoint(dx, dy));
        emit item->newGeometry(item->geometry());
    }
    screen->update();
}

void ScreenItem::resizeByMouse(QPoint canvasPoint, QPoint localPoint)
{
    Screen *screen = getScreen();
    if (!screen)
        return;
    const int screenWidth = screen->width();
    const int screenHeight = screen->height();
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

void ScreenItem::keyPressEvent(QKeyEvent *event)
{
    if (m_renderMode) {
        event->ignore();
        return;
    }
    // The canvas never sees the keys of a frame.
    event->accept();
    if (event->key() == Qt::Key_Delete) {
        deleteSelectionAndThis();
        return;
    }

    Screen *screen = getScreen();
    if (!screen)
        return;
    // Each item resizes itself: its resize handling may touch the selection's geometry only.
    const QList<ScreenItem *> selection = screen->m_selectedItems;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (modifiers == Qt::ControlModifier) {
        QPoint step;
        switch (event->key()) {
        case Qt::Key_Up:
            step = QPoint(0, -1);
            break;
        case Qt::Key_Down:
            step = QPoint(0, 1);
            break;
        case Qt::Key_Left:
            step = QPoint(-1, 0);
            break;
        case Qt::Key_Right:
            step = QPoint(1, 0);
            break;
        default:
            break;
        }
        if (!step.isNull()) {
            for (ScreenItem *item : selection)
                item->move(item->pos() + step);
        }
    } else if (modifiers == Qt::ShiftModifier) {
        QSize step(0, 0);
        switch (event->key()) {
        case Qt::Key_Up:
            step = QSize(0, -1);
            break;
        case Qt::Key_Down:
            step = QSize(0, 1);
            break;
        case Qt::Key_Left:
            step = QSize(-1, 0);
            break;
        case Qt::Key_Right:
            step = QSize(1, 0);
            break;
        default:
            break;
        }
        if (!step.isNull()) {
            for (ScreenItem *item : selection)
                item->resize(item->size() + step);
        }
    }
    for (ScreenItem *item : selection)
        emit item->newGeometry(item->geometry());
}

void ScreenItem::focusInEvent(QFocusEvent *)
{
    Screen *screen = getScreen();
    if (!screen || m_renderMode)
        return;
    m_focused = true;
    screen->update();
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
    if (Screen *screen = getScreen()) {
        // The frame never reaches beyond the canvas's right and bottom edges.
        int w = event->size().width();
        int h = event->size().height();
        if (y() + h > screen->height())
            h = screen->height() - y();
        if (x() + w > screen->width())
            w = screen->width() - x();
        if (w != event->size().width() || h != event->size().height())
            resize(w, h);
        screen->m_edited = true;
    }
    m_border->resize(size());
    emit newGeometry(geometry());
}

void ScreenItem::moveEvent(QMoveEvent *)
{
    emit newGeometry(geometry());
}
