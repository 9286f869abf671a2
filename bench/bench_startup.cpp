// Start-up as a whole process: from starting the installed designer until its canvas has
// first painted, against a bare Qt program (bench/startup_floor: the program's style sheet on
// a maximised main window with a canvas of the same size in a scroll area) until its canvas
// has first painted. Both run unchanged: the FirstPaintPlugin that Qt loads into them prints
// the monotonic clock at the first paint and ends the process, and this program takes the
// clock just before it starts the child. Peak memory is the child's (wait4). The two take
// turns, round by round, and which goes first alternates.
// With --sizes N (N > 0), both open a layout of N shapes: the designer opens the file as a
// user's file manager passes it, the floor puts one bare widget per item on its canvas; the
// difference to the empty start gives the peak memory per shape item.
//
// Run: bench_startup [--quick] [--rounds N] [--sizes 0,2000,4000]

#include "BenchKit.h"
#include "ProgramDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
struct Child
{
    double ms = -1;
    double peakMiB = 0;
};

long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Starts the program with the plugin watching for the first paint of a widget of the class;
// the time from just before the start until that paint, or -1 when it never came.
Child runOnce(const QByteArray &program, const QByteArray &watchedClass, const QString &layout)
{
    std::vector<QByteArray> environment;
    for (char **variable = environ; *variable; ++variable) {
        const QByteArray entry(*variable);
        if (!entry.startsWith("QT_PLUGIN_PATH=") && !entry.startsWith("QT_QPA_GENERIC_PLUGINS=")
            && !entry.startsWith("FIRST_PAINT_CLASS="))
            environment.push_back(entry);
    }
    environment.push_back("QT_PLUGIN_PATH=" FIRST_PAINT_PLUGIN_DIR);
    environment.push_back("QT_QPA_GENERIC_PLUGINS=firstpaint");
    environment.push_back("FIRST_PAINT_CLASS=" + watchedClass);
    std::vector<char *> envp;
    for (QByteArray &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray file = QFile::encodeName(layout);
    std::vector<char *> argv { const_cast<char *>(program.constData()) };
    if (!layout.isEmpty())
        argv.push_back(file.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // The designer's debug lines would time the console.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const long long started = monotonicNs();
    const int failed
        = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    Child child;
    if (failed) {
        close(pipeEnds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(failed));
        return child;
    }
    QByteArray output;
    char buffer[256];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            output.append(buffer, int(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const int at = output.indexOf("first-paint-ns ");
    if (at >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        const long long painted = output.mid(at + 15).trimmed().split('\n').first().toLongLong();
        child.ms = (painted - started) / 1e6;
    }
    child.peakMiB = usage.ru_maxrss / 1024.0;
    return child;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const bench::Options options = bench::Options::parse(application.arguments());
    const int rounds = options.roundsOr(15, 5);
    const std::vector<int> sizes = options.sizesOr({ 0, 2000, 4000 }, { 0 });
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    // Qt warns without a private runtime folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    const QString startUp = QStringLiteral("start until painted");
    const QString withShapes = QStringLiteral("start with N shapes");
    bench::Table table;
    table.setTargetRatio(startUp, 2.0);
    table.setTargetRatio(withShapes, 2.0);
    table.checkRatioAt({ 0 });
    std::map<int, std::pair<bench::Samples, bench::Samples>> memory;
    for (int n : sizes) {
        const QString layout = n > 0
            ? runtime.filePath(QStringLiteral("shapes-%1.lay").arg(n))
            : QString();
        if (n > 0 && !bench::writeFile(layout, bench::makeDocument(bench::Kind::Shapes, n)))
            return 1;
        const QString operation = n > 0 ? withShapes : startUp;
        for (int round = 0; round < rounds; ++round) {
            Child designer;
            Child floor;
            for (int turn = 0; turn < 2; ++turn) {
                if ((round + turn) % 2 == 0)
                    designer = runOnce(DESIGNER_PROGRAM, "Screen", layout);
                else
                    floor = runOnce(STARTUP_FLOOR, "StartupFloorCanvas", layout);
            }
            table.addRound(operation, n, floor.ms, designer.ms);
            if (designer.ms >= 0 && floor.ms >= 0) {
                memory[n].first.add(designer.peakMiB);
                memory[n].second.add(floor.peakMiB);
            }
        }
    }
    table.print("Whole process from its start until the canvas first painted, milliseconds "
                "(the designer against a bare Qt program)",
        { startUp, withShapes });

    rusage own {};
    getrusage(RUSAGE_SELF, &own);
    std::printf("\nPeak memory until the first paint (wait4), MiB, medians with min-max "
                "(this program's own peak, %.1f MiB, is a lower bound of every child's)\n",
        own.ru_maxrss / 1024.0);
    std::printf("%-22s %5s %17s %17s %6s\n", "case", "N", "designer", "bare", "ratio");
    const auto range = [](const bench::Samples &samples) {
        return QStringLiteral("%1 (%2-%3)")
            .arg(samples.median(), 0, 'f', 1)
            .arg(samples.min(), 0, 'f', 1)
            .arg(samples.max(), 0, 'f', 1);
    };
    for (const auto &[n, pair] : memory) {
        const double designer = pair.first.median();
        const double bare = pair.second.median();
        std::printf("%-22s %5d %17s %17s %6.2f\n", n ? "with N shapes" : "start-up", n,
            qPrintable(range(pair.first)), qPrintable(range(pair.second)),
            bare > 0 ? designer / bare : 0);
    }
    // Per item from the empty start, and between two layouts: the first also holds what the
    // program keeps once for any items (bounded caches such as the border's line strips).
    if (memory.count(0)) {
        for (const auto &[n, pair] : memory) {
            if (n == 0)
                continue;
            const double designer = (pair.first.median() - memory[0].first.median()) * 1024 / n;
            const double bare = (pair.second.median() - memory[0].second.median()) * 1024 / n;
            const double ratio = bare > 0 ? designer / bare : 0;
            std::printf("peak memory per shape item at N = %d: designer %.1f kB, bare widget "
                        "%.1f kB, ratio %.2f%s\n",
                n, designer, bare, ratio, ratio > 1.3 ? "  (ratio>1.3)" : "");
        }
    }
    int previous = 0;
    for (const auto &[n, pair] : memory) {
        if (previous > 0) {
            const auto &before = memory[previous];
            const double designer
                = (pair.first.median() - before.first.median()) * 1024 / (n - previous);
            const double bare
                = (pair.second.median() - before.second.median()) * 1024 / (n - previous);
            std::printf("peak memory per shape item from N = %d to %d: designer %.1f kB, bare "
                        "widget %.1f kB, ratio %.2f\n",
                previous, n, designer, bare, bare > 0 ? designer / bare : 0);
        }
        previous = n;
    }
    return 0;
}
