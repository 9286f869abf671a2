#include "content/TextOutput.h"

#include "content/CustomTextEditor.h"
#include "content/GeometryBounds.h"
#include "content/ParameterKeys.h"
#include "content/RichTextGuard.h"
#include "content/TextBound.h"
#include "content/TextKeys.h"
#include "settings/FontFamilyRegistry.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextLayout>
#include <QtMath>

#include <cmath>
#include <functional>

namespace {
const char *const defaultHtml
    = "<html><body><p align = \"center\" width = \"100%\">Text</p></body></html>";

// "Text" (no field), then the clock fields, the team fields of home and visitor, and
// number, fouls and points of five players per team.
QStringList buildTextTypes()
{
    QStringList types = { TextKeys::noField, QStringLiteral("Game Clock"),
        QStringLiteral("Period"), QStringLiteral("Shot Timer") };
    const QStringList teamFields = { "Team Name", "Score", "Team Fouls", "TOL", "Possession",
        "Bonus", "Double Bonus", "Time Out Spot" };
    for (const char *team : { "Home", "Visitor" }) {
        for (const QString &field : teamFields)
            types << QStringLiteral("%1 %2").arg(QLatin1String(team), field);
    }
    for (const char *team : { "H", "V" }) {
        for (int player = 1; player <= 5; ++player) {
            for (const char *field : { "No.", "Fouls", "Points" })
                types << QStringLiteral("%1 Player #%2 %3")
                             .arg(QLatin1String(team))
                             .arg(player)
                             .arg(QLatin1String(field));
        }
    }
    return types;
}

// The block alignment of each code of "Align_int": tens the horizontal, units the vertical
// alignment.
Qt::Alignment alignmentOf(int code)
{
    switch (code) {
    case 11:
        return Qt::AlignLeft;
    case 12:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case 13:
        return Qt::AlignLeft | Qt::AlignBottom;
    case 21:
        return Qt::AlignHCenter | Qt::AlignTop;
    case 22:
        return Qt::AlignCenter;
    case 23:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case 31:
        return Qt::AlignRight;
    case 32:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 33:
        return Qt::AlignRight | Qt::AlignBottom;
    default:
        return {};
    }
}

bool isStyleKey(const QString &key)
{
    return key == TextKeys::italic || key == TextKeys::font
        || key == TextKeys::underlined || key == TextKeys::size
        || key == TextKeys::bold || key == TextKeys::color
        || key == TextKeys::smoothEdges;
}
}

TextOutput::TextOutput(ContentFrame *frame) : ContentViewer(frame)
{
    setUp();
    // The default text of the item's record, so that a new item looks as it will after
    // saving and opening again; the defaults apply to the whole of it and centre it both ways.
    m_editor->document()->setHtml(m_values.value(TextKeys::text).toString());
    applyFormats({ TextKeys::italic, TextKeys::font, TextKeys::underlined,
        TextKeys::size, TextKeys::bold, TextKeys::color,
        TextKeys::alignmentFormat });
    followLayout();
    showEditor();
}

TextOutput::TextOutput(ContentFrame *frame, const QJsonObject &record) : ContentViewer(frame)
{
    setUp();
    // The record's text replaces the default one and its formats are applied once, at the
    // end of the record: the defaults are never formatted.
    fromJson(record);
    followLayout();
    showEditor();
}

