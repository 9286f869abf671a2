#pragma once

#include "items/ItemCanvas.h"
#include "screen/ItemsCommand.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QScopedValueRollback>
#include <QVector>
#include <QWidget>

class QImage;
class QShortcut;
class LayoutCommand;
class QUndoStack;
class ContentViewer;
class GuideOverlay;
class ScreenItem;

// The canvas: a widget of the layout's pixel size on which the items live as children,
// in stacking order, with the selection, the undo history and render mode. Every change of
// the layout goes through its operations, each of which pushes one step of the history that
// makes the change; the layout is edited while the history is away from its clean state
// (the state last saved or opened).
class Screen : public QWidget, public ItemCanvas
{
    Q_OBJECT

public:
    // The edge or centre line that Arrange's alignments line the selection up on.
    enum class Alignment { Left, Centre, Right, Top, Middle, Bottom };

    // Steps kept in the undo history; older ones are dropped.
    static const int undoLimit = 200;

    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    void addScreenItem(ScreenItem *item) override;
    ScreenItem *createItemFromJson(QJsonObject record);

    QJsonObject toJson() const;
    void fromJson(const QJsonObject &document);

    // Whether the layout differs from the one last saved or opened.
    bool isEdited() const;
    // The disk holds what the canvas shows (after a successful save).
    void markSaved();
    QColor backgroundColor() const { return m_backgroundColor; }
    bool isInRenderMode() const { return m_renderMode; }
    void restack();

    const QList<ScreenItem *> &allItems() const { return m_allItems; }
    QList<ScreenItem *> selectedItems() const override { return m_selectedItems; }

    // The item records of the selected items, bottom of the stack first.
    QJsonArray selectedItemsJson() const;
    // Whether the clipboard holds items that paste would add.
    static bool clipboardHasItems();

    // The type names the factory knows, in the order of the item-type panel.
    static bool isKnownItemType(const QString &typeName);

    QUndoStack *undoStack() const { return m_undoStack; }
    // Ends every in-place edit, so that the items hold what the user sees.
    void commitEditing();

    // Selection.
    void selectOnly(ScreenItem *item) override;
    void toggleSelected(ScreenItem *item) override;
    void clearActiveItem() override;
    void clearSelection() override;

    // While a step is applied or a document is read, the canvas and its frames take every
    // value exactly as given: no frame is cut at the canvas's edges, no step is recorded.
    class StepScope
    {
    public:
        explicit StepScope(Screen *screen) : m_rollback(screen->m_applyingSteps, true) { }

    private:
        QScopedValueRollback<bool> m_rollback;
    };
    bool isRestoring() const override { return m_applyingSteps; }

    // The number of the gesture a step of the given kind belongs to: the same as for the
    // step before while that step was of the same kind and nothing broke the gesture since,
    // else a new one. Steps merge only within one gesture.
    int gestureFor(const QString &kind);
    // Anything but the next step of the same gesture (a click, a save, an undo, another
    // key, field or selection) starts a new gesture.
    void breakGesture() override;

