#include "content/ContentViewer.h"

#include "content/ContentFrame.h"
#include "content/GeometryBounds.h"
#include "content/ParameterKeys.h"

#include <QEvent>
#include <QJsonValue>
#include <QMouseEvent>

#include <algorithm>

ContentViewer::ContentViewer(ContentFrame *frame) : QWidget(nullptr), m_frame(frame)
{
    if (m_frame)
        m_frame->adoptContent(this);
}

void ContentViewer::reportOverflowing(bool overflowing)
{
    if (m_frame)
        m_frame->contentOverflowChanged(overflowing);
    emit overflowChanged(overflowing);
}

ScreenItem *ContentViewer::frame() const
{
    return m_frame ? m_frame->screenItem() : nullptr;
}

QWidget *ContentViewer::frameWidget() const
{
    return m_frame ? m_frame->frameWidget() : nullptr;
}

QSize ContentViewer::canvasSize() const
{
    return m_frame ? m_frame->canvasSize() : QSize();
}

void ContentViewer::paintFrameMarks(QPainter *painter, const QWidget *widget) const
{
    if (!m_frame)
        return;
    const QWidget *frame = m_frame->frameWidget();
    m_frame->paintMarks(painter, QRect(-widget->mapTo(frame, QPoint()), frame->size()));
}

bool ContentViewer::handRepaintToFrame(const QWidget *widget, QEvent *event) const
{
    // Qt asks every widget it shows to repaint itself later, as a widget of its own, and
    // each such widget costs the next repaint a walk over all items stacked above it. The
    // item's widgets are shown together with the frame, so the frame repaints for them all.
    QWidget *frame = frameWidget();
    if (event->type() != QEvent::UpdateLater || !frame || !frame->isAncestorOf(widget))
        return false;
    // The event's region is not public: the widget's whole rectangle covers it.
    frame->update(QRect(widget->mapTo(frame, QPoint()), widget->size()));
    return true;
}

bool ContentViewer::event(QEvent *event)
{
    if (handRepaintToFrame(this, event))
        return true;
    return QWidget::event(event);
}

void ContentViewer::editValue(QString key, QVariant value)
{
    if (!ParameterKeys::isEditable(key))
        return;
    if (m_frame)
        m_frame->editValue(key, value);
    else
        setValue(key, value);
}

void ContentViewer::reportChangingInPlace(const QString &key)
{
    if (m_frame)
        m_frame->changingInPlace();
    emit changingInPlace(key);
}

void ContentViewer::reportEditedInPlace(const QString &key, const QVariant &previous)
{
    if (m_frame)
        m_frame->valueEditedInPlace(key, previous);
}

QStringList ContentViewer::getEnumsFor(QString)
{
    return {};
}

void ContentViewer::setValues(QVariantMap values)
{
    // The type stays the content's own, and the name is the frame's.
    values.remove(ParameterKeys::type);
    values.remove(ParameterKeys::itemName);
    if (m_values.contains(ParameterKeys::type))
        values.insert(ParameterKeys::type, m_values.value(ParameterKeys::type));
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

void ContentViewer::finishEditing()
{
}

QJsonObject ContentViewer::toJson()
{
    if (!recordFollowsValues())
        return writeRecord();
    keepRecord();
    QJsonObject record = m_record;
    record.remove(ParameterKeys::itemName);
    return record;
}

QJsonObject ContentViewer::toJsonWithName(const QString &itemName)
{
    if (!recordFollowsValues()) {
        QJsonObject record = writeRecord();
        record.insert(ParameterKeys::itemName, itemName);
        return record;
    }
    keepRecord();
    keepItemName(itemName);
    return m_record;
}

void ContentViewer::keepItemName(const QString &itemName)
{
    // Compared first: inserting into the kept record would detach it from the copy handed
    // out last time, which is the very copy this avoids.
    const QJsonValue kept = m_record.value(ParameterKeys::itemName);
    if (!kept.isString() || kept.toString() != itemName)
        m_record.insert(ParameterKeys::itemName, itemName);
}

const QStringList &ContentViewer::recordKeysOutsideValues() const
{
    static const QStringList none;
    return none;
}

void ContentViewer::keepRecord()
{
    // Copying, saving and removing many items write each record again and again; the
    // values rarely change in between, and then mostly the geometry only.
    if (m_record.isEmpty()) {
        m_record = writeRecord();
    } else {
        if (!m_values.isSharedWith(m_recordValues))
            updateRecord();
        updateKeysOutsideValues();
    }
    m_recordValues = m_values;
}

void ContentViewer::updateKeysOutsideValues()
{
    updateRecordKeys(recordKeysOutsideValues());
}

void ContentViewer::updateRecordKeys(const QStringList &keys)
{
    for (const QString &key : keys) {
        // Compared first: inserting would detach the kept record from the copy handed out.
        // A key the record does not hold is undefined, and stays left out.
        const QJsonValue kept = m_record.value(key);
        if (kept.isUndefined())
            continue;
        const QJsonValue now = QJsonValue::fromVariant(getValue(key));
        if (kept != now)
            m_record.insert(key, now);
    }
}

namespace {
// Exactly the same value: a QVariant comparison would also match values of other types
// or nearly equal numbers, which a record writes differently.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.userType() != b.userType())
        return false;
    switch (a.userType()) {
    case QMetaType::Int:
        return a.toInt() == b.toInt();
    case QMetaType::Bool:
        return a.toBool() == b.toBool();
    case QMetaType::QString:
        return a.toString() == b.toString();
    default:
        return false;
    }
}
}

