#include "settings/IntEdit.h"
#include "settings/DesignerLog.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {
const int valueLimit = 0x0FFFFFFF;
}

IntEdit::IntEdit(QWidget *parent) : VariableEdit(parent)
{
    m_label = new QLabel(this);
    m_label->hide();
    m_spinBox = new QSpinBox(this);
    m_spinBox->setRange(-valueLimit, valueLimit);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    layout->addWidget(m_spinBox);

    connect(m_spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &IntEdit::valueChanged);
}

void IntEdit::setValue(QString key, QVariant value)
{
    if (key != m_key) {
        m_key = key;
        setLabel(key);
    }
    // A value set from the item is its true value. Showing it opens the range again (an
    // edit beyond the bounds narrowed it), so that every value the bounds allow now can be
    // typed; each edit is held to the bounds as they are then.
    const int shown = value.toInt();
    const QSignalBlocker blocker(m_spinBox);
    m_spinBox->setRange(qMin(-valueLimit, shown), qMax(valueLimit, shown));
    m_spinBox->setValue(shown);
}

QString IntEdit::getKey()
{
    return m_key;
}

QVariant IntEdit::getValue()
{
    return m_spinBox->value();
}

void IntEdit::setLabel(QString text)
{
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
}

void IntEdit::valueChanged(int value)
{
    qCDebug(lcDesigner) << "void IntEdit::valueChanged(int value)";
    // Bounds are asked at every change: they follow the item's position and the canvas size.
    const QVariant max = emit getMax(m_key);
    const QVariant min = emit getMin(m_key);
    // Narrowing the range moves the box's value; that move is this same edit, not a second one.
    const QSignalBlocker blocker(m_spinBox);
    if (max.isValid() && max.toInt() < value) {
        m_spinBox->setMaximum(max.toInt());
        value = max.toInt();
    }
    if (min.isValid() && min.toInt() > value) {
        m_spinBox->setMinimum(min.toInt());
        value = min.toInt();
    }
    emit valueEdited(m_key, value);
}
