/*
 * Checks that a content's values, its saved JSON record and the geometry of the ScreenItem frame
 * around it stay in step, for text, shape and image contents and for a minimal probe class. A
 * fresh canvas is shown before each test row, newContent() puts a frame with a content on it, and
 * deleting the canvas afterwards takes both along. Changes enter through setValue(), setValues(),
 * fromJson() or the frame itself, and are then looked for in the record, the values, the frame's
 * geometry and the announced signals.
 */
#include "content/ContentViewer.h"
#include "content/ImageViewerItem.h"
#include "content/Shape.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {
// A content with the base behaviour everywhere it has one; it counts anyValueChanged.
// "Missing" is defined but, unlike every other name, never given an entry.
class ProbeContent final : public ContentViewer
{
public:
    // Writes the entries directly instead of through setValue(), so these assignments do not
    // themselves call anyValueChanged().
    explicit ProbeContent(ScreenItem *frame) : ContentViewer(frame)
    {
        m_values["Type"] = QStringLiteral("Probe");
        m_values["Label"] = QStringLiteral("none");
        // Without a frame the content's own geometry is used. The this-> is needed because the new
        // local already hides the geometry() function within its own initializer.
        const QRect geometry = frame ? frame->geometry() : this->geometry();
        m_values["X"] = geometry.x();
        m_values["Y"] = geometry.y();
        m_values["W"] = geometry.width();
        m_values["H"] = geometry.height();
    }

    int anyValueChangedCalls = 0;

    QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() override
    {
        // "Type" is not listed although it has an entry. Loading a record goes by this list, so
        // the call counts expected further down depend on its length.
        return { { "Label", Parameters::String }, { "X", Parameters::Int },
            { "Y", Parameters::Int }, { "W", Parameters::Int }, { "H", Parameters::Int },
            { "Missing", Parameters::Int } };
    }
    void anyValueChanged() override
    {
        // Counted before the geometry is applied. The tests expect the frame to follow the stored
        // X, Y, W and H, for the probe as for the real contents.
        ++anyValueChangedCalls;
        applyGeometry();
    }
    void storeGeometry(QRect geometry) override { storeAndAnnounceGeometry(geometry); }
    QVariant getMinValue(QString) override { return {}; }
    QVariant getMaxValue(QString) override { return {}; }
    void buildSettingsPanel(QWidget *) override { }
};

QStringList definedNames(ContentViewer *content)
{
    QStringList names;
    for (const auto &definition : content->getValueNameTypeDefinition())
        names << definition.first;
    return names;
}
}

class tst_ContentViewer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordPlacesFrame_data();
    void recordPlacesFrame();
    void setValuesAppliesEveryGeometryKey_data();
    void setValuesAppliesEveryGeometryKey();
    void savingWritesTypeAndDefinedNamesOnly_data();
    void savingWritesTypeAndDefinedNamesOnly();
    void savedRecordLoadsBackUnchanged_data();
    void savedRecordLoadsBackUnchanged();
    void screenItemNameNeverReachesContent();
    void anyValueChangedRunsOncePerChange();
    void missingMembersLoadAsEmptyValues();
    void frameGeometryIsStoredAndAnnounced();
    void recordFollowsChangesAfterItWasWritten_data();
    void recordFollowsChangesAfterItWasWritten();

private:
    ContentViewer *newContent(const QString &kind);

    Screen *m_canvas = nullptr;
};

// Runs before each test function and each of its data rows, so no frame of an earlier row is left
// on the canvas.
void tst_ContentViewer::init()
{
    m_canvas = new Screen;
    m_canvas->setFixedSize(800, 400);
    m_canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_canvas));
}

void tst_ContentViewer::cleanup()
{
    // The frames are children of the canvas and the contents sit in the frames, so this frees them
    // all; tests must not delete them themselves.
    delete m_canvas;
    m_canvas = nullptr;
}

