#pragma once

#include "content/ContentViewer.h"

#include <QMap>

class CustomTextEditor;
class ScreenItem;

// Content of a text item: rich text in a chosen font, size, style, colour and nine-way
// alignment, optionally tagged with a scoreboard field, editable in place by double-click.
class TextOutput final : public ContentViewer
{
    Q_OBJECT
public:
    explicit TextOutput(ScreenItem *frame);
    ~TextOutput() override;

    QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() override;
    void anyValueChanged() override;
    QStringList getEnumsFor(QString enumName) override;
    void setValue(QString key, QVariant value) override;
    QVariant getValue(QString key) override;
    void storeGeometry(QRect geometry) override;
    void finishEditing() override;
    QVariant getMinValue(QString key) override;
    QVariant getMaxValue(QString key) override;
    void buildSettingsPanel(QWidget *panel) override;

    // The editor that draws the text, with every formatting applied that is due.
    CustomTextEditor *editor();
    // True between a double-click and the next finishEditing.
    bool isEditing() const;

public slots:
    void ValignMiddle();
    void ValignBottom();
    void ValignTop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Placement { Top, Middle, Bottom };

    void applyFormat(const QString &key);
    // Applies the formatting held back so far.
    void flushFormat();
    // Applies the formatting of several keys at once, as one change of the document.
    void applyFormats(const QStringList &keys);
    void placeVertically(Placement placement);

    qint32 m_verticalAlign = 2;
    qint32 m_horizontalAlign = 20;
    QMap<int, int> m_alignTable;
    CustomTextEditor *m_editor = nullptr;
    // Formatting not applied yet, in the order first asked for: the defaults until the
    // item is first shown or used, and the record's values while a record is applied.
    QStringList m_pendingFormat;
    bool m_initialTextPending = false;
};
