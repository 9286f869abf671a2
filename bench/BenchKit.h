#pragma once

// What every benchmark program shares: samples and their median, the wait until a window has
// painted, the application's style sheet, the command line (quick subset, sizes, filters) and
// the printed table of operation, size, median with min-max, floor, ratio and growth.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QTest>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace bench {

// Times of one measured operation, in milliseconds.
class Samples
{
public:
    void add(double ms) { m_values.push_back(ms); }
    bool isEmpty() const { return m_values.empty(); }
    int count() const { return int(m_values.size()); }
    double median() const
    {
        if (m_values.empty())
            return 0;
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double min() const
    {
        return m_values.empty() ? 0 : *std::min_element(m_values.begin(), m_values.end());
    }
    double max() const
    {
        return m_values.empty() ? 0 : *std::max_element(m_values.begin(), m_values.end());
    }

    double at(int index) const { return m_values[size_t(index)]; }

private:
    std::vector<double> m_values;
};

inline double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Runs the event loop, deferred deletes included, until `done` holds or `timeoutMs` passed.
// Deferred deletes are never delivered by processEvents() outside a running loop, so they
// are sent here explicitly: a deletion is part of the operation that asked for it.
inline bool spinUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Lets the events that an operation left behind run: posted events, deferred deletes, and
// what those post in turn.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The programs run headless unless a platform is named.
inline void defaultToOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Notices when a top-level window has been repainted: the window's update request is
// delivered after every other posted event (it has low priority) and paints every dirty
// widget of the window before it returns. A native widget inside the window (the zoomed
// view's viewport) gets update requests of its own, so those count too.
class PaintProbe : public QObject
{
public:
    explicit PaintProbe(QWidget *window) : m_window(window->window())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintProbe() override { QCoreApplication::instance()->removeEventFilter(this); }

    void arm() { m_painted = false; }