void ContentViewer::storeValue(const QString &key, const QVariant &value)
{
    const auto held = m_values.constFind(key);
    if (held == m_values.cend() || !sameValue(*held, value))
        m_values[key] = value;
}

void ContentViewer::updateRecord()
{
    // Only the values that differ from those the record was written from are written again.
    if (m_values.size() != m_recordValues.size()) {
        m_record = writeRecord();
        return;
    }
    const auto definitions = getValueNameTypeDefinition();
    const auto inRecord = [&definitions](const QString &key) {
        return key == ParameterKeys::type
            || std::any_of(definitions.begin(), definitions.end(),
                [&key](const Definition &definition) { return definition.first == key; });
    };
    auto then = m_recordValues.cbegin();
    for (auto now = m_values.cbegin(); now != m_values.cend(); ++now, ++then) {
        if (now.key() != then.key()) {
            m_record = writeRecord();
            return;
        }
        if (!sameValue(now.value(), then.value()) && inRecord(now.key()))
            m_record.insert(now.key(), QJsonValue::fromVariant(getValue(now.key())));
    }
}

QJsonObject ContentViewer::writeRecord()
{
    QJsonObject record;
    record.insert(
        ParameterKeys::type, QJsonValue::fromVariant(m_values.value(ParameterKeys::type)));
    const auto definitions = getValueNameTypeDefinition();
    for (const auto &definition : definitions)
        record.insert(definition.first, QJsonValue::fromVariant(getValue(definition.first)));
    return record;
}

namespace {
bool isNumber(const QJsonValue &value)
{
    bool whole = false;
    value.toString().trimmed().toLongLong(&whole);
    return value.isDouble() || whole;
}

// The record's value as the parameter takes it in. A value of a JSON type that the
// parameter cannot read (a list or an object; for a number also text that is no number)
// becomes what the content makes of it, once: 0, false or empty text, and for the geometry
// that limited to the canvas. The record written later then says what the item shows.
// Numbers, texts and switches are kept as they are read; null and a missing value stay
// empty values, written as null (or empty text), but for the geometry, which the frame
// takes as 0.
QVariant readValue(ParameterKinds::ValueType kind, const QString &key, const QJsonValue &value)
{
    const bool geometry = GeometryBounds::minimum(key).isValid();
    if ((value.isUndefined() || value.isNull()) && !geometry)
        return {};
    const bool readable = value.isDouble() || value.isString() || value.isBool();
    switch (kind) {
    case ParameterKinds::Int:
        if (isNumber(value) || (value.isBool() && !geometry))
            return GeometryBounds::valueFromRecord(key, value);
        // Read as a number, an empty text is an empty value as well.
        if (value.isString() && value.toString().trimmed().isEmpty() && !geometry)
            return {};
        return GeometryBounds::valueFromRecord(key, QJsonValue(value.toVariant().toInt()));
    case ParameterKinds::Bool:
        return readable ? value.toVariant() : QVariant(false);
    default:
        return readable ? value.toVariant() : QVariant(QString());
    }
}
}

