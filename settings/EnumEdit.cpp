/*
 * Offers a fixed list of texts and reports the chosen one under a key kept apart from the caption.
 * Selections by the user and by setValue both pass through currentTextChanged to valueChanged,
 * which emits valueEdited.
 */
#include "settings/EnumEdit.h"
#include "settings/DesignerLog.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>

EnumEdit::EnumEdit(QWidget *parent) : VariableEdit(parent)
{
    m_label = new QLabel(this);
    m_label->hide();
    m_comboBox = new QComboBox(this);
    m_comboBox->setEditable(false);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    layout->addWidget(m_comboBox);

    connect(m_comboBox, &QComboBox::currentTextChanged, this, &EnumEdit::valueChanged);
}

void EnumEdit::setValue(QString key, QVariant value)
{
    if (key != m_key) {
        m_key = key;
        m_label->setText(key);
    }
    // A caption emptied by setLabel stays hidden for as long as the key stays the same.
    m_label->setVisible(!m_label->text().isEmpty());
    // The match is exact and case-sensitive. For a text not in the list findText gives -1, and the
    // previous selection stays, so getValue may differ from the value passed in.
    const int index = m_comboBox->findText(value.toString());
    if (index >= 0)
        m_comboBox->setCurrentIndex(index);
}

QString EnumEdit::getKey()
{
    return m_key;
}

QVariant EnumEdit::getValue()
{
    return m_comboBox->currentText();
}

void EnumEdit::setLabel(QString text)
{
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
}

void EnumEdit::setAvailableValues(QStringList values)
{
    // Choices are appended to those already there. The first one added to an empty box becomes
    // current, which runs valueChanged with the key held at that moment.
    m_comboBox->addItems(values);
}

void EnumEdit::valueChanged(QString value)
{
    qCDebug(lcDesigner) << "void EnumEdit::valueChanged(int value)";
    emit valueEdited(m_key, value);
}
