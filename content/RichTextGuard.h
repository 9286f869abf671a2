#pragma once

#include <QString>

class QTextDocument;
class QUrl;
class QVariant;

// Bounds the rich text that reaches a text item's document, so that no text read from a
// layout, a paste or the clipboard can make the program read files or hang in Qt's text
// parser or layout. What is kept is the text itself: elements nested deeper than
// maximumElementDepth lose their own tags (their text stays, in the formats around them),
// and a text whose tables nest deeper than maximumTableDepth keeps only its plain text.
class RichTextGuard final
{
public:
    // Qt's HTML parser takes time quadratic in the nesting depth of elements.
    static constexpr int maximumElementDepth = 64;
    // Qt's text layout takes time exponential in the nesting depth of tables.
    static constexpr int maximumTableDepth = 4;

    static QString bounded(const QString &html);
    // How deeply the document's tables nest: 0 without tables.
    static int tableDepth(const QTextDocument &document);
    // What a text document gets for any resource it asks for (an image, a style sheet): a
    // harmless placeholder that is no picture and no style, so that nothing is read from a
    // file, a URL or a data: URL.
    static QVariant placeholderResource(int type, const QUrl &name);
};
