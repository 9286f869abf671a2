/*
 * Backs a boolean parameter with one check box, whose caption doubles as the store for the key. A
 * click and a setValue that flips the state both reach valueChanged, which passes key and state on
 * through valueEdited.
 */
#include "settings/CheckEdit.h"
#include "settings/DesignerLog.h"

#include <QCheckBox>
#include <QDebug>
#include <QVBoxLayout>

CheckEdit::CheckEdit(QWidget *parent) : VariableEdit(parent)
{
    m_checkBox = new QCheckBox(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_checkBox, 0, Qt::AlignCenter);
    connect(m_checkBox, &QCheckBox::stateChanged, this, &CheckEdit::valueChanged);
}

void CheckEdit::setValue(QString key, QVariant value)
{
    // The key goes in first: setChecked may emit stateChanged at once, and that report reads its
    // key from this caption.
    m_checkBox->setText(key);
    m_checkBox->setChecked(value.toBool());
}

QString CheckEdit::getKey()
{
    return m_checkBox->text();
}

QVariant CheckEdit::getValue()
{
    return m_checkBox->isChecked();
}

void CheckEdit::valueChanged()
{
    qCDebug(lcDesigner) << "void CheckEdit::valueChanged(int value)";
    emit valueEdited(m_checkBox->text(), m_checkBox->isChecked());
}
