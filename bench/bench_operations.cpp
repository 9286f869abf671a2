// The editing operations on many items, as the user runs them in the program's shown window,
// against a floor: the same job done with bare Qt widgets (one styled QTextEdit per text, one
// painted QWidget per shape) on a canvas in a bare QMainWindow, under the same style sheet,
// in a view of the same size scrolled to the same part of the canvas as the program's.
//
// Each operation is timed from its own starting state, made afresh before it and not timed:
//   open          an empty canvas
//   select all    the layout open, nothing selected
//   drag step     everything selected, the mouse pressed on the first item
//   copy, save    everything selected and dragged by 10 pixels
//   export, duplicate, cut   everything selected
//   delete        everything selected and duplicated (the N duplicates are deleted)
//   paste         everything cut
// The operations run in an order shuffled per round, the same for the program and the floor,
// which take turns going first. Every operation that changes what the canvas shows is timed
// until the window has painted; delete and cut include the deferred deletes of the items.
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
#include "screen/ScreenContainer.h"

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

#include <random>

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
    FloorWindow() : m_canvas(new bench::BlackCanvas(canvasSize)), m_view(m_window, m_canvas) {}
    ~FloorWindow() { clear(); }

    QMainWindow &window() { return m_window; }
    bench::ProgramLikeView &view() { return m_view; }
    int count() const { return int(m_items.size()); }
    int selectedCount() const
    {
        return int(std::count_if(
            m_items.begin(), m_items.end(), [](FloorItem *item) { return item->isSelected(); }));
    }
    QList<QRect> geometries() const
    {
        QList<QRect> result;
        for (FloorItem *item : m_items)
            result << item->widget()->geometry();
        return result;
    }

    void clear()
    {
        // Deletes immediately, which also takes each widget out of its parent. The pointers in
        // m_items are invalid from here until the list is cleared.
        for (FloorItem *item : m_items)
            delete item->widget();
        m_items.clear();
    }

    void open(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The old items go before the new ones are built. FloorRun clears the window before
        // timing, so this finds nothing to delete there.
        clear();
        addRecords(QJsonDocument::fromJson(file.readAll()).object()["items"].toArray(), false);
    }

    void selectAll() { setAllSelected(true); }

    // Marks every item and repaints the canvas once where the marked ones lie, as the
    // program's canvas repaints a change of the selection.
    void setAllSelected(bool selected)
    {
        QRect changed;
        for (FloorItem *item : m_items) {
            if (item->markSelected(selected))
                changed |= item->widget()->geometry();
        }
        m_canvas->update(changed);
    }

    // Moves the selected items, then asks the canvas to repaint once, as the program does:
    // Qt then paints the whole canvas instead of collecting every item's old and new place.
    void moveSelection(QPoint offset)
    {
        for (FloorItem *item : m_items) {
            if (item->isSelected())
                item->widget()->move(item->widget()->pos() + offset);
        }
        m_canvas->update();
    }

    // Keeps the order of m_items, so copies are stacked like their originals. Each record is
    // refreshed as it is taken and therefore holds the dragged position.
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
        // The clipboard takes ownership of the data, so it must not be deleted here.
        QApplication::clipboard()->setMimeData(data);
    }

    void paste()
    {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        if (!data)
            return;
        setAllSelected(false);
        addRecords(QJsonDocument::fromJson(data->data(floorFormat)).array(), true);
    }

    void duplicate()
    {
        const QJsonArray records = selectedRecords();
        setAllSelected(false);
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
        // The deleted items leave the list at once, so count() is right before the event loop has
        // destroyed them and nothing reaches them through the list afterwards.
        m_items = kept;
    }

    void cut()
    {
        // Copying comes first, since deleteSelection() removes the very items that
        // selectedRecords() looks for.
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
        // QSaveFile writes to a temporary file and puts it in place only here; without the commit
        // the target would stay as it was.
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
            // Shown afterwards, the new item paints with its border.
            item->markSelected(selected);
            item->widget()->show();
            m_items.push_back(item);
        }
    }

    QMainWindow m_window;
    QWidget *m_canvas = nullptr;
    bench::ProgramLikeView m_view;
    std::vector<FloorItem *> m_items;
};

// --- One side of the comparison: the program driven as the user drives it, or its floor. ----

