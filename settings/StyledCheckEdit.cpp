#include "settings/StyledCheckEdit.h"

StyledCheckEdit::StyledCheckEdit(QWidget *parent) : VariableEdit(parent) {}

void StyledCheckEdit::setValue(QString, QVariant) {}

QString StyledCheckEdit::getKey() { return {}; }

QVariant StyledCheckEdit::getValue() { return {}; }
void StyledCheckEdit::setIcons(QString, QString, QString) {}
void StyledCheckEdit::valueChanged() {}
