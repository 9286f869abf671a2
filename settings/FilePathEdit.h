/*
 * Declares the path editor, in which the caption and the line edit themselves hold key and value,
 * so no copies have to be kept in step.
 */
#pragma once

#include "settings/VariableEdit.h"

class QLabel;
class QLineEdit;
class QPushButton;

// File path editor: a caption, the path and a "..." button opening the file dialog.
class FilePathEdit final : public VariableEdit
{
    Q_OBJECT
public:
    explicit FilePathEdit(QWidget *parent = nullptr);

    void setValue(QString key, QVariant value) override;
    QString getKey() override;
    QVariant getValue() override;
    ParameterKinds::ValueType getValueType() override { return ParameterKinds::FilePath; }
    QLineEdit *lineEdit() const { return m_lineEdit; }
    QPushButton *button() const { return m_button; }
public slots:
    void valueChanged(QString value);
    // Takes the flag that the button's clicked signal carries; the slot ignores it.
    void selectFileButtonClicked(bool checked);

private:
    // Its text is what getKey returns, so it must stay equal to the key.
    QLabel *m_label = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    QPushButton *m_button = nullptr;
};
