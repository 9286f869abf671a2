#pragma once

#include "settings/ParameterKinds.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QRect>
#include <QVariant>
#include <QVector>
#include <QWidget>

class ContentFrame;
class QPainter;
class ScreenItem;
class VariableEdit;

// Base of every item content: keeps the item's parameters, answers bounds and choices,
// follows the frame's geometry, writes and reads the item record and builds the settings panel.
class ContentViewer : public QWidget
{
    Q_OBJECT
public:
    using Parameters = ParameterKinds;
    using Definition = QPair<QString, Parameters::ValueType>;

    explicit ContentViewer(ContentFrame *frame);

    virtual QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() = 0;
    virtual void anyValueChanged() = 0;
    virtual QStringList getEnumsFor(QString enumName);
    virtual void setValues(QVariantMap values);
    virtual QVariantMap getValues();
    virtual void setValue(QString key, QVariant value);
    virtual QVariant getValue(QString key);
    // The value as the user sees it while changing it in place, before it is recorded;
    // getValue at any other time.
    virtual QVariant valueInPlace(const QString &key) { return getValue(key); }
    virtual void storeGeometry(QRect geometry) = 0;
    virtual void finishEditing();
    virtual QVariant getMinValue(QString key) = 0;
    virtual QVariant getMaxValue(QString key) = 0;
    virtual void buildSettingsPanel(QWidget *panel) = 0;

    QJsonObject toJson();
    // The record with the item's name in it, under "ScreenItemName", as the frame writes it.
    // A kept record keeps the name as well, so that copying or saving many items does not
    // copy every record again to add it.
    QJsonObject toJsonWithName(const QString &itemName);
    bool fromJson(QJsonObject record);

    // True while the content cannot show all of itself in its item (a text cut at the
    // item's edges); overflowChanged announces each change.
    virtual bool isOverflowing() const { return false; }

    // The editors of the open settings panel, in creation order; not owned.
    QList<VariableEdit *> &editors() { return m_editors; }

    // The frame the content lives in, as the canvas knows it; null without one.
    ScreenItem *frame() const;
    // The frame as a widget: its geometry is the item's, its parent the canvas.
    QWidget *frameWidget() const;
    // The size of the canvas the frame is on; invalid without a frame or a canvas.
    QSize canvasSize() const;
    // Paints the frame's border and handles over what widget, the content or one of its
    // children, has just painted; the widget of the content that paints last calls it.
    void paintFrameMarks(QPainter *painter, const QWidget *widget) const;
    // Hands a repaint that Qt scheduled for the widget, the content or one of its children,
    // on to the frame, whose repaint paints the same pixels; answers whether it did.
    bool handRepaintToFrame(const QWidget *widget, QEvent *event) const;

signals:
    void valueChanged(QString key, QVariant value);
    void overflowChanged(bool overflowing);
    // A whole record was applied (opened, undone, redone): any value may be another now.
    void recordApplied();
    // The user is changing the value in place (typing into a text item); valueInPlace
    // answers what it is so far. It is recorded, and becomes a step, when the edit ends.
    void changingInPlace(const QString &key);

public slots:
    void newGeometrySlot(QRect geometry);
    // A value the user edited in the panel: through the frame and its canvas, which record
    // the step; applied directly when the content has no frame.
    void editValue(QString key, QVariant value);

protected:
    bool event(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    // Moves and resizes the frame from "X", "Y", "W", "H", in the map's key order.
    void applyGeometry();
    // Stores the geometry into "X", "Y", "W", "H" with storeValue; a kept record that was up
    // to date gets the values that changed, and so stays up to date.
    void storeGeometryValues(QRect geometry);
    // Stores the frame's geometry into "X", "Y", "W", "H" and announces each value; a new
    // size also runs anyValueChanged.
    void storeAndAnnounceGeometry(QRect geometry);

    // True while fromJson applies the record's values one by one, before its final
    // anyValueChanged; a content may hold back work that only the final state needs.
    bool isApplyingRecord() const { return m_applyingRecord; }

    // Writes the value unless m_values holds it already (of the same type). Writing would
    // part m_values from the kept record's copy of it, and every item would then hold two
    // copies of its values where one does (a frame shown or moved to where it is).
    void storeValue(const QString &key, const QVariant &value);

    // The user changed a value in place (typing into a text item): every keystroke, and
    // the end of the edit with the value held before.
    void reportChangingInPlace(const QString &key);
    void reportEditedInPlace(const QString &key, const QVariant &previous);
    // Tells the frame, then emits overflowChanged.
    void reportOverflowing(bool overflowing);

    // True for a content whose record is made of m_values, each value answered by getValue
    // from that value alone, but for the keys of recordKeysOutsideValues: its record is kept,
    // and written again only where m_values has been written since.
    virtual bool recordFollowsValues() const { return false; }
    // The record's keys that getValue answers from more than m_values (the frame's geometry,
    // an alignment kept apart): a kept record has them answered again each time it is read.
    virtual const QStringList &recordKeysOutsideValues() const;

    QVariantMap m_values;
    QList<VariableEdit *> m_editors;

private:
    QJsonObject writeRecord();
    void updateRecord();
    void updateKeysOutsideValues();
    // Writes the keys into the kept record as getValue answers them, where they differ.
    void updateRecordKeys(const QStringList &keys);
    // Brings the kept record up to the values (contents whose record follows their values).
    void keepRecord();
    // Puts the item's name into the kept record, unless it holds that name already.
    void keepItemName(const QString &itemName);

    ContentFrame *m_frame = nullptr;
    bool m_applyingRecord = false;
    // The last record written and the values it was written from. The copy shares
    // m_values' data until m_values is written, which detaches m_values from it; then the
    // two are compared.
    QJsonObject m_record;
    QVariantMap m_recordValues;
};
