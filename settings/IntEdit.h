#pragma once

#include "settings/VariableEdit.h"

class QLabel;
class QSpinBox;

// Integer editor: a caption and a spin box that clamps to the content's bounds.
class IntEdit final : public VariableEdit
{
    Q_OBJECT
public:
    explicit IntEdit(QWidget *parent = nullptr);

    void setValue(QString key, QVariant value) override;
    QString getKey() override;
    QVariant getValue() override;
    ParameterKinds::ValueType getValueType() override { return ParameterKinds::Int; }
    void setLabel(QString text);
    QSpinBox *spinBox() const { return m_spinBox; }
public slots:
    void valueChanged(int value);

private:
    QLabel *m_label = nullptr;
    QSpinBox *m_spinBox = nullptr;
    QString m_key;
};