// A frame of 100 x 50 at (0, 0) with the content, built as the canvas's factory does.
ContentViewer *tst_ContentViewer::newContent(const QString &kind)
{
    // The frame gets its size before the content is made, because a content may read the geometry
    // while it is constructed. The probe does, and so starts with X 0, Y 0, W 100 and H 50.
    auto *frame = new ScreenItem(m_canvas);
    frame->resize(100, 50);
    ContentViewer *content = nullptr;
    // A kind that matches none of the names gives a probe, so a misspelt kind in a data row would
    // test the probe without any complaint.
    if (kind == QLatin1String("Text"))
        content = new TextOutput(frame);
    else if (kind == QLatin1String("Shape"))
        content = new Shape(frame);
    else if (kind == QLatin1String("Image Viewer"))
        content = new ImageViewerItem(frame);
    else
        content = new ProbeContent(frame);
    // A child widget added to a parent that is already visible stays hidden until it is shown.
    frame->show();
    content->show();
    return content;
}

void tst_ContentViewer::recordPlacesFrame_data()
{
    // Three other data functions call this one, so a kind added here runs in their tests as well
    // and has to meet their expectations.
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "Text";
    QTest::newRow("base behaviour") << "Probe";
}

void tst_ContentViewer::recordPlacesFrame()
{
    QFETCH(QString, kind);
    ContentViewer *content = newContent(kind);
    // Numbers arrive from a document as doubles.
    const QJsonObject record { { "Type", kind }, { "X", 10 }, { "Y", 20 }, { "W", 200 },
        { "H", 40 } };
    // The result is not checked: for the probe it is false, since "Missing" has no entry to load
    // into.
    content->fromJson(record);

    QCOMPARE(content->frame()->geometry(), QRect(10, 20, 200, 40));
    const QJsonObject saved = content->toJson();
    // The geometry has to come back as JSON numbers, for a text too: the string "10" is not equal
    // to QJsonValue(10).
    QCOMPARE(saved.value("X"), QJsonValue(10));
    QCOMPARE(saved.value("Y"), QJsonValue(20));
    QCOMPARE(saved.value("W"), QJsonValue(200));
    QCOMPARE(saved.value("H"), QJsonValue(40));
}

void tst_ContentViewer::setValuesAppliesEveryGeometryKey_data()
{
    recordPlacesFrame_data();
}

void tst_ContentViewer::setValuesAppliesEveryGeometryKey()
{
    QFETCH(QString, kind);
    ContentViewer *content = newContent(kind);
    // The map is sorted by key, so "H" comes before "W", "X" and "Y". If the frame were resized to
    // 100 x 60 after "H" alone and its answer stored, the old width of 100 would replace the 150
    // still to be applied.
    QVariantMap values = content->getValues();
    values["X"] = 30;
    values["Y"] = 40;
    values["W"] = 150;
    values["H"] = 60;

    // "H" is applied first; the frame's answer must not undo "W", "X" and "Y".
    content->setValues(values);
    QCOMPARE(content->frame()->geometry(), QRect(30, 40, 150, 60));
    QCOMPARE(content->getValue("W").toInt(), 150);
}

void tst_ContentViewer::savingWritesTypeAndDefinedNamesOnly_data()
{
    recordPlacesFrame_data();
}

void tst_ContentViewer::savingWritesTypeAndDefinedNamesOnly()
{
    QFETCH(QString, kind);
    ContentViewer *content = newContent(kind);
    // Names outside the definition may be set, but they must not turn up in the record.
    content->setValue("Not A Parameter", 5);
    content->setValue("Vertical_Bottom", true);

    const QJsonObject record = content->toJson();
    // A JSON object lists its keys sorted, so the expected names are sorted too. For the probe
    // they include "Missing": a defined name is written even when it has no entry.
    QStringList expected = definedNames(content) << "Type";
    expected.sort();
    QCOMPARE(record.keys(), expected);
    QCOMPARE(record.value("Type"), QJsonValue(kind));
}

void tst_ContentViewer::savedRecordLoadsBackUnchanged_data()
{
    recordPlacesFrame_data();
}

void tst_ContentViewer::savedRecordLoadsBackUnchanged()
{
    QFETCH(QString, kind);
    ContentViewer *content = newContent(kind);
    // "Y" is left alone, which is why the copied frame is expected at (120, 0).
    content->setValue("X", 120);
    content->setValue("W", 310);
    content->setValue("H", 77);
    if (kind == QLatin1String("Text")) {
        content->setValue("Text", "<p>Home <b>12</b></p>");
        content->setValue("Text Type", "Home Score");
        content->setValue("Size", 30);
        content->setValue("Font", "DSEG7 Classic");
        content->setValue("Bold", true);
        content->setValue("Underlined", true);
        content->setValue("Align_int", 31);
        content->setValue("Color", "#10a0ff");
        content->setValue("Auto Size", false);
    } else {
        content->setValue("Label", "score");
    }
    const QJsonObject saved = content->toJson();

    // The copy starts from a new content's own values at 100 x 50, so what it shares with the
    // changed original has to come from the record.
    ContentViewer *copy = newContent(kind);
    copy->fromJson(saved);
    // Writing the loaded copy again also catches a value that comes back with another JSON type,
    // such as a number turned into a string.
    QCOMPARE(copy->toJson(), saved);
    QCOMPARE(copy->frame()->geometry(), QRect(120, 0, 310, 77));
}