void TextOutput::setUp()
{
    // The program registers its display fonts after its first frame; a text made before
    // then (a layout opened at start) must not be laid out in another font.
    FontFamilyRegistry::ensureRegistered();
    m_values[ParameterKeys::type] = QStringLiteral("Text");
    m_values[TextKeys::size] = 8;
    m_values[TextKeys::font] = QStringLiteral("Arial");
    m_values[TextKeys::color] = QStringLiteral("white");
    m_values[TextKeys::text] = QString::fromLatin1(defaultHtml);
    m_values[TextKeys::field] = TextKeys::noField;
    // getValue answers "Align_int" from the codes; the entry only has to exist for loading.
    m_values[TextKeys::alignment] = m_horizontalAlign + m_verticalAlign;
    m_values[TextKeys::autoSize] = true;
    m_values[TextKeys::underlined] = false;
    m_values[TextKeys::bold] = false;
    m_values[TextKeys::italic] = false;
    m_values[TextKeys::smoothEdges] = true;
    const QRect geometry = frameWidget() ? frameWidget()->geometry() : this->geometry();
    m_values[ParameterKeys::x] = geometry.x();
    m_values[ParameterKeys::y] = geometry.y();
    m_values[ParameterKeys::w] = geometry.width();
    m_values[ParameterKeys::h] = geometry.height();

    m_editor = new CustomTextEditor(this);
    // The frame has sized the content already.
    m_editor->setGeometry(rect());
    // Polished now, as showing it would: the style sheet's font is the document's default
    // font when the text is read. The editor is shown once its text and formats are in, so
    // that the text is laid out at the item's size with its formats, not before.
    m_editor->ensurePolished();
    m_editor->setReadOnly(true);
    m_editor->setAcceptRichText(true);
    // A display keeps no history of its document: every change reaches it through the
    // canvas, which has its own. The editor keeps one only while it edits in place.
    m_editor->document()->setUndoRedoEnabled(false);
    // A display shows no scroll bars: text that does not fit is cut at the item's edges,
    // on the canvas and in exported pictures alike.
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every change of the text or its formats, but those that fitting and placing make.
    connect(m_editor->document(), &QTextDocument::contentsChange, this, [this] {
        if (!m_arranging)
            ++m_contentsGeneration;
    });
}

void TextOutput::showEditor()
{
    // Until it is shown, the editor has no page size and lays nothing out; shown, it lays the
    // finished text out at its size, and the placement that follows the layout runs.
    m_editor->show();
    // Its first show scrolled to its cursor, which the text's insertion left at the end.
    showStart();
}

void TextOutput::followLayout()
{
    // The text is placed by the layout it finally gets: the editor may be laid out again
    // at its real width only after the placement ran (a frame not yet shown or sized).
    connect(m_editor->document()->documentLayout(),
        &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
            if (m_editor->isReadOnly() && !m_placing && !isApplyingRecord())
                arrange();
        });
}

TextOutput::~TextOutput()
{
    // While editing, the editor lives in the frame; it belongs to this item all the same.
    if (m_editor && m_editor->parentWidget() != this) {
        if (QWidget *item = frameWidget())
            item->removeEventFilter(this);
        delete m_editor;
        m_editor = nullptr;
    }
}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>>
TextOutput::getValueNameTypeDefinition()
{
    // The same for every text item: one list, shared by all.
    static const QVector<Definition> definitions = {
        { TextKeys::text, Parameters::String },
        { TextKeys::field, Parameters::Enum },
        { ParameterKeys::x, Parameters::Int },
        { ParameterKeys::y, Parameters::Int },
        { ParameterKeys::w, Parameters::Int },
        { ParameterKeys::h, Parameters::Int },
        { TextKeys::font, Parameters::FontFamily },
        { TextKeys::size, Parameters::Int },
        { TextKeys::autoSize, Parameters::Bool },
        { TextKeys::bold, Parameters::Bool },
        { TextKeys::italic, Parameters::Bool },
        { TextKeys::underlined, Parameters::Bool },
        { TextKeys::smoothEdges, Parameters::Bool },
        { TextKeys::alignment, Parameters::Int },
        { TextKeys::color, Parameters::Color },
    };
    return definitions;
}

void TextOutput::anyValueChanged()
{
    // The end of a record: its formats apply at once, to its own text.
    if (!isApplyingRecord() && !m_heldFormat.isEmpty()) {
        const QStringList keys = m_heldFormat;
        m_heldFormat.clear();
        applyFormats(keys);
    }
    applyGeometry();
    update();
}

QStringList TextOutput::getEnumsFor(QString enumName)
{
    if (enumName == TextKeys::field) {
        static const QStringList textTypes = buildTextTypes();
        return textTypes;
    }
    return {};
}

