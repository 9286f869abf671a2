#pragma once

#include "settings/VariableEdit.h"

#include <QColor>

class QPushButton;

// Colour editor: a button named after the key, opening the colour dialog, and a swatch.
class ColorEdit final : public VariableEdit
{
    Q_OBJECT
public:
    explicit ColorEdit(QWidget *parent = nullptr);

    void setValue(QString key, QVariant value) override;
    QString getKey() override;
    QVariant getValue() override;
    ParameterKinds::ValueType getValueType() override { return ParameterKinds::Color; }
    QPushButton *button() const { return m_button; }
signals:
    void colorChanged(QColor color);

public slots:
    void colorSelectorClicked();

private:
    void updateSwatch();

    QColor m_color;
    QWidget *m_swatch = nullptr;
    QPushButton *m_button = nullptr;
};
