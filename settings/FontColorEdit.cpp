#include "settings/FontColorEdit.h"
#include "settings/ColorText.h"
#include "settings/DesignerLog.h"

#include <QColorDialog>
#include <QDebug>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// A text that names no colour gives an invalid colour, without the toolkit's warning.
QColor namedColor(const QString &name)
{
    return QColor::isValidColor(name) ? QColor(name) : QColor();
}
}

FontColorEdit::FontColorEdit(QWidget *parent) : VariableEdit(parent)
{
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral(" A  "));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_button);

    updateStyle();
    connect(m_button, &QToolButton::clicked, this, &FontColorEdit::colorSelectorClicked);
}

void FontColorEdit::setValue(QString key, QVariant value)
{
    m_key = key;
    m_color = namedColor(value.toString());
    updateStyle();
}

QString FontColorEdit::getKey()
{
    return m_key;
}

QVariant FontColorEdit::getValue()
{
    return colorToText(m_color);
}

void FontColorEdit::colorSelectorClicked()
{
    qCDebug(lcDesigner) << "void FontColorEdit::valueChanged(int value)";
    const QColor picked
        = QColorDialog::getColor(m_color, this, QString(), QColorDialog::ColorDialogOptions());
    // A cancelled dialog gives an invalid colour: the colour stays as it was.
    if (!picked.isValid())
        return;
    m_color = picked;
    updateStyle();
    emit valueEdited(m_key, colorToText(m_color));
    emit colorChanged(m_color);
}

void FontColorEdit::updateStyle()
{
    // The letter on the button is painted in the colour. A style sheet replaced before the
    // editor was first polished would not reach the button, which kept the first colour.
    ensurePolished();
    setStyleSheet(
        QStringLiteral("QToolButton{color:") + colorToText(m_color) + QStringLiteral(";}"));
}