void TextOutput::setValue(QString key, QVariant value)
{
    if (key == TextKeys::alignment) {
        const int code = value.toInt();
        m_verticalAlign = code % 10;
        m_horizontalAlign = code - m_verticalAlign;
        emit valueChanged(TextKeys::alignTop, m_verticalAlign == 1);
        emit valueChanged(TextKeys::alignBottom, m_verticalAlign == 3);
        emit valueChanged(TextKeys::alignVerticalCenter, m_verticalAlign == 2);
        emit valueChanged(TextKeys::alignHorizontalCenter, m_horizontalAlign == 20);
        emit valueChanged(TextKeys::alignLeft, m_horizontalAlign == 10);
        emit valueChanged(TextKeys::alignRight, m_horizontalAlign == 30);
        applyFormat(TextKeys::alignmentFormat);
        update();
        // Falls through to the plain store below.
    }

    // Each alignment toggle: the key, its axis code and the other two keys of its axis,
    // in the order in which they are announced false.
    struct Toggle
    {
        QString key;
        bool vertical;
        int code;
        QString first;
        QString second;
    };
    static const Toggle toggles[] = {
        { TextKeys::alignVerticalCenter, true, 2, TextKeys::alignTop, TextKeys::alignBottom },
        { TextKeys::alignTop, true, 1, TextKeys::alignBottom, TextKeys::alignVerticalCenter },
        { TextKeys::alignBottom, true, 3, TextKeys::alignTop, TextKeys::alignVerticalCenter },
        { TextKeys::alignHorizontalCenter, false, 20, TextKeys::alignLeft, TextKeys::alignRight },
        { TextKeys::alignLeft, false, 10, TextKeys::alignRight, TextKeys::alignHorizontalCenter },
        { TextKeys::alignRight, false, 30, TextKeys::alignLeft, TextKeys::alignHorizontalCenter },
    };
    for (const Toggle &toggle : toggles) {
        if (key != toggle.key)
            continue;
        // The value is not read: a toggle always selects its own alignment.
        qint32 &axis = toggle.vertical ? m_verticalAlign : m_horizontalAlign;
        if (axis == toggle.code)
            return;
        emit valueChanged(toggle.first, false);
        emit valueChanged(toggle.second, false);
        emit valueChanged(key, true);
        axis = toggle.code;
        update();
        applyFormat(TextKeys::alignmentFormat);
        return;
    }

    if (key == TextKeys::text) {
        // What the document shows is what the item keeps and saves.
        value = TextBound::bounded(RichTextGuard::bounded(value.toString()));
        m_values[key] = value;
        emit valueChanged(key, value);
        m_editor->document()->setHtml(value.toString());
        // The new text has its own formats.
        m_drawnSize = 0;
        update();
        keepHardEdges();
        applyFormat(TextKeys::alignmentFormat);
        return;
    }

    // A record written before the key existed shows its glyphs smooth, as they were.
    if (key == TextKeys::smoothEdges && !value.isValid())
        value = true;
    m_values[key] = value;
    if (isStyleKey(key)) {
        applyFormat(key);
        // The HTML says what the fields say, for any other reader of the layout. A record
        // being applied keeps its own: it shows as its fields say and saves as it came.
        if (m_editor->isReadOnly() && !isApplyingRecord())
            storeHtml();
    } else if (key == TextKeys::autoSize && !isApplyingRecord())
        arrange();
    anyValueChanged();
    update();
}

void TextOutput::typeOver(const QString &value)
{
    QTextDocument *document = m_editor->document();
    {
        // Placed once, below, when the item has taken the new text.
        const QScopedValueRollback<bool> placing(m_placing, true);
        QTextCursor cursor(document);
        // One edit: the selection and the typing find no cursor position on the old lines
        // and the new text is laid out once, when the edit ends.
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        // The typed text takes the formats of the text it replaces, hard edges included.
        cursor.insertText(value);
        cursor.endEditBlock();
    }
    const QString html = document->toHtml();
    // Typing over the whole text leaves paragraphs only, no tables or frames: their HTML has
    // nothing that the rich text guard takes away, and the words and the length that the
    // bounds look at are the document's own. Anything else is bounded as any new "Text".
    const bool flat = document->rootFrame()->childFrames().isEmpty();
    if (!flat || !TextBound::isWithinBounds(*document)) {
        const QString kept = TextBound::bounded(RichTextGuard::bounded(html));
        if (kept != html) {
            // The item keeps less than was typed: it shows what it keeps.
            setValue(TextKeys::text, kept);
            return;
        }
    }
    // The document shows the typed text already; reading it back from its HTML would give
    // the same text in the same formats, at many times the cost.
    m_values[TextKeys::text] = html;
    emit valueChanged(TextKeys::text, html);
    arrange();
    // The new text has its own formats.
    m_drawnSize = 0;
    update();
    // Typing kept the paragraphs' alignment: merging it again would only lay the text out
    // once more before it is placed.
    const Qt::Alignment alignment = alignmentOf(m_horizontalAlign + m_verticalAlign);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().alignment() != alignment) {
            applyFormat(TextKeys::alignmentFormat);
            return;
        }
    }
}

