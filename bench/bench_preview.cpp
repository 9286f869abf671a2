// An edit of the layout with the board preview open against the same edit with it closed, in
// the shown main window, timed until painted: the preview follows a moment later, off the
// edit's path. Also how long after an edit the preview shows it, and a quick run of edits.
// Layouts: the example scoreboard, and canvases of N texts (a tenth of them tagged).
//
//   bench_preview [--quick] [--sizes 50,200] [--rounds N] [--only nudge,follows]

#include "BenchKit.h"
#include "ProgramDriver.h"

#include "app/BoardPreview.h"
#include "app/MainWindow.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

// A canvas of n texts of which every tenth stands for a field, so that the preview has
// boxes and values to fill.
QByteArray taggedDocument(int n)
{
    QJsonObject document
        = QJsonDocument::fromJson(bench::makeDocument(bench::Kind::Texts, n)).object();
    QJsonArray items = document["items"].toArray();
    const QStringList fields = { "Home Score", "Visitor Score", "Game Clock", "Period" };
    for (int i = 0; i < items.size(); i += 10) {
        QJsonObject item = items[i].toObject();
        item["Text Type"] = fields.at((i / 10) % fields.size());
        items[i] = item;
    }
    document["items"] = items;
    return QJsonDocument(document).toJson();
}

class PreviewRun
{
public:
    PreviewRun(MainWindow &window, bench::Table &table, const bench::Options &options)
        : m_window(window), m_probe(&window), m_table(table), m_options(options)
    {
    }

