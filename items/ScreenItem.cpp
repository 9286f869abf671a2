#include "items/ScreenItem.h"

#include "screen/EditModeBorderRenderer.h"
#include "screen/Screen.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

ScreenItem::ScreenItem(Screen *screen) : QWidget(nullptr)
{
    m_border = new EditModeBorderRenderer(this);
    m_border->move(0, 0);
    if (screen)
        screen->addScreenItem(this);

    m_menu = new QMenu(this);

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

void ScreenItem::showContextMenu(QPoint) {}

void ScreenItem::updateResizeMode(QPoint) {}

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

QVector<QPair<QString, ContentViewer::Parameters::ValueType>> ScreenItem::getValueNameTypeDefinition()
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

void ScreenItem::bringToFrontSlot() {}
void ScreenItem::sendToBackSlot() {}
void ScreenItem::sendToLayerUp() {}
void ScreenItem::sendToLayerDown() {}
void ScreenItem::duplicateSlot() {}
void ScreenItem::deleteSlot() {}

void ScreenItem::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void ScreenItem::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void ScreenItem::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void ScreenItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_content)
        QCoreApplication::sendEvent(m_content, event);
}

void ScreenItem::keyPressEvent(QKeyEvent *) {}

void ScreenItem::focusInEvent(QFocusEvent *) {}

void ScreenItem::focusOutEvent(QFocusEvent *) {}

void ScreenItem::resizeEvent(QResizeEvent *)
{
    m_border->resize(size());
    emit newGeometry(geometry());
}

void ScreenItem::moveEvent(QMoveEvent *)
{
    emit newGeometry(geometry());
}