QVariant TextOutput::getValue(QString key)
{
    const QWidget *item = frameWidget();
    if (key == ParameterKeys::x)
        return item ? item->x() : 0;
    if (key == ParameterKeys::y)
        return item ? item->y() : 0;
    if (key == ParameterKeys::w)
        return item ? item->width() : width();
    if (key == ParameterKeys::h)
        return item ? item->height() : height();
    if (key == TextKeys::alignment)
        return m_horizontalAlign + m_verticalAlign;
    if (key == TextKeys::alignTop)
        return m_verticalAlign == 1;
    if (key == TextKeys::alignVerticalCenter)
        return m_verticalAlign == 2;
    if (key == TextKeys::alignBottom)
        return m_verticalAlign == 3;
    if (key == TextKeys::alignLeft)
        return m_horizontalAlign == 10;
    if (key == TextKeys::alignHorizontalCenter)
        return m_horizontalAlign == 20;
    if (key == TextKeys::alignRight)
        return m_horizontalAlign == 30;
    return m_values.value(key).toString();
}

const QStringList &TextOutput::recordKeysOutsideValues() const
{
    static const QStringList keys = { ParameterKeys::x, ParameterKeys::y, ParameterKeys::w,
        ParameterKeys::h, TextKeys::alignment };
    return keys;
}

void TextOutput::storeGeometry(QRect geometry)
{
    storeAndAnnounceGeometry(geometry);
}

void TextOutput::finishEditing()
{
    if (!isEditing())
        return;
    // What the user typed was laid out without placement: the text is placed before it is
    // stored, as opening the layout again would place it.
    placeByAlignment();
    disconnect(m_editor, &QTextEdit::textChanged, this, &TextOutput::reportTyping);
    // An edit left without typing keeps the text as it was: the editor's own rewrite of it
    // is no change of the user's.
    if (m_editor->document()->isModified()) {
        const QString html = m_editor->document()->toHtml();
        const QVariant previous = m_values.value(TextKeys::text);
        m_values[TextKeys::text] = html;
        emit valueChanged(TextKeys::text, html);
        reportEditedInPlace(TextKeys::text, previous);
    }
    if (QWidget *item = frameWidget())
        item->removeEventFilter(this);
    m_editor->setParent(this);
    m_editor->move(0, 0);
    m_editor->show();
    m_editor->resize(size());
    m_editor->moveCursor(QTextCursor::End);
    m_editor->setReadOnly(true);
    // The edit is one step of the canvas now; the editor's own history ends with it.
    m_editor->document()->setUndoRedoEnabled(false);
    keepHardEdges();
    // Displayed again: drawn at a size that fits, when it must be.
    arrange();
    // The display shows the text's start, wherever the cursor was.
    showStart();
}

QVariant TextOutput::getMinValue(QString key)
{
    if (key == TextKeys::size)
        return 1;
    return GeometryBounds::minimum(key);
}

QVariant TextOutput::getMaxValue(QString key)
{
    if (key == TextKeys::size)
        return 512;
    return GeometryBounds::maximum(this, key);
}

void TextOutput::buildSettingsPanel(QWidget *panel)
{
    // The page itself is built in content/TextSettingsPanel.cpp.
    void buildTextSettingsPanel(ContentViewer * text, QWidget * panel);
    buildTextSettingsPanel(this, panel);
}

bool TextOutput::isEditing() const
{
    return m_editor && !m_editor->isReadOnly();
}

void TextOutput::ValignMiddle()
{
    placeVertically(Placement::Middle);
}

void TextOutput::ValignBottom()
{
    placeVertically(Placement::Bottom);
}

void TextOutput::ValignTop()
{
    placeVertically(Placement::Top);
}

namespace {
void setTopMargin(QTextDocument *document, int margin)
{
    QTextFrame *root = document->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    // An unchanged margin would only lay the text out again.
    if (format.topMargin() != margin) {
        format.setTopMargin(margin);
        root->setFrameFormat(format);
    }
}

// The rows that the document's text lights between the two rows, in the document's
// coordinates: the first and the last; last < first when it lights none there.
QPair<int, int> litRows(QTextDocument *document, int from, int to)
{
    QImage image(qCeil(document->size().width()), to - from, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(0, -from);
        document->drawContents(&painter);
    }
    int first = 0;
    int last = -1;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto *pixel = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(pixel[x]) != 0) {
                if (last < first)
                    first = from + y;
                last = from + y;
                break;
            }
        }
    }
    return { first, last };
}

