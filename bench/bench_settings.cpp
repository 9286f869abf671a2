// The property panel in the shown main window: building a text item's panel when the item
// becomes active, with 1 and with 1000 items on the canvas, and one edit's round trip from
// the "X" editor to the frame and back into the open panel's X, Y, W and H editors.
//
// Floors, under the same style sheet in a bare window, round by round: building the same Qt
// widgets that the panel holds (same classes, same combo-box entries) in one layout, and a
// spin box whose change moves a widget and sets four spin boxes.
//
// Run: QT_QPA_PLATFORM=offscreen bench_settings [--quick] [--rounds N] [--only build,edit]

#include "BenchKit.h"

#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "settings/IntEdit.h"
#include "settings/SettingsEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace {
// One widget of the panel: its class and what it shows.
struct Part
{
    QString className;
    QString text;
    QStringList entries;
};

IntEdit *editorFor(ScreenItem *item, const QString &key)
{
    for (VariableEdit *editor : item->content()->editors()) {
        if (editor->getKey() == key)
            return qobject_cast<IntEdit *>(editor);
    }
    return nullptr;
}

// The widgets that showing the item's panel added to the settings editor.
std::vector<Part> panelParts(SettingsEditor *editor, ScreenItem *item)
{
    editor->setActiveItem(nullptr);
    const QList<QWidget *> before = editor->findChildren<QWidget *>();
    const std::set<QWidget *> old(before.begin(), before.end());
    editor->setActiveItem(item);
    std::vector<Part> parts;
    for (QWidget *widget : editor->findChildren<QWidget *>()) {
        if (old.count(widget) || widget->inherits("QComboBoxPrivateContainer")
            || !widget->parentWidget() || widget->isWindow())
            continue;
        Part part { widget->metaObject()->className(), QString(), QStringList() };
        if (auto *label = qobject_cast<QLabel *>(widget))
            part.text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            part.text = button->text();
        else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                part.entries << combo->itemText(i);
        }
        parts.push_back(part);
    }
    editor->setActiveItem(nullptr);
    return parts;
}

// The same kinds of Qt widget, bare; plain containers for every class of the program's own.
QWidget *bareWidget(const Part &part, QWidget *parent)
{
    if (part.className == QLatin1String("QLabel"))
        return new QLabel(part.text, parent);
    if (part.className == QLatin1String("QSpinBox"))
        return new QSpinBox(parent);
    if (part.className == QLatin1String("QCheckBox"))
        return new QCheckBox(part.text, parent);
    if (part.className == QLatin1String("QPushButton"))
        return new QPushButton(part.text, parent);
    if (part.className == QLatin1String("QToolButton"))
        return new QToolButton(parent);
    if (part.className == QLatin1String("QLineEdit"))
        return new QLineEdit(part.text, parent);
    if (part.className == QLatin1String("QComboBox")) {
        auto *combo = new QComboBox(parent);
        combo->addItems(part.entries);
        return combo;
    }
    return new QWidget(parent);
}

// A bare window with a panel area on the right, as the settings dock.
class BareWindow
{
public:
    BareWindow()
    {
        window.resize(1280, 800);
        auto *central = new QWidget(&window);
        auto *layout = new QHBoxLayout(central);
        moved = new QWidget(central);
        moved->setFixedSize(100, 50);
        layout->addStretch();
        auto *scroll = new QScrollArea(central);
        scroll->setWidgetResizable(true);
        scroll->setFixedWidth(320);
        host = new QWidget(scroll);
        hostLayout = new QVBoxLayout(host);
        scroll->setWidget(host);
        layout->addWidget(scroll);
        for (int i = 0; i < 4; ++i)
            geometry[i] = new QSpinBox(host);
        hostLayout->addWidget(geometry[0]);
        x = geometry[0];
        x->setRange(-100000, 100000);
        QObject::connect(x, QOverload<int>::of(&QSpinBox::valueChanged), [this](int value) {
            moved->move(value, moved->y());
            const int values[] = { moved->x(), moved->y(), moved->width(), moved->height() };
            for (int i = 0; i < 4; ++i) {
                const QSignalBlocker blocker(geometry[i]);
                geometry[i]->setValue(values[i]);
            }
        });
        window.setCentralWidget(central);
        window.show();
    }

