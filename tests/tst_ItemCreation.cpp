/*
 * Checks the ways in which an item gets onto a Screen: newItem() with a type name,
 * createItemFromJson() with a record, and a drop whose payload is a type name. The tests tell
 * these apart by their side effects: newItem() numbers the name, selects the item and emits
 * showSettingsFor, while the other two select nothing and emit nothing. init() and cleanup() give
 * each test and each data row a new canvas, so that name counters and the edited flag start over.
 * Items are looked up through allItems(), where newItem() puts the newest one last.
 */
#include "TestSupport.h"

#include "content/AnimationViewer.h"
#include "content/ImageViewerItem.h"
#include "content/Shape.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Reads QObject's own child list, so comparing it with allItems() shows an item that only one of
// the two holds, or a different order.
QList<ScreenItem *> screenItemChildren(Screen *canvas)
{
    return canvas->findChildren<ScreenItem *>(QString(), Qt::FindDirectChildrenOnly);
}

// Drags a payload onto the canvas and drops it; returns whether the canvas accepted the
// drag when it entered.
bool dragAndDrop(Screen *canvas, const QString &format, const QByteArray &payload, QPointF at)
{
    // The events only point to the data, so it has to outlive all three of them.
    QMimeData data;
    data.setData(format, payload);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    // Sent whether or not the entering was accepted, so a refused format is tried on the drop as
    // well. Only this event takes a QPointF; the two before it get whole pixels.
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
    // Drag events start out ignored, so true here means that the canvas accepted it.
    return enter.isAccepted();
}
}

class tst_ItemCreation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typePanelNamesPlacesAndActivates();
    void imageAndAnimationShareOneCounter();
    void countersRestartAfterLoading();
    void unknownTypeCreatesNothing_data();
    void unknownTypeCreatesNothing();
    void factoryNeitherNamesNorSelects();
    void dropCreatesUnnamedItemAtDropPoint_data();
    void dropCreatesUnnamedItemAtDropPoint();
    void dropOfOtherFormatIsIgnored();

private:
    Screen *m_canvas = nullptr;
};

void tst_ItemCreation::init()
{
    // QSignalSpy stores signal arguments as QVariant, which needs the pointer type to be known to
    // the meta-type system.
    qRegisterMetaType<ScreenItem *>();
    m_canvas = new Screen;
    m_canvas->setFixedSize(800, 400);
    m_canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_canvas));
}

void tst_ItemCreation::cleanup()
{
    delete m_canvas;
    m_canvas = nullptr;
}

void tst_ItemCreation::typePanelNamesPlacesAndActivates()
{
    QSignalSpy shown(m_canvas, &Screen::showSettingsFor);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        m_canvas->newItem("Text");
        ScreenItem *item = m_canvas->allItems().last();
        names << item->getMyName();
        QVERIFY(qobject_cast<TextOutput *>(item->content()));
        QCOMPARE(item->geometry(), QRect(0, 0, 100, 50));
        QCOMPARE(m_canvas->selectedItems(), QList<ScreenItem *> { item });
        QVERIFY(item->isSelected());
        QCOMPARE(shown.last().at(0).value<ScreenItem *>(), item);
        for (ScreenItem *other : m_canvas->allItems())
            QCOMPARE(other->isSelected(), other == item);
    }
    // The parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(names, (QStringList { "Text 0", "Text 1", "Text 2" }));

    // Shapes have a counter of their own: the first is number 0 although three texts exist.
    m_canvas->newItem("Shape");
    QCOMPARE(m_canvas->allItems().last()->getMyName(), QStringLiteral("Shape 0"));
    QVERIFY(qobject_cast<Shape *>(m_canvas->allItems().last()->content()));
    QCOMPARE(m_canvas->allItems(), screenItemChildren(m_canvas));
    QVERIFY(m_canvas->isEdited());
}

void tst_ItemCreation::imageAndAnimationShareOneCounter()
{
    // The picture items ask for a file when they are created from the item-type panel.
    DialogScript canceller({});
    m_canvas->newItem("Image Viewer");
    m_canvas->newItem("Animation Viewer");
    m_canvas->newItem("Image Viewer");
    QCOMPARE(canceller.seen().size(), 3);

    const QList<ScreenItem *> items = m_canvas->allItems();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0)->getMyName(), QStringLiteral("Image 0"));
    // The animation takes the name Image and the number 1, so the next image gets 2.
    QCOMPARE(items.at(1)->getMyName(), QStringLiteral("Image 1"));
    QCOMPARE(items.at(2)->getMyName(), QStringLiteral("Image 2"));
    QVERIFY(qobject_cast<ImageViewerItem *>(items.at(0)->content()));
    QVERIFY(qobject_cast<AnimationViewer *>(items.at(1)->content()));
    // A cancelled file dialog leaves the item in place.
    QCOMPARE(items.at(1)->geometry(), QRect(0, 0, 100, 50));
    QCOMPARE(m_canvas->selectedItems(), QList<ScreenItem *> { items.at(2) });
}

void tst_ItemCreation::countersRestartAfterLoading()
{
    m_canvas->newItem("Text");
    m_canvas->newItem("Text");
    m_canvas->newItem("Shape");
    const QJsonObject document = m_canvas->toJson();
    QCOMPARE(document.value("items").toArray().size(), 3);

    m_canvas->fromJson(document);
    // Loading sets the counters back without looking at the loaded names, so the new items repeat
    // Text 0 and Shape 0; counters that went on would give Text 2 and Shape 1.
    m_canvas->newItem("Text");
    m_canvas->newItem("Shape");

    QStringList names;
    for (ScreenItem *item : m_canvas->allItems())
        names << item->getMyName();
    QCOMPARE(names, (QStringList { "Text 0", "Text 1", "Shape 0", "Text 0", "Shape 0" }));
}

