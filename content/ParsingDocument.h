#pragma once

#include <QTextDocument>

// A text document that only parses rich text to look at it: it loads no resources (no file,
// no URL, no data: URL), so that reading a text never reads anything else.
class ParsingDocument final : public QTextDocument
{
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
