#include "content/ContentViewer.h"

#include "items/ScreenItem.h"

#include <QJsonValue>
#include <QMouseEvent>

ContentViewer::ContentViewer(ScreenItem *frame) : QWidget(nullptr)
{
    if (frame)
        frame->setContent(this);
}

ScreenItem *ContentViewer::frame() const
{
    return qobject_cast<ScreenItem *>(parentWidget());
}

QStringList ContentViewer::getEnumsFor(QString)
{
    return {};
}

void ContentViewer::setValues(QVariantMap values)
{
    m_values = values;
    anyValueChanged();
}

QVariantMap ContentViewer::getValues()
{
    return m_values;
}

void ContentViewer::setValue(QString key, QVariant value)
{
    m_values[key] = value;
    anyValueChanged();
}

QVariant ContentViewer::getValue(QString key)
{
    return m_values.value(key);
}

void ContentViewer::finishEditing() {}

QJsonObject ContentViewer::toJson()
{
    QJsonObject record;
    record["Type"] = QJsonValue::fromVariant(m_values.value("Type"));
    const auto definitions = getValueNameTypeDefinition();
    for (const auto &definition : definitions)
        record[definition.first] = QJsonValue::fromVariant(getValue(definition.first));
    return record;
}

bool ContentViewer::fromJson(QJsonObject record)
{
    bool result = true;
    const auto definitions = getValueNameTypeDefinition();
    m_applyingRecord = true;
    for (const auto &definition : definitions) {
        if (m_values.contains(definition.first))
            setValue(definition.first, record.value(definition.first).toVariant());
        else
            result = false;
    }
    m_applyingRecord = false;
    anyValueChanged();
    return result;
}

void ContentViewer::newGeometrySlot(QRect geometry)
{
    storeGeometry(geometry);
}

void ContentViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void ContentViewer::applyGeometry()
{
    ScreenItem *item = frame();
    if (!item)
        return;
    // Walks a copy: every move or resize stores the frame's geometry back into m_values,
    // which must not overwrite a requested value that has not been applied yet.
    // The map's key order puts the sizes "H", "W" before the positions "X", "Y".
    const QVariantMap values = m_values;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString &key = it.key();
        if (key == QLatin1String("X"))
            item->move(it.value().toInt(), item->y());
        else if (key == QLatin1String("Y"))
            item->move(item->x(), it.value().toInt());
        else if (key == QLatin1String("W"))
            item->resize(it.value().toInt(), item->height());
        else if (key == QLatin1String("H"))
            item->resize(item->width(), it.value().toInt());
    }
}

void ContentViewer::storeAndAnnounceGeometry(QRect geometry)
{
    ScreenItem *item = frame();
    const QRect own = item ? item->geometry() : this->geometry();
    m_values["X"] = own.x();
    m_values["Y"] = own.y();
    m_values["W"] = own.width();
    m_values["H"] = own.height();
    emit valueChanged("X", geometry.x());
    emit valueChanged("Y", geometry.y());
    emit valueChanged("W", geometry.width());
    emit valueChanged("H", geometry.height());
    anyValueChanged();
}
