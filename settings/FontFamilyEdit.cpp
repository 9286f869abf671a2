#include "settings/FontFamilyEdit.h"

FontFamilyEdit::FontFamilyEdit(QWidget *parent) : VariableEdit(parent) {}

void FontFamilyEdit::setValue(QString, QVariant) {}

QString FontFamilyEdit::getKey() { return {}; }

QVariant FontFamilyEdit::getValue() { return {}; }
void FontFamilyEdit::setAvailableValues(QStringList) {}
void FontFamilyEdit::valueChanged(QString) {}
