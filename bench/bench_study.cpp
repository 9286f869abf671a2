// A study, not used by the designer: text items that paint their QTextDocument themselves and
// create an editor only while they are edited, against today's text items and against one
// styled QTextEdit per text. Two forms of the idea:
//   painted items   one light QWidget per item that draws its document (no editor, no scroll
//                   area, no layout, no border widget);
//   one canvas      no widget per item: the canvas draws every document at its place.
// All four sit in shown windows under the program's style sheet and take turns round by round.
// Measured: open until painted, one drag step of every item until painted, starting an edit
// (double-click: the editor appears on the document), and heap memory per item (mallinfo2).
// Today's items and the one canvas also select all and deselect until painted: the one canvas
// paints every item's marks with the program's own renderer, so both draw the same marks.
//
// Run: QT_QPA_PLATFORM=offscreen bench_study [--quick] [--sizes 1000,4000] [--rounds N]

#include "BenchKit.h"
#include "ProgramDriver.h"

#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/EditModeBorderRenderer.h"
#include "screen/ScreenContainer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <malloc.h>

namespace {
using bench::Kind;

// A text item that draws its own document; the editor exists only while it is edited.
class PaintedText final : public QWidget
{
public:
    // The canvas is the Qt parent, so it owns the item. The geometry has to be set before the text
    // width, because width() reads it.
    PaintedText(QWidget *canvas, const QJsonObject &record) : QWidget(canvas)
    {
        setGeometry(bench::geometryOf(record));
        // Without a margin the text starts at the item's own corner and may use its full width, so
        // document and widget coordinates agree when painting.
        m_document.setDocumentMargin(0);
        bench::fillDocument(&m_document, record);
        m_document.setTextWidth(width());
    }

    // Puts a QTextEdit over the item that works on m_document itself, so typed changes land in the
    // item without copying back. A second call while the editor exists does nothing.
    void startEditing()
    {
        if (m_editor)
            return;
        m_editor = new QTextEdit(this);
        m_editor->setFrameShape(QFrame::NoFrame);
        // The editor does not become the owner: the document is a member without a QObject parent
        // and stays usable after the editor is deleted.
        m_editor->setDocument(&m_document);
        m_editor->setGeometry(rect());
        // A child made after its parent was shown stays hidden until it is shown itself.
        m_editor->show();
        m_editor->setFocus();
    }

    // Removes the editor but leaves the edited document in place. Resetting the pointer lets
    // paintEvent draw the text again and lets startEditing make a new editor; without an editor
    // the call is harmless.
    void finishEditing()
    {
        delete m_editor;
        m_editor = nullptr;
    }

protected:
    // While the editor exists it covers the item and draws the same document, so painting here as
    // well would draw the text twice.
    void paintEvent(QPaintEvent *event) override
    {
        if (m_editor)
            return;
        QPainter painter(this);
        m_document.drawContents(&painter, event->rect());
    }

private:
    QTextDocument m_document;
    QTextEdit *m_editor = nullptr;
};

// No widget per item: one canvas draws every document where its item is, and its marks.
class DocumentCanvas final : public QWidget
{
public:
    explicit DocumentCanvas(QSize size) { setFixedSize(size); }
    // Items hold plain pointers, so the documents have to be deleted by clear() before the vector
    // goes.
    ~DocumentCanvas() override { clear(); }

    // Only changes the state kept in each item's marks; the new look appears when the requested
    // update reaches paintEvent.
    void setAllSelected(bool selected)
    {
        for (Item &item : m_items)
            item.marks.setState(selected, false);
        update();
    }

    // Item has no destructor of its own, so emptying the vector alone would leak the documents.
    void clear()
    {
        for (Item &item : m_items)
            delete item.document;
        m_items.clear();
        update();
    }

    // Appends to what is already there, so a caller that wants only the new records calls clear()
    // first. Each document is laid out here once, at its item's width, and later paints reuse that
    // layout.
    void open(const QJsonArray &records)
    {
        for (const QJsonValue &value : records) {
            const QJsonObject record = value.toObject();
            Item item { bench::geometryOf(record), new QTextDocument, {} };
            item.marks.setState(false, false);
            item.document->setDocumentMargin(0);
            bench::fillDocument(item.document, record);
            item.document->setTextWidth(item.geometry.width());
            // Stores a copy of the item that shares the document pointer; the local item then
            // disappears without deleting the document.
            m_items.push_back(item);
        }
        update();
    }