    // Changes of the layout, each one step.
    void itemChanged(ScreenItem *item) override;
    QSize canvasSize() const override { return size(); }
    void updateCanvas() override { update(); }
    bool outlinesShown() const override { return m_outlinesShown; }
    bool snapping() const { return m_snapping; }
    // How far an edge snaps: this many pixels of the view the canvas is seen in.
    static const int snapDistance = 5;
    GuideOverlay *guides() const { return m_guides; }
    void beginGeometryChange(const QList<ScreenItem *> &items) override;
    void endGeometryChange(const QString &stepName) override;
    QPoint moveSelectionBy(QPoint offset) override;
    QPoint dragSelectionBy(QPoint offset, bool snap) override;
    QPoint snapEdges(const QVector<qreal> &xs, const QVector<qreal> &ys, bool snap) override;
    void nudgeSelection(QPoint step) override;
    void pointerMoved(QPoint canvasPoint) override;
    void resizeSelection(QSize step) override;
    void setItemGeometry(ScreenItem *item, QRect geometry, const QString &stepName) override;
    void setItemValue(ScreenItem *item, const QString &key, const QVariant &value) override;
    void renameItem(ScreenItem *item, const QString &name) override;
    void valueEditedInPlace(
        ScreenItem *item, const QString &key, const QVariant &previous) override;
    void removeItems(const QList<ScreenItem *> &items) override;
    void duplicateItems(const QList<ScreenItem *> &items) override;
    void bringToFront(ScreenItem *item) override;
    void sendToBack(ScreenItem *item) override;
    void moveLayerUp(ScreenItem *item) override;
    void moveLayerDown(ScreenItem *item) override;
    void deleteSelectedItems();
    // Selects exactly these items, the last one the key item; one is also made the active
    // item.
    void selectItems(const QList<ScreenItem *> &items);
    // Puts the item at the place in the stacking order (0 is the bottom); one step.
    void restackItem(ScreenItem *item, int index);
    // Lines the selected items up on the selection's bounding box, or with toKeyItem on the
    // item selected last, which stays; one step. Needs two selected items.
    void alignSelection(Alignment alignment, bool toKeyItem);
    bool canAlign() const { return m_selectedItems.size() >= 2; }
    // Spreads the selected items so that the gaps between neighbours are equal, the first and
    // the last staying where they are; one step. Needs three selected items.
    void distributeSelection(Qt::Orientation orientation);
    bool canDistribute() const { return m_selectedItems.size() >= 3; }

    // Applying recorded steps again, for the undo history. Items are named by their place
    // in the stacking order, which is the same whenever a step is undone or redone.
    void insertRecords(const QVector<QPair<int, QJsonObject>> &records, bool selectThem);
    void removeItemsAt(const QVector<int> &indexes);
    void setGeometriesAt(const QVector<QPair<int, QRect>> &geometries);
    void applyRecordAt(int index, const QJsonObject &record);
    // The item at place i of the new order is the one at order[i] now.
    void reorderItems(const QVector<int> &order);
    void applyCanvas(QSize size, const QColor &background);

    // For the zoomed view: the items' marks and the guides are left out of the canvas's
    // painting while it is enlarged, and painted afterwards in view pixels over the exposed
    // part (in canvas pixels) by paintMarksOnView, the painter set to canvas pixels.
    void setMarksLeftOut(bool leftOut);
    void paintMarksOnView(QPainter *painter, const QRect &exposed) const;

