#include "content/ContentSettingsPanel.h"

#include "content/ContentViewer.h"
#include "settings/VariableEdit.h"

#include <QFrame>
#include <QTreeWidget>

ContentSettingsPanel::ContentSettingsPanel(ContentViewer *content, QWidget *panel)
    : m_content(content), m_panel(panel)
{
}

void ContentSettingsPanel::wireEditor(VariableEdit *, const QString &, bool) {}

void ContentSettingsPanel::addAreaSection(VariableEdit *, VariableEdit *, VariableEdit *, VariableEdit *) {}

QFrame *ContentSettingsPanel::addBasicSection()
{
    return addSection(QStringLiteral("Basic Properties"));
}

QFrame *ContentSettingsPanel::addSection(const QString &)
{
    return new QFrame(m_panel);
}

void ContentSettingsPanel::finish() {}
