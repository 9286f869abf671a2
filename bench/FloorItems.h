#pragma once

// The floor's items: bare Qt widgets that show a layout's records as the program's items do,
// one styled QTextEdit per text and one painted QWidget per shape.
//
// What each floor does, and why that is the fair job:
// - FloorText: a read-only, frameless QTextEdit that shows the record's text in its font,
//   size, style and colour, centred, and while selected a dashed border and the program's
//   eight handles. That is what the user sees of a text item. It keeps the record it was
//   made from, as the program keeps the values it read, and writes it back with the text it
//   holds: the program never asks the editor's document for its HTML again to save or copy
//   an unchanged text, so the floor does not either.
// - FloorShape: a QWidget that paints the record's figure (a line across the middle, or a
//   rectangle or square, rounded or not) with its pen and fill, and the same border and
//   handles while selected. It keeps its record as the program does.
// - Both write a move or a resize into their record when it happens, as the program's items
//   do, so copy and save hand the kept record out as it is.
// - FloorShape skips the style sheet's polish, as the program's shapes do (it only adds a
//   transparent background that shows nothing).
// - Both repaint only when their look changes (selecting an item that is already selected
//   paints nothing), and the floor's exported picture leaves the borders out, as the
//   program's does.
// - A change of the selection marks the items and repaints the canvas once where they lie,
//   as the program's canvas does, instead of every item asking for its own repaint (each
//   widget that asks costs Qt a walk over the widgets stacked above it).
// - The border is blended from strips kept per item size, cut from the border stroked once,
//   as the program blends its marks from lines it stroked once: the same pixels as stroking
//   it at every repaint. A shape paints it with the painter of its figure, as the program's
//   shapes paint their marks; a text paints it on its viewport with a painter of its own
//   after the editor's painting, as the program's texts do.
// - A text keeps the shaped glyphs of its blocks between repaints, as the program's texts
//   do (it changes no pixel).
// - The window they sit in (bench_operations' FloorWindow) shows the canvas in a view of the
//   size of the program's canvas view, scrolled to the same part of the canvas, so both paint
//   the same items (bench::ProgramLikeView reads both from the program's view).

#include "ProgramDriver.h"

#include <QCache>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace bench {

// What a bare item keeps: its record, to write it back, and whether it shows a border.
class FloorItem
{
public:
    explicit FloorItem(const QJsonObject &record) : m_record(record) { }
    virtual ~FloorItem() = default;
    virtual QWidget *widget() = 0;
    QJsonObject record() const { return m_record; }
    // Without a repaint, which the canvas asks for; answers whether the look changed.
    bool markSelected(bool selected)
    {
        if (m_selected == selected)
            return false;
        m_selected = selected;
        return true;
    }
    bool isSelected() const { return m_selected; }

protected:
    // Writes a move or a resize of the item into its record when it happens.
    void keepGeometry(const QEvent *event, const QWidget *item)
    {
        if (event->type() == QEvent::Move) {
            m_record["X"] = item->x();
            m_record["Y"] = item->y();
        } else if (event->type() == QEvent::Resize) {
            m_record["W"] = item->width();
            m_record["H"] = item->height();
        }
    }

    bool m_selected = false;

private:
    QJsonObject m_record;
};

// Set while the floor paints its picture, which shows the items without their borders, as the
// program's exported picture does.
inline bool bordersLeftOut = false;

// The four edges of a border stroked once: top and bottom rows, left and right columns
// between them.
struct BorderStrips
{
    QImage top;
    QImage bottom;
    QImage left;
    QImage right;
};

inline BorderStrips *strokedBorder(QSize size)
{
    QImage whole(size, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        painter.setPen(QPen(QColor(0, 170, 255), 1, Qt::DashLine));
        painter.drawRect(QRect(QPoint(), size).adjusted(0, 0, -1, -1));
    }
    const int w = size.width();
    const int h = size.height();
    return new BorderStrips { whole.copy(0, 0, w, 1), whole.copy(0, h - 1, w, 1),
        whole.copy(0, 1, 1, h - 2), whole.copy(w - 1, 1, 1, h - 2) };
}

