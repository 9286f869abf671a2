// The editing operations on many items, as the user runs them in the program's shown window,
// against a floor: the same job done with bare Qt widgets (one styled QTextEdit per text, one
// painted QWidget per shape) on a canvas in a bare QMainWindow, under the same style sheet.
//
// Each round runs the program and then the floor (the order alternating between rounds) through
// the same sequence on N items: open, select all, drag steps, copy, save, export, duplicate,
// delete (the N duplicates), cut (the N others), paste. Every operation that changes what the
// canvas shows is timed until the window has painted; delete and cut include the deferred
// deletes of the items.
//
// Run: QT_QPA_PLATFORM=offscreen bench_operations [--quick] [--sizes 250,1000] [--rounds N]
//      [--only open,drag] [--kind texts|shapes]
// After the table, the same program opens 1000 texts with Auto Size on against Auto Size off;
// --auto-size runs only that comparison.
// BENCH_TRACE=1 prints every timed step, with the part spent in the call before the event loop.

#include "BenchKit.h"
#include "FloorItems.h"
#include "ProgramDriver.h"

#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollArea>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

namespace {
using bench::bordersLeftOut;
using bench::canvasSize;
using bench::FloorItem;
using bench::FloorShape;
using bench::FloorText;
using bench::Kind;
using bench::kindName;
// DRAG_STEPS=N times N steps (at least 4) instead, for profiling one step.
const int dragSteps = qMax(4, qEnvironmentVariableIntValue("DRAG_STEPS"));
const char *const floorFormat = "floor/items";

// --- The floor: bare Qt widgets doing the same visible work. ---------------------------------

// A bare main window with a scrolled canvas, holding bare items in stacking order.
class FloorWindow
{
public:
    FloorWindow()
    {
        m_canvas = new bench::BlackCanvas(canvasSize);
        bench::showWithCanvas(m_window, m_canvas);
    }
    ~FloorWindow() { clear(); }

    QMainWindow &window() { return m_window; }
    int count() const { return int(m_items.size()); }
    int selectedCount() const
    {
        return int(std::count_if(
            m_items.begin(), m_items.end(), [](FloorItem *item) { return item->isSelected(); }));
    }

    void clear()
    {
        for (FloorItem *item : m_items)
            delete item->widget();
        m_items.clear();
    }

    void open(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        clear();
        addRecords(QJsonDocument::fromJson(file.readAll()).object()["items"].toArray(), false);
    }

    void selectAll()
    {
        for (FloorItem *item : m_items)
            item->setSelected(true);
    }

    void moveSelection(QPoint offset)
    {
        for (FloorItem *item : m_items) {
            if (item->isSelected())
                item->widget()->move(item->widget()->pos() + offset);
        }
    }

    QJsonArray selectedRecords()
    {
        QJsonArray records;
        for (FloorItem *item : m_items) {
            if (item->isSelected())
                records.append(item->record());
        }
        return records;
    }

    void copy()
    {
        auto *data = new QMimeData;
        data->setData(floorFormat, QJsonDocument(selectedRecords()).toJson());
        QApplication::clipboard()->setMimeData(data);
    }

    void paste()
    {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        if (!data)
            return;
        for (FloorItem *item : m_items)
            item->setSelected(false);
        addRecords(QJsonDocument::fromJson(data->data(floorFormat)).array(), true);
    }

    void duplicate()
    {
        const QJsonArray records = selectedRecords();
        for (FloorItem *item : m_items)
            item->setSelected(false);
        addRecords(records, true);
    }

    // Deletes the selected items later, as the program does.
    void deleteSelection()
    {
        std::vector<FloorItem *> kept;
        for (FloorItem *item : m_items) {
            if (item->isSelected())
                item->widget()->deleteLater();
            else
                kept.push_back(item);
        }
        m_items = kept;
    }

    void cut()
    {
        copy();
        deleteSelection();
    }