// The rows that the document's text lights from `reach` rows above its lines' top to `reach`
// below their bottom, as litRows counts them.
using LitRowsOf = std::function<QPair<int, int>(qreal top, qreal bottom, int reach)>;

QPair<int, int> litRowsAround(QTextDocument *document, qreal top, qreal bottom, int reach)
{
    return litRows(document, int(std::floor(top)) - reach, int(std::ceil(bottom)) + reach);
}

qreal textTop(QTextDocument *document)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QTextFrame::iterator first = document->rootFrame()->begin();
    if (first.atEnd())
        return document->rootFrame()->frameFormat().topMargin();
    if (QTextFrame *frame = first.currentFrame())
        return layout->frameBoundingRect(frame).top();
    return layout->blockBoundingRect(first.currentBlock()).top();
}

// How far the text must move down (up when negative) so that every row it lights lies in the
// rows 0 to height - 1 of the document, just inside the edge it crosses or, centred, in the
// middle; 0 when they lie there already or cannot all fit.
int shiftIntoItem(QTextDocument *document, int height, bool centred, const LitRowsOf &litRowsOf)
{
    const qreal top = textTop(document);
    const qreal bottom
        = document->size().height() - document->rootFrame()->frameFormat().bottomMargin();
    // Glyphs light rows a little above or below their lines; a text whose lines lie well
    // inside needs no closer look.
    const int reach = qMax(4, int(bottom - top) / 4);
    if (top - reach >= 0 && bottom + reach <= height)
        return 0;
    // Too tall by far, or too wide to be looked at row by row: it cannot fit either way.
    if (bottom - top > 2 * height + 2 * reach || document->size().width() > 16384)
        return 0;
    const QPair<int, int> rows = litRowsOf(top, bottom, reach);
    const int first = rows.first;
    const int last = rows.second;
    if (last < first || last - first + 1 > height || (first >= 0 && last <= height - 1))
        return 0;
    if (centred)
        return (height - (last - first + 1)) / 2 - first;
    if (first < 0)
        return -first;
    if (last > height - 1)
        return height - 1 - last;
    return 0;
}

// Whether a line of the document ends inside a word: a word too wide for the item, broken
// anywhere.
bool breaksAWord(QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() < 2)
            continue;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, block.text());
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            finder.setPosition(line.textStart() + line.textLength());
            if (!finder.isAtBoundary())
                return true;
        }
    }
    return false;
}

// How many rows the document's text lights, from the first to the last. Up to a little more
// than `limit`, that is: a taller text counts as taller than that, and a text whose lines lie
// well inside the limit counts as the height of its lines.
int litHeight(QTextDocument *document, int limit, const LitRowsOf &litRowsOf)
{
    const qreal top = textTop(document);
    const qreal bottom
        = document->size().height() - document->rootFrame()->frameFormat().bottomMargin();
    const int reach = qMax(4, int(bottom - top) / 4);
    // Lines well inside the limit light rows well inside it.
    if (bottom - top + 2 * reach <= limit)
        return qMax(0, int(std::ceil(bottom - top)));
    if (limit > 0 && bottom - top > 2 * limit + 2 * reach)
        return 2 * limit + 1;
    if (document->size().width() > 16384)
        return qCeil(bottom - top) + 2 * reach;
    const QPair<int, int> rows = litRowsOf(top, bottom, reach);
    return qMax(0, rows.second - rows.first + 1);
}

// Whether the laid out document shows whole in an item of that height.
bool fitsIn(QTextDocument *document, int height, const LitRowsOf &litRowsOf)
{
    // Laid out first: the lines are made when the layout is asked for its size.
    return litHeight(document, height, litRowsOf) <= height && !breaksAWord(document);
}
}

