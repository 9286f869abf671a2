// Picture items: opening a layout of 100 picture items that share one file (an 800 x 400 PNG,
// a 1920 x 1080 JPEG) until the shown window has painted, and rendering a canvas of 200
// pictures in render mode, as export does. The floor: 100 bare widgets showing one picture
// that is read once per open, under the same style sheet in a bare window, round by round, in a
// view of the size of the program's canvas view scrolled to the same part of the canvas.
//
// Run: QT_QPA_PLATFORM=offscreen bench_contents [--quick] [--rounds N]

#include "BenchKit.h"
#include "ProgramDriver.h"

#include "app/MainWindow.h"
#include "screen/Screen.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Both sides depend on this one size: random positions are kept inside it, the layout's parameters
// repeat it, and the bare canvas and the render target are made with it.
const QSize canvasSize(1920, 1080);

// A photograph-like picture: smooth gradients with noise, which compresses like a photo.
QImage photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same pixels in each run, so the files to decode stay the same from
    // run to run.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        // The cast holds because Format_RGB32 stores one 32-bit QRgb per pixel; another format
        // would need another way of writing the line.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(32));
            // The mask wraps values above 255 instead of clamping them. At x = 799 of 800 the
            // gradient gives 254, and with noise 31 the sum 285 becomes 29.
            line[x] = qRgb((x * 255 / size.width() + noise) & 0xff,
                (y * 255 / size.height() + noise) & 0xff, (x + y + noise) & 0xff);
        }
    }
    return image;
}

// The seed is fixed here too, so the PNG and the JPEG layout get identical geometry, and the first
// 100 of 200 records match a list of 100 except for the path.
QJsonArray pictureRecords(int count, const QString &path)
{
    QRandomGenerator random(2);
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        // Widths run from 40 to 339 and heights from 30 to 229. The position is drawn below canvas
        // size minus item size, so a picture 40 wide starts at 1879 at most and ends inside 1920.
        const int w = 40 + int(random.bounded(300));
        const int h = 30 + int(random.bounded(200));
        items.append(QJsonObject { { "Type", "Image Viewer" },
            { "ScreenItemName", QString("Image %1").arg(i) }, { "Path", path },
            { "X", int(random.bounded(canvasSize.width() - w)) },
            { "Y", int(random.bounded(canvasSize.height() - h)) }, { "W", w }, { "H", h } });
    }
    return items;
}

// An empty array is valid input: main() loads such a document to remove the items of the round
// before.
QJsonObject document(const QJsonArray &items)
{
    return { { "items", items },
        { "parameters",
            QJsonObject { { "Width", canvasSize.width() }, { "Height", canvasSize.height() },
                { "Background Color", "#000000" } } } };
}

// A bare picture item: the picture, scaled to the item's size when it is first painted and
// kept so, with the program's fast scaling: the program's picture items scale only what is
// painted, and keep the scaled copy for the next painting.
class BarePicture final : public QWidget
{
public:
    BarePicture(QWidget *canvas, const QImage &picture) : QWidget(canvas), m_picture(picture) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_scaled.size() != size())
            m_scaled = m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QPainter(this).drawImage(0, 0, m_scaled);
    }

private:
    QImage m_picture;
    QImage m_scaled;
};

// Bare picture items; each open reads each file once, as the program keeps a file's picture
// while any item shows it (and reads it again once none does, as after an empty layout).
class BareCanvas
{
public:
    void clear()
    {
        qDeleteAll(m_items);
        m_items.clear();
    }

    void open(const QJsonArray &records)
    {
        clear();
        QHash<QString, QImage> pictures;
        for (const QJsonValue &value : records) {
            const QJsonObject record = value.toObject();
            const QString path = record["Path"].toString();
            auto kept = pictures.constFind(path);
            if (kept == pictures.cend())
                kept = pictures.insert(path, QImage(path));
            auto *item = new BarePicture(canvas, *kept);
            item->setGeometry(
                record["X"].toInt(), record["Y"].toInt(), record["W"].toInt(), record["H"].toInt());
            item->show();
            m_items.push_back(item);
        }
    }

    QMainWindow window;
    QWidget *canvas = new bench::BlackCanvas(canvasSize);
    bench::ProgramLikeView view { window, canvas };

private:
    std::vector<QWidget *> m_items;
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