    void save(const QString &path)
    {
        QJsonArray records;
        for (FloorItem *item : m_items)
            records.append(item->record());
        const QJsonObject parameters { { "Width", canvasSize.width() },
            { "Height", canvasSize.height() }, { "Background Color", "#000000" } };
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(QJsonObject { { "items", records }, { "parameters", parameters } })
                       .toJson());
        file.commit();
    }

    void exportPicture(const QString &path)
    {
        QImage picture(m_canvas->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        bordersLeftOut = true;
        m_canvas->render(&picture);
        bordersLeftOut = false;
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        QImageWriter(&file, "png").write(picture);
        file.commit();
    }

private:
    void addRecords(const QJsonArray &records, bool selected)
    {
        for (const QJsonValue &value : records) {
            const QJsonObject record = value.toObject();
            FloorItem *item = nullptr;
            if (record["Type"].toString() == QLatin1String("Text"))
                item = new FloorText(m_canvas, record);
            else
                item = new FloorShape(m_canvas, record);
            item->setSelected(selected);
            item->widget()->show();
            m_items.push_back(item);
        }
    }

    QMainWindow m_window;
    QWidget *m_canvas = nullptr;
    std::vector<FloorItem *> m_items;
};

// --- The program, driven as the user drives it. ---------------------------------------------

struct Paths
{
    QString layout;
    QString empty;
    QString saved;
    QString picture;
};

// Times the operations of one side (the program or its floor) into the table.
class Run
{
protected:
    Run(QWidget *window, bench::Table &table, const bench::Options &options, bool floor)
        : m_probe(window), m_table(table), m_options(options), m_floor(floor)
    {
    }

    // Times `operation` until painted (or until the event loop has run once), then checks
    // that it did all its items; a round that did not is not recorded.
    void timed(const char *name, bool paints, const std::function<void()> &operation,
        const std::function<bool()> &done)
    {
        const QString key = QStringLiteral("%1 %2").arg(name, kindName(m_kind));
        if (!m_options.wants(key)) {
            operation();
            bench::settle();
            return;
        }
        m_probe.arm();
        QElapsedTimer timer;
        timer.start();
        operation();
        const double handlerMs = bench::elapsedMs(timer);
        bool complete = done();
        if (paints)
            complete = m_probe.waitPainted() && complete;
        else
            QCoreApplication::processEvents();
        const double ms = bench::elapsedMs(timer);
        complete = complete && done();
        if (qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(stderr, "%s %s %d: %.1f ms, of which %.1f ms in the call%s\n",
                m_floor ? "floor" : "program", qPrintable(key), m_n, ms, handlerMs,
                complete ? "" : " (incomplete)");
        if (!complete)
            m_table.markFailed(key, m_n);
        else if (m_floor)
            m_table.floor(key, m_n).add(ms);
        else
            m_table.program(key, m_n).add(ms);
        bench::settle();
    }

    Kind m_kind = Kind::Texts;
    int m_n = 0;

private:
    bench::PaintProbe m_probe;
    bench::Table &m_table;
    const bench::Options &m_options;
    bool m_floor = false;
};

// One round of every operation in the program's window.
class ProgramRun final : public Run
{
public:
    ProgramRun(MainWindow &window, bench::Table &table, const bench::Options &options)
        : Run(&window, table, options, false), m_window(window)
    {
    }

