// The floor of bench_startup: a bare Qt program that does what the designer shows at start,
// with nothing of the designer in it: a maximised main window under the program's style sheet
// with a black canvas of the starting canvas's size in a scroll area. Given a layout, it puts
// one bare widget per item on the canvas, of the item's geometry, as the designer's items are.
//
// Run by bench_startup: startup_floor [layout]

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

namespace {
// The canvas; bench_startup watches for its first paint by its class name.
class StartupFloorCanvas final : public QWidget
{
    Q_OBJECT
public:
    explicit StartupFloorCanvas(QSize size) { setFixedSize(size); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter(this).fillRect(event->rect(), Qt::black);
    }
};

// An item: a widget that draws its outline, as a shape draws its figure.
class StartupFloorItem final : public QWidget
{
public:
    StartupFloorItem(QWidget *canvas, const QRect &geometry) : QWidget(canvas)
    {
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QFile style(QStringLiteral(STYLE_SHEET_FILE));
    // As the designer reads it: the text ends at the file's first NUL byte.
    if (style.open(QIODevice::ReadOnly))
        application.setStyleSheet(QString::fromUtf8(style.readAll().constData()));

    QSize size(800, 400);
    QJsonArray items;
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QJsonObject layout = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonObject parameters = layout["parameters"].toObject();
        size = QSize(parameters["Width"].toInt(), parameters["Height"].toInt());
        items = layout["items"].toArray();
    }
    QMainWindow window;
    auto *scroll = new QScrollArea(&window);
    auto *canvas = new StartupFloorCanvas(size);
    for (const QJsonValue &value : items) {
        const QJsonObject record = value.toObject();
        new StartupFloorItem(canvas,
            QRect(record["X"].toInt(), record["Y"].toInt(), record["W"].toInt(),
                record["H"].toInt()));
    }
    scroll->setWidget(canvas);
    window.setCentralWidget(scroll);
    window.showMaximized();
    return application.exec();
}

#include "startup_floor.moc"
