// Painting a canvas full of shapes, pictures and texts, and loading a layout whose picture
// items share one file. Prints the median of several runs of each.

#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {
const int runs = 15;

double median(QVector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const int n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// Runs `prepare` untimed and `work` timed, `runs` times; prints and returns the median in ms.
double measure(
    const QString &name, const std::function<void()> &prepare, const std::function<void()> &work)
{
    QVector<double> samples;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        samples.append(timer.nsecsElapsed() / 1e6);
    }
    const double result = median(samples);
    QTextStream(stdout)
        << QString("%1: median %2 ms over %3 runs\n").arg(name).arg(result, 0, 'f', 2).arg(runs);
    return result;
}

// A photograph-like picture: smooth gradients with noise, which compresses like a photo.
QImage photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(32));
            line[x] = qRgb((x * 255 / size.width() + noise) & 0xff,
                (y * 255 / size.height() + noise) & 0xff, (x + y + noise) & 0xff);
        }
    }
    return image;
}

QJsonObject shapeRecord(int i, QRandomGenerator &random, QSize canvas)
{
    static const QStringList figures { "Rectangle", "Round Rectangle", "Square", "Round Square",
        "Horizontal Line", "Vertical Line" };
    static const QStringList aligns { "Top", "Center", "Bottom", "Right", "Left" };
    const int w = 20 + int(random.bounded(200));
    const int h = 20 + int(random.bounded(150));
    return { { "Type", "Shape" }, { "ScreenItemName", QString("Shape %1").arg(i) },
        { "Shape", figures[i % figures.size()] }, { "Align", aligns[i % aligns.size()] },
        { "X", int(random.bounded(canvas.width() - w)) },
        { "Y", int(random.bounded(canvas.height() - h)) }, { "W", w }, { "H", h },
        { "Opacity", 30 + int(random.bounded(71)) }, { "Fill", true },
        { "Color", QColor::fromHsv(int(random.bounded(360)), 200, 220).name() },
        { "Border", i % 3 != 0 }, { "Line Width", 1 + i % 6 }, { "Border Color", "#ffffff" } };
}

QJsonObject pictureRecord(int i, const QString &path, QRandomGenerator &random, QSize canvas)
{
    const int w = 40 + int(random.bounded(300));
    const int h = 30 + int(random.bounded(200));
    return { { "Type", "Image Viewer" }, { "ScreenItemName", QString("Image %1").arg(i) },
        { "Path", path }, { "X", int(random.bounded(canvas.width() - w)) },
        { "Y", int(random.bounded(canvas.height() - h)) }, { "W", w }, { "H", h } };
}

QJsonObject textRecord(int i, QRandomGenerator &random, QSize canvas)
{
    const int w = 60 + int(random.bounded(200));
    const int h = 20 + int(random.bounded(60));
    return { { "Type", "Text" }, { "ScreenItemName", QString("Text %1").arg(i) },
        { "Text", QString("<p>Score %1</p>").arg(i) }, { "Size", 10 + i % 30 },
        { "X", int(random.bounded(canvas.width() - w)) },
        { "Y", int(random.bounded(canvas.height() - h)) }, { "W", w }, { "H", h } };
}

QJsonObject document(const QJsonArray &items, QSize canvas)
{
    return { { "items", items },
        { "parameters",
            QJsonObject { { "Width", canvas.width() }, { "Height", canvas.height() },
                { "Background Color", "#000000" } } } };
}
}

int main(int argc, char **argv)
{
    // The change handlers' debug lines would measure the terminal, not the program.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg)
            QTextStream(stderr) << message << '\n';
    });
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString picture = dir.filePath("photo.png");
    const QString jpeg = dir.filePath("photo.jpg");
    photo(QSize(800, 400)).save(picture);
    photo(QSize(1920, 1080)).save(jpeg, "JPEG", 90);

    const QSize canvas(1920, 1080);
    // 0: mixed, 1: shapes only, 2: pictures only, 3: texts only.
    for (int kind = 0; kind < 4; ++kind) {
        QRandomGenerator random(1);
        QJsonArray items;
        for (int i = 0; i < 200; ++i) {
            const int type = kind == 0 ? i % 3 : kind - 1;
            if (type == 0)
                items.append(shapeRecord(i, random, canvas));
            else if (type == 1)
                items.append(pictureRecord(i, picture, random, canvas));
            else
                items.append(textRecord(i, random, canvas));
        }
        static const char *const kinds[] = { "mixed items", "shapes", "pictures", "texts" };
        Screen screen;
        screen.fromJson(document(items, canvas));
        screen.show();
        QCoreApplication::processEvents();
        QImage target(canvas, QImage::Format_ARGB32_Premultiplied);
        if (kind == 0) {
            measure(
                "paint 1920 x 1080 canvas, 200 mixed items (edit mode)", [] {},
                [&] { screen.render(&target); });
        }
        screen.goToRenderMode();
        measure(
            QString("paint 1920 x 1080 canvas, 200 %1 (render mode, as exported)").arg(kinds[kind]),
            [] {}, [&] { screen.render(&target); });
    }

    for (const QString &path : { picture, jpeg }) {
        QRandomGenerator random(2);
        QJsonArray items;
        for (int i = 0; i < 100; ++i)
            items.append(pictureRecord(i, path, random, canvas));
        const QJsonObject layout = document(items, canvas);
        Screen screen;
        screen.show();
        const QString name = QString("load layout, 100 picture items sharing one %1")
                                 .arg(path == picture ? "800 x 400 PNG" : "1920 x 1080 JPEG");
        measure(
            name, [&] { screen.fromJson(document(QJsonArray(), canvas)); },
            [&] {
                screen.fromJson(layout);
                QCoreApplication::processEvents();
            });
    }
    return 0;
}
