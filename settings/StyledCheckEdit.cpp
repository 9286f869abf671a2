/*
 * Shows a boolean as a picture instead of a captioned box. The key is therefore held in a member,
 * and setIcons supplies the pictures through a style sheet on the editor. State changes, whether
 * clicked or set, leave through valueChanged as valueEdited.
 */
#include "settings/StyledCheckEdit.h"
#include "settings/DesignerLog.h"

#include <QCheckBox>
#include <QDebug>
#include <QVBoxLayout>

StyledCheckEdit::StyledCheckEdit(QWidget *parent) : VariableEdit(parent)
{
    m_checkBox = new QCheckBox(this);
    auto *layout = new QVBoxLayout(this);
    // Without margins the 30 pixel indicator can fill the whole editor, which setIcons fixes at 30
    // x 30.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_checkBox, 0, Qt::AlignCenter);
    connect(m_checkBox, &QCheckBox::stateChanged, this, &StyledCheckEdit::valueChanged);
}

void StyledCheckEdit::setValue(QString key, QVariant value)
{
    // Stored before setChecked, which may report the change immediately under this key.
    m_key = key;
    m_checkBox->setChecked(value.toBool());
}

QString StyledCheckEdit::getKey()
{
    return m_key;
}

QVariant StyledCheckEdit::getValue()
{
    return m_checkBox->isChecked();
}

void StyledCheckEdit::setIcons(QString checked, QString unchecked, QString uncheckedHover)
{
    // Quotes keep a path with spaces or brackets in one piece inside url().
    const QString quote(QLatin1Char('"'));
    // The hover rule adds a condition to the unchecked rule and so overrides it under the pointer.
    // The checked state has one picture, with or without hover.
    setStyleSheet(QStringLiteral("QCheckBox::indicator    {        width:30;        height:30;"
                                 "        background-repeat :no-repeat;"
                                 "        background-position:center;    }"
                                 "        QCheckBox::indicator::unchecked{background-image: url(")
        + quote + unchecked + quote
        + QStringLiteral(");}    QCheckBox::indicator::unchecked::hover"
                         "{background-image: url(")
        + quote + uncheckedHover + quote
        + QStringLiteral(");}    QCheckBox::indicator::checked{background-image: url(") + quote
        + checked + quote + QStringLiteral(");}"));
    setFixedSize(30, 30);
}

void StyledCheckEdit::valueChanged()
{
    qCDebug(lcDesigner) << "void StyledCheckEdit::valueChanged(int value)";
    emit valueEdited(m_key, m_checkBox->isChecked());
}
