#include "settings/SettingsEditor.h"

SettingsEditor::SettingsEditor(QWidget *parent) : QScrollArea(parent) {}

void SettingsEditor::setActiveItem(ScreenItem *) {}

void SettingsEditor::itemDeleted(QObject *) {}
