/*
 * Declares the picture toggle, which takes its size and pictures from setIcons, not from its
 * constructor.
 */
#pragma once

#include "settings/VariableEdit.h"

class QCheckBox;

// On/off editor drawn as a 30 x 30 picture toggle.
class StyledCheckEdit final : public VariableEdit
{
    Q_OBJECT
public:
    explicit StyledCheckEdit(QWidget *parent = nullptr);

    void setValue(QString key, QVariant value) override;
    QString getKey() override;
    QVariant getValue() override;
    ParameterKinds::ValueType getValueType() override { return ParameterKinds::Bool; }
    // Takes image paths for use in a style sheet; a later call replaces the earlier pictures.
    void setIcons(QString checked, QString unchecked, QString uncheckedHover);
    QCheckBox *checkBox() const { return m_checkBox; }
public slots:
    void valueChanged();

private:
    QCheckBox *m_checkBox = nullptr;
    // The check box carries no text, so the key is remembered here.
    QString m_key;
};
