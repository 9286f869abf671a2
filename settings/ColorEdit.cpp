/*
 * Keeps a colour as a QColor and exchanges it with the outside as text. setValue parses the text
 * and repaints the swatch without emitting anything, while a colour accepted in the dialog is
 * stored, shown and then reported. The button's caption holds the key and also titles the dialog.
 */
#include "settings/ColorEdit.h"
#include "settings/ColorText.h"
#include "settings/DesignerLog.h"

#include <QColorDialog>
#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// A text that names no colour gives an invalid colour, without the toolkit's warning.
QColor namedColor(const QString &name)
{
    return QColor::isValidColor(name) ? QColor(name) : QColor();
}
}

ColorEdit::ColorEdit(QWidget *parent) : VariableEdit(parent)
{
    m_button = new QPushButton(this);
    m_swatch = new QWidget(this);
    m_swatch->setFixedSize(20, 20);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_button);
    layout->addWidget(m_swatch);

    // The colour is still invalid here, so colorToText makes the swatch start out black.
    updateSwatch();
    connect(m_button, &QPushButton::clicked, this, &ColorEdit::colorSelectorClicked);
}

void ColorEdit::setValue(QString key, QVariant value)
{
    m_button->setText(key);
    m_color = namedColor(value.toString());
    updateSwatch();
}

QString ColorEdit::getKey()
{
    return m_button->text();
}

QVariant ColorEdit::getValue()
{
    // An unknown name passed to setValue is not kept: it reads back as "#000000".
    return colorToText(m_color);
}

void ColorEdit::colorSelectorClicked()
{
    qCDebug(lcDesigner) << "void ColorEdit::valueChanged(int value)";
    const QColor picked = QColorDialog::getColor(
        m_color, this, m_button->text(), QColorDialog::ColorDialogOptions());
    // A cancelled dialog gives an invalid colour: the colour stays as it was.
    if (!picked.isValid())
        return;
    m_color = picked;
    updateSwatch();
    // State and swatch are updated first, so a slot that calls getValue sees the new colour.
    emit valueEdited(m_button->text(), colorToText(m_color));
    emit colorChanged(m_color);
}

void ColorEdit::updateSwatch()
{
    m_swatch->setStyleSheet(QStringLiteral("background-color:") + colorToText(m_color));
}
