#pragma once

#include <QListWidget>
#include <QPointer>
#include <QVector>

class Screen;
class ScreenItem;

// The list of the canvas's items, top of the stack first, each with its type's icon and
// name. It reaches every item, also one hidden under others, outside the canvas or of no
// size: a click selects (Ctrl and Shift extend), a double click renames, dragging a row
// restacks, Delete deletes. It follows the canvas's changes and selection.
class LayersPanel final : public QListWidget
{
    Q_OBJECT
public:
    explicit LayersPanel(QWidget *parent = nullptr);

    void setScreen(Screen *screen);
    // The item a row shows; null for none.
    ScreenItem *itemOfRow(int row) const;
    int rowOf(ScreenItem *item) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Asked for by every change of the items: a document of many items read at once is
    // listed once, when control returns to the event loop.
    bool isOwnRowDrag(const QDropEvent *event) const;
    void scheduleRebuild();
    void rebuild();
    void followSelection();
    void selectionEdited();
    void rowRenamed(QListWidgetItem *row);

    QPointer<Screen> m_screen;
    // The item of each row, top first.
    QVector<QPointer<ScreenItem>> m_rowItems;
    bool m_rebuildPending = false;
    // While the list shows what the canvas holds, its own signals are not the user's.
    bool m_following = false;
};
