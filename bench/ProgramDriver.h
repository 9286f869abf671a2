#pragma once

// Layouts for the benchmarks, and the program driven as the user drives it: mouse events
// on frames, shortcuts, the context menu's duplicate.

#include "BenchKit.h"
#include "items/ScreenItem.h"
#include "screen/ScreenContainer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>

namespace bench {

// The canvas of every generated layout.
inline const QSize canvasSize(1920, 1080);

enum class Kind { Texts, Shapes };

inline const char *kindName(Kind kind)
{
    return kind == Kind::Texts ? "texts" : "shapes";
}

// Items with mixed geometry, fonts, sizes, styles, alignments and colours, all inside the
// canvas with room for a drag of 10 pixels to the right.
inline QJsonObject makeRecord(Kind kind, int i)
{
    static const QStringList fonts = { "Arial", "DSEG7 Classic", "DSEG14 Modern", "Roboto Slab" };
    static const QStringList colours = { "white", "#ff0800", "#00ff7f", "yellow", "#1e90ff" };
    static const QStringList figures = { "Rectangle", "Round Rectangle", "Square", "Round Square",
        "Horizontal Line", "Vertical Line" };
    static const int codes[] = { 11, 12, 13, 21, 22, 23, 31, 32, 33 };
    QJsonObject record;
    record["X"] = (i * 37) % 1600;
    record["Y"] = (i * 53) % 900;
    record["W"] = 60 + (i * 7) % 200;
    record["H"] = 20 + (i * 11) % 80;
    record["Color"] = colours.at(i % colours.size());
    if (kind == Kind::Texts) {
        record["Type"] = "Text";
        record["ScreenItemName"] = QStringLiteral("Text %1").arg(i);
        record["Text"] = i % 3 == 0 ? QStringLiteral("<p>Home <b>%1</b></p>").arg(i)
                                    : QStringLiteral("<p align=\"center\">Item %1</p>").arg(i);
        record["Text Type"] = "Text";
        record["Font"] = fonts.at(i % fonts.size());
        record["Size"] = QString::number(8 + (i * 5) % 40);
        record["Auto Size"] = "false";
        record["Bold"] = i % 3 ? "false" : "true";
        record["Italic"] = i % 5 ? "false" : "true";
        record["Underlined"] = i % 7 ? "false" : "true";
        record["Align_int"] = codes[i % 9];
    } else {
        record["Type"] = "Shape";
        record["ScreenItemName"] = QStringLiteral("Shape %1").arg(i);
        record["Shape"] = figures.at(i % figures.size());
        record["Align"] = "Center";
        record["Opacity"] = 50 + i % 51;
        record["Fill"] = i % 3 != 0;
        record["Border"] = true;
        record["Line Width"] = 1 + i % 4;
        record["Border Color"] = colours.at((i + 2) % colours.size());
    }
    return record;
}

inline QByteArray makeDocument(Kind kind, int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(makeRecord(kind, i));
    const QJsonObject parameters { { "Width", canvasSize.width() },
        { "Height", canvasSize.height() }, { "Background Color", "#000000" } };
    return QJsonDocument(QJsonObject { { "items", items }, { "parameters", parameters } }).toJson();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QRect geometryOf(const QJsonObject &record)
{
    return QRect(
        record["X"].toInt(), record["Y"].toInt(), record["W"].toInt(), record["H"].toInt());
}

// A text record's text and formatting, applied to a document as one edit.
inline void fillDocument(QTextDocument *document, const QJsonObject &record)
{
    document->setHtml(record["Text"].toString());
    QTextCharFormat format;
    format.setFontFamily(record["Font"].toString());
    format.setFontPointSize(record["Size"].toString().toDouble());
    format.setFontWeight(record["Bold"].toString() == "true" ? QFont::Bold : QFont::Normal);
    format.setFontItalic(record["Italic"].toString() == "true");
    format.setFontUnderline(record["Underlined"].toString() == "true");
    format.setForeground(QColor(record["Color"].toString()));
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
}

// A mouse event at a point of the canvas, delivered to the frame under it.
inline void sendMouse(ScreenItem *frame, QEvent::Type type, QPoint canvasPoint,
    Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, canvasPoint - frame->pos(),
        frame->parentWidget()->mapToGlobal(canvasPoint), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(frame, &event);
}

// The objects of the type under the parent, in the order findChildren gives them, without
// walking into the canvas's frames: they hold no shortcut of the window's, and a real key
// press finds its shortcut in Qt's shortcut map without a walk over every item's widgets,
// which at 4000 items cost as much as the repaint it starts.
template <typename T> void collectOutsideFrames(const QObject *parent, QList<T *> &found)
{
    for (QObject *child : parent->children()) {
        if (qobject_cast<ScreenItem *>(child))
            continue;
        if (T *match = qobject_cast<T *>(child))
            found.append(match);
        collectOutsideFrames(child, found);
    }
}

template <typename T> QList<T *> findOutsideFrames(const QObject *parent)
{
    QList<T *> found;
    collectOutsideFrames(parent, found);
    return found;
}

// What pressing the key sequence does in the shown window: its shortcut or action fires.
// (Simulated key presses would leave QGuiApplication's modifier state at Ctrl, which turns
// the next mouse press into a toggle of the selection.)
inline bool pressShortcut(QWidget *window, const QKeySequence &keys)
{
    for (QShortcut *shortcut : findOutsideFrames<QShortcut>(window)) {
        if (shortcut->key() == keys && shortcut->isEnabled()) {
            emit shortcut->activated();
            return true;
        }
    }
    for (QAction *action : findOutsideFrames<QAction>(window)) {
        if (action->shortcut() == keys && action->isEnabled()) {
            action->trigger();
            return true;
        }
    }
    std::fprintf(stderr, "warning: nothing answers %s\n", qPrintable(keys.toString()));
    return false;
}

// The context menu's "Duplicate" of an item: duplicates the whole selection.
inline void triggerDuplicate(ScreenItem *item)
{
    for (QAction *action : item->findChildren<QAction *>()) {
        if (action->text().startsWith(QLatin1String("Duplicate"))) {
            action->trigger();
            return;
        }
    }
    QMetaObject::invokeMethod(item, "duplicateSlot");
}

// The part of a canvas that a scrolled view shows, in the canvas's pixels.
inline QRect visiblePart(const QAbstractScrollArea *view, const QWidget *canvas)
{
    const QWidget *viewport = view->viewport();
    return QRect(canvas->mapFrom(viewport, QPoint(0, 0)), viewport->size()) & canvas->rect();
}

// How many of the rectangles (items' geometries on the canvas) lie at least partly in `part`.
inline int countInside(const QList<QRect> &geometries, const QRect &part)
{
    return int(std::count_if(geometries.begin(), geometries.end(),
        [&](const QRect &geometry) { return geometry.intersects(part); }));
}

// A bare window that shows a canvas as the program's window shows its own: a scrolled view
// of the same size, scrolled to the same part of the canvas. The size and the scroll position
// are read from the program's view each time match() runs, so they are never written twice.
class ProgramLikeView
{
public:
    ProgramLikeView(QMainWindow &window, QWidget *canvas) : m_canvas(canvas)
    {
        window.resize(1280, 800);
        m_scroll = new QScrollArea(&window);
        m_scroll->setAlignment(Qt::AlignCenter);
        m_scroll->setWidget(transparentHolder(canvas));
        window.setCentralWidget(m_scroll);
        window.show();
    }

    QScrollArea *scrollArea() const { return m_scroll; }
    QRect visible() const { return visiblePart(m_scroll, m_canvas); }

    // Sizes the view as the program's canvas view and scrolls it to the same part; true when
    // the same part of the canvas is on screen.
    bool match(const ScreenContainer *program)
    {
        const QRect wanted = visiblePart(program, program->canvasView());
        for (int attempt = 0; attempt < 3; ++attempt) {
            const QSize difference = program->viewport()->size() - m_scroll->viewport()->size();
            if (!difference.isNull())
                m_scroll->setFixedSize(m_scroll->size() + difference);
            QCoreApplication::processEvents();
            m_scroll->horizontalScrollBar()->setValue(wanted.x());
            m_scroll->verticalScrollBar()->setValue(wanted.y());
            if (visible() == wanted)
                return true;
        }
        std::fprintf(stderr, "warning: the floor shows %d,%d %dx%d of the canvas, the program %d,%d %dx%d\n",
            visible().x(), visible().y(), visible().width(), visible().height(), wanted.x(),
            wanted.y(), wanted.width(), wanted.height());
        return false;
    }

private:
    QWidget *m_canvas;
    QScrollArea *m_scroll = nullptr;
};

} // namespace bench