struct Paths
{
    // Both sides read the same layout and write to the same saved and picture paths, each
    // replacing what the other left.
    QString layout;
    QString empty;
    QString saved;
    QString picture;
};

const QStringList operationNames = { "open", "select all", "drag step", "copy", "save", "export",
    "duplicate", "delete", "cut", "paste" };

// What one side does for the user, step by step, and the checks that it did all its items.
class Side
{
public:
    virtual ~Side() = default;
    virtual QWidget *window() = 0;
    virtual bool isFloor() const = 0;
    virtual void prepare() {}
    virtual void clear() = 0;
    virtual void open() = 0;
    virtual int count() = 0;
    virtual int selectedCount() = 0;
    virtual QList<QRect> geometries() = 0;
    virtual QRect visible() = 0;
    virtual void selectAll() = 0;
    virtual void beginDrag() = 0;
    // Odd steps take the selection 10 pixels to the right, even steps back.
    virtual void dragStep(int step) = 0;
    virtual bool dragged(int step) = 0;
    virtual void endDrag() = 0;
    virtual void copy() = 0;
    virtual bool copied() { return true; }
    virtual void save() = 0;
    virtual bool saved() { return true; }
    virtual void exportPicture() = 0;
    virtual bool exported() { return true; }
    virtual void duplicate() = 0;
    virtual void deleteSelection() = 0;
    virtual void cut() = 0;
    virtual void paste() = 0;
};

// The program's shown window, driven by its shortcuts, menus and mouse events on frames.
class ProgramSide final : public Side
{
public:
    ProgramSide(MainWindow &window, const Paths &paths) : m_window(window), m_paths(paths) {}

    QWidget *window() override { return &m_window; }
    bool isFloor() const override { return false; }
    Screen *canvas() { return m_window.screen(); }

    void prepare() override
    {
        // The window is active, as for the user: a frame takes the focus on a click.
        m_window.activateWindow();
        if (!QTest::qWaitForWindowActive(&m_window))
            std::fprintf(stderr, "warning: the main window did not become active\n");
    }
    void clear() override
    {
        m_window.openFile(m_paths.empty);
        bench::spinUntil([&] { return canvas()->allItems().isEmpty(); });
    }
    void open() override { m_window.openFile(m_paths.layout); }
    int count() override { return int(canvas()->allItems().size()); }
    int selectedCount() override { return int(canvas()->selectedItems().size()); }
    QList<QRect> geometries() override
    {
        QList<QRect> result;
        for (ScreenItem *item : canvas()->allItems())
            result << item->geometry();
        return result;
    }
    QRect visible() override
    {
        return bench::visiblePart(m_window.container(), m_window.container()->canvasView());
    }
    void selectAll() override { bench::pressShortcut(&m_window, QKeySequence("Ctrl+A")); }

    void beginDrag() override
    {
        m_grabbed = canvas()->allItems().value(0);
        if (!m_grabbed)
            return;
        m_start = m_grabbed->geometry().center();
        m_firstX = m_grabbed->x();
        // A frame takes the mouse once it has the focus, as after the user's first click.
        m_grabbed->setFocus();
        bench::settle();
        bench::sendMouse(m_grabbed, QEvent::MouseMove, m_start, Qt::NoButton, Qt::NoButton);
        bench::sendMouse(
            m_grabbed, QEvent::MouseButtonPress, m_start, Qt::LeftButton, Qt::LeftButton);
    }
    void dragStep(int step) override
    {
        if (m_grabbed)
            bench::sendMouse(m_grabbed, QEvent::MouseMove, m_start + QPoint(offset(step), 0),
                Qt::NoButton, Qt::LeftButton);
    }
    bool dragged(int step) override
    {
        return m_grabbed && m_grabbed->x() == m_firstX + offset(step);
    }
    void endDrag() override
    {
        if (m_grabbed)
            bench::sendMouse(
                m_grabbed, QEvent::MouseButtonRelease, m_start, Qt::LeftButton, Qt::NoButton);
        m_grabbed = nullptr;
    }