QPair<int, int> TextOutput::litRowsOf(qreal top, qreal bottom, int reach)
{
    QTextDocument *document = m_editor->document();
    const SeenRows now { m_contentsGeneration, m_drawnSize, document->pageSize().width(),
        document->size().width(), document->defaultFont(), top, bottom, reach, {}, true };
    // The same text, laid out alike, whose lines only moved by whole pixels (a placement
    // moves them by its margin): its glyphs light the same rows, moved as far.
    const qreal moved = top - m_seenRows.top;
    if (now.isLaidOutAs(m_seenRows) && moved == std::floor(moved)
        && bottom - m_seenRows.bottom == moved) {
        const int by = int(moved);
        return { m_seenRows.rows.first + by, m_seenRows.rows.second + by };
    }
    m_seenRows = now;
    m_seenRows.rows = litRowsAround(document, top, bottom, reach);
    return m_seenRows.rows;
}

void TextOutput::placeVertically(Placement placement)
{
    const QScopedValueRollback<bool> placing(m_placing, true);
    const QScopedValueRollback<bool> arranging(m_arranging, true);
    QTextDocument *document = m_editor->document();
    const int documentHeight = int(document->size().height());
    if (documentHeight == 0)
        return;
    const bool wasBlocked = m_editor->blockSignals(true);
    // The document starts at the item's top edge, so that a text may light every row of
    // the item; the margins below are one pixel larger than they would be from one pixel
    // lower, so a text is where it always was unless it had to move to be seen whole.
    m_editor->setFullHeight(true);
    const int editorHeight = m_editor->height();
    // The height of the text without the margin that the last placement put above it: from
    // the top of its first line or table to the document's end. The layout sets that top
    // below the root frame's margin by a spacing of its own, which varies with the
    // document's state; taken as part of the text it would place the text higher.
    const int textHeight = documentHeight - int(textTop(document));
    int topMargin = 0;
    switch (placement) {
    case Placement::Middle:
        topMargin = textHeight < editorHeight ? (editorHeight - textHeight) / 2 - 2 : 2;
        break;
    case Placement::Bottom:
        topMargin = textHeight < editorHeight ? editorHeight - textHeight : 2;
        break;
    case Placement::Top:
        topMargin = 0;
        break;
    }
    setTopMargin(document, topMargin + 1);
    // The margins above count the root frame's own bottom margin as part of the text and
    // keep a spacing of two pixels: a short item would lose the text's top or bottom rows.
    // A text whose lit rows fit the item moves just far enough to show them all; a text that
    // is cut anyway stays where it is.
    if (!m_overflowing) {
        const int shift = shiftIntoItem(document, editorHeight, placement == Placement::Middle,
            [this](qreal top, qreal bottom, int reach) { return litRowsOf(top, bottom, reach); });
        if (shift)
            setTopMargin(document, topMargin + 1 + shift);
    }
    m_editor->blockSignals(wasBlocked);
}

void TextOutput::placeByAlignment()
{
    switch (m_verticalAlign) {
    case 2:
        ValignMiddle();
        break;
    case 3:
        ValignBottom();
        break;
    case 1:
        ValignTop();
        break;
    default:
        // Without a placement the text keeps the top margin its HTML gave it, which counts
        // from one pixel below the item's top edge.
        m_editor->setFullHeight(false);
        break;
    }
}

void TextOutput::storeHtml()
{
    const QString html = storedDocument()->toHtml();
    if (m_values.value(TextKeys::text).toString() == html)
        return;
    m_values[TextKeys::text] = html;
    emit valueChanged(TextKeys::text, html);
}

void TextOutput::arrange()
{
    if (m_editor->isReadOnly())
        fitToItem();
    placeByAlignment();
}

void TextOutput::fitToItem()
{
    const int height = m_editor->height();
    // Not sized yet: fitted once it is.
    if (height <= 0)
        return;
    // A layout pass that changed nothing the fit depends on leaves it as it is: the text is
    // laid out several times while an item is made and shown.
    QTextDocument *document = m_editor->document();
    const FitInputs inputs { m_contentsGeneration, qRound(document->pageSize().width()), height,
        m_values.value(TextKeys::size).toInt(), m_values.value(TextKeys::autoSize).toBool() };
    if (inputs == m_fitted)
        return;
    {
        const QScopedValueRollback<bool> placing(m_placing, true);
        const QScopedValueRollback<bool> arranging(m_arranging, true);
        fitNow(height);
    }
    m_fitted = inputs;
}