    void round(int n, const QString &layout)
    {
        m_n = n;
        Screen *canvas = m_window.screen();
        QDockWidget *dock = m_window.boardPreviewDock();
        BoardPreview *preview = m_window.boardPreview();
        dock->hide();
        m_window.openFile(layout);
        bench::settle();
        ScreenItem *item = canvas->allItems().value(0);
        if (!item)
            return;
        canvas->selectOnly(item);
        bench::settle();

        // Closed, then open: the same push by one pixel, timed until painted; the preview
        // then catches up outside the timing.
        const double closed = nudge(item);
        dock->show();
        bench::spinUntil([&] { return !preview->isBehind(); });
        preview->fillWidestValues();
        bench::settle();
        const double open = nudge(item);
        bench::spinUntil([&] { return !preview->isBehind(); });
        record("nudge", closed, open);

        // From the edit to the preview's new picture: a nudge; a restack, after which every
        // item stands at another place; a keystroke into a text edited in place.
        record("preview follows", closed, follows([&] { canvas->nudgeSelection(QPoint(1, 0)); }));
        record("follows restack", closed, follows([&] { canvas->bringToFront(item); }));
        canvas->undo();
        bench::spinUntil([&] { return !preview->isBehind(); });
        ScreenItem *text = firstText(canvas);
        if (text) {
            canvas->selectOnly(text);
            QTest::mouseDClick(text->content(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            bench::settle();
            QWidget *editor = QApplication::focusWidget();
            record("follows typing", closed,
                editor ? follows([&] { QTest::keyClick(editor, Qt::Key_X); }) : -1);
            // One keystroke typed in place, open against closed, until painted.
            if (editor) {
                const double keyOpen = keystroke(editor);
                dock->hide();
                bench::settle();
                const double keyClosed = keystroke(editor);
                dock->show();
                bench::spinUntil([&] { return !preview->isBehind(); });
                record("keystroke in place", keyClosed, keyOpen);
            }
            canvas->commitEditing();
            bench::spinUntil([&] { return !preview->isBehind(); });
            canvas->selectOnly(item);
            bench::settle();
        }

        // Ten pushes in quick succession, each until painted, open against closed.
        const double runOpen = nudges(item, 10);
        dock->hide();
        bench::settle();
        const double runClosed = nudges(item, 10);
        record("10 nudges", runClosed, runOpen);
    }

private:
    static ScreenItem *firstText(Screen *canvas)
    {
        for (ScreenItem *item : canvas->allItems()) {
            if (qobject_cast<TextOutput *>(item->content()))
                return item;
        }
        return nullptr;
    }

    // Milliseconds from the edit until the preview has drawn it.
    double follows(const std::function<void()> &edit)
    {
        BoardPreview *preview = m_window.boardPreview();
        int drawn = 0;
        const QMetaObject::Connection counting
            = QObject::connect(preview, &BoardPreview::pictureChanged, [&] { ++drawn; });
        QElapsedTimer timer;
        timer.start();
        edit();
        const bool followed = bench::spinUntil([&] { return drawn > 0; });
        const double ms = bench::elapsedMs(timer);
        QObject::disconnect(counting);
        bench::settle();
        return followed ? ms : -1;
    }

    // A keystroke typed in place that follows another in the same state, as a user types:
    // the first after a change of the window (the dock shown or hidden) costs more on its
    // own, open or closed.
    double keystroke(QWidget *editor)
    {
        QTest::keyClick(editor, Qt::Key_X);
        catchUp();
        m_probe.arm();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(editor, Qt::Key_X);
        const bool painted = m_probe.waitPainted();
        const double ms = bench::elapsedMs(timer);
        catchUp();
        return painted ? ms : -1;
    }

    // An open preview catches up outside the timing.
    void catchUp()
    {
        if (m_window.boardPreviewDock()->isVisible())
            bench::spinUntil([&] { return !m_window.boardPreview()->isBehind(); });
        bench::settle();
    }

    double nudge(ScreenItem *item)
    {
        const int x = item->x();
        m_probe.arm();
        QElapsedTimer timer;
        timer.start();
        m_window.screen()->nudgeSelection(QPoint(x > 100 ? -1 : 1, 0));
        const bool painted = m_probe.waitPainted() && item->x() != x;
        const double ms = bench::elapsedMs(timer);
        bench::settle();
        return painted ? ms : -1;
    }

    double nudges(ScreenItem *item, int count)
    {
        double total = 0;
        for (int i = 0; i < count; ++i) {
            const double ms = nudge(item);
            if (ms < 0)
                return -1;
            total += ms;
        }
        // An open preview catches up before the next measurement; a closed one waits.
        if (m_window.boardPreviewDock()->isVisible())
            bench::spinUntil([&] { return !m_window.boardPreview()->isBehind(); });
        bench::settle();
        return total;
    }

    void record(const char *name, double floorMs, double programMs)
    {
        const QString key = QString::fromLatin1(name);
        if (m_options.wants(key))
            m_table.addRound(key, m_n, floorMs, programMs);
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
    // 9 is the example scoreboard.
    const std::vector<int> sizes = options.sizesOr({ 9, 50, 200 }, { 9, 50 });

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString layout = dir.filePath("layout.lay");

    MainWindow window;
    if (!bench::showActive(window))
        return 1;

    bench::Table table;
    table.checkRatioAt(sizes);
    const QStringList order = { "nudge", "10 nudges", "keystroke in place", "preview follows",
        "follows restack", "follows typing" };
    table.setTargetRatio("nudge", 1.2);
    table.setTargetRatio("10 nudges", 1.2);
    // Not a ratio to keep: the preview shows the edit a follow delay after it.
    table.setTargetRatio("keystroke in place", 1.2);
    for (const QString &follows : order.mid(3))
        table.setTargetRatio(follows, 1000);
    PreviewRun run(window, table, options);
    for (int n : sizes) {
        const QString source = n == 9 ? QStringLiteral(EXAMPLES_DIR "/scoreboard.lay") : layout;
        if (n != 9)
            bench::writeFile(layout, taggedDocument(n));
        const int rounds = options.roundsOr(15, 5);
        for (int round = 0; round < rounds; ++round)
            run.round(n, source);
        std::fprintf(stderr, "%d items done\n", n);
    }
    table.print("An edit with the board preview open, milliseconds until painted (median, min-max "
                "with the preview open; floor = the same edit with it closed). \"follows\": from "
                "the edit (a nudge, a restack, a keystroke typed in place) until the preview "
                "drew it (floor: the nudge alone, not a ratio to keep); N = items, 9 is the "
                "example scoreboard",
        order);
    return 0;
}
