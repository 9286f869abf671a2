#include "settings/FontColorEdit.h"

FontColorEdit::FontColorEdit(QWidget *parent) : VariableEdit(parent) {}

void FontColorEdit::setValue(QString, QVariant) {}

QString FontColorEdit::getKey() { return {}; }

QVariant FontColorEdit::getValue() { return {}; }
void FontColorEdit::colorSelectorClicked() {}