    void round(Kind kind, int n, const Paths &paths)
    {
        m_kind = kind;
        m_n = n;
        Screen *canvas = m_window.screen();
        // The window is active, as for the user: a frame takes the focus on a click.
        m_window.activateWindow();
        if (!QTest::qWaitForWindowActive(&m_window))
            std::fprintf(stderr, "warning: the main window did not become active\n");
        m_window.openFile(paths.empty);
        bench::spinUntil([&] { return canvas->allItems().isEmpty(); });
        bench::settle();

        timed(
            "open", true, [&] { m_window.openFile(paths.layout); },
            [&] { return canvas->allItems().size() == n; });
        timed(
            "select all", true, [&] { bench::pressShortcut(&m_window, QKeySequence("Ctrl+A")); },
            [&] { return canvas->selectedItems().size() == n; });

        ScreenItem *grabbed = canvas->allItems().value(0);
        const QPoint start = grabbed ? grabbed->geometry().center() : QPoint();
        const int firstX = grabbed ? grabbed->x() : 0;
        if (grabbed) {
            // A frame takes the mouse once it has the focus, as after the user's first click.
            grabbed->setFocus();
            bench::settle();
            bench::sendMouse(grabbed, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
            bench::sendMouse(
                grabbed, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
            bench::settle();
        }
        for (int step = 1; grabbed && step <= dragSteps; ++step) {
            const QPoint offset(step % 2 ? 10 : 0, 0);
            timed(
                "drag step", true,
                [&] {
                    bench::sendMouse(
                        grabbed, QEvent::MouseMove, start + offset, Qt::NoButton, Qt::LeftButton);
                },
                [&] { return grabbed->x() == firstX + offset.x(); });
        }
        if (grabbed) {
            bench::sendMouse(
                grabbed, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
            bench::settle();
        }

        timed(
            "copy", false, [&] { bench::pressShortcut(&m_window, QKeySequence("Ctrl+C")); },
            [&] {
                const QMimeData *data = QApplication::clipboard()->mimeData();
                return data && data->hasFormat("Screen/ItemsJson");
            });
        QFile::remove(paths.saved);
        timed(
            "save", false, [&] { m_window.saveFile(paths.saved); },
            [&] { return QFile::exists(paths.saved); });
        QFile::remove(paths.picture);
        timed(
            "export", false, [&] { m_window.exportPicture(paths.picture); },
            [&] { return bench::spinUntil([&] { return QFile::exists(paths.picture); }); });

        timed(
            "duplicate", true, [&] { bench::triggerDuplicate(canvas->allItems().value(0)); },
            [&] {
                return canvas->allItems().size() == 2 * n && canvas->selectedItems().size() == n;
            });
        timed(
            "delete", true, [&] { QTest::keyClick(canvas, Qt::Key_Delete); },
            [&] { return bench::spinUntil([&] { return canvas->allItems().size() == n; }); });

        bench::pressShortcut(&m_window, QKeySequence("Ctrl+A"));
        bench::settle();
        timed(
            "cut", true, [&] { bench::pressShortcut(&m_window, QKeySequence("Ctrl+X")); },
            [&] { return bench::spinUntil([&] { return canvas->allItems().isEmpty(); }); });
        timed(
            "paste", true, [&] { bench::pressShortcut(&m_window, QKeySequence("Ctrl+V")); },
            [&] { return canvas->allItems().size() == n && canvas->selectedItems().size() == n; });
    }

private:
    MainWindow &m_window;
};

class FloorRun final : public Run
{
public:
    FloorRun(FloorWindow &floor, bench::Table &table, const bench::Options &options)
        : Run(&floor.window(), table, options, true), m_floor(floor)
    {
    }

    void round(Kind kind, int n, const Paths &paths)
    {
        m_kind = kind;
        m_n = n;
        FloorWindow &f = m_floor;
        f.clear();
        bench::settle();
        timed(
            "open", true, [&] { f.open(paths.layout); }, [&] { return f.count() == n; });
        timed(
            "select all", true, [&] { f.selectAll(); }, [&] { return f.selectedCount() == n; });
        for (int step = 1; step <= dragSteps; ++step) {
            timed(
                "drag step", true, [&] { f.moveSelection(QPoint(step % 2 ? 10 : -10, 0)); },
                [] { return true; });
        }
        timed(
            "copy", false, [&] { f.copy(); }, [] { return true; });
        timed(
            "save", false, [&] { f.save(paths.saved); }, [] { return true; });
        timed(
            "export", false, [&] { f.exportPicture(paths.picture); }, [] { return true; });
        timed(
            "duplicate", true, [&] { f.duplicate(); },
            [&] { return f.count() == 2 * n && f.selectedCount() == n; });
        timed(
            "delete", true, [&] { f.deleteSelection(); }, [&] { return f.count() == n; });
        f.selectAll();
        bench::settle();
        timed(
            "cut", true, [&] { f.cut(); }, [&] { return f.count() == 0; });
        timed(
            "paste", true, [&] { f.paste(); }, [&] { return f.count() == n; });
    }

private:
    FloorWindow &m_floor;
};
// --- Auto Size: the program against itself with Auto Size off. ---------------------------------

// Texts that fit their items, every tenth of them too large for its item at its size: with
// Auto Size on those are drawn smaller, with it off they are cut.
QByteArray fittingTexts(int count, bool autoSize)
{
    static const QStringList fonts = { "DSEG7 Classic", "Arial", "Bebas Neue", "DSEG14 Modern" };
    static const int codes[] = { 11, 12, 13, 21, 22, 23, 31, 32, 33 };
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        const bool tooLarge = i % 10 == 0;
        QJsonObject record;
        record["Type"] = "Text";
        record["ScreenItemName"] = QStringLiteral("Text %1").arg(i);
        record["Text"]
            = tooLarge ? QStringLiteral("<p>188:88:88</p>") : QStringLiteral("<p>12:34</p>");
        record["Text Type"] = "Text";
        record["X"] = (i * 37) % 1600;
        record["Y"] = (i * 53) % 900;
        record["W"] = 90;
        record["H"] = 30;
        record["Font"] = fonts.at(i % fonts.size());
        record["Size"] = tooLarge ? "24" : "12";
        record["Auto Size"] = autoSize ? "true" : "false";
        record["Bold"] = "false";
        record["Italic"] = "false";
        record["Underlined"] = "false";
        record["Align_int"] = codes[i % 9];
        record["Color"] = "#ffff00";
        items.append(record);
    }
    const QJsonObject parameters { { "Width", bench::canvasSize.width() },
        { "Height", bench::canvasSize.height() }, { "Background Color", "#000000" } };
    return QJsonDocument(QJsonObject { { "items", items }, { "parameters", parameters } }).toJson();
}

// Opens each layout in the program's window, timed until painted, rounds alternating which
// goes first; prints the medians and the ratio of Auto Size on to off.
void benchAutoSize(MainWindow &window, const bench::Options &options, const Paths &paths)
{
    const int n = 1000;
    const int rounds = options.roundsOr(7, 3);
    QTemporaryDir dir;
    const QString on = dir.filePath("auto-size-on.lay");
    const QString off = dir.filePath("auto-size-off.lay");
    bench::writeFile(on, fittingTexts(n, true));
    bench::writeFile(off, fittingTexts(n, false));
    bench::PaintProbe probe(&window);
    Screen *canvas = window.screen();
    bench::Samples onSamples;
    bench::Samples offSamples;
    int cut[2] = { 0, 0 };
    auto open = [&](const QString &path, bench::Samples &samples, int *overflowing) {
        window.openFile(paths.empty);
        bench::spinUntil([&] { return canvas->allItems().isEmpty(); });
        bench::settle();
        probe.arm();
        QElapsedTimer timer;
        timer.start();
        window.openFile(path);
        const bool painted = probe.waitPainted();
        const double ms = bench::elapsedMs(timer);
        if (painted && canvas->allItems().size() == n)
            samples.add(ms);
        *overflowing = 0;
        for (ScreenItem *item : canvas->allItems())
            *overflowing += item->content()->isOverflowing();
        bench::settle();
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            open(on, onSamples, &cut[0]);
            open(off, offSamples, &cut[1]);
        } else {
            open(off, offSamples, &cut[1]);
            open(on, onSamples, &cut[0]);
        }
    }
    std::printf(
        "\nOpen and paint %d texts, a tenth too large for their items: Auto Size on against "
        "off, milliseconds (median, min-max)\n",
        n);
    std::printf("%-22s %9s %19s %10s\n", "layout", "median", "min-max", "cut texts");
    std::printf("%-22s %9.1f %9.1f-%-9.1f %10d\n", "Auto Size on", onSamples.median(),
        onSamples.min(), onSamples.max(), cut[0]);
    std::printf("%-22s %9.1f %9.1f-%-9.1f %10d\n", "Auto Size off", offSamples.median(),
        offSamples.min(), offSamples.max(), cut[1]);
    const double ratio = offSamples.median() > 0 ? onSamples.median() / offSamples.median() : 0;
    std::printf("ratio on / off: %.2f (target at most 1.30)%s\n", ratio,
        ratio > 1.3 ? "  ABOVE TARGET" : "");
}
} // namespace

int main(int argc, char **argv)
{
    bench::defaultToOffscreen();
    QApplication application(argc, argv);
    bench::quietDebugLog();
    const bench::Options options = bench::Options::parse(application.arguments());
    const std::vector<int> sizes = options.sizesOr({ 250, 500, 1000, 2000, 4000 }, { 250, 1000 });
    std::vector<Kind> kinds = { Kind::Texts, Kind::Shapes };
    const int kindArgument = options.rest.indexOf("--kind");
    if (kindArgument >= 0 && kindArgument + 1 < options.rest.size())
        kinds = { options.rest.at(kindArgument + 1) == "shapes" ? Kind::Shapes : Kind::Texts };

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Paths paths { dir.filePath("layout.lay"), dir.filePath("empty.lay"), dir.filePath("saved.lay"),
        dir.filePath("picture.png") };
    bench::writeFile(paths.empty, bench::makeDocument(Kind::Texts, 0));

    // The main window sets the program's style sheet on the whole application, so the floor
    // window shown next to it is styled by it as well.
    MainWindow window;
    window.resize(1280, 800);
    window.show();
    if (application.styleSheet() != bench::styleSheet())
        std::fprintf(stderr, "warning: the application does not use the program's style sheet\n");
    FloorWindow floor;
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowExposed(&floor.window()))
        return 1;

