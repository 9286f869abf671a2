#include "settings/ColorEdit.h"

ColorEdit::ColorEdit(QWidget *parent) : VariableEdit(parent) {}

void ColorEdit::setValue(QString, QVariant) {}

QString ColorEdit::getKey() { return {}; }

QVariant ColorEdit::getValue() { return {}; }
void ColorEdit::colorSelectorClicked() {}