    // Moves the rectangles only. The documents keep their layout since no width changes, and one
    // update covers the whole step however many items there are.
    void moveAll(QPoint offset)
    {
        for (Item &item : m_items)
            item.geometry.translate(offset);
        update();
    }

    int count() const { return int(m_items.size()); }

protected:
    // Draws in the order of the list, so a later item covers an earlier one where they overlap.
    // Items outside the area to repaint are skipped.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
        for (const Item &item : m_items) {
            if (!item.geometry.intersects(event->rect()))
                continue;
            // Each item's shift must be undone before the next one. With items at x = 10 and x =
            // 50, the second would otherwise be drawn at x = 60.
            painter.save();
            painter.translate(item.geometry.topLeft());
            // The clip is given in the shifted coordinates, so it starts at 0,0. It cuts text that
            // is longer than its item, as the edge of a widget would.
            painter.setClipRect(QRect(QPoint(), item.geometry.size()));
            item.document->drawContents(&painter);
            // The marks are drawn after the text and without its clip, so the item's rectangle
            // does not cut them.
            painter.setClipping(false);
            item.marks.paint(painter, item.geometry.size());
            painter.restore();
        }
    }

private:
    // Copying an Item copies the pointer, not the document. The canvas owns the document and
    // deletes it in clear(), so an Item must not delete it itself.
    struct Item
    {
        QRect geometry;
        QTextDocument *document;
        EditModeBorderRenderer marks;
    };
    std::vector<Item> m_items;
};

// A shown bare window with a scrolled canvas, in a view like the program's.
template <typename Canvas> struct Window
{
    // The order of these members matters: they are initialised from top to bottom, and the view is
    // built from the window and the canvas.
    QMainWindow window;
    Canvas *canvas = new Canvas(bench::canvasSize);
    bench::ProgramLikeView view { window, canvas };
};

// Bytes currently handed out by the C allocator for the whole process. Only the difference between
// two calls says something about the items.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The same set of steps for each design, so that one loop can drive and time them all. The
// functions capture the locals of main by reference and must not be called after the pass for
// their size has ended.
struct Variant
{
    QString name;
    QWidget *window;
    std::function<void()> clear;
    std::function<void()> open;
    std::function<int()> count;
    std::function<void(QPoint)> move;
    std::function<void()> startEdit;
    std::function<void()> finishEdit;
    // Empty where the variant draws no marks.
    std::function<void()> selectAll;
    // Set together with selectAll; the loop tests only that one before it calls both.
    std::function<void()> deselect;
};
}

