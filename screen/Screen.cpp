#include "screen/Screen.h"

#include "content/AnimationViewer.h"
#include "content/ImageViewerItem.h"
#include "content/Shape.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/LayoutDocument.h"
#include "settings/DesignerLog.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDragEnterEvent>
#include <QImage>
#include <QJsonDocument>
#include <QMimeData>
#include <QPainter>
#include <QShortcut>

#include <algorithm>

namespace {
const char *const clipboardFormat = "Screen/ItemsJson";
const char *const dragFormat = "screen/screenItem";
const int gridSpacing = 11;
const QColor gridColor(50, 50, 50, 100);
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
}

Screen::~Screen()
{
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
    m_edited = true;
    qCDebug(lcDesigner) << "addScreenItem(ScreenItem* item=" << item << ")";
    m_allItems.append(item);
    item->setParent(this);
    connect(this, &Screen::deactivateFor, item, &ScreenItem::deactivateSlot);
    connect(item, &ScreenItem::activated, this, &Screen::deactivateFor);
    connect(item, &ScreenItem::activated, this, &Screen::setActiveItem);
    connect(item, &QObject::destroyed, this, &Screen::screenItemDeleted);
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
    return createItem(record.value("Type").toString(), &record);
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
        item->setMyName(record->value("ScreenItemName").toString());
        QJsonObject values = *record;
        values.remove("ScreenItemName");
        new TextOutput(item, values);
        record = nullptr;
    } else if (typeName == QLatin1String("Text")) {
        new TextOutput(item);
    } else if (typeName == QLatin1String("Shape")) {
        new Shape(item);
    } else if (typeName == QLatin1String("Image Viewer")) {
        new ImageViewerItem(item);
    } else {
        new AnimationViewer(item);
    }
    item->show();
    item->content()->show();
    if (record)
        item->fromJson(*record);
    return item;
}

QJsonObject Screen::toJson() const
{
    return LayoutDocument::write(*this);
}

void Screen::fromJson(const QJsonObject &document)
{
    LayoutDocument::read(*this, document);
}

void Screen::commitEditing()
{
    for (ScreenItem *item : qAsConst(m_allItems)) {
        if (item->content())
            item->content()->finishEditing();
    }
}

void Screen::restack()
{
    for (ScreenItem *item : qAsConst(m_allItems))
        item->raise();
}

QJsonArray Screen::selectedItemsJson() const
{
    QJsonArray records;
    for (ScreenItem *item : m_allItems) {
        if (m_selectedItems.contains(item))
            records.append(item->toJson());
    }
    return records;
}

void Screen::screenItemDeleted(QObject *item)
{
    m_edited = true;
    // The item is half destroyed here and no longer a ScreenItem: compare it as a QObject only.
    const auto isItem = [item](ScreenItem *entry) { return static_cast<QObject *>(entry) == item; };
    m_allItems.erase(
        std::remove_if(m_allItems.begin(), m_allItems.end(), isItem), m_allItems.end());
    m_selectedItems.erase(std::remove_if(m_selectedItems.begin(), m_selectedItems.end(), isItem),
        m_selectedItems.end());
}

void Screen::setActiveItem(ScreenItem *item)
{
    if (!item) {
        emit showSettingsFor(nullptr);
        return;
    }
    if (children().contains(item))
        emit showSettingsFor(item);
}

void Screen::setWidgth(int width)
{
    setFixedSize(width, height());
    m_edited = true;
}

void Screen::setHeight(int height)
{
    setFixedSize(width(), height);
    m_edited = true;
}

void Screen::setBackgrounColor(QColor color)
{
    m_backgroundColor = color;
    update();
}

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

void Screen::copyShortcutActivated()
{
    commitEditing();
    const QJsonArray records = selectedItemsJson();
    if (records.isEmpty())
        return;
    auto *mimeData = new QMimeData;
    mimeData->setData(clipboardFormat, QJsonDocument(records).toJson());
    QApplication::clipboard()->setMimeData(mimeData, QClipboard::Clipboard);
}

