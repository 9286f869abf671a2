#pragma once

// The program's main window for the fuzz targets that drive it, made once per process, and
// the checks that every input must pass there.

#include "FuzzSupport.h"
#include "app/MainWindow.h"
#include "content/AnimationViewer.h"
#include "content/PictureReader.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMovie>
#include <QUndoStack>

#include <cstdio>
#include <cstdlib>

namespace FuzzWindow {

// Shown, as the program opens it; never destroyed, like the application.
inline MainWindow &window()
{
    static MainWindow *window = [] {
        FuzzSupport::startApplication();
        auto *made = new MainWindow;
        made->resize(1280, 800);
        made->show();
        return made;
    }();
    return *window;
}

inline Screen *canvas()
{
    return window().screen();
}

inline QByteArray documentOf(const Screen *screen)
{
    return QJsonDocument(screen->toJson()).toJson();
}

[[noreturn]] inline void fail(
    const char *what, const QByteArray &expected = {}, const QByteArray &actual = {})
{
    fprintf(stderr, "fuzz check failed: %s\n", what);
    if (!expected.isEmpty() || !actual.isEmpty())
        fprintf(stderr, "expected:\n%s\nactual:\n%s\n", expected.constData(), actual.constData());
    std::abort();
}

// File ▸ New, after the last input's layout was taken as saved: no question is asked.
inline void startFromNew()
{
    Screen *screen = canvas();
    screen->commitEditing();
    screen->markSaved();
    window().newFileActionTriggered();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A canvas of its own, for reading records and documents again.
inline Screen *scratch()
{
    static Screen *screen = [] {
        auto *made = new Screen;
        made->setFixedSize(800, 400);
        return made;
    }();
    return screen;
}

inline void checkItemsAreChildren(const char *when)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Screen *screen = canvas();
    QList<ScreenItem *> children;
    for (QObject *child : screen->children()) {
        if (auto *item = qobject_cast<ScreenItem *>(child))
            children << item;
    }
    if (screen->allItems().size() != children.size())
        fail(when);
    for (ScreenItem *item : screen->allItems()) {
        if (!children.contains(item))
            fail(when);
    }
}

// No picture an item shows, nor any frame of an animation, is above the picture limit.
inline void checkPictures()
{
    for (ScreenItem *item : canvas()->allItems()) {
        const QString type = item->getValue(QStringLiteral("Type")).toString();
        const QString path = item->getValue(QStringLiteral("Path")).toString();
        if (type == QLatin1String("Image Viewer")) {
            const QImage image = PictureReader::read(path);
            if (!image.isNull() && !PictureReader::isAcceptableSize(image.size()))
                fail("a picture above the limit was decoded");
        }
        auto *animation = qobject_cast<AnimationViewer *>(item->content());
        QMovie *movie = animation ? animation->movie() : nullptr;
        if (!movie || !movie->isValid())
            continue;
        for (int frame = 0; frame < 8; ++frame) {
            const QImage shown = movie->currentImage();
            if (!shown.isNull() && !PictureReader::isAcceptableSize(shown.size()))
                fail("an animation frame above the limit was decoded");
            if (!movie->jumpToNextFrame())
                break;
        }
    }
}

// The checks after each input. `before` is the document before the input's edits, `start`
// the undo history's index then.
inline void checkAfterInput(const QByteArray &before, int start)
{
    Screen *screen = canvas();
    screen->commitEditing();
    checkItemsAreChildren("the item list differs from the item children");
    checkPictures();
    const QByteArray after = documentOf(screen);

    // Duplicate and paste make their copies from the records.
    Screen *copies = scratch();
    copies->fromJson({});
    for (ScreenItem *item : screen->allItems()) {
        const QJsonObject record = item->toJson();
        ScreenItem *copy = copies->createItemFromJson(record);
        if (!copy || copy->toJson() != record)
            fail("a copy records otherwise", QJsonDocument(record).toJson(),
                copy ? QJsonDocument(copy->toJson()).toJson() : QByteArray("no copy"));
    }

    // Save, open, save.
    copies->fromJson(QJsonDocument::fromJson(after).object());
    const QByteArray reopened = documentOf(copies);
    if (reopened != after)
        fail("save, open, save wrote other bytes", after, reopened);
    copies->fromJson({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Undo back to the start and redo to the end, unless the oldest steps were dropped.
    QUndoStack *history = screen->undoStack();
    if (history->count() >= Screen::undoLimit || start > history->index())
        return;
    const int end = history->index();
    history->setIndex(start);
    checkItemsAreChildren("after undo, the item list differs from the item children");
    const QByteArray undone = documentOf(screen);
    if (undone != before)
        fail("undo back to the start gave other bytes", before, undone);
    history->setIndex(end);
    checkItemsAreChildren("after redo, the item list differs from the item children");
    const QByteArray redone = documentOf(screen);
    if (redone != after)
        fail("redo to the end gave other bytes", after, redone);
}

}