int main(int argc, char **argv)
{
    // Comes before QApplication, which chooses its platform plugin while it is being constructed.
    bench::defaultToOffscreen();
    QApplication application(argc, argv);
    bench::quietDebugLog();
    const bench::Options options = bench::Options::parse(application.arguments());
    const std::vector<int> sizes = options.sizesOr({ 1000, 4000 }, { 1000 });
    const int rounds = options.roundsOr(3, 1);

    MainWindow program;
    program.resize(1280, 800);
    program.show();
    Window<bench::BlackCanvas> floor;
    Window<bench::BlackCanvas> painted;
    Window<DocumentCanvas> single;
    for (QWidget *window :
        { static_cast<QWidget *>(&program), static_cast<QWidget *>(&floor.window),
            static_cast<QWidget *>(&painted.window), static_cast<QWidget *>(&single.window) }) {
        // A window that is not exposed gets no paint events, and every timing below waits for a
        // paint.
        if (!QTest::qWaitForWindowExposed(window))
            return 1;
    }
    for (bench::ProgramLikeView *view : { &floor.view, &painted.view, &single.view })
        view->match(program.container());
    Screen *canvas = program.screen();
    // Loading this layout without items is how the program's canvas is cleared between rounds.
    const QJsonObject empty = QJsonDocument::fromJson(bench::makeDocument(Kind::Texts, 0)).object();

    // Keyed by variant name, number of items and operation.
    std::map<QString, std::map<int, std::map<QString, bench::Samples>>> results;
    // These texts are also the keys under which the loop stores its samples. A spelling that
    // differs in one place would leave a row of dashes in the table.
    const QStringList operations = { "open until painted", "select all until painted",
        "deselect until painted", "drag step until painted", "start an edit", "heap kB per item" };
    for (int n : sizes) {
        const QJsonObject layout
            = QJsonDocument::fromJson(bench::makeDocument(Kind::Texts, n)).object();
        const QJsonArray records = layout["items"].toArray();
        // Built anew for each size, because the functions refer to this pass's layout and records.
        std::vector<Variant> variants;
        variants.push_back({ "today's items", &program, [&] { canvas->fromJson(empty); },
            [&] { canvas->fromJson(layout); }, [&] { return int(canvas->allItems().size()); },
            [&](QPoint offset) {
                // One step of a drag of the whole selection, by the mouse as the user drags.
                ScreenItem *grabbed = canvas->allItems().first();
                const QPoint start = grabbed->geometry().center();
                bench::sendMouse(
                    grabbed, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
                // A move event names no button as its cause and lists the left one as held; the
                // release below is the other way round.
                bench::sendMouse(
                    grabbed, QEvent::MouseMove, start + offset, Qt::NoButton, Qt::LeftButton);
                bench::sendMouse(grabbed, QEvent::MouseButtonRelease, start + offset,
                    Qt::LeftButton, Qt::NoButton);
            },
            [&] {
                ScreenItem *item = canvas->allItems().last();
                const QPoint inside = item->rect().center();
                QMouseEvent press(QEvent::MouseButtonDblClick, inside, item->mapToGlobal(inside),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                // sendEvent delivers before it returns and does not take the event over, so the
                // event can live on the stack.
                QApplication::sendEvent(item->content(), &press);
            },
            [&] { canvas->setFocus(); },
            [&] { bench::pressShortcut(&program, QKeySequence("Ctrl+A")); },
            [&] { QTest::keyClick(canvas, Qt::Key_Escape); } });
        variants.push_back({ "QTextEdit each", &floor.window,
            [&] {
                // findChildren returns a list of its own, so deleting the widgets does not disturb
                // the loop over them.
                qDeleteAll(
                    floor.canvas->findChildren<QTextEdit *>(QString(), Qt::FindDirectChildrenOnly));
            },
            [&] {
                for (const QJsonValue &value : records) {
                    auto *text = new QTextEdit(floor.canvas);
                    text->setFrameShape(QFrame::NoFrame);
                    text->setReadOnly(true);
                    text->setGeometry(bench::geometryOf(value.toObject()));
                    bench::fillDocument(text->document(), value.toObject());
                    text->show();
                }
            },
            [&] {
                return int(
                    floor.canvas->findChildren<QTextEdit *>(QString(), Qt::FindDirectChildrenOnly)
                        .size());
            },
            [&](QPoint offset) {
                for (QTextEdit *text :
                    floor.canvas->findChildren<QTextEdit *>(QString(), Qt::FindDirectChildrenOnly))
                    text->move(text->pos() + offset);
            },
            [&] {
                // Takes the last editor in the canvas's list of children, so there must be at
                // least one item.
                auto *text = floor.canvas->findChildren<QTextEdit *>().last();
                text->setReadOnly(false);
                text->setFocus();
                // Asks for a repaint explicitly, so the probe has a paint to wait for whatever the
                // two calls above cause. A QTextEdit draws its text in the viewport, not in its
                // frame.
                text->viewport()->update();
            },
            [&] { floor.canvas->findChildren<QTextEdit *>().last()->setReadOnly(true); }, {}, {} });
        // Kept in a list: without Q_OBJECT, findChildren<PaintedText *> would match any widget.
        std::vector<PaintedText *> paintedItems;
        variants.push_back({ "painted items", &painted.window,
            [&] {
                // Deleting a widget also removes it from its canvas. The list is emptied right
                // after, so that no later step follows a dead pointer.
                qDeleteAll(paintedItems);
                paintedItems.clear();
            },
            [&] {
                for (const QJsonValue &value : records) {
                    paintedItems.push_back(new PaintedText(painted.canvas, value.toObject()));
                    paintedItems.back()->show();
                }
            },
            [&] { return int(paintedItems.size()); },
            [&](QPoint offset) {
                for (PaintedText *text : paintedItems)
                    text->move(text->pos() + offset);
            },
            [&] { paintedItems.back()->startEditing(); },
            [&] { paintedItems.back()->finishEditing(); }, {}, {} });
        // The two edit steps are empty, since this variant has no editor; the loop leaves them out
        // of the timing.
        variants.push_back({ "one canvas", &single.window, [&] { single.canvas->clear(); },
            [&] { single.canvas->open(records); }, [&] { return single.canvas->count(); },
            [&](QPoint offset) { single.canvas->moveAll(offset); }, [] {}, [] {},
            [&] { single.canvas->setAllSelected(true); },
            [&] { single.canvas->setAllSelected(false); } });

        for (int round = 0; round < rounds; ++round) {
            for (Variant &variant : variants) {
                auto &samples = results[variant.name][n];
                bench::PaintProbe probe(variant.window);
                variant.clear();
                // Lets the work left over from clearing finish, so that it counts neither in the
                // heap baseline nor in the time to open.
                bench::settle();
                const size_t heapBefore = heapInUse();
                // Armed before the step starts, so that a paint during the step itself is not
                // missed.
                probe.arm();
                QElapsedTimer timer;
                timer.start();
                variant.open();
                // Hides the window of the same name from here on; the functions above still refer
                // to the window.
                const bool painted = probe.waitPainted();
                if (painted && variant.count() == n)
                    samples["open until painted"].add(bench::elapsedMs(timer));
                bench::settle();
                // The cast comes before the subtraction because size_t would wrap round if the
                // heap had shrunk. With 1000 items and 4,096,000 bytes more, this gives 4 kB per
                // item.
                samples["heap kB per item"].add((double(heapInUse()) - heapBefore) / 1024 / n);
                // Settling comes after the sample is taken, so late work of one step is neither in
                // its own time nor in that of the next. A step that is never painted adds no
                // sample.
                const auto timeUntilPainted = [&](const char *operation, auto step) {
                    probe.arm();
                    timer.start();
                    step();
                    if (probe.waitPainted())
                        samples[operation].add(bench::elapsedMs(timer));
                    bench::settle();
                };
                // Calling an empty std::function throws, so variants without marks have to be
                // skipped here.
                if (variant.selectAll) {
                    timeUntilPainted("select all until painted", variant.selectAll);
                    timeUntilPainted("deselect until painted", variant.deselect);
                }
                if (variant.name == QLatin1String("today's items")) {
                    // The deselect just timed left nothing selected, and this variant's drag moves
                    // the selection, while the others move every item themselves. Settling keeps
                    // the painting of the marks out of the first drag step.
                    bench::pressShortcut(&program, QKeySequence("Ctrl+A"));
                    canvas->allItems().first()->setFocus();
                    bench::settle();
                }
                for (int step = 1; step <= 4; ++step) {
                    probe.arm();
                    timer.start();
                    // Steps 1 and 3 go 10 pixels right, 2 and 4 go back, so each step changes the
                    // picture and the items end where they began.
                    variant.move(QPoint(step % 2 ? 10 : -10, 0));
                    if (probe.waitPainted())
                        samples["drag step until painted"].add(bench::elapsedMs(timer));
                }
                // The one canvas would do nothing here, and the probe would wait for a paint that
                // nothing asked for.
                if (variant.name != QLatin1String("one canvas")) {
                    probe.arm();
                    timer.start();
                    variant.startEdit();
                    if (probe.waitPainted())
                        samples["start an edit"].add(bench::elapsedMs(timer));
                    // Closing the editor is not part of the measured time, and its repaint is
                    // settled before the next variant starts.
                    variant.finishEdit();
                    bench::settle();
                }
            }
        }
    }

    std::printf("\nStudy: text items that paint their own document (medians; ms unless named)\n");
    std::printf("%-26s %5s %15s %15s %15s %15s\n", "operation", "N", "today's items",
        "QTextEdit each", "painted items", "one canvas");
    for (const QString &operation : operations) {
        for (int n : sizes) {
            std::printf("%-26s %5d", qPrintable(operation), n);
            for (const char *name :
                { "today's items", "QTextEdit each", "painted items", "one canvas" }) {
                // Looking up a combination that was never measured creates empty samples, which
                // print as a dash.
                const bench::Samples &samples = results[name][n][operation];
                if (samples.isEmpty())
                    std::printf(" %15s", "-");
                else
                    std::printf(" %15.2f", samples.median());
            }
            std::printf("\n");
        }
    }
    return 0;
}
