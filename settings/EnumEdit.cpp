#include "settings/EnumEdit.h"

EnumEdit::EnumEdit(QWidget *parent) : VariableEdit(parent) {}

void EnumEdit::setValue(QString, QVariant) {}

QString EnumEdit::getKey() { return {}; }

QVariant EnumEdit::getValue() { return {}; }
void EnumEdit::setLabel(QString) {}
void EnumEdit::setAvailableValues(QStringList) {}
void EnumEdit::valueChanged(QString) {}
