#include "content/CustomTextEditor.h"

#include "content/ContentViewer.h"
#include "content/RichTextGuard.h"
#include "content/TextBound.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

CustomTextEditor::CustomTextEditor(QWidget *parent) : QTextEdit(parent)
{
    // The text sits one pixel inside the item's sides, in a ring that shows only the frame's
    // marks. It is a margin, not a drawn frame: on the canvas a frame has nothing to draw,
    // and asking the style for it was a tenth of every repaint of a text.
    setFrameShape(QFrame::NoFrame);
    // Full height from the start: changing it once the editor is shown moves its viewport,
    // which costs every overlapping item on the canvas a new clip.
    setFullHeight(true);
    // The canvas shows through a text: the style sheet of the canvas's holder makes the
    // background of everything on it transparent. Filling it with nothing still cost a
    // painter and a style sheet lookup for the editor and for its viewport on every repaint.
    // The viewport does not fill itself either, even without that style sheet: a widget
    // that fills itself is opaque to Qt, which then paints nothing under it.
    setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setAutoFillBackground(false);
    // Keys, pastes and drops are bounded as they end; a change made any other way (the
    // context menu's Delete) right after it. A text shown read-only changes only as its item
    // puts in what it has bounded already: it posts nothing.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!isReadOnly())
            QMetaObject::invokeMethod(
                this, &CustomTextEditor::boundEditedText, Qt::QueuedConnection);
    });
}

void CustomTextEditor::setFullHeight(bool fullHeight)
{
    const int ring = fullHeight ? 0 : 1;
    const QMargins margins(1, ring, 1, ring);
    if (viewportMargins() != margins)
        setViewportMargins(margins);
}

QVariant CustomTextEditor::loadResource(int type, const QUrl &name)
{
    return RichTextGuard::placeholderResource(type, name);
}

void CustomTextEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // What is pasted or dropped is bounded before it is inserted and laid out; what it makes
    // together with the text around it is bounded once it is in.
    static const QString qtRichText = QStringLiteral("application/x-qrichtext");
    const bool qtFormat = source->hasFormat(qtRichText);
    QMimeData bounded;
    if ((qtFormat || source->hasHtml()) && acceptRichText()) {
        bounded.setHtml(TextBound::bounded(RichTextGuard::bounded(
            qtFormat ? QString::fromUtf8(source->data(qtRichText)) : source->html())));
    }
    if (source->hasText())
        bounded.setText(TextBound::boundedPlain(source->text()));
    QTextEdit::insertFromMimeData(&bounded);
    boundEditedText();
}

void CustomTextEditor::boundEditedText()
{
    // Removing what lay between two words joins them: the change that made the text too
    // long is cut in the same step, so that undoing it undoes both.
    if (isReadOnly() || TextBound::isWithinBounds(*document()))
        return;
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    TextBound::cut(document());
    cursor.endEditBlock();
}

void CustomTextEditor::keyPressEvent(QKeyEvent *event)
{
    // A key that would make the text or one of its words longer than it may be does nothing:
    // a letter typed onto a word at the bound, or the removal of the space between two words
    // that are too long together.
    const QString typed = typedBy(event);
    const bool removes = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (!isReadOnly() && (removes || !typed.isEmpty())
        && !TextBound::fitsTyping(changedBy(event), typed)) {
        event->accept();
        QApplication::beep();
        return;
    }
    QTextEdit::keyPressEvent(event);
    boundEditedText();
}

void CustomTextEditor::inputMethodEvent(QInputMethodEvent *event)
{
    if (!isReadOnly() && !event->commitString().isEmpty()
        && !TextBound::fitsTyping(textCursor(), event->commitString())) {
        QInputMethodEvent refused(QString(), event->attributes());
        QTextEdit::inputMethodEvent(&refused);
        QApplication::beep();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

QString CustomTextEditor::typedBy(const QKeyEvent *event)
{
    // What the text control inserts for the key.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    const QString text = event->text();
    if (text.isEmpty() || event->modifiers().testFlag(Qt::ControlModifier))
        return {};
    if (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'))
        return text;
    return {};
}

QTextCursor CustomTextEditor::changedBy(const QKeyEvent *event) const
{
    // What the key replaces: the selection, or the character it removes.
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Backspace)
            cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        else if (event->key() == Qt::Key_Delete)
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    }
    return cursor;
}

bool CustomTextEditor::event(QEvent *event)
{
    if (handRepaintToFrame(this, event))
        return true;
    if (event->type() == QEvent::Paint) {
        // The editor's own pixels are the ring around the viewport.
        QPainter painter(this);
        painter.setClipRegion(QRegion(rect()).subtracted(viewport()->geometry()));
        paintFrameMarks(&painter, this);
        return true;
    }
    return QTextEdit::event(event);
}

bool CustomTextEditor::viewportEvent(QEvent *event)
{
    if (handRepaintToFrame(viewport(), event))
        return true;
    return QTextEdit::viewportEvent(event);
}

void CustomTextEditor::paintEvent(QPaintEvent *event)
{
    // A text is painted far more often than it changes (every step of a drag repaints it).
    // Its blocks keep their shaped glyphs between repaints instead of shaping them again
    // each time; laying a block out again still shapes it anew.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    paintFrameMarks(&painter, viewport());
}

const ContentViewer *CustomTextEditor::displayedContent() const
{
    // While editing in place the editor lives in the frame, above the content.
    return qobject_cast<const ContentViewer *>(parentWidget());
}

void CustomTextEditor::paintFrameMarks(QPainter *painter, const QWidget *widget) const
{
    // Only while displaying: when editing in place, the content paints the marks under it.
    if (const ContentViewer *content = displayedContent())
        content->paintFrameMarks(painter, widget);
}

bool CustomTextEditor::handRepaintToFrame(const QWidget *widget, QEvent *event) const
{
    const ContentViewer *content = displayedContent();
    return content && content->handRepaintToFrame(widget, event);
}