// A dashed border inside the edges of an item of the given size, on a painter whose origin
// is the item's top left.
inline void paintBorder(QPainter &painter, QSize size)
{
    if (bordersLeftOut || size.width() < 2 || size.height() < 2)
        return;
    // Counted in pixels; only the GUI thread paints.
    static QCache<QPair<int, int>, BorderStrips> kept(1 << 20);
    const QPair<int, int> key(size.width(), size.height());
    BorderStrips *strips = kept.object(key);
    if (!strips) {
        strips = strokedBorder(size);
        kept.insert(key, strips, 2 * (size.width() + size.height()));
    }
    painter.drawImage(0, 0, strips->top);
    painter.drawImage(0, size.height() - 1, strips->bottom);
    painter.drawImage(0, 1, strips->left);
    painter.drawImage(size.width() - 1, 1, strips->right);
    // The eight handles of a selected item, as the program shows them: plain fills.
    const int side = 4;
    const int w = size.width();
    const int h = size.height();
    const int midX = (w - side) / 2;
    const int midY = (h - side) / 2;
    const QPoint corners[] = { { 0, 0 }, { 0, midY }, { 0, h - side }, { w - side, 0 },
        { w - side, midY }, { w - side, h - side }, { midX, 0 }, { midX, h - side } };
    for (const QPoint &corner : corners)
        painter.fillRect(QRect(corner, QSize(side, side)), QColor(0, 255, 0));
}

class FloorText final : public QTextEdit, public FloorItem
{
public:
    FloorText(QWidget *canvas, const QJsonObject &record) : QTextEdit(canvas), FloorItem(record)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setReadOnly(true);
        setGeometry(geometryOf(record));
        fillDocument(document(), record);
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignHCenter);
        cursor.mergeBlockFormat(block);
    }
    QWidget *widget() override { return this; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
        QTextEdit::paintEvent(event);
        if (m_selected && !bordersLeftOut) {
            QPainter painter(viewport());
            paintBorder(painter, viewport()->size());
        }
    }
    bool event(QEvent *event) override
    {
        keepGeometry(event, this);
        return QTextEdit::event(event);
    }
};

class FloorShape final : public QWidget, public FloorItem
{
public:
    FloorShape(QWidget *canvas, const QJsonObject &record) : QWidget(canvas), FloorItem(record)
    {
        setGeometry(geometryOf(record));
        m_fill = QColor(record["Color"].toString());
        m_fill.setAlpha(record["Opacity"].toInt() * 255 / 100);
        m_filled = record["Fill"].toBool();
        m_pen = QPen(QColor(record["Border Color"].toString()), record["Line Width"].toInt());
        m_figure = record["Shape"].toString();
    }
    QWidget *widget() override { return this; }

protected:
    // Not polished by the style sheet, as the program's shapes are not: the figure is drawn in
    // the record's colours alone, and a polished widget would paint the style sheet's
    // transparent background under it each time, which shows nothing.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            return true;
        keepGeometry(event, this);
        return QWidget::event(event);
    }

    // The record's figure: a line across the middle, or a rectangle or square, rounded or not.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(m_pen);
            painter.setBrush(m_filled ? QBrush(m_fill) : QBrush());
            if (m_figure == QLatin1String("Horizontal Line")) {
                painter.drawLine(0, height() / 2, width(), height() / 2);
            } else if (m_figure == QLatin1String("Vertical Line")) {
                painter.drawLine(width() / 2, 0, width() / 2, height());
            } else {
                QRectF inside = QRectF(rect()).adjusted(2, 2, -2, -2);
                if (m_figure.endsWith(QLatin1String("Square"))) {
                    const qreal side = qMin(inside.width(), inside.height());
                    inside = QRectF(inside.center() - QPointF(side, side) / 2, QSizeF(side, side));
                }
                if (m_figure.startsWith(QLatin1String("Round")))
                    painter.drawRoundedRect(inside, 8, 8);
                else
                    painter.drawRect(inside);
            }
            painter.restore();
        }
        if (m_selected)
            paintBorder(painter, size());
    }

private:
    QColor m_fill;
    QPen m_pen;
    bool m_filled = false;
    QString m_figure;
};

} // namespace bench