    void build(const std::vector<Part> &parts)
    {
        delete panel;
        panel = new QWidget(host);
        auto *layout = new QVBoxLayout(panel);
        for (const Part &part : parts)
            layout->addWidget(bareWidget(part, panel));
        hostLayout->addWidget(panel);
        panel->show();
    }

    void clear()
    {
        delete panel;
        panel = nullptr;
    }

    QMainWindow window;
    QWidget *host = nullptr;
    QVBoxLayout *hostLayout = nullptr;
    QWidget *panel = nullptr;
    QWidget *moved = nullptr;
    QSpinBox *x = nullptr;
    QSpinBox *geometry[4] = {};
};

}

int main(int argc, char **argv)
{
    bench::defaultToOffscreen();
    QApplication app(argc, argv);
    bench::quietDebugLog();
    const bench::Options options = bench::Options::parse(app.arguments());
    const int rounds = options.roundsOr(41, 9);

    MainWindow window;
    window.resize(1280, 800);
    window.show();
    BareWindow bare;
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowExposed(&bare.window))
        return 1;
    bench::PaintProbe programProbe(&window);
    bench::PaintProbe bareProbe(&bare.window);
    Screen *canvas = window.screen();
    SettingsEditor *editor = window.settingsEditor();

    bench::Table table;
    table.checkRatioAt({ 1, 1000 });
    const QString build = QStringLiteral("panel build until painted");
    const QString edit = QStringLiteral("edit round trip X");
    for (int count : { 1, 1000 }) {
        canvas->fromJson(QJsonObject { { "items", QJsonArray() },
            { "parameters", QJsonObject { { "Width", 1920 }, { "Height", 1080 } } } });
        bench::settle();
        canvas->newItem("Text");
        ScreenItem *first = canvas->allItems().last();
        const QJsonObject record = first->toJson();
        for (int i = 1; i < count; ++i)
            canvas->createItemFromJson(record);
        ScreenItem *last = canvas->allItems().last();
        bench::settle();
        const std::vector<Part> parts = panelParts(editor, first);

        for (int round = 0; options.wants(build) && round < rounds; ++round) {
            ScreenItem *item = round % 2 ? last : first;
            editor->setActiveItem(nullptr);
            bare.clear();
            bench::settle();
            programProbe.arm();
            QElapsedTimer timer;
            timer.start();
            editor->setActiveItem(item);
            if (programProbe.waitPainted())
                table.program(build, count).add(bench::elapsedMs(timer));
            bareProbe.arm();
            timer.start();
            bare.build(parts);
            if (bareProbe.waitPainted())
                table.floor(build, count).add(bench::elapsedMs(timer));
        }

        editor->setActiveItem(first);
        bench::settle();
        QSpinBox *x = editorFor(first, "X")->spinBox();
        IntEdit *y = editorFor(first, "Y");
        for (int round = 0; options.wants(edit) && round < rounds * 10; ++round) {
            const int value = round % 2 ? 40 : 20;
            QElapsedTimer timer;
            timer.start();
            // The user's change: the spin box announces it as it does for a keystroke.
            x->setValue(value);
            const double ms = bench::elapsedMs(timer);
            if (first->x() != value || x->value() != value || y->spinBox()->value() != first->y()) {
                table.markFailed(edit, count);
                break;
            }
            table.program(edit, count).add(ms);
            timer.start();
            bare.x->setValue(value);
            table.floor(edit, count).add(bench::elapsedMs(timer));
            bench::settle();
        }
    }
    table.print("Property panel, milliseconds (N = items on the canvas)", { build, edit });
    return 0;
}
