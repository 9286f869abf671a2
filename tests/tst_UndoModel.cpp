#include "LayoutActions.h"
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"
#include "screen/ScreenSettings.h"
#include "settings/ColorEdit.h"
#include "settings/IntEdit.h"
#include "settings/SettingsEditor.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QUndoStack>
#include <QtTest>

// The real window driven by lists of user actions, one per line of text ("click 0",
// "key Ctrl Left 3", "key Plain Up 1", "save"), against a model of the history: every action makes one step
// whose bytes differ from those before it, or none and leaves the bytes; only the next action
// of the same gesture (the same key, the same field) may merge into the step before. After
// the list, undo goes back to the opened layout and redo to the end, every step giving back
// its bytes and its name. After every action the marker says whether the layout differs from
// the file, and the panel and the screen row show the truth.
namespace {

// The history as the actions made it: the bytes and the step's name at every index.
struct Model
{
    QVector<QByteArray> bytes;
    QVector<QString> names;
    int savedIndex = 0;
    QByteArray savedBytes;

    void reset(const QByteArray &opened)
    {
        bytes = { opened };
        names = { QString() };
        savedIndex = 0;
        savedBytes = opened;
    }
};

class Driver
{
public:
    explicit Driver(OpenedLayout &f) : m_f(f) { m_model.reset(f.document()); }

    // Runs one action and checks what it did; false with the reason otherwise.
    bool run(const QString &action, QString *failure)
    {
        const QStringList words = action.split(' ');
        const QString verb = words.value(0);
        QUndoStack *history = m_f.screen->undoStack();
        const int indexBefore = history->index();
        const QByteArray bytesBefore = m_f.document();
        // Only the next action of the same gesture may merge into the step before: more
        // presses of the same key, more typing into the same field.
        const QString gesture = gestureOf(words);
        const bool continues = !gesture.isEmpty() && gesture == m_previous;

        if (verb == "undo" || verb == "redo") {
            QAction *step = editAction(verb == "undo" ? 0 : 1);
            const bool possible = step->isEnabled();
            const QString expected = possible
                ? (verb == "undo" ? QStringLiteral("Undo ") + m_model.names.value(indexBefore)
                                  : QStringLiteral("Redo ") + m_model.names.value(indexBefore + 1))
                : QString();
            if (possible && step->text() != expected)
                return fail(failure,
                    QStringLiteral("the menu says \"%1\", not \"%2\"").arg(step->text(), expected));
            step->trigger();
            m_previous.clear();
            const int wanted = !possible ? indexBefore
                : verb == "undo"         ? indexBefore - 1
                                         : indexBefore + 1;
            if (history->index() != wanted)
                return fail(failure,
                    QStringLiteral("%1 went to step %2, not %3")
                        .arg(verb)
                        .arg(history->index())
                        .arg(wanted));
            if (m_f.document() != m_model.bytes.value(wanted))
                return fail(failure,
                    QStringLiteral("%1 did not give back the bytes of step %2")
                        .arg(verb)
                        .arg(wanted));
            return checkViews(failure);
        }
        m_acted = true;
        if (!perform(words, failure))
            return false;
        // An action that found nothing to act on (no item under the point, no focused item)
        // leaves the gesture under way as it was.
        if (m_acted)
            m_previous = gesture;
        if (verb == "open") {
            m_model.reset(m_f.document());
            if (history->count() != 0)
                return fail(failure, QStringLiteral("open kept a history"));
            return checkViews(failure);
        }
        if (verb == "save") {
            m_model.savedIndex = history->index();
            m_model.savedBytes = m_f.document();
        }

        const int index = history->index();
        const QByteArray bytes = m_f.document();
        if (index == indexBefore + 1) {
            if (bytes == bytesBefore)
                return fail(failure, QStringLiteral("a step that changes nothing"));
            if (m_model.savedIndex > indexBefore)
                m_model.savedIndex = -1;
            m_model.bytes.resize(index);
            m_model.names.resize(index);
            m_model.bytes.append(bytes);
            m_model.names.append(history->undoText());
        } else if (index == indexBefore && bytes != bytesBefore) {
            if (!continues || index == 0)
                return fail(failure, QStringLiteral("a change without a step of its own"));
            m_model.bytes[index] = bytes;
            m_model.names[index] = history->undoText();
        } else if (index == indexBefore - 1 && continues) {
            // A run that came back to where it began is no step.
            if (bytes != m_model.bytes.value(index))
                return fail(failure, QStringLiteral("a dropped step left other bytes"));
            m_model.bytes.resize(index + 1);
            m_model.names.resize(index + 1);
        } else if (index != indexBefore) {
            return fail(failure,
                QStringLiteral("one action went from step %1 to %2").arg(indexBefore).arg(index));
        } else if (bytes != bytesBefore) {
            return fail(failure, QStringLiteral("a change without a step"));
        }
        return checkViews(failure);
    }

