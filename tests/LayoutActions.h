/*
 * Writes a small layout file, opens it in the window and plays user actions on it, chosen by name.
 * The constructor of OpenedLayout does the setup, its methods send the mouse and key events, and
 * act() combines them into one action per name. Points are in the screen's coordinates and are
 * mapped to the widget that receives the event. A toolbar button or colour dialog that does not
 * appear gives only a warning, so a test has to check the resulting layout itself.
 */
#pragma once

// A layout opened in the shown main window, and the user's actions on it by name, for the
// tests that check what each change of the layout does.

#include "MenuAnswer.h"
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "items/ItemTypesDragBar.h"
#include "items/ToolBarForScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenSettings.h"
#include "settings/ColorEdit.h"
#include "settings/FilePathEdit.h"
#include "settings/IntEdit.h"
#include "settings/SettingsEditor.h"

#include <QColorDialog>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

// A layout opened as the user opens it, in the shown main window, and the user's hands: the
// mouse and keys go to the widgets where the user would point.
struct OpenedLayout : ShownMainWindow
{
    // Holds the layout file and the picture, and deletes both when it is destroyed. As a member of
    // the derived struct it goes before the base, so the files vanish while the window still
    // exists.
    QTemporaryDir dir;
    QString picture;

    // The shape "Box" at (50, 50) 100 x 80, the text "Words" at (300, 100) 200 x 60 and the
    // picture "Logo" at (600, 200) 40 x 40, on an 800 x 400 canvas.
    OpenedLayout()
    {
        // The keyboard modifiers belong to the whole application, not to one window. Releasing
        // Ctrl on a throwaway widget keeps a Ctrl left over from earlier key events from changing
        // the first clicks here.
        QWidget modifierReset;
        QTest::keyRelease(&modifierReset, Qt::Key_Control);
        picture = dir.filePath("logo.png");
        QImage logo(40, 40, QImage::Format_RGB32);
        logo.fill(Qt::red);
        // Saved before openFile(), because the layout names the picture only by its path.
        logo.save(picture);
        const QJsonArray items {
            QJsonObject { { "Type", "Shape" }, { "ScreenItemName", "Box" }, { "X", 50 },
                { "Y", 50 }, { "W", 100 }, { "H", 80 } },
            QJsonObject { { "Type", "Text" }, { "ScreenItemName", "Words" }, { "X", 300 },
                { "Y", 100 }, { "W", 200 }, { "H", 60 } },
            QJsonObject { { "Type", "Image Viewer" }, { "ScreenItemName", "Logo" },
                { "Path", picture }, { "X", 600 }, { "Y", 200 }, { "W", 40 }, { "H", 40 } },
        };
        const QJsonObject parameters { { "Width", 800 }, { "Height", 400 },
            { "Background Color", "#102030" } };
        const QString path = dir.filePath("game.lay");
        TestFiles::writeFile(path,
            QJsonDocument(QJsonObject { { "items", items }, { "parameters", parameters } })
                .toJson());
        window.openFile(path);
    }

    // Taken from the live screen and not from the file, so changes that were never saved show up
    // when two results are compared.
    QByteArray document() const { return QJsonDocument(screen->toJson()).toJson(); }

    QWidget *widgetAt(QPoint point) const
    {
        // childAt() gives null where no child lies; the event then belongs to the bare canvas.
        QWidget *target = screen->childAt(point);
        return target ? target : screen;
    }

    void click(QPoint point, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = widgetAt(point);
        // The target expects its own coordinates: one whose corner lies at (50, 50) on the screen
        // gets (100, 90) as (50, 40).
        QTest::mouseClick(target, button, modifiers, target->mapFrom(screen, point));
    }

