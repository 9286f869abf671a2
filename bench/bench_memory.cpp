// Heap memory per shape item on a warm canvas: the program opens a layout of N shapes from a
// file, as the user does, into its shown window, and the floor puts N bare shapes
// (bench::FloorShape: one widget that paints the record's figure, keeps its record and skips
// the style sheet's polish, as the program's items do) on a canvas in a bare window of the
// same view, under the same style sheet. Each side is measured from its empty canvas to its N
// items painted and settled (mallinfo2: heap in use, mapped blocks included), round by round,
// and which goes first alternates. From the second round on, both sides reuse what the first
// left grown (hash tables, lists, the border's line strips): this is the memory of the items
// themselves, a frame and its content against one widget. The cost of a first open in a fresh
// process, against a bare styled widget, is bench_startup's "start with N shapes".
//
// Run: QT_QPA_PLATFORM=offscreen bench_memory [--quick] [--sizes 1000,4000] [--rounds N]

#include "BenchKit.h"
#include "FloorItems.h"
#include "ProgramDriver.h"

#include "app/MainWindow.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QTemporaryDir>

#include <malloc.h>

namespace {
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// The kilobytes per item that making the items took, or -1 when they were not all painted.
double kBPerItem(QWidget *window, int n, const std::function<void()> &clear,
    const std::function<void()> &make, const std::function<int()> &count)
{
    clear();
    bench::settle();
    malloc_trim(0);
    const double before = heapInUse();
    bench::PaintProbe probe(window);
    probe.arm();
    make();
    if (!probe.waitPainted() || count() != n)
        return -1;
    bench::settle();
    return (heapInUse() - before) / 1024 / n;
}
}

int main(int argc, char **argv)
{
    bench::defaultToOffscreen();
    QApplication application(argc, argv);
    bench::quietDebugLog();
    const bench::Options options = bench::Options::parse(application.arguments());
    const std::vector<int> sizes = options.sizesOr({ 1000, 4000 }, { 1000 });
    const int rounds = options.roundsOr(5, 2);

    MainWindow program;
    if (!bench::showActive(program))
        return 1;
    QMainWindow floorWindow;
    auto *floorCanvas = new bench::BlackCanvas(bench::canvasSize);
    bench::ProgramLikeView view(floorWindow, floorCanvas);
    if (!QTest::qWaitForWindowExposed(&floorWindow))
        return 1;
    Screen *canvas = program.screen();
    QTemporaryDir dir;
    const QString emptyPath = dir.filePath(QStringLiteral("empty.lay"));
    if (!bench::writeFile(emptyPath, bench::makeDocument(bench::Kind::Shapes, 0)))
        return 1;
    program.openFile(emptyPath);
    view.match(program.container());

    const QString operation = QStringLiteral("heap kB per shape");
    bench::Table table;
    table.checkRatioAt(sizes);
    std::vector<bench::FloorShape *> floorItems;
    for (int n : sizes) {
        const QString path = dir.filePath(QStringLiteral("shapes-%1.lay").arg(n));
        const QByteArray bytes = bench::makeDocument(bench::Kind::Shapes, n);
        if (!bench::writeFile(path, bytes))
            return 1;
        for (int round = 0; round < rounds; ++round) {
            double programKB = -1;
            double floorKB = -1;
            for (int turn = 0; turn < 2; ++turn) {
                if ((round + turn) % 2 == 0) {
                    programKB = kBPerItem(
                        &program, n, [&] { program.openFile(emptyPath); },
                        [&] { program.openFile(path); },
                        [&] { return int(canvas->allItems().size()); });
                } else {
                    floorKB = kBPerItem(
                        &floorWindow, n,
                        [&] {
                            for (bench::FloorShape *item : floorItems)
                                delete item;
                            floorItems.clear();
                        },
                        [&] {
                            // As the program reads the file: the records come from its bytes.
                            QFile file(path);
                            if (!file.open(QIODevice::ReadOnly))
                                return;
                            const QJsonArray records
                                = QJsonDocument::fromJson(file.readAll())["items"].toArray();
                            for (const QJsonValue &record : records) {
                                floorItems.push_back(
                                    new bench::FloorShape(floorCanvas, record.toObject()));
                                floorItems.back()->show();
                            }
                        },
                        [&] { return int(floorItems.size()); });
                }
            }
            table.addRound(operation, n, floorKB, programKB);
        }
    }
    table.print("Heap in use per shape item on a warm canvas, kB (the program's open of a file "
                "against one bare widget per shape)",
        { operation });
    return 0;
}
