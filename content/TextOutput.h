#pragma once

#include "content/ContentViewer.h"

#include <QFont>

#include <memory>

class QTextDocument;
class CustomTextEditor;
class ContentFrame;

// Content of a text item: rich text in a chosen font, size, style, colour and nine-way
// alignment, optionally tagged with a scoreboard field, editable in place by double-click.
class TextOutput final : public ContentViewer
{
    Q_OBJECT
public:
    // A new text item: the word Text with the default formats.
    explicit TextOutput(ContentFrame *frame);
    // A text item built from an item record: its text and formats, applied once.
    TextOutput(ContentFrame *frame, const QJsonObject &record);
    ~TextOutput() override;

    QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() override;
    void anyValueChanged() override;
    QStringList getEnumsFor(QString enumName) override;
    void setValue(QString key, QVariant value) override;
    // Types the plain value over the whole text, as the in-place editor does when all of it
    // is selected: the text takes the format of its last character, the paragraph keeps its
    // own. The item then keeps and places the result as it does any new "Text".
    void typeOver(const QString &value);
    QVariant getValue(QString key) override;
    // While the text is edited in place, "Text" is what the editor shows.
    QVariant valueInPlace(const QString &key) override;
    // The record is kept: every value is answered from m_values but the geometry, which the
    // frame holds, and "Align_int", which the two alignments make.
    bool recordFollowsValues() const override { return true; }
    const QStringList &recordKeysOutsideValues() const override;
    void storeGeometry(QRect geometry) override;
    void finishEditing() override;
    QVariant getMinValue(QString key) override;
    QVariant getMaxValue(QString key) override;
    void buildSettingsPanel(QWidget *panel) override;

    bool isOverflowing() const override { return m_overflowing; }
    // The smallest item in which its text shows whole at its "Size" with each paragraph on
    // one line: the width of the longest, the height of the rows they light.
    QSize neededSize() const;
    // A copy of the text's document with the item's own formats, whatever size "Auto Size"
    // draws it at.
    std::unique_ptr<QTextDocument> storedDocument() const;

    // The editor that draws the text.
    CustomTextEditor *editor() const { return m_editor; }
    // True between a double-click and the next finishEditing.
    bool isEditing() const;

public slots:
    void ValignMiddle();
    void ValignBottom();
    void ValignTop();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class Placement { Top, Middle, Bottom };

    // Values map and editor as both constructors need them; the editor is still empty and
    // hidden.
    void setUp();
    // Shows the editor, once its text and formats are in.
    void showEditor();
    // A keystroke of the edit in place.
    void reportTyping();
    // From now on, a new layout of the text places it again (in display mode).
    void followLayout();
    void applyFormat(const QString &key);
    // Applies the formatting of several keys at once, as one change of the document.
    void applyFormats(const QStringList &keys);
    void placeVertically(Placement placement);
    // The rows that the editor's text lights from `reach` rows above its lines' top to `reach`
    // below their bottom, in the document's coordinates: the first and the last (last < first
    // for none).
    QPair<int, int> litRowsOf(qreal top, qreal bottom, int reach);
    // Runs the placement of the current vertical alignment, if it has one.
    void placeByAlignment();
    // Fits the text to the item (in display mode), then places it.
    void arrange();
    // Draws the text at the largest size that fits when "Auto Size" asks for it, and
    // follows whether it is cut.
    void fitToItem();
    void fitNow(int height);
    // Gives the whole text the point size; 0 gives it back the item's "Size".
    void keepHardEdges();
    void drawAtSize(int pointSize);
    void setOverflowing(bool overflowing);
    // Stores the document's HTML, with the item's own formats, as its "Text".
    void storeHtml();
    // Keeps the text's start in view: a display never scrolls.
    void showStart();

    qint32 m_verticalAlign = 2;
    qint32 m_horizontalAlign = 20;
    CustomTextEditor *m_editor = nullptr;
    // Formatting held back while a record is applied, in the order first asked for.
    QStringList m_heldFormat;
    // True while the text is formatted or placed: the layout's size changes need no
    // placement of their own then.
    bool m_placing = false;
    // The point size the text is drawn at because the item's "Size" does not fit; 0 while
    // it is drawn with its own formats.
    int m_drawnSize = 0;
    bool m_overflowing = false;
    // What the last fit was made for: the text's changes, the width it is laid out at, the
    // item's height, "Size" and "Auto Size".
    struct FitInputs
    {
        quint64 generation = 0;
        int width = -1;
        int height = -1;
        int size = 0;
        bool autoSize = false;
        bool operator==(const FitInputs &other) const
        {
            return generation == other.generation && width == other.width && height == other.height
                && size == other.size && autoSize == other.autoSize;
        }
    };
    FitInputs m_fitted;
    quint64 m_contentsGeneration = 0;
    // True while fitting or placing changes the document: no change of its text.
    bool m_arranging = false;
    // The rows the text lit when they were last counted, and what they were counted for: the
    // text's changes and drawn size, its layout's width and default font, and where its
    // lines lay. Fitting counts them, and the placement that follows only moves the lines.
    struct SeenRows
    {
        quint64 generation = 0;
        int drawnSize = 0;
        qreal pageWidth = -1;
        qreal width = -1;
        QFont font;
        qreal top = 0;
        qreal bottom = 0;
        int reach = 0;
        QPair<int, int> rows;
        bool counted = false;
        bool isLaidOutAs(const SeenRows &other) const
        {
            return other.counted && generation == other.generation && drawnSize == other.drawnSize
                && pageWidth == other.pageWidth && width == other.width && reach == other.reach
                && font == other.font;
        }
    };
    SeenRows m_seenRows;
};