    void doubleClick(QPoint point)
    {
        QWidget *target = widgetAt(point);
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(screen, point));
    }

    // A drag as the window system delivers it: hovering picks the part of the frame, then
    // every event of the drag goes to the widget that was pressed.
    void drag(QPoint from, QPoint to)
    {
        QWidget *target = widgetAt(from);
        auto send = [&](QEvent::Type type, QPoint point, Qt::MouseButton button,
                        Qt::MouseButtons buttons) {
            // Mapped anew for every event, since the target may move during the drag. Dragging
            // from (100, 90) to (130, 110) passes (115, 100); if a target at (50, 50) has followed
            // to (65, 60) by then, the end point is (65, 50) inside it, not (80, 60). sendEvent()
            // returns only after the event is handled, so the position is up to date.
            const QPoint local = target->mapFrom(screen, point);
            QMouseEvent event(
                type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move has no button of its own; the held one is in the buttons argument, which is how a
        // drag differs from hovering.
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    template <class Editor> Editor *editor(const QString &key) const
    {
        // Looked up on every call: SettingsEditor deletes the panel with its editors when another
        // item becomes active, so a returned pointer must not be kept across a change of
        // selection. Without a panel, or without an editor for the key, the result is null.
        QWidget *panel = window.settingsEditor()->panel();
        const QList<Editor *> editors = panel ? panel->findChildren<Editor *>() : QList<Editor *>();
        for (Editor *editor : editors) {
            if (editor->getKey() == key)
                return editor;
        }
        return nullptr;
    }

    void typeInto(QWidget *field, const QString &text)
    {
        // Select all first, so the text replaces the old value: "70" typed over 50 gives 70. The
        // keys arrive one at a time, so a spin box that reports while typing passes through 7 on
        // the way.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    void clickToolBar(const QString &toolTip)
    {
        for (QWidget *button : window.layerToolBar()->findChildren<QWidget *>()) {
            // The tool tip must match exactly. If none does, the layout stays unchanged and the
            // test goes on after the warning.
            if (button->toolTip() == toolTip) {
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
                return;
            }
        }
        qWarning("no toolbar button %s", qPrintable(toolTip));
    }

    // Opens the colour dialog with the button and picks the colour, or cancels for none.
    void pickColour(QAbstractButton *button, const QColor &colour)
    {
        // The script must exist before the click: a modal dialog runs its own event loop inside
        // the click, and the script's timer answers it from there.
        DialogScript dialogs({ [colour](QWidget *dialog) {
            auto *colours = qobject_cast<QColorDialog *>(dialog);
            // An invalid colour asks for a cancel. A dialog of another kind is rejected as well,
            // so the click can return.
            if (!colours || !colour.isValid()) {
                DialogScript::reject()(dialog);
                return;
            }
            colours->setCurrentColor(colour);
            colours->accept();
        } });
        QTest::mouseClick(button, Qt::LeftButton);
        if (dialogs.titles().size() != 1)
            qWarning("no colour dialog appeared");
    }
};

// These points depend on the geometry in the constructor. The shape covers x from 50 to 149, so
// (100, 90) is its middle and (149, 90) lies on its last column, where a drag takes the right
// edge. The other two are the middles of the text, (300 + 100, 100 + 30), and of the picture, (600
// + 20, 200 + 20).
const QPoint onBox(100, 90);
const QPoint onBoxRightEdge(149, 90);
const QPoint onWords(400, 130);
const QPoint onLogo(620, 220);

// Every kind of change of the layout that the user can make, by the names act() knows.
inline QStringList changesOfTheLayout()
{
    // Each name must equal the one in act() letter for letter, or act() only warns and does
    // nothing. The plain load, the opening of another layout and the cancelled dialogs are known
    // to act() but left out here.
    static const QStringList changes = { "item added from the item-type panel",
        "item deleted with the Delete key", "copy and paste", "duplicated from the context menu",
        "resized with the mouse", "resized with Shift+arrow", "canvas width typed",
        "layer order from the toolbar", "layer order from the context menu", "moved with the mouse",
        "moved with Ctrl+arrow", "moved with an arrow", "moved by ten with Ctrl+Shift+arrows",
        "moved with the toolbar", "moved with the X editor", "number typed in the panel",
        "colour picked in the panel", "renamed in the name field", "background colour picked",
        "text typed in place" };
    return changes;
}

// What the user does, by name.
inline void act(OpenedLayout &f, const QString &action)
{
    // These begin with a click that selects the shape.
    static const QStringList onTheBox = { "item deleted with the Delete key", "copy and paste",
        "duplicated from the context menu", "moved with the mouse", "moved with Ctrl+arrow",
        "moved with an arrow", "moved by ten with Ctrl+Shift+arrows", "moved with the toolbar",
        "moved with the X editor", "resized with the mouse", "resized with Shift+arrow",
        "number typed in the panel", "colour picked in the panel", "renamed in the name field",
        "layer order from the toolbar", "layer order from the context menu",
        "colour dialog of the panel cancelled" };
    // The branches below rely on this click: their keys go to whatever widget has the focus, and
    // editor() finds the shape's keys only while its panel is shown.
    if (onTheBox.contains(action))
        f.click(onBox);
    // Nothing to do, as the constructor has already opened the layout.
    if (action == "plain load") {
    } else if (action == "another layout opened with Ctrl+O") {
        const QString other = f.dir.filePath("other.lay");
        // The search relies on the indented JSON form, with a space after the colon. The opening
        // quote keeps "Line Width" from matching.
        TestFiles::writeFile(other, f.document().replace("\"Width\": 800", "\"Width\": 1024"));
        DialogScript dialogs({ DialogScript::fileName(other) }, &f.window);
        f.press(Qt::Key_O);
    } else if (action == "item added from the item-type panel") {
        QTest::mouseClick(f.window.itemTypesPanel()->findChild<QPushButton *>(), Qt::LeftButton);
    } else if (action == "item deleted with the Delete key") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        // Runs the event loop until the count falls from 3 to 2, so an item that goes in a later
        // turn is waited for. On a timeout the macro returns from act() only; the caller carries
        // on.
        QTRY_COMPARE(f.screen->allItems().size(), 2);
    } else if (action == "copy and paste") {
        f.press(Qt::Key_C);
        f.press(Qt::Key_V);
    } else if (action == "duplicated from the context menu") {
        MenuAnswer duplicate(2);
        f.click(onBox, Qt::RightButton);
        // Back in the window, as the user clicks into it after the menu: offscreen, the
        // closed menu stays the active window.
        QApplication::setActiveWindow(&f.window);
        f.click(onBox);
    } else if (action == "moved with the mouse") {
        f.drag(onBox, onBox + QPoint(30, 20));
    } else if (action == "moved with Ctrl+arrow") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
    } else if (action == "moved with an arrow") {
        // A run of presses of one key, one step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    } else if (action == "moved by ten with Ctrl+Shift+arrows") {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(
                QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (action == "moved with the toolbar") {
        f.clickToolBar("Align Left");
    } else if (action == "moved with the X editor") {
        f.typeInto(f.editor<IntEdit>("X")->spinBox(), "70");
    } else if (action == "resized with the mouse") {
        f.drag(onBoxRightEdge, onBoxRightEdge + QPoint(30, 0));
    } else if (action == "resized with Shift+arrow") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    } else if (action == "number typed in the panel") {
        f.typeInto(f.editor<IntEdit>("Line Width")->spinBox(), "3");
    } else if (action == "colour picked in the panel") {
        f.pickColour(f.editor<ColorEdit>("Color")->button(), QColor("#2050a0"));
    } else if (action == "renamed in the name field") {
        // No select all here: filling the field left the cursor at its end, so the x is appended,
        // the field reads "Boxx" and textChanged passes that on to the item.
        QTest::keyClicks(f.window.settingsEditor()->nameEdit(), "x");
    } else if (action == "canvas width typed") {
        // The canvas settings lie outside the item's panel, so no item has to be selected first.
        f.typeInto(f.window.screenSettings()->widthBox(), "900");
        QTest::keyClick(f.window.screenSettings()->widthBox(), Qt::Key_Return);
    } else if (action == "background colour picked") {
        f.pickColour(f.window.screenSettings()->colorEdit()->button(), QColor("#2050a0"));
    } else if (action == "layer order from the toolbar") {
        f.clickToolBar("Move to the Top Layer");
    } else if (action == "layer order from the context menu") {
        MenuAnswer bringToFront(0);
        f.click(onBox, Qt::RightButton);
        // Back in the window, as the user clicks into it after the menu: offscreen, the
        // closed menu stays the active window.
        QApplication::setActiveWindow(&f.window);
        f.click(onBox);
    } else if (action == "text typed in place") {
        // The double click has to come first, because the x goes to the widget that has the focus
        // after it.
        f.doubleClick(onWords);
        QTest::keyClicks(QApplication::focusWidget(), "x");
    } else if (action == "colour dialog of the panel cancelled") {
        f.pickColour(f.editor<ColorEdit>("Color")->button(), QColor());
    } else if (action == "background colour dialog cancelled") {
        f.pickColour(f.window.screenSettings()->colorEdit()->button(), QColor());
    } else if (action == "picture file dialog cancelled") {
        // "Path" belongs to the picture's panel, so the picture is selected here instead of the
        // shape.
        f.click(onLogo);
        // After a cancel FilePathEdit gets an empty path and leaves its text alone, so no
        // valueEdited goes out.
        DialogScript cancel({ DialogScript::reject() });
        QTest::mouseClick(f.editor<FilePathEdit>("Path")->button(), Qt::LeftButton);
    } else {
        qWarning("unknown action %s", qPrintable(action));
    }
}
