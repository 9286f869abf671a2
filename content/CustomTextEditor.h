#pragma once

#include <QTextEdit>

class ContentViewer;
class QPainter;

// The rich-text editor that draws a text item and becomes its in-place editor on double-click.
// Its document loads no resources (no file, no URL, no data: URL), and text pasted, dropped or
// typed into it is bounded as text read from a layout is.
class CustomTextEditor final : public QTextEdit
{
    Q_OBJECT
public:
    explicit CustomTextEditor(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

    // With the full height, the text may light the item's top and bottom rows, and the
    // document's top margin counts from the item's top edge; otherwise it counts from one
    // pixel below it, and those rows show only the frame's marks.
    void setFullHeight(bool fullHeight);

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    // The editor covers the text item: its one-pixel ring and its viewport paint the item
    // frame's marks above the text, each over its own pixels.
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Cuts what the user's last change made too long, while editing in place.
    void boundEditedText();
    // The text that the key types; empty for a key that types nothing.
    static QString typedBy(const QKeyEvent *event);
    // The cursor whose selection the key replaces by what it types.
    QTextCursor changedBy(const QKeyEvent *event) const;
    // The content whose text the editor displays; null while it edits in place.
    const ContentViewer *displayedContent() const;
    void paintFrameMarks(QPainter *painter, const QWidget *widget) const;
    // While the editor displays the text, the item's frame repaints for it and its viewport.
    bool handRepaintToFrame(const QWidget *widget, QEvent *event) const;
};
