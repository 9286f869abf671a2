/*
 * Declares the boolean editor whose key lives in the visible caption of its check box.
 */
#pragma once

#include "settings/VariableEdit.h"

class QCheckBox;

// On/off editor: a check box labelled with the key.
class CheckEdit final : public VariableEdit
{
    Q_OBJECT
public:
    explicit CheckEdit(QWidget *parent = nullptr);

    void setValue(QString key, QVariant value) override;
    QString getKey() override;
    QVariant getValue() override;
    ParameterKinds::ValueType getValueType() override { return ParameterKinds::Bool; }
    QCheckBox *checkBox() const { return m_checkBox; }
public slots:
    void valueChanged();

private:
    // A child of this widget, deleted with it. Changing its text from outside through checkBox()
    // also changes what getKey returns.
    QCheckBox *m_checkBox = nullptr;
};
