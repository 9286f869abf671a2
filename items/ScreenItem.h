#pragma once

#include "content/ContentFrame.h"
#include "content/ContentViewer.h"
#include "items/ResizeMode.h"
#include "screen/EditModeBorderRenderer.h"

#include <QJsonObject>
#include <QPoint>
#include <QWidget>

class QAction;
class QMenu;
class ItemCanvas;

// Frame that every item on the canvas lives in: selection, moving, resizing, keyboard,
// context menu and layer operations. It owns exactly one content. Every change it makes to
// the layout goes through its canvas.
class ScreenItem : public QWidget, public ContentFrame
{
    Q_OBJECT

public:
    // Whether the frame is one of the canvas's items. An unlisted frame is not taken into
    // the stacking order: the canvas uses one to make the record of a new item, and the
    // frame asks the canvas only what the new content needs (its size).
    enum class Membership { Listed, Unlisted };

    explicit ScreenItem(ItemCanvas *canvas, Membership membership = Membership::Listed);
    ~ScreenItem() override;

    void setContent(ContentViewer *content);
    ContentViewer *content() const { return m_content; }
    // The canvas widget the frame lives on, if any.
    QWidget *getScreen() const { return parentWidget(); }
    QString getMyName() const { return m_myName; }

    bool isSelected() const { return m_selected; }
    bool isInRenderMode() const { return m_renderMode; }
    ResizeMode resizeMode() const { return m_resizeMode; }

    void select();
    void deselect();
    // Selects or deselects the frame without asking for a repaint; answers whether its marks
    // changed, so that the caller repaints them: the canvas repaints the marks of many frames
    // at once.
    bool markSelected(bool selected);
    void goToRenderMode();
    void goOutRenderMode();
    // Leaves the border and the handles out of what the frame paints, without a repaint: for
    // a picture of the canvas painted while the window does not paint.
    void leaveMarksOut(bool leaveOut);
    // Paints the border and the handles in view pixels, over the frame's view pixels, for the
    // zoomed view (which leaves them out of the canvas it enlarges).
    void paintMarksOnView(QPainter *painter, const QRect &viewRect) const;
    // Shows the marks the frame's state and its canvas ask for (the canvas shows or hides the
    // outlines of unselected items).
    void updateBorder();
    void fillSettingsPanel(QWidget *panel);
    QJsonObject toJson() const;
    void fromJson(QJsonObject record);
    void showContextMenu(QPoint point);
    void updateResizeMode(QPoint point);
    // Has the content follow the frame's geometry, then emits newGeometry with it, so that
    // the panel follows.
    void announceGeometry();

    // Built when it is first needed.
    QMenu *contextMenu();

    QWidget *frameWidget() override { return this; }
    QSize canvasSize() const override;
    ScreenItem *screenItem() override { return this; }
    void adoptContent(ContentViewer *content) override { setContent(content); }
    void editValue(const QString &key, const QVariant &value) override;
    void valueEditedInPlace(const QString &key, const QVariant &previous) override;
    void changingInPlace() override;
    void contentOverflowChanged(bool overflowing) override;
    void paintMarks(QPainter *painter, const QRect &frameRect) override;

signals:
    void inFocus(bool mode);
    void outFocus(bool mode);
    void newGeometry(QRect rect);
    void activated(ScreenItem *item);
    void valueChanged(QString key, QVariant value);
    // The item's name is another now (renamed, or a record applied).
    void nameChanged(const QString &name);

public slots:
    void deactivateSlot(ScreenItem *item);
    void setMyName(QString myName);
    // A name the user typed: renamed through the canvas.
    void rename(QString myName);
    QVector<QPair<QString, ContentViewer::Parameters::ValueType>> getValueNameTypeDefinition();
    QStringList getEnumsFor(QString enumName);
    QVariantMap getValues();
    QVariant getValue(QString key);
    QVariant getMaxValue(QString key);
    QVariant getMinValue(QString key);
    // Apply values to the content with no undo step; the canvas's own operations use them.
    // An edit of the user goes through ItemCanvas::setItemValue instead, which records the
    // step.
    void setValue(QString key, QVariant value);
    void setValues(QVariantMap values);
    void bringToFrontSlot();
    void sendToBackSlot();
    void sendToLayerUp();
    void sendToLayerDown();
    void duplicateSlot();
    void deleteSlot();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    // The content's values are passed on as valueChanged once anything listens to it: a
    // connection for every item, which nothing in the program listens to, cost each item
    // more memory than its record's geometry.
    void connectNotify(const QMetaMethod &signal) override;

private:
    // The items the context menu's Duplicate and Delete act on: the selection when this
    // frame is part of a selection of two or more, else this frame alone.
    QList<ScreenItem *> contextItems() const;
    // Hovering picks the part under the pointer; with a button held the frame (or the
    // selection) follows the pointer.
    void followPointer(QMouseEvent *event, QPoint canvasPoint);
    void resizeByMouse(QPoint canvasPoint, QPoint localPoint, bool snap);
    // Gives the marks the frame's state; answers whether what they show changed.
    bool takeBorderState();

    ItemCanvas *m_canvas = nullptr;
    bool m_selected = false;
    bool m_renderMode = false;
    bool m_focused = true;
    bool m_contextMenuOpen = false;
    bool m_forwardingDoubleClick = false;
    bool m_gestureOpen = false;
    // Whether the content's valueChanged reaches the frame's (something listens to it).
    bool m_forwardingValues = false;
    ResizeMode m_resizeMode = ResizeMode::None;
    // Pointer position minus frame position at the last press, in canvas coordinates.
    QPoint m_pressOffset;
    QMenu *m_menu = nullptr;
    ContentViewer *m_content = nullptr;
    // Painted by the content above itself, so that the frame needs no widget for it.
    EditModeBorderRenderer m_border;
    QAction *m_bringToFrontAction = nullptr;
    QAction *m_sendToBackAction = nullptr;
    QAction *m_duplicateAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QString m_myName;
};