    // Undoes back to the opened layout and redoes to the end, checking every step.
    bool replay(QString *failure)
    {
        QUndoStack *history = m_f.screen->undoStack();
        const int end = history->index();
        while (history->index() > 0) {
            if (!run(QStringLiteral("undo"), failure))
                return false;
        }
        if (m_f.document() != m_model.bytes.first())
            return fail(failure, QStringLiteral("undoing everything is not the opened layout"));
        while (history->index() < end) {
            if (!run(QStringLiteral("redo"), failure))
                return false;
        }
        return true;
    }

    Model &model() { return m_model; }

private:
    // What another action must be to continue this one's gesture; empty when none does.
    static QString gestureOf(const QStringList &words)
    {
        const QString verb = words.value(0);
        if (verb == "key")
            return QStringList(words.mid(0, 3)).join(' ');
        if (verb == "type")
            return QStringList(words.mid(0, words.size() - 1)).join(' ');
        if (verb == "name")
            return verb;
        return QString();
    }

    // The action found nothing to act on.
    bool skip()
    {
        m_acted = false;
        return true;
    }

    static bool fail(QString *failure, const QString &reason)
    {
        *failure = reason;
        return false;
    }

    QAction *editAction(int index) const
    {
        for (QAction *menu : m_f.window.menuBar()->actions()) {
            if (menu->text() == QLatin1String("Edit"))
                return menu->menu()->actions().value(index);
        }
        return nullptr;
    }

    ScreenItem *item(const QString &word) const
    {
        return m_f.screen->allItems().value(word.toInt());
    }

    // The middle of the part of the item the canvas shows; null when none shows.
    bool visiblePoint(ScreenItem *item, QPoint *point) const
    {
        const QRect shown = item->geometry() & m_f.screen->rect();
        if (shown.width() < 3 || shown.height() < 3)
            return false;
        *point = shown.center();
        return m_f.widgetAt(*point) != m_f.screen;
    }

    QPoint emptyPoint() const
    {
        const QSize size = m_f.screen->size();
        for (int y = 2; y < size.height(); y += 7) {
            for (int x = size.width() - 3; x > 0; x -= 7) {
                if (m_f.widgetAt(QPoint(x, y)) == m_f.screen)
                    return QPoint(x, y);
            }
        }
        return QPoint(-1, -1);
    }

    QWidget *focusedItemPart() const
    {
        QWidget *focus = QApplication::focusWidget();
        for (QWidget *part = focus; part; part = part->parentWidget()) {
            if (qobject_cast<ScreenItem *>(part))
                return focus;
        }
        return nullptr;
    }