void tst_ItemCreation::unknownTypeCreatesNothing_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("lower case") << "text";
    QTest::newRow("unknown viewer") << "Video Viewer";
    QTest::newRow("trailing space") << "Text ";
    QTest::newRow("empty") << "";
}

void tst_ItemCreation::unknownTypeCreatesNothing()
{
    QFETCH(QString, type);
    QVERIFY(!m_canvas->isEdited());

    m_canvas->newItem(type);
    QVERIFY(m_canvas->allItems().isEmpty());
    QVERIFY(!m_canvas->isEdited());

    QCOMPARE(m_canvas->createItemFromJson(QJsonObject { { "Type", type }, { "X", 5 } }), nullptr);
    // The entering is accepted for its format alone; the type name is judged no earlier than the
    // drop, which then creates nothing.
    QVERIFY(dragAndDrop(m_canvas, "screen/screenItem", type.toUtf8(), QPointF(10, 10)));
    QVERIFY(m_canvas->allItems().isEmpty());
    QVERIFY(screenItemChildren(m_canvas).isEmpty());
}

void tst_ItemCreation::factoryNeitherNamesNorSelects()
{
    QSignalSpy shown(m_canvas, &Screen::showSettingsFor);
    ScreenItem *item = m_canvas->createItemFromJson(QJsonObject {
        { "Type", "Text" }, { "ScreenItemName", "Clock" }, { "X", 40 }, { "W", 120 } });
    QVERIFY(item);
    QCOMPARE(item->getMyName(), QStringLiteral("Clock"));
    // The missing Y and H read as 0; the 100 by 50 that newItem() gives is not filled in.
    QCOMPARE(item->geometry(), QRect(40, 0, 120, 0));
    QVERIFY(!item->isSelected());
    QVERIFY(m_canvas->selectedItems().isEmpty());
    QCOMPARE(shown.count(), 0);
    QCOMPARE(m_canvas->allItems(), QList<ScreenItem *> { item });

    // The item from the record used up no number, so the first numbered text is still Text 0.
    m_canvas->newItem("Text");
    QCOMPARE(m_canvas->allItems().last()->getMyName(), QStringLiteral("Text 0"));
}

void tst_ItemCreation::dropCreatesUnnamedItemAtDropPoint_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QPointF>("dropAt");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QString>("type");

    QTest::newRow("shape") << QByteArray("Shape") << QPointF(37, 12) << QPoint(37, 12) << "Shape";
    // Rounded to the nearest pixel: 200.6 becomes 201 and 99.4 becomes 99.
    QTest::newRow("text, rounded position")
        << QByteArray("Text") << QPointF(200.6, 99.4) << QPoint(201, 99) << "Text";
    // The length 10 counts 4 letters, the NUL and 5 letters, so the payload really holds Shape
    // behind the NUL.
    QTest::newRow("bytes after a NUL are not read")
        << QByteArray("Text\0Shape", 10) << QPointF(5, 6) << QPoint(5, 6) << "Text";
    QTest::newRow("image, no file asked")
        << QByteArray("Image Viewer") << QPointF(300, 200) << QPoint(300, 200) << "Image Viewer";
}

void tst_ItemCreation::dropCreatesUnnamedItemAtDropPoint()
{
    QFETCH(QByteArray, payload);
    QFETCH(QPointF, dropAt);
    QFETCH(QPoint, topLeft);
    QFETCH(QString, type);
    // The picture items ask for a file when they are created from the item-type panel.
    DialogScript canceller({});
    QSignalSpy shown(m_canvas, &Screen::showSettingsFor);

    QVERIFY(dragAndDrop(m_canvas, "screen/screenItem", payload, dropAt));

    QCOMPARE(m_canvas->allItems().size(), 1);
    ScreenItem *item = m_canvas->allItems().first();
    // A drop fixes only the position; the size is the same 100 by 50 as from newItem().
    QCOMPARE(item->geometry(), QRect(topLeft, QSize(100, 50)));
    QCOMPARE(item->getMyName(), QString());
    QCOMPARE(item->toJson().value("Type"), QJsonValue(type));
    // Neither selected nor shown in the panel.
    QVERIFY(m_canvas->selectedItems().isEmpty());
    QCOMPARE(shown.count(), 0);
    QCOMPARE(canceller.seen().size(), 0);
    QVERIFY(m_canvas->isEdited());
}

void tst_ItemCreation::dropOfOtherFormatIsIgnored()
{
    // Format names are case-sensitive.
    QVERIFY(!dragAndDrop(m_canvas, "Screen/ScreenItem", "Shape", QPointF(37, 12)));
    // The payload is a valid type name in both drops, so only the format can be the reason for
    // refusing.
    QVERIFY(!dragAndDrop(m_canvas, "text/plain", "Shape", QPointF(37, 12)));
    QVERIFY(m_canvas->allItems().isEmpty());
    QVERIFY(!m_canvas->isEdited());
}

QTEST_MAIN(tst_ItemCreation)
#include "tst_ItemCreation.moc"
