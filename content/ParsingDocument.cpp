/*
 * Answers a parsed document's resource requests with a placeholder, loading nothing.
 */
#include "content/ParsingDocument.h"

#include "content/RichTextGuard.h"

QVariant ParsingDocument::loadResource(int type, const QUrl &name)
{
    return RichTextGuard::placeholderResource(type, name);
}
