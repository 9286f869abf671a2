#include "TestSupport.h"

#include "app/MainWindow.h"
#include "items/ItemTypesDragBar.h"
#include "items/ScreenItem.h"
#include "items/ToolBarForScreenItem.h"
#include "items/ToolBarItem.h"
#include "screen/Screen.h"
#include "screen/ScreenSettings.h"
#include "settings/CategoryButton.h"
#include "settings/SettingsEditor.h"

#include <QDockWidget>
#include <QJsonObject>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest>

namespace {
QString describe(const QWidget *widget)
{
    QString text;
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        text += QStringLiteral("%1 %2,%3 %4x%5 in ")
                    .arg(QString::fromLatin1(w->metaObject()->className()))
                    .arg(w->x())
                    .arg(w->y())
                    .arg(w->width())
                    .arg(w->height());
    }
    return text;
}

// Whether the parent shows the whole widget. A scroll area that scrolls up and down may hold
// a taller widget; nothing may stick out sideways.
bool shownWhole(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    const QRect area = parent->rect();
    const QRect geometry = widget->geometry();
    const auto *scrollArea = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
    if (scrollArea && scrollArea->viewport() == parent
        && scrollArea->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        return geometry.left() >= area.left() && geometry.right() <= area.right();
    return area.contains(geometry);
}

// Fails with the first control under top that its parent cuts off.
void verifyEveryControlWhole(QWidget *top)
{
    int controls = 0;
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        if (widget->isWindow() || !widget->isVisibleTo(top))
            continue;
        ++controls;
        QVERIFY2(shownWhole(widget), qPrintable(describe(widget)));
    }
    QVERIFY(controls > 0);
}

// The main window at its smallest.
struct SmallestWindow
{
    MainWindow window;
    Screen *screen = window.screen();

    SmallestWindow()
    {
        window.resize(window.minimumSize());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the main window was not shown");
    }

    // Creates the item and clicks it, so that the settings editor shows its panel.
    QTreeWidget *openPanel(const QJsonObject &record)
    {
        ScreenItem *item = screen->createItemFromJson(record);
        if (!item)
            return nullptr;
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
        QTreeWidget *tree = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            tree = window.settingsEditor()->findChild<QTreeWidget *>();
            return tree && tree->isVisible();
        });
        if (!shown)
            return nullptr;
        // Let the layouts settle as they do before the user looks.
        QCoreApplication::processEvents();
        return tree;
    }
};

// The settings editor on its own, lower than its panel, showing a shape's settings.
struct LowSettingsEditor
{
    Screen screen;
    SettingsEditor editor;
    QTreeWidget *tree = nullptr;

    LowSettingsEditor()
    {
        ScreenItem *item = screen.createItemFromJson({ { "Type", "Shape" } });
        editor.setActiveItem(item);
        editor.resize(320, 200);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            qFatal("the settings editor was not shown");
        tree = editor.findChild<QTreeWidget *>();
        if (!tree)
            qFatal("the shape panel has no tree");
        QCoreApplication::processEvents();
    }
};

// Turns the wheel over the widget; whether the widget took the event for itself.
bool wheelTaken(QWidget *widget)
{
    const QPoint at = widget->rect().center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}
}

class tst_WindowLayout : public QObject
{
    Q_OBJECT
private slots:
    void panelsShowEveryControlWhole_data();
    void panelsShowEveryControlWhole();
    void smallestWindowShowsToolbarsAndScreenSettingsWhole();
    void settingsPanelScrollsOnlyWithTheEditor();
    void windowSizesSuitTheScreen();
};

void tst_WindowLayout::panelsShowEveryControlWhole_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::newRow("text") << QJsonObject { { "Type", "Text" } };
    QTest::newRow("shape") << QJsonObject { { "Type", "Shape" } };
    QTest::newRow("image") << QJsonObject { { "Type", "Image Viewer" } };
    QTest::newRow("animation") << QJsonObject { { "Type", "Animation Viewer" } };
}

