#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

// Bounds how much a text item holds, so that no text read from a layout, pasted, dropped,
// filled in by the renderer or typed makes Qt's text layout slow: a word that the layout
// cannot break takes time quadratic in its length. A text holds at most maximumLength
// characters, and a word (what lies between two places where a line may break, its trailing
// spaces left out) at most maximumWordLength. What is cut away ends in "…": a longer word
// keeps its first maximumWordLength - 1 characters and the ellipsis, a longer text its first
// maximumLength - 1. Bounding a bounded text changes nothing.
class TextBound final
{
public:
    static constexpr int maximumLength = 10000;
    static constexpr int maximumWordLength = 1000;

    // Rich text as a text item takes it: the same string when it is within the bounds.
    static QString bounded(const QString &html);
    // Plain text, as a field's value or a pasted text.
    static QString boundedPlain(const QString &text);
    static bool isWithinBounds(const QTextDocument &document);
    // Cuts the document's text to the bounds, keeping the formats of what stays; whether it
    // cut anything.
    static bool cut(QTextDocument *document);
    // Whether typing the text at the cursor, over its selection, keeps the document within
    // the bounds.
    static bool fitsTyping(const QTextCursor &cursor, const QString &typed);
};