void Screen::cutShortcutActivated()
{
    if (selectedItemsJson().isEmpty())
        return;
    copyShortcutActivated();
    deleteSelectedItems();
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
              return isKnownItemType(record.toObject().value("Type").toString());
          });
    if (!pastesSomething)
        return;

    for (ScreenItem *item : qAsConst(m_selectedItems))
        item->deselect();
    m_selectedItems.clear();
    for (const QJsonValue &record : records) {
        ScreenItem *item = createItemFromJson(record.toObject());
        if (!item)
            continue;
        m_selectedItems.append(item);
        item->select();
    }
}

void Screen::selectAllShortcutActivated()
{
    m_selectedItems.clear();
    for (ScreenItem *item : qAsConst(m_allItems)) {
        m_selectedItems.append(item);
        item->select();
    }
}

void Screen::newItem(QString name)
{
    ScreenItem *item = nullptr;
    if (name == QLatin1String("Text")) {
        item = createItem(name);
        item->setMyName(QStringLiteral("Text %1").arg(m_textCounter++));
    } else if (name == QLatin1String("Shape")) {
        item = createItem(name);
        item->setMyName(QStringLiteral("Shape %1").arg(m_shapeCounter++));
    } else if (name == QLatin1String("Image Viewer") || name == QLatin1String("Animation Viewer")) {
        item = createItem(name);
        item->setMyName(QStringLiteral("Image %1").arg(m_imageCounter++));
    }

    if (item) {
        item->move(0, 0);
        if (auto *picture = qobject_cast<PictureContent *>(item->content()))
            picture->selectFile();

        for (ScreenItem *selected : qAsConst(m_selectedItems))
            selected->deselect();
        m_selectedItems.clear();
        m_selectedItems.append(item);
        item->select();
        emit item->activated(item);
    }
    m_edited = true;
}

void Screen::deleteSelectedItems()
{
    for (ScreenItem *item : qAsConst(m_selectedItems))
        item->deleteLater();
    m_selectedItems.clear();
}

void Screen::mousePressEvent(QMouseEvent *event)
{
    emit deactivateFor(nullptr);
    emit showSettingsFor(nullptr);
    m_selectedItems.clear();
    event->accept();
}

void Screen::keyPressEvent(QKeyEvent *event)
{
    qCDebug(lcDesigner) << event;
    if (event->key() == Qt::Key_Delete)
        deleteSelectedItems();
    event->accept();
}

void Screen::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, QBrush(m_backgroundColor));
    if (m_renderMode)
        return;

    // Only the grid points inside the exposed rectangle are drawn. One row of points is
    // built once and blended at every grid line: half the cost of drawing each point.
    const int firstX = (qMax(exposed.left(), 0) + gridSpacing - 1) / gridSpacing * gridSpacing;
    const int firstY = (qMax(exposed.top(), 0) + gridSpacing - 1) / gridSpacing * gridSpacing;
    const int lastX = qMin(exposed.right(), width() - 1);
    const int lastY = qMin(exposed.bottom(), height() - 1);
    if (lastX < firstX || lastY < firstY)
        return;
    QImage row(lastX - firstX + 1, 1, QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::transparent);
    const QRgb dot = qPremultiply(gridColor.rgba());
    auto *line = reinterpret_cast<QRgb *>(row.scanLine(0));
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
    if (event->mimeData()->hasFormat(dragFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Screen::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(dragFormat))
        event->accept();
}

void Screen::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(dragFormat))
        return;
    QByteArray payload = event->mimeData()->data(dragFormat);
    const int nul = payload.indexOf('\0');
    if (nul >= 0)
        payload.truncate(nul);
    const QPoint position = event->posF().toPoint();
    qCDebug(lcDesigner) << "Droped" << position << payload;

    if (ScreenItem *item = createItem(QString::fromUtf8(payload)))
        item->move(position);
    event->acceptProposedAction();
    m_edited = true;
}
