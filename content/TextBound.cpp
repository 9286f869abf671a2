#include "content/TextBound.h"

#include "content/ParsingDocument.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextFrame>
#include <QVector>

namespace {
const QChar ellipsis(0x2026);

struct Word
{
    int start;
    int end;
};

// The words of one line of text that are longer than the bound, first to last.
QVector<Word> longWords(const QString &text)
{
    QVector<Word> words;
    if (text.size() <= TextBound::maximumWordLength)
        return words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    int start = 0;
    while (start < text.size()) {
        int end = finder.toNextBoundary();
        if (end < 0)
            end = text.size();
        // Spaces at a line's end hang past it: only the word itself is laid out unbroken.
        int wordEnd = end;
        while (wordEnd > start && text.at(wordEnd - 1).isSpace())
            --wordEnd;
        if (wordEnd - start > TextBound::maximumWordLength)
            words.append({ start, wordEnd });
        start = end;
    }
    return words;
}

// Where a text cut to keep `keep` characters from `start` ends, never inside a surrogate pair.
int cutPosition(const QString &text, int start, int keep)
{
    int at = start + keep;
    if (at > start && text.at(at - 1).isHighSurrogate())
        --at;
    return at;
}

QString cutWords(const QString &text)
{
    const QVector<Word> words = longWords(text);
    if (words.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    int from = 0;
    for (const Word &word : words) {
        result += text.midRef(
            from, cutPosition(text, word.start, TextBound::maximumWordLength - 1) - from);
        result += ellipsis;
        from = word.end;
    }
    result += text.midRef(from);
    return result;
}

bool cutWords(QTextDocument *document)
{
    bool cut = false;
    // From the last word to the first, so that the places of those before stay as they are.
    for (QTextBlock block = document->lastBlock(); block.isValid(); block = block.previous()) {
        const QString text = block.text();
        const QVector<Word> words = longWords(text);
        for (int index = words.size() - 1; index >= 0; --index) {
            const Word &word = words.at(index);
            QTextCursor cursor(document);
            cursor.setPosition(
                block.position() + cutPosition(text, word.start, TextBound::maximumWordLength - 1));
            cursor.setPosition(block.position() + word.end, QTextCursor::KeepAnchor);
            // In the format of the word's last kept letter.
            cursor.insertText(QString(ellipsis));
            cut = true;
        }
    }
    return cut;
}

int length(const QTextDocument *document)
{
    // Without the paragraph separator that ends every document.
    return document->characterCount() - 1;
}

bool cutLength(QTextDocument *document)
{
    if (length(document) <= TextBound::maximumLength)
        return false;
    QTextCursor cursor(document);
    if (document->rootFrame()->childFrames().isEmpty()) {
        const QString text = document->toRawText();
        cursor.setPosition(cutPosition(text, 0, TextBound::maximumLength - 1));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.insertText(QString(ellipsis));
    }
    // A cut through a table leaves whole cells; a text with tables that long keeps its plain
    // text instead.
    if (length(document) > TextBound::maximumLength) {
        cursor.select(QTextCursor::Document);
        cursor.insertText(TextBound::boundedPlain(document->toPlainText()));
    }
    return true;
}

// Whether the rich text surely needs no cut. Every character counts, those of tags too, and
// only a space outside anything that may be a tag breaks a word: Qt's parser makes no more
// characters of the text than it has, nor longer words. Tables are looked at: Qt adds the
// cells that a row leaves out.
bool surelyWithinBounds(const QString &html)
{
    if (html.size() > TextBound::maximumLength)
        return false;
    if (html.size() <= TextBound::maximumWordLength)
        return true;
    int run = 0;
    bool inTag = false;
    for (int at = 0; at < html.size(); ++at) {
        const QChar c = html.at(at);
        if (c == QLatin1Char('<')) {
            inTag = true;
            int name = at + 1;
            while (name < html.size() && html.at(name).isSpace())
                ++name;
            if (name < html.size() && html.at(name).toLower() == QLatin1Char('t'))
                return false;
        } else if (c == QLatin1Char('>')) {
            inTag = false;
        } else if (!inTag && c.isSpace() && c != QChar::Nbsp) {
            run = 0;
            continue;
        }
        if (++run > TextBound::maximumWordLength)
            return false;
    }
    return true;
}
}

QString TextBound::bounded(const QString &html)
{
    if (surelyWithinBounds(html))
        return html;
    ParsingDocument document;
    document.setHtml(html);
    if (!cut(&document))
        return html;
    return document.toHtml();
}

QString TextBound::boundedPlain(const QString &text)
{
    if (text.size() <= maximumWordLength)
        return text;
    QString result = cutWords(text);
    if (result.size() > maximumLength) {
        result.truncate(cutPosition(result, 0, maximumLength - 1));
        result += ellipsis;
        // The ellipsis may have made the last word longer than a word may be.
        result = cutWords(result);
    }
    return result;
}

bool TextBound::isWithinBounds(const QTextDocument &document)
{
    if (length(&document) > maximumLength)
        return false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!longWords(block.text()).isEmpty())
            return false;
    }
    return true;
}

bool TextBound::cut(QTextDocument *document)
{
    const bool words = cutWords(document);
    if (!cutLength(document))
        return words;
    cutWords(document);
    return true;
}

bool TextBound::fitsTyping(const QTextCursor &cursor, const QString &typed)
{
    const QTextDocument *document = cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    if (length(document) - (end - start) + typed.size() > maximumLength)
        return false;
    const QTextBlock first = document->findBlock(start);
    const QTextBlock last = document->findBlock(end);
    const QString line = first.text().left(start - first.position()) + typed
        + last.text().mid(end - last.position());
    return longWords(line).isEmpty();
}
