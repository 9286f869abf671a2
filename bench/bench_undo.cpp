// Undo and redo of deleting, pasting and moving every item, in the shown main window, timed
// until painted. The "floor" column is the operation that does the same work, measured in the
// same round: redoing a delete against the delete, undoing it (which makes the items again)
// against the paste of the same items, and so on; a move's undo and redo against the move.
//
//   bench_undo [--quick] [--sizes 1000,2000] [--rounds N] [--only delete,move]

#include "BenchKit.h"
#include "ProgramDriver.h"

#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <cstdio>
#include <functional>

namespace {

class UndoRun
{
public:
    UndoRun(MainWindow &window, bench::Table &table, const bench::Options &options)
        : m_window(window), m_probe(&window), m_table(table), m_options(options)
    {
    }

    void round(int n, const QString &layout)
    {
        m_n = n;
        Screen *canvas = m_window.screen();
        m_window.openFile(layout);
        bench::spinUntil([&] { return canvas->allItems().size() == n; });
        bench::settle();
        bench::pressShortcut(&m_window, QKeySequence("Ctrl+A"));
        bench::pressShortcut(&m_window, QKeySequence("Ctrl+C"));
        bench::settle();
        const auto all = [&] { return canvas->allItems().size() == n; };
        const auto none = [&] { return canvas->allItems().isEmpty(); };

        const double removing = timed(
            "delete", [&] { canvas->deleteSelectedItems(); }, none);
        const double undoDelete = timed(
            "undo delete", [&] { undo(); }, all);
        const double redoDelete = timed(
            "redo delete", [&] { redo(); }, none);
        const double pasting = timed(
            "paste", [&] { bench::pressShortcut(&m_window, QKeySequence("Ctrl+V")); }, all);
        const double undoPaste = timed(
            "undo paste", [&] { undo(); }, none);
        const double redoPaste = timed(
            "redo paste", [&] { redo(); }, all);
        record("undo delete", pasting, undoDelete);
        record("redo delete", removing, redoDelete);
        record("undo paste", removing, undoPaste);
        record("redo paste", pasting, redoPaste);

        // A push of the whole selection by one pixel, as Ctrl+Right makes it.
        ScreenItem *first = canvas->allItems().value(0);
        const int x = first ? first->x() : 0;
        const auto movedBy
            = [&](int dx) { return [&, dx] { return first && first->x() == x + dx; }; };
        const double moving = timed(
            "move", [&] { canvas->nudgeSelection(QPoint(1, 0)); }, movedBy(1));
        record("undo move", moving,
            timed(
                "undo move", [&] { undo(); }, movedBy(0)));
        record("redo move", moving,
            timed(
                "redo move", [&] { redo(); }, movedBy(1)));
    }

private:
    void undo() { m_window.screen()->undo(); }
    void redo() { m_window.screen()->redo(); }

    // Milliseconds until the window painted the result, or a negative value when the
    // operation did not do all its items.
    double timed(
        const char *name, const std::function<void()> &operation, const std::function<bool()> &done)
    {
        m_probe.arm();
        QElapsedTimer timer;
        timer.start();
        operation();
        const bool painted = m_probe.waitPainted();
        const bool complete = bench::spinUntil(done) && painted;
        const double ms = bench::elapsedMs(timer);
        if (qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(
                stderr, "%s %d: %.1f ms%s\n", name, m_n, ms, complete ? "" : " (incomplete)");
        bench::settle();
        return complete ? ms : -1;
    }

    void record(const char *name, double operationMs, double stepMs)
    {
        const QString key = QString::fromLatin1(name);
        if (m_options.wants(key))
            m_table.addRound(key, m_n, operationMs, stepMs);
    }

    MainWindow &m_window;
    bench::PaintProbe m_probe;
    bench::Table &m_table;
    const bench::Options &m_options;
    int m_n = 0;
};

}

int main(int argc, char **argv)
{
    bench::defaultToOffscreen();
    QApplication application(argc, argv);
    bench::quietDebugLog();
    const bench::Options options = bench::Options::parse(application.arguments());
    const std::vector<int> sizes = options.sizesOr({ 1000, 2000, 4000 }, { 500, 1000 });

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString layout = dir.filePath("layout.lay");

    MainWindow window;
    if (!bench::showActive(window))
        return 1;

    bench::Table table;
    table.checkRatioAt({ 2000, 4000 });
    const QStringList order
        = { "undo delete", "redo delete", "undo paste", "redo paste", "undo move", "redo move" };
    for (const QString &operation : order)
        table.setTargetRatio(operation, 1.5);
    UndoRun run(window, table, options);
    for (int n : sizes) {
        bench::writeFile(layout, bench::makeDocument(bench::Kind::Texts, n));
        const int rounds = options.roundsOr(3, 2);
        for (int round = 0; round < rounds; ++round)
            run.round(n, layout);
        std::fprintf(stderr, "%d texts done\n", n);
    }
    table.print("Undo and redo in the shown main window, milliseconds (median, min-max of the "
                "step; floor = the median of the operation doing the same work: delete for "
                "redo delete and undo paste, paste for undo delete and redo paste, the move for "
                "its undo and redo)",
        order);
    return 0;
}