    bench::Table table;
    for (const char *operation : { "select all", "drag step", "export" }) {
        for (Kind kind : { Kind::Texts, Kind::Shapes })
            table.setTargetRatio(QStringLiteral("%1 %2").arg(operation, kindName(kind)), 1.5);
    }
    ProgramRun program(window, table, options);
    FloorRun bare(floor, table, options);
    QElapsedTimer total;
    total.start();
    const bool autoSizeOnly = options.rest.contains("--auto-size");
    for (Kind kind : autoSizeOnly ? std::vector<Kind>() : kinds) {
        for (int n : sizes) {
            bench::writeFile(paths.layout, bench::makeDocument(kind, n));
            const int rounds = options.roundsOr(3, 3);
            for (int round = 0; round < rounds; ++round) {
                if (round % 2 == 0) {
                    program.round(kind, n, paths);
                    bare.round(kind, n, paths);
                } else {
                    bare.round(kind, n, paths);
                    program.round(kind, n, paths);
                }
            }
            std::fprintf(
                stderr, "%s %d done after %.1f s\n", kindName(kind), n, total.elapsed() / 1000.0);
        }
    }

    if (options.wants("open auto size"))
        benchAutoSize(window, options, paths);
    if (autoSizeOnly)
        return 0;

    QStringList order;
    for (Kind kind : kinds) {
        for (const char *operation : { "open", "paste", "duplicate", "select all", "drag step",
                 "delete", "cut", "copy", "save", "export" })
            order << QStringLiteral("%1 %2").arg(operation, kindName(kind));
    }
    table.print("Operations in the shown main window against bare Qt widgets, milliseconds "
                "(median, min-max of the program; floor median; growth = median / median at N/2)",
        order);
    return 0;
}