void tst_ContentViewer::screenItemNameNeverReachesContent()
{
    ContentViewer *content = newContent("Text");
    QJsonObject record = content->frame()->toJson();
    // A frame without a name still writes the member, as an empty string.
    QCOMPARE(record.value("ScreenItemName"), QJsonValue(QString()));
    record["ScreenItemName"] = "Home Score";
    record["X"] = 44;

    ContentViewer *copy = newContent("Text");
    // Loaded through the frame, which keeps the name for itself and adds it again when it writes
    // its own record.
    copy->frame()->fromJson(record);
    QCOMPARE(copy->frame()->getMyName(), QStringLiteral("Home Score"));
    QCOMPARE(copy->frame()->x(), 44);
    QVERIFY(!copy->getValues().contains("ScreenItemName"));
    QVERIFY(!copy->toJson().contains("ScreenItemName"));
    QCOMPARE(copy->frame()->toJson().value("ScreenItemName"), QJsonValue("Home Score"));
}

void tst_ContentViewer::anyValueChangedRunsOncePerChange()
{
    auto *probe = static_cast<ProbeContent *>(newContent("Probe"));
    // Drops whatever calls were made while the content was created and shown.
    probe->anyValueChangedCalls = 0;

    probe->setValues(probe->getValues());
    // The map holds six entries, yet applying it as a whole counts as one change.
    QCOMPARE(probe->anyValueChangedCalls, 1);

    probe->setValue("Label", "home");
    QCOMPARE(probe->anyValueChangedCalls, 2);
    QCOMPARE(probe->getValue("Label"), QVariant("home"));
    // An unknown name gives an invalid QVariant rather than an empty string or zero.
    QVERIFY(!probe->getValue("Nothing").isValid());

    // Loading its own record: one pass per applied name and one at the end. "Missing" has
    // no entry, is skipped and makes the result false.
    probe->anyValueChangedCalls = 0;
    QVERIFY(!probe->fromJson(probe->toJson()));
    // The five are Label, X, Y, W and H. "Type" is in the record but not in the definition, so it
    // adds no pass.
    QCOMPARE(probe->anyValueChangedCalls, 5 + 1);
    QVERIFY(!probe->getValues().contains("Missing"));
}

void tst_ContentViewer::missingMembersLoadAsEmptyValues()
{
    ContentViewer *content = newContent("Text");
    content->fromJson(QJsonObject { { "Type", "Text" }, { "X", 5 }, { "Y", 6 } });

    // The absent "W" and "H" load as 0; the frame does not keep its earlier 100 x 50.
    QCOMPARE(content->frame()->geometry(), QRect(5, 6, 0, 0));
    auto *text = static_cast<TextOutput *>(content);
    // What an absent member becomes depends on the value: text, bold and size turn into empty
    // strings, the alignment number into 0 and the alignment toggle into false.
    QCOMPARE(text->getValue("Text"), QVariant(QString()));
    QCOMPARE(text->getValue("Bold"), QVariant(QString()));
    QCOMPARE(text->getValue("Align_int"), QVariant(0));
    QCOMPARE(text->getValue("Vertical_Center"), QVariant(false));
    QCOMPARE(content->toJson().value("Size"), QJsonValue(QString()));
}

