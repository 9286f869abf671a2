// Start-up as a whole process: from starting the program until its canvas has first painted,
// against a bare Qt program (the same style sheet on a main window with a scrolled canvas)
// that also quits on its first paint. Each child runs under /usr/bin/time for its peak memory;
// children with a layout of N texts give the memory per text item against a bare styled
// QTextEdit per text. Program and bare children take turns, round by round.
//
// Run: QT_QPA_PLATFORM=offscreen bench_startup [--quick] [--rounds N] [--sizes 2000]
// (internally: bench_startup --child program|bare [layout])

#include "BenchKit.h"

#include "app/MainWindow.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

namespace {
const char *const timeProgram = "/usr/bin/time";

// Quits the application once the watched widget has painted for the first time.
class QuitOnFirstPaint final : public QObject
{
public:
    explicit QuitOnFirstPaint(QWidget *watched) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Queued, so that the paint that was just started completes first.
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
};

int runChild(int argc, char **argv, const QString &which, const QString &layout)
{
    if (which == QLatin1String("program")) {
        // As the program's main() does, plus the quit on the canvas's first paint.
        qSetMessagePattern(QStringLiteral("%{message}"));
        QApplication application(argc, argv);
        bench::quietDebugLog();
        MainWindow window;
        if (!layout.isEmpty())
            window.openFile(layout);
        QuitOnFirstPaint quit(window.screen());
        window.showMaximized();
        QTimer::singleShot(60000, [] { QCoreApplication::exit(3); });
        return application.exec();
    }
    QApplication application(argc, argv);
    application.setStyleSheet(bench::styleSheet());
    QMainWindow window;
    auto *scroll = new QScrollArea(&window);
    auto *canvas = new bench::BlackCanvas(QSize(1920, 1080));
    scroll->setWidget(bench::transparentHolder(canvas));
    window.setCentralWidget(scroll);
    if (!layout.isEmpty()) {
        QFile file(layout);
        file.open(QIODevice::ReadOnly);
        const QJsonArray items = QJsonDocument::fromJson(file.readAll())["items"].toArray();
        for (const QJsonValue &value : items) {
            const QJsonObject record = value.toObject();
            auto *text = new QTextEdit(canvas);
            text->setGeometry(
                record["X"].toInt(), record["Y"].toInt(), record["W"].toInt(), record["H"].toInt());
            text->setHtml(record["Text"].toString());
        }
    }
    QuitOnFirstPaint quit(canvas);
    window.showMaximized();
    QTimer::singleShot(60000, [] { QCoreApplication::exit(3); });
    return application.exec();
}

QByteArray makeTexts(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        items.append(QJsonObject { { "Type", "Text" },
            { "ScreenItemName", QStringLiteral("Text %1").arg(i) },
            { "Text", QStringLiteral("<p align=\"center\">Item %1</p>").arg(i) },
            { "X", (i * 37) % 1600 }, { "Y", (i * 53) % 900 }, { "W", 60 + (i * 7) % 200 },
            { "H", 20 + (i * 11) % 80 }, { "Size", QString::number(8 + (i * 5) % 40) } });
    }
    const QJsonObject parameters { { "Width", 1920 }, { "Height", 1080 },
        { "Background Color", "#000000" } };
    return QJsonDocument(QJsonObject { { "items", items }, { "parameters", parameters } }).toJson();
}

struct Child
{
    double ms = 0;
    double peakMiB = 0;
    bool ok = false;
};

// Starts this program as a child, under /usr/bin/time when it is there, until it exits.
Child runOnce(const QString &which, const QString &layout)
{
    QStringList arguments { QCoreApplication::applicationFilePath(), "--child", which };
    if (!layout.isEmpty())
        arguments << layout;
    const bool timed = QFileInfo::exists(timeProgram);
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    if (timed)
        process.start(timeProgram, QStringList { "-f", "peak-kB %M" } + arguments);
    else
        process.start(arguments.takeFirst(), arguments);
    process.waitForFinished(120000);
    Child child;
    child.ms = bench::elapsedMs(timer);
    child.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const QList<QByteArray> lines = process.readAllStandardError().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("peak-kB "))
            child.peakMiB = line.mid(8).toDouble() / 1024;
    }
    return child;
}
} // namespace

int main(int argc, char **argv)
{
    bench::defaultToOffscreen();
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv, QString::fromLocal8Bit(argv[2]),
            argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());

    QCoreApplication application(argc, argv);
    const bench::Options options = bench::Options::parse(application.arguments());
    const int rounds = options.roundsOr(9, 3);
    const std::vector<int> sizes = options.sizesOr({ 0, 2000 }, { 0, 1000 });
    if (!QFileInfo::exists(timeProgram))
        std::fprintf(stderr, "warning: %s is missing (Debian package \"time\"): no peak memory\n",
            timeProgram);

    QTemporaryDir dir;
    bench::Table table;
    table.setTargetRatio(QStringLiteral("start until painted"), 2.5);
    table.checkRatioAt({ 0 });
    std::map<int, std::pair<bench::Samples, bench::Samples>> memory;
    for (int n : sizes) {
        const QString layout
            = n > 0 ? dir.filePath(QStringLiteral("texts-%1.lay").arg(n)) : QString();
        if (n > 0) {
            QFile file(layout);
            if (!file.open(QIODevice::WriteOnly) || file.write(makeTexts(n)) < 0)
                return 1;
        }
        const QString operation
            = n > 0 ? QStringLiteral("start with N texts") : QStringLiteral("start until painted");
        for (int round = 0; round < rounds; ++round) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool program = (round + turn) % 2 == 0;
                const Child child = runOnce(program ? "program" : "bare", layout);
                if (!child.ok) {
                    table.markFailed(operation, n);
                    continue;
                }
                (program ? table.program(operation, n) : table.floor(operation, n)).add(child.ms);
                (program ? memory[n].first : memory[n].second).add(child.peakMiB);
            }
        }
    }
    table.print("Whole process until the canvas first painted, milliseconds (program against a "
                "bare Qt program)",
        { "start until painted", "start with N texts" });

    std::printf("\nPeak memory (/usr/bin/time), MiB, medians\n");
    std::printf("%-22s %5s %9s %9s %6s\n", "case", "N", "program", "bare", "ratio");
    for (const auto &[n, pair] : memory) {
        const double program = pair.first.median();
        const double bare = pair.second.median();
        std::printf("%-22s %5d %9.1f %9.1f %6.2f\n", n ? "with N texts" : "start-up", n, program,
            bare, bare > 0 ? program / bare : 0);
    }
    if (memory.count(0)) {
        for (const auto &[n, pair] : memory) {
            if (n == 0)
                continue;
            const double program = (pair.first.median() - memory[0].first.median()) * 1024 / n;
            const double bare = (pair.second.median() - memory[0].second.median()) * 1024 / n;
            std::printf("memory per text item at N = %d: program %.1f kB, bare styled QTextEdit "
                        "%.1f kB, ratio %.2f%s\n",
                n, program, bare, bare > 0 ? program / bare : 0,
                bare > 0 && program / bare > 1.3 ? "  (ratio>1.3)" : "");
        }
    }
    return 0;
}