    // Runs the event loop until the window has painted what changed since arm(); false when
    // nothing was painted within the timeout.
    bool waitPainted(int timeoutMs = 20000)
    {
        const bool painted = spinUntil([this] { return m_painted; }, timeoutMs);
        // Deletions posted while painting belong to the operation too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return painted;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            m_painted = true;
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_painted = false;
};

// A bare canvas: a widget of the layout's size that fills itself black.
//
// The style sheet gives a styled background only to a plain QWidget; the program's canvas is a
// class of its own and gets none. This one, having no meta-object of its own, counts as plain,
// so it drops that background again: else every paint first draws the style sheet's grey
// under the black, which no user sees and the program never draws.
class BlackCanvas : public QWidget
{
public:
    explicit BlackCanvas(QSize size) { setFixedSize(size); }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
            setAttribute(Qt::WA_StyledBackground, false);
        return handled;
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter(this).fillRect(event->rect(), Qt::black);
    }
};

// Puts a bare canvas into a widget whose style sheet makes everything on it transparent, as
// the program's container does: the items show what lies under them, which is the picture an
// LED screen shows, and Qt cannot skip painting what an item covers.
inline QWidget *transparentHolder(QWidget *canvas)
{
    auto *inner = new QWidget;
    inner->setStyleSheet(QStringLiteral("background:transparent;"));
    canvas->setParent(inner);
    inner->setFixedSize(canvas->size());
    return inner;
}

// The program's style sheet, as the main window applies it to the whole application.
// Shows the window at the size the program opens with and makes it active, as for the user;
// false when it never appeared.
inline bool showActive(QMainWindow &window)
{
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        std::fprintf(stderr, "warning: the main window did not become active\n");
    return true;
}

inline QString styleSheet()
{
    QFile file(QStringLiteral(":/assets/style/style.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    return QString::fromUtf8(bytes.constData());
}

// The debug log would time the console, not the program: only warnings and worse are printed
// (the debug lines are still formatted). BENCH_LOG=1 keeps Qt's own handler, which writes
// every line to stderr as the program does.
inline void quietDebugLog()
{
    if (qEnvironmentVariableIntValue("BENCH_LOG") != 0)
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
}

// Command line shared by the programs:
//   --quick            a small subset (fewer sizes and rounds), for a first look
//   --sizes 250,1000   only these item counts
//   --rounds N         rounds per size (each round runs the program and the floor once)
//   --only a,b         only the operations whose names contain one of these words
// BENCH_QUICK=1 in the environment is the same as --quick.
struct Options
{
    bool quick = false;
    std::vector<int> sizes;
    int rounds = 0;
    QStringList only;
    QStringList rest;

    static Options parse(const QStringList &arguments)
    {
        Options options;
        options.quick = qEnvironmentVariableIntValue("BENCH_QUICK") != 0;
        for (int i = 1; i < arguments.size(); ++i) {
            const QString &argument = arguments.at(i);
            const bool hasValue = i + 1 < arguments.size();
            if (argument == QLatin1String("--quick")) {
                options.quick = true;
            } else if (argument == QLatin1String("--sizes") && hasValue) {
                for (const QString &size : arguments.at(++i).split(',', Qt::SkipEmptyParts))
                    options.sizes.push_back(size.toInt());
            } else if (argument == QLatin1String("--rounds") && hasValue) {
                options.rounds = arguments.at(++i).toInt();
            } else if (argument == QLatin1String("--only") && hasValue) {
                options.only = arguments.at(++i).split(',', Qt::SkipEmptyParts);
            } else {
                options.rest.append(argument);
            }
        }
        return options;
    }

    bool wants(const QString &operation) const
    {
        return only.isEmpty() || std::any_of(only.begin(), only.end(), [&](const QString &word) {
            return operation.contains(word);
        });
    }

    // The sizes asked for, or the given defaults (quick or full).
    std::vector<int> sizesOr(const std::vector<int> &full, const std::vector<int> &small) const
    {
        if (!sizes.empty())
            return sizes;
        return quick ? small : full;
    }

    int roundsOr(int full, int small) const
    {
        if (rounds > 0)
            return rounds;
        return quick ? small : full;
    }
};

// Medians of the program and of its floor for each operation and size, printed as a table
// with the growth per doubling of the size (when the size before it was half as large): the
// median over the median at half the size, and the range of the same round's samples over
// each other at the two sizes.
class Table
{
public:
    Samples &program(const QString &operation, int size)
    {
        return m_rows[{ operation, size }].program;
    }
    Samples &floor(const QString &operation, int size) { return m_rows[{ operation, size }].floor; }
    void markFailed(const QString &operation, int size)
    {
        m_rows[{ operation, size }].failed = true;
    }
    // One round: the floor's and the program's times, or a failed round when either is
    // negative (the job did not finish).
    void addRound(const QString &operation, int size, double floorMs, double programMs)
    {
        if (floorMs < 0 || programMs < 0) {
            markFailed(operation, size);
            return;
        }
        floor(operation, size).add(floorMs);
        program(operation, size).add(programMs);
    }

    // The ratio an operation should stay within: 2 unless set here. It is checked at the
    // sizes given to checkRatioAt (1000 and 4000 items unless set).
    void setTargetRatio(const QString &operation, double ratio) { m_targets[operation] = ratio; }
    void checkRatioAt(const std::vector<int> &sizes) { m_checkedSizes = sizes; }

    void print(const char *title, const QStringList &order) const
    {
        std::printf("\n%s\n", title);
        std::printf("%-28s %5s %9s %19s %9s %6s %11s %7s %11s %7s %11s  %s\n", "operation", "N",
            "median", "min-max", "floor", "ratio", "ratio range", "growth", "g range", "floor-g",
            "floor-g rng", "notes");
        for (const QString &operation : order) {
            const Row *previous = nullptr;
            int previousSize = 0;
            for (const auto &[key, row] : m_rows) {
                if (key.first != operation)
                    continue;
                const int size = key.second;
                const double median = row.program.median();
                const double floorMedian = row.floor.median();
                const double ratio = floorMedian > 0 ? median / floorMedian : 0;
                char growth[16] = "";
                char floorGrowth[16] = "";
                QString growthRange;
                QString floorGrowthRange;
                QStringList notes;
                if (previous && previousSize * 2 == size) {
                    const double g = median / previous->program.median();
                    const double fg = floorMedian / previous->floor.median();
                    std::snprintf(growth, sizeof growth, "%.2f", g);
                    std::snprintf(floorGrowth, sizeof floorGrowth, "%.2f", fg);
                    growthRange = pairedRange(row.program, previous->program);
                    floorGrowthRange = pairedRange(row.floor, previous->floor);
                    if (size >= 4000 && g > fg * 1.1)
                        notes << QStringLiteral("growth>floor*1.1");
                }
                const double target = m_targets.count(operation) ? m_targets.at(operation) : 2.0;
                const bool checked = std::find(m_checkedSizes.begin(), m_checkedSizes.end(), size)
                    != m_checkedSizes.end();
                if (ratio > target && checked)
                    notes << QStringLiteral("ratio>%1").arg(target);
                if (row.failed)
                    notes << QStringLiteral("FAILED: did not do all its items");
                const QString range = QStringLiteral("%1-%2").arg(
                    number(row.program.min()), number(row.program.max()));
                std::printf("%-28s %5d %9s %19s %9s %6.2f %11s %7s %11s %7s %11s  %s\n",
                    qPrintable(operation), size, qPrintable(number(median)), qPrintable(range),
                    qPrintable(number(floorMedian)), ratio,
                    qPrintable(pairedRange(row.program, row.floor)), growth,
                    qPrintable(growthRange), floorGrowth, qPrintable(floorGrowthRange),
                    qPrintable(notes.join(QStringLiteral(", "))));
                previous = &row;
                previousSize = size;
            }
        }
        std::fflush(stdout);
    }

private:
    // Three significant digits below 100 ms, whole milliseconds above.
    static QString number(double ms)
    {
        return ms >= 100 ? QString::number(ms, 'f', 0) : QString::number(ms, 'g', 3);
    }

    struct Row
    {
        Samples program;
        Samples floor;
        bool failed = false;
    };

    // The lowest and highest ratio of a sample to the one taken in the same round in `below`
    // (samples pair up by their order); "-" when they do not pair up.
    static QString pairedRange(const Samples &over, const Samples &below)
    {
        const int count = over.count();
        if (count == 0 || count != below.count())
            return QStringLiteral("-");
        double low = 0;
        double high = 0;
        for (int i = 0; i < count; ++i) {
            const double ratio = below.at(i) > 0 ? over.at(i) / below.at(i) : 0;
            low = i == 0 ? ratio : std::min(low, ratio);
            high = i == 0 ? ratio : std::max(high, ratio);
        }
        return QStringLiteral("%1-%2").arg(low, 0, 'f', 2).arg(high, 0, 'f', 2);
    }
    std::map<std::pair<QString, int>, Row> m_rows;
    std::map<QString, double> m_targets;
    std::vector<int> m_checkedSizes { 1000, 4000 };
};

} // namespace bench
