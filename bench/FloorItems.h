#pragma once

// The floor's items: bare Qt widgets that show a layout's records as the program's items do,
// one styled QTextEdit per text and one painted QWidget per shape.

#include "ProgramDriver.h"

#include <QJsonObject>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace bench {

// What a bare item keeps: its record, to write it back, and whether it shows a border.
class FloorItem
{
public:
    virtual ~FloorItem() = default;
    virtual QWidget *widget() = 0;
    virtual QJsonObject record() = 0;
    virtual void setSelected(bool selected) = 0;
    bool isSelected() const { return m_selected; }

protected:
    bool m_selected = false;
};

// Set while the floor paints its picture, which shows the items without their borders, as the
// program's exported picture does.
inline bool bordersLeftOut = false;

inline void paintBorder(QWidget *on)
{
    if (bordersLeftOut)
        return;
    QPainter painter(on);
    painter.setPen(QPen(QColor(0, 170, 255), 1, Qt::DashLine));
    painter.drawRect(on->rect().adjusted(0, 0, -1, -1));
}

inline void writeGeometry(QJsonObject &record, const QRect &geometry)
{
    record["X"] = geometry.x();
    record["Y"] = geometry.y();
    record["W"] = geometry.width();
    record["H"] = geometry.height();
}

class FloorText final : public QTextEdit, public FloorItem
{
public:
    FloorText(QWidget *canvas, const QJsonObject &record) : QTextEdit(canvas), m_record(record)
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
    QJsonObject record() override
    {
        writeGeometry(m_record, geometry());
        m_record["Text"] = toHtml();
        return m_record;
    }
    void setSelected(bool selected) override
    {
        if (m_selected == selected)
            return;
        m_selected = selected;
        viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTextEdit::paintEvent(event);
        if (m_selected)
            paintBorder(viewport());
    }

private:
    QJsonObject m_record;
};

class FloorShape final : public QWidget, public FloorItem
{
public:
    FloorShape(QWidget *canvas, const QJsonObject &record) : QWidget(canvas), m_record(record)
    {
        setGeometry(geometryOf(record));
        m_fill = QColor(record["Color"].toString());
        m_fill.setAlpha(record["Opacity"].toInt() * 255 / 100);
        m_filled = record["Fill"].toBool();
        m_pen = QPen(QColor(record["Border Color"].toString()), record["Line Width"].toInt());
        m_figure = record["Shape"].toString();
    }
    QWidget *widget() override { return this; }
    QJsonObject record() override
    {
        writeGeometry(m_record, geometry());
        return m_record;
    }
    void setSelected(bool selected) override
    {
        if (m_selected == selected)
            return;
        m_selected = selected;
        update();
    }

protected:
    // The record's figure: a line across the middle, or a rectangle or square, rounded or not.
    void paintEvent(QPaintEvent *) override
    {
        {
            QPainter painter(this);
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
        }
        if (m_selected)
            paintBorder(this);
    }

private:
    QJsonObject m_record;
    QColor m_fill;
    QPen m_pen;
    bool m_filled = false;
    QString m_figure;
};

} // namespace bench
