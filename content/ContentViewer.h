#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QRect>
#include <QVariant>
#include <QVector>
#include <QWidget>

class ScreenItem;
class VariableEdit;

// Base of every item content: keeps the item's parameters, answers bounds and choices,
// follows the frame's geometry, writes and reads the item record and builds the settings panel.
class ContentViewer : public QWidget
{
    Q_OBJECT
public:
    struct Parameters
    {
        enum ValueType {
            Int = 0,
            String = 1,
            Enum = 2,
            FontFamily = 3,
            Bool = 4,
            Color = 5,
            FilePath = 6
        };
    };
    using Definition = QPair<QString, Parameters::ValueType>;

    explicit ContentViewer(ScreenItem *frame);

    virtual QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() = 0;
    virtual void anyValueChanged() = 0;
    virtual QStringList getEnumsFor(QString enumName);
    virtual void setValues(QVariantMap values);
    virtual QVariantMap getValues();
    virtual void setValue(QString key, QVariant value);
    virtual QVariant getValue(QString key);
    virtual void storeGeometry(QRect geometry) = 0;
    virtual void finishEditing();
    virtual QVariant getMinValue(QString key) = 0;
    virtual QVariant getMaxValue(QString key) = 0;
    virtual void buildSettingsPanel(QWidget *panel) = 0;

    QJsonObject toJson();
    bool fromJson(QJsonObject record);

    // The editors of the open settings panel, in creation order; not owned.
    QList<VariableEdit *> &editors() { return m_editors; }

    ScreenItem *frame() const;

signals:
    void valueChanged(QString key, QVariant value);

public slots:
    void newGeometrySlot(QRect geometry);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    // Moves and resizes the frame from "X", "Y", "W", "H", in the map's key order.
    void applyGeometry();
    // Stores the frame's geometry into "X", "Y", "W", "H" and announces each value.
    void storeAndAnnounceGeometry(QRect geometry);

    // True while fromJson applies the record's values one by one, before its final
    // anyValueChanged; a content may hold back work that only the final state needs.
    bool isApplyingRecord() const { return m_applyingRecord; }

    QVariantMap m_values;
    QList<VariableEdit *> m_editors;

private:
    bool m_applyingRecord = false;
};
