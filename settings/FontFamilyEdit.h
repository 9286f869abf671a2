/*
 * Declares the font family editor, whose list can grow while values are being set.
 */
#pragma once

#include "settings/VariableEdit.h"

class QComboBox;

// Font family editor offering the families registered at start.
class FontFamilyEdit final : public VariableEdit
{
    Q_OBJECT
public:
    explicit FontFamilyEdit(QWidget *parent = nullptr);

    // A non-empty family missing from the list is inserted at the top; an empty one leaves the
    // selection alone.
    void setValue(QString key, QVariant value) override;
    QString getKey() override;
    QVariant getValue() override;
    ParameterKinds::ValueType getValueType() override { return ParameterKinds::FontFamily; }
    QComboBox *comboBox() const { return m_comboBox; }
public slots:
    // Appends to the list that the constructor has already filled.
    void setAvailableValues(QStringList values);
    void valueChanged(QString value);

private:
    QComboBox *m_comboBox = nullptr;
    QString m_key;
};
