/*
 * Declares the font colour editor, which keeps key and colour itself because its button shows a
 * fixed letter.
 */
#pragma once

#include "settings/VariableEdit.h"

#include <QColor>

class QToolButton;

// Font colour editor: a tool button whose letter shows the colour.
class FontColorEdit final : public VariableEdit
{
    Q_OBJECT
public:
    explicit FontColorEdit(QWidget *parent = nullptr);

    void setValue(QString key, QVariant value) override;
    QString getKey() override;
    QVariant getValue() override;
    ParameterKinds::ValueType getValueType() override { return ParameterKinds::Color; }
    QToolButton *button() const { return m_button; }
signals:
    // Follows valueEdited once a dialog is accepted; setValue does not emit it.
    void colorChanged(QColor color);

public slots:
    void colorSelectorClicked();

private:
    void updateStyle();

    // Invalid until a valid colour is set; getValue then gives "#000000".
    QColor m_color;
    QString m_key;
    QToolButton *m_button = nullptr;
};
