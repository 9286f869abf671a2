#include "settings/IntEdit.h"

IntEdit::IntEdit(QWidget *parent) : VariableEdit(parent) {}

void IntEdit::setValue(QString, QVariant) {}

QString IntEdit::getKey() { return {}; }

QVariant IntEdit::getValue() { return {}; }
void IntEdit::setLabel(QString) {}
void IntEdit::valueChanged(int) {}
