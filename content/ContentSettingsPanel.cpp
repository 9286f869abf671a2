#include "content/ContentSettingsPanel.h"

#include "content/ContentViewer.h"
#include "settings/CategoryButton.h"
#include "settings/VariableEdit.h"

#include <QFrame>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

ContentSettingsPanel::ContentSettingsPanel(ContentViewer *content, QWidget *panel)
    : m_content(content), m_panel(panel)
{
    if (!m_content || !m_panel)
        return;
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(m_panel);
    m_tree->setHeaderHidden(true);
    // Only a frame for the sections: Tab goes to their editors, never to the tree itself.
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->clear();
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(0);
    // As tall as its sections, folded or not, so that it never scrolls itself: the settings
    // editor around it is the panel's one scroll area, for the wheel too.
    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_tree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
}

void ContentSettingsPanel::wireEditor(VariableEdit *editor, const QString &key, bool bounds)
{
    if (!m_tree || !editor)
        return;
    // The bounds are there when the first value is shown; the value is shown before the
    // edits are connected, so it is not an edit.
    if (bounds) {
        QObject::connect(editor, &VariableEdit::getMin, m_content, &ContentViewer::getMinValue);
        QObject::connect(editor, &VariableEdit::getMax, m_content, &ContentViewer::getMaxValue);
    }
    editor->setValue(key, m_content->getValue(key));
    QObject::connect(editor, &VariableEdit::valueEdited, m_content, &ContentViewer::editValue);
    editor->show();
    m_content->editors().append(editor);
}

void ContentSettingsPanel::addAreaSection(
    VariableEdit *x, VariableEdit *y, VariableEdit *w, VariableEdit *h)
{
    QFrame *frame = addSection(QStringLiteral("Area (px)"));
    if (!frame)
        return;
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(5);
    grid->addWidget(x, 1, 0);
    grid->addWidget(y, 1, 1);
    grid->addWidget(h, 2, 0);
    grid->addWidget(w, 2, 1);
}

QFrame *ContentSettingsPanel::addBasicSection()
{
    return addSection(QStringLiteral("Basic Properties"));
}

QFrame *ContentSettingsPanel::addSection(const QString &title)
{
    if (!m_tree)
        return nullptr;
    auto *item = new QTreeWidgetItem;
    m_tree->addTopLevelItem(item);
    // The child row exists before the header unfolds the section.
    auto *child = new QTreeWidgetItem(item);
    child->setFlags(child->flags() & ~Qt::ItemIsEnabled);
    m_tree->setItemWidget(item, 0, new CategoryButton(title, m_tree, item));
    auto *frame = new QFrame(m_tree);
    m_tree->setItemWidget(child, 0, frame);
    return frame;
}

void ContentSettingsPanel::finish()
{
    if (!m_tree)
        return;
    m_panel->layout()->addWidget(m_tree);
    m_panel->show();

    ContentViewer *content = m_content;
    for (VariableEdit *editor : qAsConst(content->editors())) {
        // The editor pointer is only compared, never followed: it is half destroyed here.
        QObject::connect(editor, &QObject::destroyed, content,
            [content, editor] { content->editors().removeOne(editor); });
    }

    // Announcements reach the first editor of the key with its signals blocked, so a value
    // changed elsewhere is shown without travelling back as an edit. The connection ends
    // with the panel, so rebuilding the panel never stacks up refreshes.
    QObject::connect(content, &ContentViewer::valueChanged, m_panel,
        [content](QString key, QVariant value) { refreshEditor(content, key, value); });
    // A whole record applied shows again in every editor.
    QObject::connect(content, &ContentViewer::recordApplied, m_panel, [content] {
        const QList<VariableEdit *> editors = content->editors();
        for (VariableEdit *editor : editors) {
            const QSignalBlocker blocker(editor);
            editor->setValue(editor->getKey(), content->getValue(editor->getKey()));
        }
    });
}

void ContentSettingsPanel::refreshEditor(
    ContentViewer *content, const QString &key, const QVariant &value)
{
    const QList<VariableEdit *> &editors = content->editors();
    for (VariableEdit *editor : editors) {
        if (editor->getKey() == key) {
            const QSignalBlocker blocker(editor);
            editor->setValue(editor->getKey(), value);
            return;
        }
    }
}