void tst_ContentViewer::frameGeometryIsStoredAndAnnounced()
{
    auto *probe = static_cast<ProbeContent *>(newContent("Probe"));
    ScreenItem *frame = probe->frame();
    // The spies are attached after the setup, so they see just the signals caused by the move.
    QSignalSpy contentSpy(probe, &ContentViewer::valueChanged);
    QSignalSpy frameSpy(frame, &ScreenItem::valueChanged);

    frame->move(30, 40);

    // A move changes only the position, yet all four values are announced, in the order X, Y, W, H
    // and with the size still 100 x 50.
    QCOMPARE(contentSpy.count(), 4);
    const QStringList keys = { "X", "Y", "W", "H" };
    const QList<int> values = { 30, 40, 100, 50 };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(contentSpy.at(i).at(0).toString(), keys.at(i));
        // The type is checked on its own because toInt() would accept the string "30" as well.
        QCOMPARE(contentSpy.at(i).at(1).userType(), int(QMetaType::Int));
        QCOMPARE(contentSpy.at(i).at(1).toInt(), values.at(i));
        QCOMPARE(probe->getValues().value(keys.at(i)), QVariant(values.at(i)));
    }
    // The frame re-announces what its content announces.
    QCOMPARE(frameSpy.count(), 4);
}

void tst_ContentViewer::recordFollowsChangesAfterItWasWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");
    // Four kinds with five changes each give 20 rows, and the three rows after the loop make 23.
    for (const char *kind : { "Shape", "Image Viewer", "Probe", "Text" }) {
        const QByteArray name(kind);
        QTest::newRow(name + ", frame moved") << kind << "move" << "X" << QJsonValue(30);
        QTest::newRow(name + ", frame resized") << kind << "resize" << "H" << QJsonValue(70);
        QTest::newRow(name + ", value set") << kind << "setValue" << "W" << QJsonValue(120);
        QTest::newRow(name + ", values set") << kind << "setValues" << "Y" << QJsonValue(15);
        QTest::newRow(name + ", record read") << kind << "fromJson" << "X" << QJsonValue(44);
    }
    // "figure" has no branch of its own in the test: it ends in the last else, which sets "Shape"
    // to "Square". A new change name without a branch would land there too.
    QTest::newRow("Shape, figure set") << "Shape" << "figure" << "Shape" << QJsonValue("Square");
    // A text's alignment is held apart from its values, and its record writes every value
    // as text: a kept record must follow both.
    QTest::newRow("Text, alignment toggled") << "Text" << "toggles" << "Align_int" << QJsonValue(31);
    // Set as the number 24, expected in the record as the string "24".
    QTest::newRow("Text, size set as a number") << "Text" << "size" << "Size" << QJsonValue("24");
}

// Copying and saving write a record many times: every change after one was written shows in
// the next, whichever way it reached the content.
void tst_ContentViewer::recordFollowsChangesAfterItWasWritten()
{
    QFETCH(QString, kind);
    QFETCH(QString, change);
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);
    ContentViewer *content = newContent(kind);
    ScreenItem *frame = content->frame();
    // The record has to be written once before the change, otherwise a kept record that has gone
    // stale could not show up.
    const QJsonObject before = frame->toJson();
    // Two writes with no change between them must agree; the same is checked again after the
    // change.
    QCOMPARE(content->toJson(), content->toJson());

    if (change == QLatin1String("move")) {
        frame->move(30, 5);
    } else if (change == QLatin1String("resize")) {
        frame->resize(100, 70);
    } else if (change == QLatin1String("setValue")) {
        content->setValue("W", 120);
    } else if (change == QLatin1String("setValues")) {
        QVariantMap values = content->getValues();
        values["Y"] = 15;
        content->setValues(values);
    } else if (change == QLatin1String("fromJson")) {
        // Only "X" differs from the record just written, so the content reads back its own values
        // for everything else.
        QJsonObject record = before;
        record["X"] = 44;
        content->fromJson(record);
    } else if (change == QLatin1String("toggles")) {
        // The two toggles are not looked for themselves; their effect is expected in "Align_int".
        content->setValue("Vertical_Top", true);
        content->setValue("Horizontal_Right", true);
    } else if (change == QLatin1String("size")) {
        content->setValue("Size", 24);
    } else {
        content->setValue("Shape", "Square");
    }

    // Read through the frame, so a stale record kept at either level, frame or content, would be
    // noticed.
    const QJsonObject after = frame->toJson();
    QCOMPARE(after.value(key), expected);
    // Guards against a row whose expected value was already in the first record and which would
    // pass without any change.
    QVERIFY(after != before);
    QCOMPARE(content->toJson(), content->toJson());
}

QTEST_MAIN(tst_ContentViewer)
#include "tst_ContentViewer.moc"
