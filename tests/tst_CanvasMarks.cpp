#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"
#include "screen/ZoomedCanvasView.h"

#include "TestSupport.h"

#include <QJsonObject>
#include <QtTest>

namespace {
// A shown container with a canvas and three shapes, as the main window sets it up.
struct MarksFixture
{
    ScreenContainer container;
    Screen *screen = new Screen;
    QList<ScreenItem *> items;

    MarksFixture()
    {
        container.setFrameShape(QFrame::NoFrame);
        container.setScreen(screen);
        container.setWidgetResizable(true);
        screen->setFixedSize(200, 100);
        screen->setBackgrounColor(QColor("#102030"));
        container.resize(640, 400);
        items = { addShape(QRect(10, 10, 60, 40), "#ff0000"),
            addShape(QRect(90, 45, 41, 31), "#0000ff"),
            addShape(QRect(150, 8, 13, 12), "#ffff00") };
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
    }

    ScreenItem *addShape(QRect geometry, const QString &color)
    {
        ScreenItem *item = screen->createItemFromJson(
            QJsonObject { { "Type", "Shape" }, { "Shape", "Rectangle" }, { "Color", color },
                { "Fill", true }, { "Opacity", 100 }, { "Border", false }, { "X", geometry.x() },
                { "Y", geometry.y() }, { "W", geometry.width() }, { "H", geometry.height() } });
        item->setGeometry(geometry);
        return item;
    }

    void select(int count)
    {
        screen->clearSelection();
        for (int i = 0; i < count; ++i)
            screen->toggleSelected(items.at(i));
    }

    // What the window shows of the canvas, once every repaint asked for is done.
    QImage shownCanvas()
    {
        QCoreApplication::processEvents();
        QWidget *shown = container.canvasView();
        return shownPixels(shown);
    }
};

}

class tst_CanvasMarks : public QObject
{
    Q_OBJECT

private slots:
    void actualSizeLooksAsBefore_data();
    void actualSizeLooksAsBefore();
};

void tst_CanvasMarks::actualSizeLooksAsBefore_data()
{
    QTest::addColumn<int>("selected");
    QTest::newRow("nothing selected") << 0;
    QTest::newRow("one selected") << 1;
    QTest::newRow("two selected") << 2;
}

void tst_CanvasMarks::actualSizeLooksAsBefore()
{
    QFETCH(int, selected);
    MarksFixture f;
    f.select(selected);
    const QImage shown = f.shownCanvas();
    const QString name = QStringLiteral("/marks/selected-%1.png").arg(selected);
    // The pictures were taken from the program before its marks were drawn in screen pixels;
    // MARK_PICTURES_OUT=folder takes them again.
    const QString out = qEnvironmentVariable("MARK_PICTURES_OUT");
    if (!out.isEmpty()) {
        QVERIFY(shown.save(out + name));
        QSKIP("picture written");
    }
    const QImage before(QStringLiteral(TEST_DATA_DIR) + name);
    QVERIFY(!before.isNull());
    QCOMPARE(shown, before.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(tst_CanvasMarks)
#include "tst_CanvasMarks.moc"
