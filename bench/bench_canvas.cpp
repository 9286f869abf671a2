// Canvas painting and start-up costs against their plain baselines, as medians of repeated runs.
//
// Paint: the canvas repaints a 1920 x 1080 exposed region of a 10000 x 10000 layout (background
// plus the grid points inside the region), against a widget that only fills the same region
// and against a bare fill of an image of that size.
// Start-up: constructing and showing the main window (style sheet, every font registered,
// menus, panels) against constructing and showing a bare QMainWindow.

#include "app/MainWindow.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
const int runs = 15;

double medianMs(const std::function<void()> &once)
{
    once(); // warm-up
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        once();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The same widget rendering path with a paint handler that only fills.
class FillOnly final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QBrush(Qt::black));
    }
};

// The debug log (one font line per window) would drown the figures.
void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void report(const char *what, double ms)
{
    std::printf("  %-58s %9.3f ms\n", what, ms);
}
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    qInstallMessageHandler(quietDebug);
    std::printf("medians of %d runs\n", runs);

    const QRect exposed(4000, 3000, 1920, 1080);
    QImage image(exposed.size(), QImage::Format_ARGB32_Premultiplied);

    Screen screen;
    screen.setFixedSize(10000, 10000);
    FillOnly fillOnly;
    fillOnly.setFixedSize(10000, 10000);

    const double paint = medianMs([&] { screen.render(&image, QPoint(), QRegion(exposed)); });
    const double widgetFill
        = medianMs([&] { fillOnly.render(&image, QPoint(), QRegion(exposed)); });
    const double bareFill = medianMs([&] {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QBrush(Qt::black));
    });
    std::printf("canvas paint, 1920 x 1080 exposed of 10000 x 10000\n");
    report("canvas paint (background + grid)", paint);
    report("fill-only widget, same render path", widgetFill);
    report("bare fill of the region", bareFill);
    std::printf(
        "  ratio paint / fill-only widget: %.2f   paint / bare fill: %.2f   (target <= 2)\n",
        paint / widgetFill, paint / bareFill);

    const double mainWindow = medianMs([] {
        MainWindow window;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::printf("  (main window not exposed)\n");
    });
    const double bareWindow = medianMs([] {
        QMainWindow window;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::printf("  (bare window not exposed)\n");
    });
    std::printf("start-up: construct and show, %lld font families registered\n",
        static_cast<long long>(MainWindow::availableFontFamilies().size()));
    report("MainWindow", mainWindow);
    report("bare QMainWindow", bareWindow);
    std::printf("  ratio MainWindow / bare QMainWindow: %.1f\n", mainWindow / bareWindow);
    return 0;
}
