#include "settings/CheckEdit.h"

CheckEdit::CheckEdit(QWidget *parent) : VariableEdit(parent) {}

void CheckEdit::setValue(QString, QVariant) {}

QString CheckEdit::getKey() { return {}; }

QVariant CheckEdit::getValue() { return {}; }
void CheckEdit::valueChanged() {}
