#pragma once

#include "content/ContentViewer.h"
#include "items/ResizeMode.h"

#include <QJsonObject>
#include <QPoint>
#include <QWidget>

class QAction;
class QMenu;
class QVBoxLayout;
class EditModeBorderRenderer;
class Screen;

// Frame that every item on the canvas lives in: selection, moving, resizing, keyboard,
// context menu and layer operations. It owns exactly one content.
class ScreenItem : public QWidget
{
    Q_OBJECT
    friend class EditModeBorderRenderer;

public:
    explicit ScreenItem(Screen *screen);
    ~ScreenItem() override;

    void setContent(ContentViewer *content);
    ContentViewer *content() const { return m_content; }
    Screen *getScreen() const;
    QString getMyName() const { return m_myName; }

    bool isSelected() const { return m_selected; }
    bool isInRenderMode() const { return m_renderMode; }
    ResizeMode resizeMode() const { return m_resizeMode; }

    void select();
    void deselect();
    void goToRenderMode();
    void goOutRenderMode();
    void fillSettingsPanel(QWidget *panel);
    QJsonObject toJson() const;
    void fromJson(QJsonObject record);
    void showContextMenu(QPoint point);
    void updateResizeMode(QPoint point);

    QMenu *contextMenu() const { return m_menu; }

signals:
    void inFocus(bool mode);
    void outFocus(bool mode);
    void newGeometry(QRect rect);
    void activated(ScreenItem *item);
    void valueChanged(QString key, QVariant value);

public slots:
    void deactivateSlot(ScreenItem *item);
    void setMyName(QString myName);
    QVector<QPair<QString, ContentViewer::Parameters::ValueType>> getValueNameTypeDefinition();
    QStringList getEnumsFor(QString enumName);
    QVariantMap getValues();
    QVariant getValue(QString key);
    QVariant getMaxValue(QString key);
    QVariant getMinValue(QString key);
    void setValue(QString key, QVariant value);
    void setValues(QVariantMap values);
    void bringToFrontSlot();
    void sendToBackSlot();
    void sendToLayerUp();
    void sendToLayerDown();
    void duplicateSlot();
    void deleteSlot();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // Moves every selected item by the offset, keeping their bounding box on the canvas.
    void moveSelection(QPoint offset);
    void resizeByMouse(QPoint canvasPoint, QPoint localPoint);
    // Schedules every selected item and this frame for deletion and empties the selection.
    void deleteSelectionAndThis();

    bool m_selected = false;
    bool m_renderMode = false;
    bool m_focused = true;
    bool m_contextMenuOpen = false;
    bool m_forwardingDoubleClick = false;
    ResizeMode m_resizeMode = ResizeMode::None;
    QPoint m_pressOffset;
    QVBoxLayout *m_layout = nullptr;
    QMenu *m_menu = nullptr;
    ContentViewer *m_content = nullptr;
    EditModeBorderRenderer *m_border = nullptr;
    QAction *m_bringToFrontAction = nullptr;
    QAction *m_sendToBackAction = nullptr;
    QAction *m_duplicateAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QString m_myName;
};