void tst_WindowLayout::panelsShowEveryControlWhole()
{
    QFETCH(QJsonObject, record);
    SmallestWindow f;
    QTreeWidget *tree = f.openPanel(record);
    QVERIFY(tree);
    // The settings editor has one width, the settings dock's smallest.
    verifyEveryControlWhole(f.window.settingsEditor());
    // Folding a section and unfolding it again changes nothing of that.
    auto *header = tree->findChild<CategoryButton *>();
    QVERIFY(header);
    QTest::mouseClick(header, Qt::LeftButton);
    QTest::mouseClick(header, Qt::LeftButton);
    QCoreApplication::processEvents();
    verifyEveryControlWhole(f.window.settingsEditor());
}

void tst_WindowLayout::smallestWindowShowsToolbarsAndScreenSettingsWhole()
{
    SmallestWindow f;
    QCOMPARE(f.window.size(), f.window.minimumSize());
    ToolBarForScreenItem *toolbar = f.window.layerToolBar();
    QCOMPARE(toolbar->findChildren<ToolBarItem *>().size(), 14);
    verifyEveryControlWhole(toolbar);
    verifyEveryControlWhole(f.window.itemTypesPanel());
    verifyEveryControlWhole(f.window.screenSettings());

    // The central area and the docks lie side by side inside the window, none covering
    // another.
    QWidget *central = f.window.centralWidget();
    QVERIFY(central->rect().contains(toolbar->geometry()));
    QList<QRect> areas { central->geometry() };
    for (QDockWidget *dock : f.window.findChildren<QDockWidget *>()) {
        // The board preview's dock is closed until the user opens it.
        if (dock->isHidden())
            continue;
        QVERIFY2(dock->rect().contains(dock->widget()->geometry()),
            dock->widget()->metaObject()->className());
        areas.append(dock->geometry());
    }
    for (int i = 0; i < areas.size(); ++i) {
        QVERIFY(f.window.rect().contains(areas.at(i)));
        for (int j = i + 1; j < areas.size(); ++j)
            QVERIFY(!areas.at(i).intersects(areas.at(j)));
    }
}

void tst_WindowLayout::settingsPanelScrollsOnlyWithTheEditor()
{
    LowSettingsEditor f;
    QScrollBar *outer = f.editor.verticalScrollBar();
    // The panel is taller than the editor: the editor scrolls, the tree inside never does.
    QVERIFY(outer->maximum() > 0);
    QVERIFY(!f.tree->verticalScrollBar()->isVisible());
    QVERIFY(!f.tree->horizontalScrollBar()->isVisible());
    QCOMPARE(f.tree->verticalScrollBar()->maximum(), 0);
    verifyEveryControlWhole(&f.editor);

    // The wheel over the panel is left to the editor (a mouse's wheel events travel on to
    // the parents that did not take them), which scrolls.
    QVERIFY(!wheelTaken(f.tree->viewport()));
    QVERIFY(wheelTaken(f.editor.viewport()));
    QVERIFY(outer->value() > 0);
    QCOMPARE(f.tree->verticalScrollBar()->value(), 0);

    // Folded, the tree shrinks with its sections and the editor has less to scroll.
    const int tallest = f.tree->height();
    const int range = outer->maximum();
    const QList<CategoryButton *> headers = f.tree->findChildren<CategoryButton *>();
    QCOMPARE(headers.size(), 2);
    QTest::mouseClick(headers.last(), Qt::LeftButton);
    QTRY_VERIFY(outer->maximum() < range);
    QVERIFY(f.tree->height() < tallest);
    QCOMPARE(f.tree->verticalScrollBar()->maximum(), 0);
}

void tst_WindowLayout::windowSizesSuitTheScreen()
{
    MainWindow window;
    // Small enough for a 1024 x 768 screen, never below what the panels need side by side.
    const QSize minimum = window.minimumSize();
    QVERIFY(minimum.width() >= 960 && minimum.height() >= 600);
    QVERIFY(minimum.width() <= 1024 && minimum.height() <= 700);
    QCOMPARE(minimum, minimum.expandedTo(window.minimumSizeHint()));

    // This screen is smaller than the minimum: the window starts at its top-left corner.
    // (The share of a larger screen is checked on a real X server.)
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(available.width() < minimum.width());
    QCOMPARE(window.geometry(), QRect(available.topLeft(), minimum));
}

QTEST_MAIN(tst_WindowLayout)
#include "tst_WindowLayout.moc"