    bool perform(const QStringList &words, QString *failure)
    {
        const QString verb = words.value(0);
        if (verb == "add") {
            const QString type = words.mid(1).join(' ');
            const auto types = ItemTypesDragBar::getItemTypes();
            const QList<QPushButton *> buttons
                = m_f.window.itemTypesPanel()->findChildren<QPushButton *>();
            for (int i = 0; i < types.size() && i < buttons.size(); ++i) {
                if (types.at(i).first != type)
                    continue;
                DialogScript picture({ DialogScript::fileName(m_f.picture) }, &m_f.window);
                QTest::mouseClick(buttons.at(i), Qt::LeftButton);
            }
        } else if (verb == "click" || verb == "ctrlclick" || verb == "drag" || verb == "edge"
            || verb == "menu" || verb == "inplace") {
            ScreenItem *target = item(words.value(1));
            QPoint point;
            if (!target || !visiblePoint(target, &point))
                return skip();
            if (verb == "click") {
                m_f.click(point);
            } else if (verb == "ctrlclick") {
                m_f.click(point, Qt::LeftButton, Qt::ControlModifier);
            } else if (verb == "drag") {
                m_f.drag(point, point + QPoint(words.value(2).toInt(), words.value(3).toInt()));
            } else if (verb == "edge") {
                const QRect shown = target->geometry() & m_f.screen->rect();
                const QPoint edge(target->geometry().right(), shown.center().y());
                if (shown.right() != edge.x() || target->width() <= 12
                    || m_f.widgetAt(edge) == m_f.screen)
                    return skip();
                m_f.drag(edge, edge + QPoint(words.value(2).toInt(), 0));
            } else if (verb == "menu") {
                MenuAnswer answer(words.value(2).toInt());
                m_f.click(point, Qt::RightButton);
                QApplication::setActiveWindow(&m_f.window);
            } else if (target->toJson().value("Type").toString() != "Text") {
                return skip();
            } else {
                m_f.doubleClick(point);
                if (QWidget *editor = QApplication::focusWidget())
                    QTest::keyClicks(editor, words.mid(2).join(' '));
                const QPoint empty = emptyPoint();
                if (empty.x() >= 0)
                    m_f.click(empty);
                else
                    m_f.screen->commitEditing();
            }
        } else if (verb == "empty") {
            const QPoint empty = emptyPoint();
            if (empty.x() >= 0)
                m_f.click(empty);
        } else if (verb == "key") {
            const Qt::KeyboardModifier modifier = words.value(1) == "Ctrl" ? Qt::ControlModifier
                : words.value(1) == "Shift"                                ? Qt::ShiftModifier
                                                                           : Qt::NoModifier;
            static const QHash<QString, Qt::Key> arrows { { "Left", Qt::Key_Left },
                { "Right", Qt::Key_Right }, { "Up", Qt::Key_Up }, { "Down", Qt::Key_Down } };
            if (!focusedItemPart())
                return skip();
            for (int i = 0; i < words.value(3).toInt(); ++i) {
                if (QWidget *target = focusedItemPart())
                    QTest::keyClick(target, arrows.value(words.value(2)), modifier);
            }
        } else if (verb == "delete") {
            QWidget *target = focusedItemPart();
            if (!target)
                return skip();
            QTest::keyClick(target, Qt::Key_Delete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else if (verb == "copy" || verb == "cut" || verb == "paste") {
            m_f.press(verb == "copy" ? Qt::Key_C : verb == "cut" ? Qt::Key_X : Qt::Key_V);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else if (verb == "tool") {
            m_f.clickToolBar(words.mid(1).join(' '));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else if (verb == "type") {
            const QString key = words.mid(1, words.size() - 2).join(' ');
            IntEdit *editor = m_f.editor<IntEdit>(key);
            if (!editor)
                return skip();
            editor->spinBox()->setFocus();
            m_f.typeInto(editor->spinBox(), words.last());
        } else if (verb == "name") {
            QLineEdit *name = m_f.window.settingsEditor()->nameEdit();
            if (!name->isVisible())
                return skip();
            name->setFocus();
            QTest::keyClicks(name, words.value(1));
        } else if (verb == "width" || verb == "height") {
            ScreenSettings *row = m_f.window.screenSettings();
            QSpinBox *box = verb == "width" ? row->widthBox() : row->heightBox();
            box->setFocus();
            if (words.value(1) == "up") {
                QTest::keyClick(box, Qt::Key_Up);
            } else {
                m_f.typeInto(box, words.value(1));
                QTest::keyClick(box, Qt::Key_Return);
            }
        } else if (verb == "zoom") {
            const QString how = words.value(1);
            m_f.press(how == "in" ? Qt::Key_Equal : how == "out" ? Qt::Key_Minus : Qt::Key_0);
        } else if (verb == "save") {
            m_lastSaved = m_f.dir.filePath(QStringLiteral("saved-%1.lay").arg(++m_saves));
            DialogScript dialogs({ DialogScript::fileName(m_lastSaved) }, &m_f.window);
            m_f.press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            if (dialogs.titles().size() != 1)
                return fail(failure, QStringLiteral("Save As showed no file dialog"));
        } else if (verb == "open") {
            const QString path = m_lastSaved.isEmpty() ? m_f.dir.filePath("game.lay") : m_lastSaved;
            QList<DialogScript::Answer> answers;
            if (m_f.window.isWindowModified())
                answers.append(DialogScript::press(QMessageBox::No));
            answers.append(DialogScript::fileName(path));
            DialogScript dialogs(answers, &m_f.window);
            m_f.press(Qt::Key_O);
            if (m_f.window.filePath() != path)
                return fail(failure, QStringLiteral("Open did not open %1").arg(path));
            // What the program saved is read back as it was.
            if (!m_lastSaved.isEmpty() && m_f.document() != m_model.savedBytes)
                return fail(failure, QStringLiteral("open changed the saved bytes"));
        } else {
            return fail(failure, QStringLiteral("unknown action"));
        }
        return true;
    }

    // The marker, the panel and the screen row tell the truth.
    bool checkViews(QString *failure)
    {
        QUndoStack *history = m_f.screen->undoStack();
        const bool marked = m_f.window.isWindowModified();
        if (history->index() == m_model.savedIndex && marked)
            return fail(failure, QStringLiteral("marked edited at the saved layout"));
        if (m_f.document() != m_model.savedBytes && !marked)
            return fail(failure, QStringLiteral("not marked although the bytes differ"));

        ScreenSettings *row = m_f.window.screenSettings();
        const Screen *screen = m_f.screen;
        if (row->widthBox()->value() != screen->width()
            || row->heightBox()->value() != screen->height())
            return fail(failure, QStringLiteral("the screen row shows another size"));
        if (QColor(row->colorEdit()->getValue().toString()) != screen->backgroundColor())
            return fail(failure, QStringLiteral("the screen row shows another colour"));
        const QString zoom
            = QStringLiteral("%1 %").arg(qRound(m_f.window.container()->zoom() * 100));
        if (row->zoomBox()->currentText() != zoom)
            return fail(failure, QStringLiteral("the screen row shows another zoom"));

        ScreenItem *shown = m_f.window.settingsEditor()->activeItem();
        if (!shown)
            return true;
        if (!screen->allItems().contains(shown) || !shown->isSelected())
            return fail(failure, QStringLiteral("the panel shows an item that is not selected"));
        if (m_f.window.settingsEditor()->nameEdit()->text() != shown->getMyName())
            return fail(failure, QStringLiteral("the panel shows another name"));
        const QRect geometry = shown->geometry();
        const struct
        {
            const char *key;
            int value;
            int lowest;
            int highest;
        } areas[] = {
            { "X", geometry.x(), 0, screen->width() - geometry.width() },
            { "Y", geometry.y(), 0, screen->height() - geometry.height() },
            { "W", geometry.width(), 0, screen->width() - geometry.x() },
            { "H", geometry.height(), 0, screen->height() - geometry.y() },
        };
        for (const auto &area : areas) {
            IntEdit *editor = m_f.editor<IntEdit>(QLatin1String(area.key));
            if (!editor)
                return fail(failure, QStringLiteral("the panel has no %1").arg(area.key));
            const QSpinBox *box = editor->spinBox();
            if (box->value() != area.value)
                return fail(failure,
                    QStringLiteral("the panel shows %1 %2, the item has %3")
                        .arg(area.key)
                        .arg(box->value())
                        .arg(area.value));
            // Every value the item's geometry allows now can be typed.
            if (box->minimum() > qMin(area.lowest, area.value)
                || box->maximum() < qMax(area.highest, area.value))
                return fail(failure,
                    QStringLiteral("the panel limits %1 to %2 ... %3")
                        .arg(area.key)
                        .arg(box->minimum())
                        .arg(box->maximum()));
        }
        return true;
    }

    OpenedLayout &m_f;
    Model m_model;
    // The gesture of the last action that acted.
    QString m_previous;
    bool m_acted = true;
    QString m_lastSaved;
    int m_saves = 0;
};

// A random action, with the odds of a user who mostly edits and now and then saves.
QString randomAction(QRandomGenerator &random, int itemCount)
{
    const auto pick = [&random](const QStringList &choices) {
        return choices.at(int(random.bounded(choices.size())));
    };
    const QString anyItem = QString::number(random.bounded(qMax(1, itemCount + 1)));
    const int roll = int(random.bounded(100));
    if (roll < 5)
        return "add " + pick({ "Text", "Shape", "Image Viewer", "Animation Viewer" });
    if (roll < 17)
        return "click " + anyItem;
    if (roll < 19)
        return "ctrlclick " + anyItem;
    if (roll < 22)
        return "empty";
    if (roll < 27)
        return QStringLiteral("drag %1 %2 %3")
            .arg(anyItem)
            .arg(random.bounded(-40, 41))
            .arg(random.bounded(-30, 31));
    if (roll < 30)
        return QStringLiteral("edge %1 %2").arg(anyItem).arg(random.bounded(-20, 31));
    if (roll < 42)
        return QStringLiteral("key %1 %2 %3")
            .arg(pick({ "Ctrl", "Shift", "Plain" }), pick({ "Left", "Right", "Up", "Down" }))
            .arg(random.bounded(1, 4));
    if (roll < 45)
        return "delete";
    if (roll < 50)
        return pick({ "copy", "cut", "paste", "paste" });
    if (roll < 53)
        return QStringLiteral("menu %1 %2").arg(anyItem).arg(random.bounded(4));
    if (roll < 57)
        return "tool "
            + pick({ "Align Left", "Align Bottom", "Center Vertically", "Fill the Screen",
                "Move to the Top Layer", "Move Layer Down", "Fit the Screen Vertically" });
    if (roll < 65)
        return QStringLiteral("type %1 %2")
            .arg(pick({ "X", "Y", "W", "H", "Line Width", "Opacity", "Size" }))
            .arg(random.bounded(0, 120));
    if (roll < 68)
        return "name " + pick({ "a", "bc", "Z" });
    if (roll < 72)
        return "inplace " + anyItem + " " + pick({ "x", "", "yz" });
    if (roll < 76)
        return QStringLiteral("%1 %2").arg(pick({ "width", "height" }),
            random.bounded(3) == 0 ? QStringLiteral("up")
                                   : QString::number(random.bounded(120, 900)));
    if (roll < 79)
        return "zoom " + pick({ "in", "out", "reset" });
    if (roll < 83)
        return "save";
    if (roll < 85)
        return "open";
    if (roll < 93)
        return "undo";
    return "redo";
}
}

class tst_UndoModel : public QObject
{
    Q_OBJECT

private slots:
    void seenFaults_data();
    void seenFaults();
    void randomSequences_data();
    void randomSequences();

private:
    void runAll(const QStringList &actions);
};

void tst_UndoModel::runAll(const QStringList &actions)
{
    OpenedLayout f;
    Driver driver(f);
    QString failure;
    QStringList done;
    bool passed = true;
    for (const QString &action : actions) {
        done << action;
        if (!driver.run(action, &failure)) {
            passed = false;
            break;
        }
    }
    if (passed) {
        done << "(undo to the start, redo to the end)";
        passed = driver.replay(&failure);
    }
    if (!passed) {
        // The whole list, to replay the failure as a row of its own.
        qWarning("actions:\n    %s", qPrintable(done.join("\n    ")));
        QFAIL(qPrintable(QStringLiteral("after \"%1\": %2").arg(done.last(), failure)));
    }
}

void tst_UndoModel::seenFaults_data()
{
    QTest::addColumn<QString>("actions");
    // The shape "Box" is item 0 at (50, 50) 100 x 80, the text "Words" item 1, the picture
    // "Logo" item 2, on an 800 x 400 canvas.
    QTest::newRow("a run and its opposite are two steps")
        << "click 0; key Ctrl Right 2; key Ctrl Left 2";
    QTest::newRow("a value typed over itself is no step") << "click 0; type X 50";
    QTest::newRow("a resize cut back to the same size is no step")
        << "click 0; tool Align Bottom; save; key Shift Down 1";
    QTest::newRow("Y typed on an item that fills the screen is no step")
        << "click 0; tool Fill the Screen; save; type Y 5";
    QTest::newRow("left of the canvas survives save and open")
        << "click 0; key Ctrl Left 60; save; open";
    QTest::newRow("above the canvas survives a rename and its undo")
        << "click 0; key Ctrl Up 55; name q; undo";
    QTest::newRow("left of the canvas survives delete and undo")
        << "click 0; key Ctrl Left 60; delete; undo";
    QTest::newRow("left of the canvas survives cut and paste")
        << "click 0; key Ctrl Left 60; cut; paste";
    QTest::newRow("a step after Save As is a step of its own")
        << "click 0; key Ctrl Right 1; save; key Ctrl Right 1";
    QTest::newRow("width then height are two steps") << "width 700; height 300";
    QTest::newRow("a step after an undo is a step of its own")
        << "click 0; key Ctrl Right 1; key Ctrl Down 1; undo; key Ctrl Right 1";
    QTest::newRow("two typed values with a click between")
        << "click 0; type X 70; click 0; type X 80";
    QTest::newRow("two edits in place") << "inplace 1 ab; inplace 1 cd";
    QTest::newRow("two renames") << "click 0; name a; empty; click 0; name b";
    QTest::newRow("two Shift runs with a copy between")
        << "click 0; key Shift Right 1; copy; key Shift Right 1";
    QTest::newRow("undo back to the saved layout clears the mark")
        << "click 0; key Ctrl Right 1; save; key Ctrl Right 1; undo; redo; undo";
    QTest::newRow("a typed height applies once, no item is cut on the way")
        << "height 383; click 1; key Ctrl Down 1; undo";
    QTest::newRow("undo gives back a size over the canvas's edge")
        << "height 120; click 1; key Ctrl Down 1; undo";
    QTest::newRow("the panel follows an undone value")
        << "click 0; type Line Width 6; empty; undo; click 0";
    QTest::newRow("the screen row follows undo") << "width 900; undo";
    QTest::newRow("the panel shows the pasted item") << "click 0; copy; paste; type X 20";
    QTest::newRow("the limits follow a smaller size")
        << "height 64; click 0; type Y 0; type H 50; type Y 20; type H 30";
    QTest::newRow("an edit in place without typing is no step") << "inplace 1 ";
    QTest::newRow("a click that moves nothing keeps what can be redone")
        << "click 0; key Ctrl Right 1; undo; click 0; redo";
}

void tst_UndoModel::seenFaults()
{
    QFETCH(QString, actions);
    runAll(actions.split("; "));
}

void tst_UndoModel::randomSequences_data()
{
    QTest::addColumn<quint32>("seed");
    // A few seeds here; another seed replays with UNDO_MODEL_SEED=n.
    const QByteArray extra = qgetenv("UNDO_MODEL_SEED");
    if (!extra.isEmpty()) {
        QTest::newRow(extra.constData()) << quint32(extra.toUInt());
        return;
    }
    for (quint32 seed : { 1u, 2u, 3u })
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// At least 40 actions per seed; the list is made up front, so a seed always gives the same.
void tst_UndoModel::randomSequences()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QStringList actions;
    for (int i = 0; i < 48; ++i)
        actions << randomAction(random, 3 + i / 8);
    runAll(actions);
}

QTEST_MAIN(tst_UndoModel)
#include "tst_UndoModel.moc"
