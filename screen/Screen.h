#pragma once

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class QShortcut;
class ContentViewer;
class ScreenItem;

// The canvas: a widget of the layout's pixel size on which the items live as children,
// in stacking order, with the selection, the edited flag and render mode.
class Screen : public QWidget
{
    Q_OBJECT
    friend class ScreenItem;
    friend class ToolBarForScreenItem;
    friend class LayoutDocument;

public:
    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    void addScreenItem(ScreenItem *item);
    ScreenItem *createItemFromJson(QJsonObject record);

    QJsonObject toJson() const;
    void fromJson(const QJsonObject &document);

    bool isEdited() const { return m_edited; }
    void setEdited() { m_edited = true; }
    // The layout was written: the file holds what the canvas shows.
    void markSaved() { m_edited = false; }
    // Commits a text that is being edited in place, so what is saved or copied is what the
    // user sees.
    void commitEditing();
    QColor backgroundColor() const { return m_backgroundColor; }
    bool isInRenderMode() const { return m_renderMode; }
    void restack();

    const QList<ScreenItem *> &allItems() const { return m_allItems; }
    const QList<ScreenItem *> &selectedItems() const { return m_selectedItems; }

    // The item records of the selected items, bottom of the stack first.
    QJsonArray selectedItemsJson() const;

    // The type names the factory knows, in the order of the item-type panel.
    static bool isKnownItemType(const QString &typeName);

signals:
    void showSettingsFor(ScreenItem *item);
    void deactivateFor(ScreenItem *item);
    void meResized();

public slots:
    void screenItemDeleted(QObject *item);
    void setActiveItem(ScreenItem *item);
    void setWidgth(int width);
    void setHeight(int height);
    void setBackgrounColor(QColor color);
    void goToRenderMode();
    void goOutRenderMode();
    void copyShortcutActivated();
    void cutShortcutActivated();
    void pasteShortcutActivated();
    void selectAllShortcutActivated();
    void newItem(QString name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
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
    void deleteSelectedItems();

    QShortcut *m_cutShortcut = nullptr;
    QShortcut *m_copyShortcut = nullptr;
    QShortcut *m_pasteShortcut = nullptr;
    QShortcut *m_selectAllShortcut = nullptr;
    QColor m_backgroundColor = QColor(Qt::black);
    QList<ScreenItem *> m_allItems;
    QList<ScreenItem *> m_selectedItems;
    bool m_edited = false;
    bool m_renderMode = false;
    int m_shapeCounter = 0;
    int m_textCounter = 0;
    int m_imageCounter = 0;
};
