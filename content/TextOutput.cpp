#include "content/TextOutput.h"

#include "content/CustomTextEditor.h"
#include "items/ScreenItem.h"
#include "settings/DesignerLog.h"

#include <QColor>
#include <QDebug>
#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

namespace {
const char *const defaultHtml
    = "<html><body><p align = \"center\" width = \"100%\">Text</p></body></html>";

// "Text" (no field), then the clock fields, the team fields of home and visitor, and
// number, fouls and points of five players per team.
QStringList buildTextTypes()
{
    QStringList types = { QStringLiteral("Text"), QStringLiteral("Game Clock"),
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

bool isStyleKey(const QString &key)
{
    return key == QLatin1String("Italic") || key == QLatin1String("Font")
        || key == QLatin1String("Underlined") || key == QLatin1String("Size")
        || key == QLatin1String("Bold") || key == QLatin1String("Color");
}
}

TextOutput::TextOutput(ScreenItem *frame) : ContentViewer(frame)
{
    m_values["Type"] = QStringLiteral("Text");

    m_alignTable.insert(11, int(Qt::AlignLeft));
    m_alignTable.insert(12, int(Qt::AlignLeft | Qt::AlignVCenter));
    m_alignTable.insert(13, int(Qt::AlignLeft | Qt::AlignBottom));
    m_alignTable.insert(21, int(Qt::AlignHCenter | Qt::AlignTop));
    m_alignTable.insert(22, int(Qt::AlignCenter));
    m_alignTable.insert(23, int(Qt::AlignHCenter | Qt::AlignBottom));
    m_alignTable.insert(31, int(Qt::AlignRight));
    m_alignTable.insert(32, int(Qt::AlignRight | Qt::AlignVCenter));
    m_alignTable.insert(33, int(Qt::AlignRight | Qt::AlignBottom));

    m_values["Size"] = 8;
    m_values["Font"] = QStringLiteral("Arial");
    m_values["Color"] = QStringLiteral("white");
    m_values["Text"] = QString::fromLatin1(defaultHtml);
    m_values["Text Type"] = QStringLiteral("Text");
    // getValue answers "Align_int" from the codes; the entry only has to exist for loading.
    m_values["Align_int"] = m_horizontalAlign + m_verticalAlign;
    m_values["Auto Size"] = true;
    m_values["Underlined"] = false;
    m_values["Bold"] = false;
    m_values["Italic"] = false;
    const QRect geometry = frame ? frame->geometry() : this->geometry();
    m_values["X"] = geometry.x();
    m_values["Y"] = geometry.y();
    m_values["W"] = geometry.width();
    m_values["H"] = geometry.height();

    m_editor = new CustomTextEditor(this);
    m_editor->move(0, 0);
    m_editor->setVisible(true);
    m_editor->setReadOnly(true);
    m_editor->setAcceptRichText(true);
    // A display shows no scroll bars: text that does not fit is cut at the item's edges,
    // on the canvas and in exported pictures alike.
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The word "Text" is put in with the default formatting (below).
    m_initialTextPending = true;
    m_editor->show();

    // The defaults apply to the whole text and centre it both ways. The text and its
    // formats are put in when the item is first laid out, painted or used: an item created
    // from a record gets its own text first, which replaces them anyway.
    m_pendingFormat = QStringList { QStringLiteral("Italic"), QStringLiteral("Font"),
        QStringLiteral("Underlined"), QStringLiteral("Size"), QStringLiteral("Bold"),
        QStringLiteral("Color"), QStringLiteral("Aligment") };
}

TextOutput::~TextOutput()
{
    // While editing, the editor lives in the frame; it belongs to this item all the same.
    if (m_editor && m_editor->parentWidget() != this) {
        if (QWidget *item = frame())
            item->removeEventFilter(this);
        delete m_editor;
        m_editor = nullptr;
    }
}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>>
TextOutput::getValueNameTypeDefinition()
{
    return {
        { QStringLiteral("Text"), Parameters::String },
        { QStringLiteral("Text Type"), Parameters::Enum },
        { QStringLiteral("X"), Parameters::Int },
        { QStringLiteral("Y"), Parameters::Int },
        { QStringLiteral("W"), Parameters::Int },
        { QStringLiteral("H"), Parameters::Int },
        { QStringLiteral("Font"), Parameters::FontFamily },
        { QStringLiteral("Size"), Parameters::Int },
        { QStringLiteral("Auto Size"), Parameters::Bool },
        { QStringLiteral("Bold"), Parameters::Bool },
        { QStringLiteral("Italic"), Parameters::Bool },
        { QStringLiteral("Underlined"), Parameters::Bool },
        { QStringLiteral("Align_int"), Parameters::Int },
        { QStringLiteral("Color"), Parameters::Color },
    };
}

void TextOutput::anyValueChanged()
{
    qCDebug(lcDesigner) << "void TextOutput::anyValueChanged()";
    if (!isApplyingRecord())
        flushFormat();
    applyGeometry();
    update();
}

QStringList TextOutput::getEnumsFor(QString enumName)
{
    if (enumName == QLatin1String("Text Type")) {
        static const QStringList textTypes = buildTextTypes();
        return textTypes;
    }
    return {};
}

void TextOutput::setValue(QString key, QVariant value)
{
    qCDebug(lcDesigner) << " void TextOutput::setValue(QString key, QVariant value)";

    if (key == QLatin1String("Align_int")) {
        const int code = value.toInt();
        m_verticalAlign = code % 10;
        m_horizontalAlign = code - m_verticalAlign;
        emit valueChanged(QStringLiteral("Vertical_Top"), m_verticalAlign == 1);
        emit valueChanged(QStringLiteral("Vertical_Bottom"), m_verticalAlign == 3);
        emit valueChanged(QStringLiteral("Vertical_Center"), m_verticalAlign == 2);
        emit valueChanged(QStringLiteral("Horizontal_Center"), m_horizontalAlign == 20);
        emit valueChanged(QStringLiteral("Horizontal_Left"), m_horizontalAlign == 10);
        emit valueChanged(QStringLiteral("Horizontal_Right"), m_horizontalAlign == 30);
        applyFormat(QStringLiteral("Aligment"));
        update();
        // Falls through to the plain store below.
    }

    // Each alignment toggle: the key, its axis code and the other two keys of its axis,
    // in the order in which they are announced false.
    struct Toggle
    {
        const char *key;
        bool vertical;
        int code;
        const char *first;
        const char *second;
    };
    static const Toggle toggles[] = {
        { "Vertical_Center", true, 2, "Vertical_Top", "Vertical_Bottom" },
        { "Vertical_Top", true, 1, "Vertical_Bottom", "Vertical_Center" },
        { "Vertical_Bottom", true, 3, "Vertical_Top", "Vertical_Center" },
        { "Horizontal_Center", false, 20, "Horizontal_Left", "Horizontal_Right" },
        { "Horizontal_Left", false, 10, "Horizontal_Right", "Horizontal_Center" },
        { "Horizontal_Right", false, 30, "Horizontal_Left", "Horizontal_Center" },
    };
    for (const Toggle &toggle : toggles) {
        if (key != QLatin1String(toggle.key))
            continue;
        // The value is not read: a toggle always selects its own alignment.
        qint32 &axis = toggle.vertical ? m_verticalAlign : m_horizontalAlign;
        if (axis == toggle.code)
            return;
        emit valueChanged(QString::fromLatin1(toggle.first), false);
        emit valueChanged(QString::fromLatin1(toggle.second), false);
        emit valueChanged(key, true);
        axis = toggle.code;
        update();
        applyFormat(QStringLiteral("Aligment"));
        return;
    }

    if (key == QLatin1String("Text")) {
        qCDebug(lcDesigner) << m_values.value(QStringLiteral("Text")).toString();
        m_values[key] = value;
        emit valueChanged(key, value);
        // The new text brings its own formats: what is still due would have been replaced.
        m_pendingFormat.clear();
        m_initialTextPending = false;
        m_editor->document()->setHtml(value.toString());
        update();
        applyFormat(QStringLiteral("Aligment"));
        return;
    }

    m_values[key] = value;
    if (isStyleKey(key))
        applyFormat(key);
    anyValueChanged();
    update();
}

QVariant TextOutput::getValue(QString key)
{
    const QWidget *item = frame();
    if (key == QLatin1String("X"))
        return item ? item->x() : 0;
    if (key == QLatin1String("Y"))
        return item ? item->y() : 0;
    if (key == QLatin1String("W"))
        return item ? item->width() : width();
    if (key == QLatin1String("H"))
        return item ? item->height() : height();
    if (key == QLatin1String("Align_int"))
        return m_horizontalAlign + m_verticalAlign;
    if (key == QLatin1String("Vertical_Top"))
        return m_verticalAlign == 1;
    if (key == QLatin1String("Vertical_Center"))
        return m_verticalAlign == 2;
    if (key == QLatin1String("Vertical_Bottom"))
        return m_verticalAlign == 3;
    if (key == QLatin1String("Horizontal_Left"))
        return m_horizontalAlign == 10;
    if (key == QLatin1String("Horizontal_Center"))
        return m_horizontalAlign == 20;
    if (key == QLatin1String("Horizontal_Right"))
        return m_horizontalAlign == 30;
    return m_values.value(key).toString();
}

void TextOutput::storeGeometry(QRect geometry)
{
    storeAndAnnounceGeometry(geometry);
}

void TextOutput::finishEditing()
{
    if (!isEditing())
        return;
    const QString html = m_editor->document()->toHtml();
    m_values[QStringLiteral("Text")] = html;
    emit valueChanged(QStringLiteral("Text"), html);
    if (QWidget *item = frame())
        item->removeEventFilter(this);
    m_editor->setParent(this);
    m_editor->move(0, 0);
    m_editor->show();
    m_editor->resize(size());
    m_editor->moveCursor(QTextCursor::End);
    m_editor->setReadOnly(true);
}

QVariant TextOutput::getMinValue(QString key)
{
    if (key == QLatin1String("X") || key == QLatin1String("Y") || key == QLatin1String("W")
        || key == QLatin1String("H"))
        return 0;
    if (key == QLatin1String("Size"))
        return 1;
    return {};
}

QVariant TextOutput::getMaxValue(QString key)
{
    if (key == QLatin1String("Size"))
        return 512;
    const QWidget *item = frame();
    const QWidget *canvas = item ? item->parentWidget() : nullptr;
    if (!canvas)
        return {};
    if (key == QLatin1String("X"))
        return canvas->width() - item->width();
    if (key == QLatin1String("Y"))
        return canvas->height() - item->height();
    if (key == QLatin1String("W"))
        return canvas->width() - item->x();
    if (key == QLatin1String("H"))
        return canvas->height() - item->y();
    return {};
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
    qCDebug(lcDesigner) << "void TextOutput::ValignMiddle()";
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

void TextOutput::placeVertically(Placement placement)
{
    QTextDocument *document = m_editor->document();
    const int documentHeight = int(document->size().height());
    if (documentHeight == 0)
        return;
    const bool wasBlocked = m_editor->blockSignals(true);
    const int editorHeight = m_editor->height();
    QTextFrame *root = document->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    // The height of the text without the margin that the last placement put above it.
    const int textHeight = documentHeight - int(format.topMargin());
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
    // An unchanged margin would only lay the text out again.
    if (format.topMargin() != topMargin) {
        format.setTopMargin(topMargin);
        root->setFrameFormat(format);
    }
    m_editor->blockSignals(wasBlocked);
}

CustomTextEditor *TextOutput::editor()
{
    flushFormat();
    return m_editor;
}

void TextOutput::applyFormat(const QString &key)
{
    if (!m_pendingFormat.contains(key))
        m_pendingFormat << key;
    // While a record is applied, each of its values would format the whole text anew;
    // only the final state counts, so the formatting waits for the record's end.
    if (isApplyingRecord() && m_editor->isReadOnly())
        return;
    flushFormat();
}

void TextOutput::flushFormat()
{
    if (m_initialTextPending) {
        m_initialTextPending = false;
        m_editor->document()->setHtml(QStringLiteral("Text"));
    }
    if (m_pendingFormat.isEmpty())
        return;
    const QStringList keys = m_pendingFormat;
    m_pendingFormat.clear();
    applyFormats(keys);
}

void TextOutput::applyFormats(const QStringList &keys)
{
    const bool display = m_editor->isReadOnly();
    // In display mode a change applies to the whole text; while editing, to the selection
    // or to what is typed next.
    if (display)
        m_editor->selectAll();

    // The same character properties that QTextEdit's setFontItalic, setFontFamily,
    // setFontUnderline, setFontPointSize, setFontWeight and setTextColor merge one by one.
    QTextCharFormat characters;
    bool alignment = false;
    for (const QString &key : keys) {
        if (key == QLatin1String("Italic")) {
            characters.setFontItalic(m_values.value(key).toBool());
        } else if (key == QLatin1String("Font")) {
            characters.setFontFamily(m_values.value(key).toString());
        } else if (key == QLatin1String("Underlined")) {
            characters.setFontUnderline(m_values.value(key).toBool());
        } else if (key == QLatin1String("Size")) {
            characters.setFontPointSize(m_values.value(key).toInt());
        } else if (key == QLatin1String("Bold")) {
            characters.setFontWeight(m_values.value(key).toBool() ? QFont::Bold : QFont::Normal);
        } else if (key == QLatin1String("Color")) {
            QColor color;
            color.setNamedColor(m_values.value(key).toString());
            characters.setForeground(QBrush(color));
        } else if (key == QLatin1String("Aligment")) {
            alignment = true;
        }
    }
    // One edit of the document, so that the text is laid out once for all of them.
    QTextCursor cursor = m_editor->textCursor();
    cursor.beginEditBlock();
    if (!characters.properties().isEmpty())
        m_editor->mergeCurrentCharFormat(characters);
    if (alignment) {
        // What QTextEdit::setAlignment does, without the second layout of the whole text
        // that it adds for texts that do not wrap (this editor wraps at its width).
        QTextBlockFormat block;
        block.setAlignment(
            Qt::Alignment(m_alignTable.value(m_horizontalAlign + m_verticalAlign, 0)));
        cursor.mergeBlockFormat(block);
    }
    cursor.endEditBlock();
    if (alignment)
        m_editor->setTextCursor(cursor);

    m_editor->show();

    if (display) {
        cursor = m_editor->textCursor();
        cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 4);
        m_editor->setTextCursor(cursor);
    }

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
        break;
    }
}

bool TextOutput::eventFilter(QObject *watched, QEvent *event)
{
    // While editing, the frame must neither move nor resize under the mouse.
    if (isEditing() && watched == frame()) {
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
    // What is due applies to the whole text, as it does in display mode.
    flushFormat();
    if (QWidget *item = frame()) {
        item->installEventFilter(this);
        // In the frame the editor is no longer behind the content's mouse transparency.
        m_editor->setParent(item);
        m_editor->move(0, 0);
    }
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->setReadOnly(false);
    m_editor->moveCursor(QTextCursor::End);
}

void TextOutput::paintEvent(QPaintEvent *)
{
    // The editor draws the text, right after this; it must not show it unformatted.
    flushFormat();
}

void TextOutput::resizeEvent(QResizeEvent *event)
{
    m_editor->resize(event->size());
    applyFormat(QStringLiteral("Aligment"));
}