bool ContentViewer::fromJson(QJsonObject record)
{
    bool result = true;
    const auto definitions = getValueNameTypeDefinition();
    m_applyingRecord = true;
    for (const auto &definition : definitions) {
        const QString &key = definition.first;
        if (!m_values.contains(key)) {
            result = false;
            continue;
        }
        setValue(key, readValue(definition.second, key, record.value(key)));
    }
    m_applyingRecord = false;
    anyValueChanged();
    // Kept from the start: the first copy or save after an open would otherwise write every
    // record again, which costs more than the copy itself.
    if (recordFollowsValues()) {
        keepRecord();
        // With the item's name, which the frame reads from the same record.
        const QJsonValue itemName = record.value(ParameterKeys::itemName);
        if (itemName.isString())
            keepItemName(itemName.toString());
    }
    emit recordApplied();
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
    QWidget *item = frameWidget();
    if (!item)
        return;
    // All four values are read first: every move or resize stores the frame's geometry back
    // into m_values, which must not overwrite a requested value that has not been applied
    // yet. They are applied in the order of the map's keys: the sizes "H", "W" before the
    // positions "X", "Y".
    enum Edge { Height, Width, Left, Top };
    struct Request
    {
        Edge edge;
        bool present;
        int value;
    };
    Request requests[]
        = { { Height, false, 0 }, { Width, false, 0 }, { Left, false, 0 }, { Top, false, 0 } };
    static const QString keys[]
        = { ParameterKeys::h, ParameterKeys::w, ParameterKeys::x, ParameterKeys::y };
    for (Request &request : requests) {
        const auto it = m_values.constFind(keys[request.edge]);
        if (it != m_values.cend()) {
            request.present = true;
            request.value = it.value().toInt();
        }
    }
    // A value the frame already has changes nothing and is passed over.
    for (const Request &request : requests) {
        if (!request.present)
            continue;
        switch (request.edge) {
        case Height:
            if (request.value != item->height())
                item->resize(item->width(), request.value);
            break;
        case Width:
            if (request.value != item->width())
                item->resize(request.value, item->height());
            break;
        case Left:
            if (request.value != item->x())
                item->move(request.value, item->y());
            break;
        case Top:
            if (request.value != item->y())
                item->move(item->x(), request.value);
            break;
        }
    }
}

void ContentViewer::storeGeometryValues(QRect geometry)
{
    // A kept record that was up to date stays so: the new geometry is written into it here,
    // so that the next copy or save after a drag compares no values.
    const bool recordUpToDate
        = recordFollowsValues() && !m_record.isEmpty() && m_values.isSharedWith(m_recordValues);
    storeValue(ParameterKeys::x, geometry.x());
    storeValue(ParameterKeys::y, geometry.y());
    storeValue(ParameterKeys::w, geometry.width());
    storeValue(ParameterKeys::h, geometry.height());
    // Only a value that changed parts m_values from the record's values; the record gets it.
    if (recordUpToDate && !m_values.isSharedWith(m_recordValues)) {
        static const QStringList geometryKeys
            = { ParameterKeys::x, ParameterKeys::y, ParameterKeys::w, ParameterKeys::h };
        updateRecordKeys(geometryKeys);
        m_recordValues = m_values;
    }
}

void ContentViewer::storeAndAnnounceGeometry(QRect geometry)
{
    const QWidget *item = frameWidget();
    const QRect own = item ? item->geometry() : this->geometry();
    const bool resized = own.width() != m_values.value(ParameterKeys::w).toInt()
        || own.height() != m_values.value(ParameterKeys::h).toInt();
    storeGeometryValues(own);
    emit valueChanged(ParameterKeys::x, geometry.x());
    emit valueChanged(ParameterKeys::y, geometry.y());
    emit valueChanged(ParameterKeys::w, geometry.width());
    emit valueChanged(ParameterKeys::h, geometry.height());
    // A move changes where the content is shown, not what it shows: moving the frame has
    // the canvas repaint both places already. Marking every moved content for repainting
    // as well made dragging N items cost N times the items above each.
    if (resized)
        anyValueChanged();
}
