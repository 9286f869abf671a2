#pragma once

#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class BoardPreviewView;
class CanvasFrame;
class FilledLayout;
class Screen;
class ScreenItem;

// What the board will show with values in its fields, while the layout is designed: a copy
// of the canvas's layout, drawn as the renderer draws it, with one value box per field that
// the layout uses. The copy follows the canvas's changes a moment after each of them; the
// values and the view's settings never reach the layout.
class BoardPreview final : public QWidget
{
    Q_OBJECT
public:
    explicit BoardPreview(Screen *screen, QWidget *parent = nullptr);
    ~BoardPreview() override;

    // The board's picture as last drawn, one pixel per canvas pixel.
    const QImage &picture() const;
    // The fields that the layout uses, in the order of their boxes.
    QStringList fields() const { return m_fields; }
    QLineEdit *valueBox(const QString &field) const { return m_boxes.value(field); }
    // The names of the items whose text does not fit them, as listed.
    QStringList overflowingItems() const;
    QListWidget *overflowList() const { return m_overflowList; }
    BoardPreviewView *view() const { return m_view; }

    // Whether a change of the canvas is still to be copied.
    bool isBehind() const { return m_stale || m_followTimer.isActive(); }

    // One typical widest value that the field can take; empty for a field not known.
    static QString widestValue(const QString &field);

    // 1 to 16, or 0 to take the largest whole factor at which the board fits the view.
    void setScale(int scale);
    void setRoundLeds(bool round);

    // How long after a change of the canvas the copy follows it, so that a run of changes
    // is copied once.
    static const int followDelay = 10;

signals:
    // The picture has been drawn again.
    void pictureChanged();

public slots:
    // Fills every box with its field's widest value.
    void fillWidestValues();
    // Empties every box: the fields show their texts from the layout.
    void clearValues();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The canvas changed: the copy follows once the changes have come to rest.
    void canvasChanged();
    // The copy is behind the canvas and follows it once the changes have come to rest.
    void fallBehind();
    // A step or a document changed the layout: it holds what was typed in place.
    void layoutChanged();
    // Brings the copy up to the canvas's layout, with what is being typed in place, fills
    // in the values and draws what changed.
    void copyLayout();
    QJsonObject withTextTyped(QJsonObject document) const;
    // The canvas place of the item being typed into; -1 when none is, or it is gone.
    int typingPlace() const;
    // What has been typed into that item so far.
    QJsonValue textTypedSoFar() const;
    // Takes what is being typed in place into the copy's one item and draws its areas;
    // false, with nothing done, when the copy cannot follow that way.
    bool copyTypedText();
    // Follows typing in place into the item that the canvas selected last, while shown.
    void followSelectedText();
    void textTyped(ScreenItem *item, const QString &key);
    void valueTyped(const QString &field, const QString &value);
    void showPicture();
    // One box per field, kept while the fields stay the same.
    void updateBoxes();
    void updateOverflowList();
    void selectListedItem(QListWidgetItem *entry);
    void applyScale();

    Screen *m_screen = nullptr;
    // The copy, kept from change to change, and its picture.
    std::unique_ptr<FilledLayout> m_layout;
    std::unique_ptr<CanvasFrame> m_frame;
    QTimer m_followTimer;
    // The copy is behind the canvas and is copied again when it is next shown.
    bool m_stale = true;
    // The item whose value is being typed in place, until a step records it.
    QPointer<ScreenItem> m_typingItem;
    QString m_typedKey;
    // Nothing but the text typed in place changed since the copy last followed the canvas.
    bool m_onlyTyped = false;
    QMetaObject::Connection m_typingConnection;
    QMap<QString, QString> m_values;
    QStringList m_fields;
    QMap<QString, QLineEdit *> m_boxes;
    int m_scale = 0;

    QComboBox *m_scaleBox = nullptr;
    QCheckBox *m_roundLedsBox = nullptr;
    QScrollArea *m_viewArea = nullptr;
    BoardPreviewView *m_view = nullptr;
    QWidget *m_boxesPanel = nullptr;
    QGridLayout *m_boxesLayout = nullptr;
    QLabel *m_overflowLabel = nullptr;
    QListWidget *m_overflowList = nullptr;
};