    void copy() override { bench::pressShortcut(&m_window, QKeySequence("Ctrl+C")); }
    bool copied() override
    {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        return data && data->hasFormat("Screen/ItemsJson");
    }
    void save() override
    {
        QFile::remove(m_paths.saved);
        m_window.saveFile(m_paths.saved);
    }
    bool saved() override { return QFile::exists(m_paths.saved); }
    void exportPicture() override
    {
        QFile::remove(m_paths.picture);
        m_window.exportPicture(m_paths.picture);
    }
    bool exported() override
    {
        return bench::spinUntil([&] { return QFile::exists(m_paths.picture); });
    }
    void duplicate() override { bench::triggerDuplicate(canvas()->allItems().value(0)); }
    void deleteSelection() override { QTest::keyClick(canvas(), Qt::Key_Delete); }
    void cut() override { bench::pressShortcut(&m_window, QKeySequence("Ctrl+X")); }
    void paste() override { bench::pressShortcut(&m_window, QKeySequence("Ctrl+V")); }

private:
    static int offset(int step) { return step % 2 ? 10 : 0; }

    MainWindow &m_window;
    const Paths &m_paths;
    ScreenItem *m_grabbed = nullptr;
    QPoint m_start;
    int m_firstX = 0;
};

// The floor's window, in a view that matches the program's canvas view before every round.
class FloorSide final : public Side
{
public:
    FloorSide(FloorWindow &floor, const ScreenContainer *programView, const Paths &paths)
        : m_floor(floor), m_programView(programView), m_paths(paths)
    {
    }

    QWidget *window() override { return &m_floor.window(); }
    bool isFloor() const override { return true; }
    void prepare() override { m_floor.view().match(m_programView); }
    void clear() override { m_floor.clear(); }
    void open() override { m_floor.open(m_paths.layout); }
    int count() override { return m_floor.count(); }
    int selectedCount() override { return m_floor.selectedCount(); }
    QList<QRect> geometries() override { return m_floor.geometries(); }
    QRect visible() override { return m_floor.view().visible(); }
    void selectAll() override { m_floor.selectAll(); }
    void beginDrag() override {}
    void dragStep(int step) override { m_floor.moveSelection(QPoint(step % 2 ? 10 : -10, 0)); }
    bool dragged(int) override { return true; }
    void endDrag() override {}
    void copy() override { m_floor.copy(); }
    void save() override { m_floor.save(m_paths.saved); }
    void exportPicture() override { m_floor.exportPicture(m_paths.picture); }
    void duplicate() override { m_floor.duplicate(); }
    void deleteSelection() override { m_floor.deleteSelection(); }
    void cut() override { m_floor.cut(); }
    void paste() override { m_floor.paste(); }

private:
    FloorWindow &m_floor;
    const ScreenContainer *m_programView;
    const Paths &m_paths;
};

// Times the operations of one side into the table, each from its own starting state.
class Run
{
public:
    Run(Side &side, bench::Table &table, const bench::Options &options)
        : m_side(side), m_probe(side.window()), m_table(table), m_options(options)
    {
    }

