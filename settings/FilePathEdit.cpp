#include "settings/FilePathEdit.h"

FilePathEdit::FilePathEdit(QWidget *parent) : VariableEdit(parent) {}

void FilePathEdit::setValue(QString, QVariant) {}

QString FilePathEdit::getKey() { return {}; }

QVariant FilePathEdit::getValue() { return {}; }
void FilePathEdit::valueChanged(QString) {}
void FilePathEdit::selectFileButtonClicked(bool) {}
