/*
 * Declares the choice editor, which needs its choices before its value: setValue can select just
 * what setAvailableValues has already added.
 */
#pragma once

#include "settings/VariableEdit.h"

class QLabel;
class QComboBox;

// Choice editor: a caption and a list of the parameter's choices.
class EnumEdit final : public VariableEdit
{
    Q_OBJECT
public:
    explicit EnumEdit(QWidget *parent = nullptr);

    void setValue(QString key, QVariant value) override;
    QString getKey() override;
    QVariant getValue() override;
    // The value is the text of the choice, not its index, hence String.
    ParameterKinds::ValueType getValueType() override { return ParameterKinds::String; }
    void setLabel(QString text);
    void setAvailableValues(QStringList values);
    QComboBox *comboBox() const { return m_comboBox; }
public slots:
    void valueChanged(QString value);

private:
    QLabel *m_label = nullptr;
    QComboBox *m_comboBox = nullptr;
    // Kept outside the label, because setLabel may reword or empty the caption without changing
    // the key.
    QString m_key;
};