    void round(Kind kind, int n, const QStringList &order, bool tellOnScreen)
    {
        m_kind = kind;
        m_n = n;
        m_side.prepare();
        for (const QString &operation : order) {
            const QString key = QStringLiteral("%1 %2").arg(operation, kindName(kind));
            if (m_options.wants(key))
                run(operation, tellOnScreen && operation == QLatin1String("select all"));
        }
    }

private:
    // Makes the operation's starting state, untimed, then times it.
    void run(const QString &operation, bool tellOnScreen)
    {
        Side &s = m_side;
        const int n = m_n;
        s.clear();
        bench::settle();
        if (operation == QLatin1String("open")) {
            timed(operation, true, [&] { s.open(); }, [&] { return s.count() == n; });
            return;
        }
        s.open();
        bench::spinUntil([&] { return s.count() == n; });
        bench::settle();
        if (tellOnScreen)
            std::fprintf(stderr, "%s %s %d: %d items on screen\n", s.isFloor() ? "floor" : "program",
                kindName(m_kind), n, bench::countInside(s.geometries(), s.visible()));
        if (operation == QLatin1String("select all")) {
            timed(operation, true, [&] { s.selectAll(); }, [&] { return s.selectedCount() == n; });
            return;
        }
        s.selectAll();
        bench::settle();
        if (operation == QLatin1String("drag step")) {
            s.beginDrag();
            bench::settle();
            for (int step = 1; step <= dragSteps; ++step)
                timed(operation, true, [&] { s.dragStep(step); }, [&] { return s.dragged(step); });
            s.endDrag();
            bench::settle();
            return;
        }
        if (operation == QLatin1String("copy") || operation == QLatin1String("save")) {
            s.beginDrag();
            bench::settle();
            s.dragStep(1);
            bench::settle();
            s.endDrag();
            bench::settle();
            if (operation == QLatin1String("copy"))
                timed(operation, false, [&] { s.copy(); }, [&] { return s.copied(); });
            else
                timed(operation, false, [&] { s.save(); }, [&] { return s.saved(); });
            return;
        }
        if (operation == QLatin1String("export")) {
            timed(operation, false, [&] { s.exportPicture(); }, [&] { return s.exported(); });
        } else if (operation == QLatin1String("duplicate")) {
            timed(operation, true, [&] { s.duplicate(); },
                [&] { return s.count() == 2 * n && s.selectedCount() == n; });
        } else if (operation == QLatin1String("delete")) {
            s.duplicate();
            bench::spinUntil([&] { return s.count() == 2 * n; });
            bench::settle();
            timed(operation, true, [&] { s.deleteSelection(); },
                [&] { return bench::spinUntil([&] { return s.count() == n; }); });
        } else if (operation == QLatin1String("cut")) {
            timed(operation, true, [&] { s.cut(); },
                [&] { return bench::spinUntil([&] { return s.count() == 0; }); });
        } else if (operation == QLatin1String("paste")) {
            s.cut();
            bench::spinUntil([&] { return s.count() == 0; });
            bench::settle();
            timed(operation, true, [&] { s.paste(); },
                [&] { return s.count() == n && s.selectedCount() == n; });
        }
    }

    // Times `operation` until painted (or until the event loop has run once), then checks
    // that it did all its items; a round that did not is not recorded.
    void timed(const QString &name, bool paints, const std::function<void()> &operation,
        const std::function<bool()> &done)
    {
        const QString key = QStringLiteral("%1 %2").arg(name, kindName(m_kind));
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
                m_side.isFloor() ? "floor" : "program", qPrintable(key), m_n, ms, handlerMs,
                complete ? "" : " (incomplete)");
        if (!complete)
            m_table.markFailed(key, m_n);
        else if (m_side.isFloor())
            m_table.floor(key, m_n).add(ms);
        else
            m_table.program(key, m_n).add(ms);
        bench::settle();
    }

    Side &m_side;
    bench::PaintProbe m_probe;
    bench::Table &m_table;
    const bench::Options &m_options;
    // round() must set the kind and the count before the first timed() call, since they form the
    // key and the row of each entry.
    Kind m_kind = Kind::Texts;
    int m_n = 0;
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
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    FloorWindow floor;
    if (!QTest::qWaitForWindowExposed(&floor.window()))
        return 1;

    bench::Table table;
    for (const char *operation : { "select all", "drag step", "export" }) {
        for (Kind kind : { Kind::Texts, Kind::Shapes })
            table.setTargetRatio(QStringLiteral("%1 %2").arg(operation, kindName(kind)), 1.5);
    }
    ProgramSide programSide(window, paths);
    FloorSide floorSide(floor, window.container(), paths);
    Run program(programSide, table, options);
    Run bare(floorSide, table, options);
    QElapsedTimer total;
    total.start();
    const bool autoSizeOnly = options.rest.contains("--auto-size");
    for (Kind kind : autoSizeOnly ? std::vector<Kind>() : kinds) {
        for (int n : sizes) {
            bench::writeFile(paths.layout, bench::makeDocument(kind, n));
            const int rounds = options.roundsOr(3, 3);
            for (int round = 0; round < rounds; ++round) {
                QStringList order = operationNames;
                std::mt19937 shuffler(unsigned(n * 100 + round));
                std::shuffle(order.begin(), order.end(), shuffler);
                const bool tell = round == 0;
                if (round % 2 == 0) {
                    program.round(kind, n, order, tell);
                    bare.round(kind, n, order, tell);
                } else {
                    bare.round(kind, n, order, tell);
                    program.round(kind, n, order, tell);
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
    table.print(
        "Operations in the shown main window against bare Qt widgets, milliseconds "
        "(median, min-max of the program; floor median; ratio of the medians and the range of the "
        "per-round ratios; growth = median / median at N/2, with the range of each round's over "
        "the same round's at N/2)",
        order);
    return 0;
}
