// Painting the canvas itself (background and grid), without items: a 1920 x 1080 region of a
// 10000 x 10000 layout, and the visible part of an empty 1920 x 1080 layout in the shown main
// window, against a bare widget of the same size that paints the same pixels, under the same style
// sheet, round by round. The bare widget is shown in a view of the size of the program's canvas
// view, scrolled to the same part of the canvas.
//
// Run: QT_QPA_PLATFORM=offscreen bench_canvas [--quick] [--rounds N]

#include "BenchKit.h"
#include "ProgramDriver.h"

#include "app/MainWindow.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The floor of a canvas in the designer: black with the dot grid the designer draws, a dot of
// soft grey every 11 pixels, over the exposed rectangle only. A row of dots is built once and
// blended at every grid line, the economy the canvas has; a tiled brush would fetch every pixel
// of the texture, and the floor would then do more than the canvas for the same pixels.
class DottedCanvas final : public bench::BlackCanvas
{
public:
    explicit DottedCanvas(QSize size)
        : BlackCanvas(size), m_row(size.width(), 1, QImage::Format_ARGB32_Premultiplied)
    {
        m_row.fill(Qt::transparent);
        for (int x = 0; x < m_row.width(); x += spacing)
            m_row.setPixelColor(x, 0, QColor(50, 50, 50, 100));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QRect exposed = event->rect() & rect();
        QPainter painter(this);
        painter.fillRect(exposed, Qt::black);
        const int firstY = (exposed.top() + spacing - 1) / spacing * spacing;
        const QRect source(exposed.left(), 0, exposed.width(), 1);
        for (int y = firstY; y <= exposed.bottom(); y += spacing)
            painter.drawImage(QPoint(exposed.left(), y), m_row, source);
    }

private:
    static constexpr int spacing = 11;
    QImage m_row;
};

} // namespace

int main(int argc, char *argv[])
{
    bench::defaultToOffscreen();
    QApplication application(argc, argv);
    bench::quietDebugLog();
    const bench::Options options = bench::Options::parse(application.arguments());
    const int rounds = options.roundsOr(31, 9);

    // An empty layout of 1920 x 1080, opened in the program's window.
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.lay");
    if (!dir.isValid() || !bench::writeFile(empty, bench::makeDocument(bench::Kind::Shapes, 0)))
        return 1;
    MainWindow window;
    window.resize(1280, 800);
    window.show();
    window.openFile(empty);
    // The same widget rendering path with a paint handler that paints what the canvas shows.
    QMainWindow bareWindow;
    auto *fillOnly = new DottedCanvas(bench::canvasSize);
    bench::ProgramLikeView bareView(bareWindow, fillOnly);
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowExposed(&bareWindow))
        return 1;
    Screen *canvas = window.screen();
    bench::PaintProbe programProbe(&window);
    bench::PaintProbe bareProbe(&bareWindow);

    bench::Table table;
    const QString region = QStringLiteral("render 1920x1080 of 10000^2");
    const QString shown = QStringLiteral("repaint shown canvas");
    table.setTargetRatio(region, 2);
    table.setTargetRatio(shown, 2);
    table.checkRatioAt({ 1 });

    // Rendered into an image, as export and grab() do; the canvas then is 10000 x 10000.
    {
        Screen large;
        large.setFixedSize(10000, 10000);
        DottedCanvas bare(QSize(10000, 10000));
        const QRect exposed(4000, 3000, 1920, 1080);
        QImage image(exposed.size(), QImage::Format_ARGB32_Premultiplied);
        QImage floorImage(exposed.size(), QImage::Format_ARGB32_Premultiplied);
        large.render(&image, QPoint(), QRegion(exposed));
        bare.render(&floorImage, QPoint(), QRegion(exposed));
        if (image != floorImage)
            std::fprintf(stderr, "warning: the floor renders other pixels than the canvas\n");
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            large.render(&image, QPoint(), QRegion(exposed));
            table.program(region, 1).add(bench::elapsedMs(timer));
            timer.start();
            bare.render(&image, QPoint(), QRegion(exposed));
            table.floor(region, 1).add(bench::elapsedMs(timer));
        }
    }

    // A full repaint of the visible canvas in the shown window, until painted.
    for (int round = 0; round < rounds; ++round) {
        bareView.match(window.container());
        programProbe.arm();
        QElapsedTimer timer;
        timer.start();
        canvas->update();
        if (programProbe.waitPainted())
            table.program(shown, 1).add(bench::elapsedMs(timer));
        bareProbe.arm();
        timer.start();
        fillOnly->update();
        if (bareProbe.waitPainted())
            table.floor(shown, 1).add(bench::elapsedMs(timer));
    }
    table.print("Canvas painting without items, milliseconds", { region, shown });
    return 0;
}