    // Destroys every item at once and restarts the item names' numbers (loading a document).
    void clearItems();

signals:
    void showSettingsFor(ScreenItem *item);
    void deactivateFor(ScreenItem *item);
    void meResized();
    // The canvas's size or background colour was set (by a step or a document read); the
    // size is the canvas's at once, also before a hidden canvas gets its resize event.
    void canvasChanged();
    void editedChanged(bool edited);
    // The selected items changed (which ones, not their geometry or values).
    void selectionChanged();
    // Items came, went or changed places in the stacking order, or one was renamed.
    void itemsChanged();
    // The canvas pixel under the pointer.
    void pointerAt(QPoint canvasPoint);
    // The bounding box of the items a mouse gesture moves or resizes, while it lasts; an
    // empty rectangle when it ends.
    void gestureBoxChanged(QRect box);
    // A document replaced the whole layout and its history (Open, New).
    void documentLoaded();

public slots:
    void screenItemDeleted(QObject *item);
    void setActiveItem(ScreenItem *item);
    void setWidgth(int width);
    void setHeight(int height);
    void setBackgrounColor(QColor color);
    void goToRenderMode();
    void goOutRenderMode();
    // Paints the canvas as render mode shows it (no grid, borders or handles), one pixel per
    // canvas pixel, without changing what the window shows. With a region, only the
    // region's pixels are painted over (the picture keeps the rest).
    void paintPicture(QImage *picture, const QRegion &region = QRegion());
    void copyShortcutActivated();
    void cutShortcutActivated();
    void pasteShortcutActivated();
    void selectAllShortcutActivated();
    void newItem(QString name);
    // Whether unselected items show their dotted outline; they do until told otherwise.
    void setOutlinesShown(bool shown);
    // Whether mouse gestures snap; they do until told otherwise.
    void setSnapping(bool snapping);
    // Undo and redo one step of the history; an in-place edit under way is committed first.
    void undo();
    void redo();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Creates the frame and the content of a known type with its defaults; null for any
    // other name.
    ScreenItem *createItem(const QString &typeName);
    // As above, the item then made from the record: its name and values.
    ScreenItem *createItem(const QString &typeName, const QJsonObject *record);
    // Gives the frame the content of a known type, with its defaults.
    static void addDefaultContent(ScreenItem *item, const QString &typeName);
    // The records, bottom of the stack first, as the clipboard's item payload.
    void putOnClipboard(const QJsonArray &records);
    QVector<QPair<int, QJsonObject>> recordsAt(const QVector<int> &indexes) const;
    void setSelection(const QList<ScreenItem *> &items);
    // Deselects the one list and selects the other without a repaint of each frame, then
    // repaints the canvas where their marks changed.
    void changeSelectionMarks(
        const QList<ScreenItem *> &deselected, const QList<ScreenItem *> &selected);
    // Makes the item the active one: the others drop their active state and the settings
    // editor shows it.
    void activate(ScreenItem *item);
    // Has every item follow the active one (if any), which is selected, while the others
    // drop their selection and finish their editing; then emits deactivateFor.
    void tellItemsActive(ScreenItem *item);
    void moveItemTo(ScreenItem *item, int index, const QString &stepName);
    // Gives the items the geometries (in the same order) as one step.
    void setGeometries(
        const QList<ScreenItem *> &items, const QList<QRect> &geometries, const QString &stepName);
    void changeCanvas(QSize size, const QColor &background, const QString &stepName);
    // Pushes the step onto the history, unless it changes nothing.
    void pushStep(LayoutCommand *step);
    // The record a new item of the type starts with, made by the item itself (a picture
    // asks for its file when askForFile); the item is gone again. Empty for an unknown type.
    QJsonObject newItemRecord(
        const QString &typeName, const QString &name, QPoint position, bool askForFile);
    // Adds the records on top of the stack as one step, which selects the new items.
    void pushAdded(const QJsonArray &records, const QString &stepName,
        ItemsCommand::Selection selection = ItemsCommand::SelectItems);
    // Cuts the canvas's connections to an item already out of the lists and lets it go; it
    // is deleted once control returns to the event loop.
    void detachItem(ScreenItem *item);
    QVector<QPair<int, QRect>> geometriesOf(const QVector<int> &indexes) const;
    // The view pixels per canvas pixel of the view the canvas is seen in.
    double viewZoom() const;
    QVector<int> indexesOf(const QList<ScreenItem *> &items) const;

    QShortcut *m_cutShortcut = nullptr;
    QShortcut *m_copyShortcut = nullptr;
    QShortcut *m_pasteShortcut = nullptr;
    QShortcut *m_selectAllShortcut = nullptr;
    QUndoStack *m_undoStack = nullptr;
    QColor m_backgroundColor = QColor(Qt::black);
    QList<ScreenItem *> m_allItems;
    QList<ScreenItem *> m_selectedItems;
    // The places and geometries of the items of the mouse gesture under way.
    QVector<int> m_gestureItems;
    QVector<QPair<int, QRect>> m_gestureStart;
    GuideOverlay *m_guides = nullptr;
    bool m_renderMode = false;
    bool m_outlinesShown = true;
    bool m_snapping = true;
    bool m_applyingSteps = false;
    // The gesture the last merging step belonged to, and whether anything broke it since.
    int m_gestureNumber = 0;
    QString m_gestureKind;
    bool m_gestureBroken = true;
    int m_shapeCounter = 0;
    int m_textCounter = 0;
    int m_imageCounter = 0;
};