void TextOutput::fitNow(int height)
{
    QTextDocument *document = m_editor->document();
    const LitRowsOf rowsOf
        = [this](qreal top, qreal bottom, int reach) { return litRowsOf(top, bottom, reach); };
    if (m_drawnSize)
        drawAtSize(0);
    if (fitsIn(document, height, rowsOf)) {
        setOverflowing(false);
        return;
    }
    if (m_values.value(TextKeys::autoSize).toBool()) {
        // The largest point size from 4 below "Size" that fits: a smaller text fits where a
        // larger one does.
        int low = 4;
        int high = m_values.value(TextKeys::size).toInt() - 1;
        int best = 0;
        while (low <= high) {
            const int middle = (low + high) / 2;
            drawAtSize(middle);
            if (fitsIn(document, height, rowsOf)) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        if (best) {
            if (m_drawnSize != best)
                drawAtSize(best);
            setOverflowing(false);
            return;
        }
        // Not even the smallest size fits: the text is drawn as it is, and cut.
        drawAtSize(0);
    }
    setOverflowing(true);
}

void TextOutput::drawAtSize(int pointSize)
{
    QTextCharFormat characters;
    characters.setFontPointSize(
        pointSize ? pointSize : m_values.value(TextKeys::size).toInt());
    QTextCursor cursor(m_editor->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(characters);
    m_drawnSize = pointSize;
}

void TextOutput::setOverflowing(bool overflowing)
{
    if (overflowing == m_overflowing)
        return;
    m_overflowing = overflowing;
    reportOverflowing(overflowing);
}

void TextOutput::keepHardEdges()
{
    // HTML carries no antialiasing, and an edit may leave characters without it: a text
    // with hard edges has them on every character.
    if (m_values.value(TextKeys::smoothEdges).toBool())
        return;
    QTextCharFormat characters;
    characters.setFontStyleStrategy(QFont::NoAntialias);
    QTextCursor cursor(m_editor->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(characters);
}

std::unique_ptr<QTextDocument> TextOutput::storedDocument() const
{
    std::unique_ptr<QTextDocument> document(m_editor->document()->clone());
    if (m_drawnSize) {
        QTextCharFormat characters;
        characters.setFontPointSize(m_values.value(TextKeys::size).toInt());
        QTextCursor cursor(document.get());
        cursor.select(QTextCursor::Document);
        cursor.mergeCharFormat(characters);
    }
    return document;
}

QSize TextOutput::neededSize() const
{
    const std::unique_ptr<QTextDocument> document = storedDocument();
    // Each paragraph on one line, with the item's margins and its one-pixel sides.
    document->setTextWidth(-1);
    const int sides = m_editor->width() - m_editor->viewport()->width();
    const int width = qCeil(document->size().width()) + sides;
    // A limit the text's lines always overstep: its lit rows are counted exactly.
    return { width, litHeight(document.get(), 0, [&](qreal top, qreal bottom, int reach) {
                return litRowsAround(document.get(), top, bottom, reach);
            }) };
}

void TextOutput::showStart()
{
    m_editor->horizontalScrollBar()->setValue(0);
    m_editor->verticalScrollBar()->setValue(0);
}

void TextOutput::applyFormat(const QString &key)
{
    // While a record is applied, each of its values would format the whole text anew;
    // only the final state counts, so the formatting waits for the record's end.
    if (isApplyingRecord() && m_editor->isReadOnly()) {
        if (!m_heldFormat.contains(key))
            m_heldFormat << key;
        return;
    }
    applyFormats({ key });
}

void TextOutput::applyFormats(const QStringList &keys)
{
    // The same character properties that QTextEdit's setFontItalic, setFontFamily,
    // setFontUnderline, setFontPointSize, setFontWeight and setTextColor merge one by one.
    QTextCharFormat characters;
    bool alignment = false;
    for (const QString &key : keys) {
        if (key == TextKeys::italic) {
            characters.setFontItalic(m_values.value(key).toBool());
        } else if (key == TextKeys::font) {
            characters.setFontFamily(m_values.value(key).toString());
        } else if (key == TextKeys::underlined) {
            characters.setFontUnderline(m_values.value(key).toBool());
        } else if (key == TextKeys::size) {
            characters.setFontPointSize(m_values.value(key).toInt());
        } else if (key == TextKeys::bold) {
            characters.setFontWeight(m_values.value(key).toBool() ? QFont::Bold : QFont::Normal);
        } else if (key == TextKeys::color) {
            QColor color;
            color.setNamedColor(m_values.value(key).toString());
            characters.setForeground(QBrush(color));
        } else if (key == TextKeys::smoothEdges) {
            // Without antialiasing every pixel of a glyph is the text's colour or none.
            characters.setFontStyleStrategy(
                m_values.value(key).toBool() ? QFont::PreferDefault : QFont::NoAntialias);
        } else if (key == TextKeys::alignmentFormat) {
            alignment = true;
        }
    }
    // What QTextEdit::setAlignment merges, without the second layout of the whole text that
    // it adds for texts that do not wrap (this editor wraps at its width).
    QTextBlockFormat block;
    block.setAlignment(alignmentOf(m_horizontalAlign + m_verticalAlign));

    {
        // The placement below sees the finished layout; the changes must not place it first.
        const QScopedValueRollback<bool> placing(m_placing, true);
        if (m_editor->isReadOnly()) {
            // In display mode a change applies to the whole text, through a cursor of the
            // document's own: the editor's cursor would scroll the view to the selection's end
            // and leave the selection to be dropped again.
            QTextCursor cursor(m_editor->document());
            cursor.select(QTextCursor::Document);
            cursor.beginEditBlock();
            if (!characters.properties().isEmpty())
                cursor.mergeCharFormat(characters);
            if (alignment)
                cursor.mergeBlockFormat(block);
            cursor.endEditBlock();
        } else {
            // While editing: the user's selection, or what is typed next at the cursor.
            QTextCursor cursor = m_editor->textCursor();
            cursor.beginEditBlock();
            if (!characters.properties().isEmpty())
                m_editor->mergeCurrentCharFormat(characters);
            if (alignment)
                cursor.mergeBlockFormat(block);
            cursor.endEditBlock();
        }
    }

    m_editor->show();
    arrange();
}

bool TextOutput::event(QEvent *event)
{
    // The item draws nothing of its own: its editor, which covers it, draws the text and is
    // polished by the style sheet itself. Polishing the item as well would only give every
    // text item a palette, a font and the style's caches that nothing reads.
    if (event->type() == QEvent::Polish)
        return true;
    return ContentViewer::event(event);
}

bool TextOutput::eventFilter(QObject *watched, QEvent *event)
{
    // While editing, the frame must neither move nor resize under the mouse.
    if (isEditing() && watched == frameWidget()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return true;
        default:
            break;
        }
    }
    return ContentViewer::eventFilter(watched, event);
}

void TextOutput::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Accepted in every case: an ignored double-click would travel back to the frame,
    // which hands it to the content again.
    event->accept();
    if (isEditing())
        return;
    if (QWidget *item = frameWidget()) {
        item->installEventFilter(this);
        // In the frame the editor is no longer behind the content's mouse transparency.
        m_editor->setParent(item);
        m_editor->move(0, 0);
    }
    // The user edits the text with its own formats, which it keeps when the edit ends.
    if (m_drawnSize)
        drawAtSize(0);
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->setReadOnly(false);
    m_editor->moveCursor(QTextCursor::End);
    m_editor->document()->setModified(false);
    // Ctrl+Z in the editor undoes what was typed since the edit began, nothing before.
    m_editor->document()->setUndoRedoEnabled(true);
    // Every keystroke changes the layout; the edit becomes a step when it ends.
    connect(m_editor, &QTextEdit::textChanged, this, &TextOutput::reportTyping);
}

void TextOutput::reportTyping()
{
    reportChangingInPlace(TextKeys::text);
}

QVariant TextOutput::valueInPlace(const QString &key)
{
    if (key == TextKeys::text && isEditing())
        return m_editor->document()->toHtml();
    return getValue(key);
}

void TextOutput::paintEvent(QPaintEvent *)
{
    // The editor draws the text, and the frame's marks above it. While editing, the editor
    // lives in the frame above the content: the marks are then under it, as the content's.
    if (m_editor->parentWidget() != this) {
        QPainter painter(this);
        paintFrameMarks(&painter, this);
    }
}

void TextOutput::showEvent(QShowEvent *event)
{
    ContentViewer::showEvent(event);
    // The editor, shown just before, scrolled to its cursor, which the text put in left at
    // its end: a display shows the text's start.
    if (!isEditing())
        showStart();
}

void TextOutput::resizeEvent(QResizeEvent *event)
{
    m_editor->resize(event->size());
    // A new height moves the text; its formats stay as they are. A record being applied
    // places its text once, at its end.
    if (!isApplyingRecord())
        arrange();
}
