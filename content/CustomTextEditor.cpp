#include "content/CustomTextEditor.h"

#include "content/RichTextGuard.h"

#include <QMimeData>

QVariant CustomTextEditor::loadResource(int type, const QUrl &name)
{
    return RichTextGuard::placeholderResource(type, name);
}

void CustomTextEditor::insertFromMimeData(const QMimeData *source)
{
    static const QString qtRichText = QStringLiteral("application/x-qrichtext");
    const bool qtFormat = source && source->hasFormat(qtRichText);
    if (!source || !(qtFormat || source->hasHtml()) || !acceptRichText()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData bounded;
    bounded.setHtml(RichTextGuard::bounded(
        qtFormat ? QString::fromUtf8(source->data(qtRichText)) : source->html()));
    if (source->hasText())
        bounded.setText(source->text());
    QTextEdit::insertFromMimeData(&bounded);
}
