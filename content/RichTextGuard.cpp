#include "content/RichTextGuard.h"

#include "content/ParsingDocument.h"

#include <QImage>
#include <QSet>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVariant>
#include <QVector>

namespace {
struct OpenElement
{
    QString name;
    bool kept;
};

struct Scan
{
    QString html;
    // Opening tags of tables and their parts: Qt makes a table of its own for a row or a
    // cell outside one, so each level of nesting needs at least one of them.
    int tableTags = 0;
};

// Where a tag's name ends: at a space, '>', '<', '=' or "/>". Qt's parser reads names at
// least this far, so a name read here is never shorter than Qt's.
bool endsName(const QString &html, int at)
{
    const QChar c = html.at(at);
    return c.isSpace() || c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('=')
        || (c == QLatin1Char('/') && at + 1 < html.size() && html.at(at + 1) == QLatin1Char('>'));
}

// What may start a tag's name after "<" (and after "</").
bool startsName(QChar c)
{
    return !c.isSpace() && c != QLatin1Char('>') && c != QLatin1Char('<') && c != QLatin1Char('/');
}

QString nameAt(const QString &html, int from)
{
    int end = from;
    while (end < html.size() && !endsName(html, end))
        ++end;
    return html.mid(from, end - from).toLower();
}

// Where the tag that starts at `from` ends: after its '>', before the next '<' (which Qt's
// parser may take for a tag of its own), or at the end of the text.
int tagEnd(const QString &html, int from)
{
    for (int at = from + 1; at < html.size(); ++at) {
        if (html.at(at) == QLatin1Char('>'))
            return at + 1;
        if (html.at(at) == QLatin1Char('<'))
            return at;
    }
    return html.size();
}

bool isTablePart(const QString &name)
{
    // Counted generously: a name Qt might read shorter still counts.
    static const char *const parts[]
        = { "table", "tr", "td", "th", "thead", "tbody", "tfoot", "caption" };
    for (const char *part : parts) {
        if (name.startsWith(QLatin1String(part)))
            return true;
    }
    return false;
}

// The depth that an element needs below the current one: a table needs room for a row and
// a cell, a row for a cell.
int roomNeeded(const QString &name)
{
    if (name == QLatin1String("table"))
        return 4; // table, body, row and cell
    if (name == QLatin1String("thead") || name == QLatin1String("tbody")
        || name == QLatin1String("tfoot"))
        return 3;
    if (name == QLatin1String("tr"))
        return 2;
    return 1;
}

// Walks the tags as Qt's parser would at most see them: every "<" followed by anything that
// may start a name (spaces allowed between) opens an element, only "</" directly followed by
// a name closes one, comments are read as text, and no element is taken as closed
// implicitly. The depth counted so is never less than the depth that Qt's parser builds.
Scan scan(const QString &html)
{
    static const QSet<QString> childless
        = { QStringLiteral("br"), QStringLiteral("img"), QStringLiteral("hr") };

    Scan result;
    result.html.reserve(html.size());
    QVector<OpenElement> open;
    int keptDepth = 0;
    const int size = html.size();
    int at = 0;
    while (at < size) {
        const int lt = html.indexOf(QLatin1Char('<'), at);
        if (lt < 0) {
            result.html += html.midRef(at);
            break;
        }
        result.html += html.midRef(at, lt - at);
        at = lt;
        if (at + 2 < size && html.at(at + 1) == QLatin1Char('/') && startsName(html.at(at + 2))) {
            const QString name = nameAt(html, at + 2);
            const int next = tagEnd(html, at);
            int match = open.size() - 1;
            while (match >= 0 && open.at(match).name != name)
                --match;
            if (match >= 0) {
                const bool kept = open.at(match).kept;
                // Closing a left-out element closes what lies inside it as well: those that
                // were kept are closed explicitly, as Qt sees no tag for the left-out one.
                while (open.size() > match + 1) {
                    const OpenElement inner = open.takeLast();
                    if (inner.kept) {
                        --keptDepth;
                        if (!kept)
                            result.html += QStringLiteral("</%1>").arg(inner.name);
                    }
                }
                open.removeLast();
                if (kept) {
                    --keptDepth;
                    result.html += html.midRef(at, next - at);
                }
            }
            at = next;
            continue;
        }
        int nameStart = at + 1;
        while (nameStart < size && html.at(nameStart).isSpace())
            ++nameStart;
        if (nameStart < size && startsName(html.at(nameStart))) {
            const QString name = nameAt(html, nameStart);
            const int next = tagEnd(html, at);
            if (isTablePart(name))
                ++result.tableTags;
            if (childless.contains(name)) {
                result.html += html.midRef(at, next - at);
            } else {
                // A table part is kept only with its table, and only where there is room
                // for the cell inside it: text in a table outside a cell would be lost.
                bool keep = keptDepth + roomNeeded(name) <= RichTextGuard::maximumElementDepth;
                if (keep && isTablePart(name) && name != QLatin1String("table")) {
                    for (int i = open.size() - 1; i >= 0; --i) {
                        if (open.at(i).name == QLatin1String("table")) {
                            keep = open.at(i).kept;
                            break;
                        }
                    }
                }
                open.append({ name, keep });
                if (keep) {
                    ++keptDepth;
                    result.html += html.midRef(at, next - at);
                }
            }
            at = next;
            continue;
        }
        result.html += html.at(at);
        ++at;
    }
    return result;
}

int frameTableDepth(QTextFrame *frame)
{
    int deepest = 0;
    const QList<QTextFrame *> children = frame->childFrames();
    for (QTextFrame *child : children)
        deepest = qMax(deepest, frameTableDepth(child));
    return deepest + (qobject_cast<QTextTable *>(frame) ? 1 : 0);
}
}

QString RichTextGuard::bounded(const QString &html)
{
    // A left-out element can change how the tags after it pair up, so the walk is repeated
    // until it leaves the text as it is: bounding a bounded text changes nothing, and a text
    // saved and opened again reads the same.
    Scan scanned = scan(html);
    bool settled = false;
    for (int pass = 0; pass < 8 && !settled; ++pass) {
        Scan again = scan(scanned.html);
        settled = again.html == scanned.html;
        scanned = again;
    }
    if (settled && scanned.tableTags <= maximumTableDepth)
        return scanned.html;
    // Parsing alone is quick once the elements' depth is bounded; only the layout is not.
    ParsingDocument document;
    document.setHtml(scanned.html);
    if (settled && tableDepth(document) <= maximumTableDepth)
        return scanned.html;
    return Qt::convertFromPlainText(document.toPlainText(), Qt::WhiteSpaceNormal);
}

int RichTextGuard::tableDepth(const QTextDocument &document)
{
    return frameTableDepth(document.rootFrame());
}

QVariant RichTextGuard::placeholderResource(int type, const QUrl &)
{
    // A null value, or one that does not decode, would make the document load the resource
    // itself.
    if (type == QTextDocument::ImageResource) {
        QImage empty(1, 1, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }
    return QStringLiteral(" ");
}
