#pragma once

#include <QString>
#include <QVariant>

class QFrame;
class QTreeWidget;
class QWidget;
class ContentViewer;
class VariableEdit;

// Builds the frame every content's settings panel shares: a tree with the collapsible
// sections "Area (px)" and "Basic Properties", editors wired straight to the content, and
// the refresh that brings the content's announcements back into the editors.
//
// Use from a content's buildSettingsPanel:
//     ContentSettingsPanel builder(this, panel);
//     auto *x = builder.addEditor(new IntEdit(panel), "X", true);   // ... "Y", "W", "H"
//     ... the content's own editors ...
//     builder.addAreaSection(x, y, w, h);
//     QFrame *basic = builder.addBasicSection();  // lay out the content's editors in it
//     builder.finish();
class ContentSettingsPanel final
{
public:
    ContentSettingsPanel(ContentViewer *content, QWidget *panel);

    // Initialises the editor with the content's value of key, connects its edits to the
    // content's setValue (and, with bounds, getMin/getMax to the content's bounds), shows it
    // and appends it to the content's editor list. Returns the editor.
    template <class Editor>
    Editor *addEditor(Editor *editor, const QString &key, bool bounds = false)
    {
        wireEditor(editor, key, bounds);
        return editor;
    }

    // "Area (px)": X and Y in the first row, H left of W in the second.
    void addAreaSection(VariableEdit *x, VariableEdit *y, VariableEdit *w, VariableEdit *h);
    // "Basic Properties": an empty frame whose layout the content fills.
    QFrame *addBasicSection();
    // Adds the tree to the panel, shows it and connects editor destruction and the content's
    // announcements of a value or a whole record.
    void finish();

    QTreeWidget *tree() const { return m_tree; }

    // Shows value in the first editor of the content's list whose key is key, with that
    // editor's signals blocked; nothing when no editor has the key.
    static void refreshEditor(ContentViewer *content, const QString &key, const QVariant &value);

private:
    void wireEditor(VariableEdit *editor, const QString &key, bool bounds);
    QFrame *addSection(const QString &title);

    ContentViewer *m_content = nullptr;
    QWidget *m_panel = nullptr;
    QTreeWidget *m_tree = nullptr;
};
