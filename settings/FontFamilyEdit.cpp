#include "settings/FontFamilyEdit.h"

#include "settings/DesignerLog.h"
#include "settings/FontFamilyRegistry.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>

FontFamilyEdit::FontFamilyEdit(QWidget *parent) : VariableEdit(parent)
{
    m_comboBox = new QComboBox(this);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_comboBox);
    setAvailableValues(FontFamilyRegistry::families());
    connect(m_comboBox, &QComboBox::currentTextChanged, this, &FontFamilyEdit::valueChanged);
}

void FontFamilyEdit::setValue(QString key, QVariant value)
{
    m_key = key;
    const QString family = value.toString();
    int index = m_comboBox->findText(family);
    // A family that is not among the registered ones (the default "Arial" comes from the
    // system) is offered first, so the box shows the font the text really uses.
    if (index < 0 && !family.isEmpty()) {
        m_comboBox->insertItem(0, family);
        index = 0;
    }
    if (index >= 0)
        m_comboBox->setCurrentIndex(index);
}

QString FontFamilyEdit::getKey()
{
    return m_key;
}

QVariant FontFamilyEdit::getValue()
{
    return m_comboBox->currentText();
}

void FontFamilyEdit::setAvailableValues(QStringList values)
{
    m_comboBox->addItems(values);
}

void FontFamilyEdit::valueChanged(QString value)
{
    qCDebug(lcDesigner) << "void FontFamilyEdit::valueChanged(int value)";
    emit valueEdited(m_key, value);
}
