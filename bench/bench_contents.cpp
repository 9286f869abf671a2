// Picture items: opening a layout of 100 picture items that share one file (an 800 x 400 PNG,
// a 1920 x 1080 JPEG) until the shown window has painted, and rendering a canvas of 200
// pictures in render mode, as export does. The floor: 100 QLabels showing one QPixmap that is
// read once, under the same style sheet in a bare window, round by round, in a view of the size
// of the program's canvas view scrolled to the same part of the canvas.
//
// Run: QT_QPA_PLATFORM=offscreen bench_contents [--quick] [--rounds N]

#include "BenchKit.h"
#include "ProgramDriver.h"

#include "app/MainWindow.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QSize canvasSize(1920, 1080);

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

QJsonArray pictureRecords(int count, const QString &path)
{
    QRandomGenerator random(2);
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        const int w = 40 + int(random.bounded(300));
        const int h = 30 + int(random.bounded(200));
        items.append(QJsonObject { { "Type", "Image Viewer" },
            { "ScreenItemName", QString("Image %1").arg(i) }, { "Path", path },
            { "X", int(random.bounded(canvasSize.width() - w)) },
            { "Y", int(random.bounded(canvasSize.height() - h)) }, { "W", w }, { "H", h } });
    }
    return items;
}

QJsonObject document(const QJsonArray &items)
{
    return { { "items", items },
        { "parameters",
            QJsonObject { { "Width", canvasSize.width() }, { "Height", canvasSize.height() },
                { "Background Color", "#000000" } } } };
}

// Bare labels, each showing the one pixmap read once, scaled once to the label's size.
class BareCanvas
{
public:
    void clear()
    {
        qDeleteAll(canvas->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly));
    }

    void open(const QJsonArray &records)
    {
        clear();
        const QPixmap pixmap(records.first().toObject()["Path"].toString());
        for (const QJsonValue &value : records) {
            const QJsonObject record = value.toObject();
            auto *label = new QLabel(canvas);
            label->setGeometry(
                record["X"].toInt(), record["Y"].toInt(), record["W"].toInt(), record["H"].toInt());
            label->setPixmap(
                pixmap.scaled(label->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            label->show();
        }
    }

    QMainWindow window;
    QWidget *canvas = new bench::BlackCanvas(canvasSize);
    bench::ProgramLikeView view { window, canvas };
};

}

int main(int argc, char **argv)
{
    bench::defaultToOffscreen();
    QApplication app(argc, argv);
    bench::quietDebugLog();
    const bench::Options options = bench::Options::parse(app.arguments());
    const int rounds = options.roundsOr(9, 3);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString png = dir.filePath("photo.png");
    const QString jpeg = dir.filePath("photo.jpg");
    photo(QSize(800, 400)).save(png);
    photo(QSize(1920, 1080)).save(jpeg, "JPEG", 90);

    MainWindow window;
    window.resize(1280, 800);
    window.show();
    BareCanvas bare;
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowExposed(&bare.window))
        return 1;
    bench::PaintProbe programProbe(&window);
    bench::PaintProbe bareProbe(&bare.window);
    Screen *canvas = window.screen();

    bench::Table table;
    table.checkRatioAt({ 100, 200 });
    const QString openPng = QStringLiteral("open pictures, one PNG");
    const QString openJpeg = QStringLiteral("open pictures, one JPEG");
    const QString render = QStringLiteral("render pictures (export)");
    table.setTargetRatio(render, 1.5);
    for (const QString &path : { png, jpeg }) {
        const QString operation = path == png ? openPng : openJpeg;
        const QJsonObject layout = document(pictureRecords(100, path));
        const QJsonObject empty = document(QJsonArray());
        for (int round = 0; round < rounds; ++round) {
            canvas->fromJson(empty);
            bare.clear();
            bench::settle();
            bare.view.match(window.container());
            programProbe.arm();
            QElapsedTimer timer;
            timer.start();
            canvas->fromJson(layout);
            if (programProbe.waitPainted() && canvas->allItems().size() == 100)
                table.program(operation, 100).add(bench::elapsedMs(timer));
            else
                table.markFailed(operation, 100);
            bareProbe.arm();
            timer.start();
            bare.open(layout["items"].toArray());
            if (bareProbe.waitPainted())
                table.floor(operation, 100).add(bench::elapsedMs(timer));
        }
    }

    const QJsonArray records = pictureRecords(200, png);
    canvas->fromJson(document(records));
    bare.open(records);
    bench::settle();
    QImage target(canvasSize, QImage::Format_ARGB32_Premultiplied);
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        canvas->paintPicture(&target);
        table.program(render, 200).add(bench::elapsedMs(timer));
        timer.start();
        bare.canvas->render(&target);
        table.floor(render, 200).add(bench::elapsedMs(timer));
        bench::settle();
    }
    table.print("Picture items, milliseconds", { openPng, openJpeg, render });
    return 0;
}
