/*
 * Checks the row of size, colour and zoom controls against a canvas in both directions. Binding,
 * opening a document, undo and redo push the canvas's values into the controls, and none of that
 * may count as an edit. Typing, arrow keys and a picked colour travel the other way and change the
 * canvas. The tests tell the two directions apart by isEdited() and by the number of steps on the
 * undo stack. Each test builds its own canvas and row, so they share no state and can run in any
 * order.
 */
#include "app/MainWindow.h"
#include "screen/Screen.h"
#include "screen/ScreenSettings.h"
#include "settings/ColorEdit.h"

#include "TestSupport.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>
#include <QtTest>

namespace {
// Holds no items, so a test that opens it changes only the canvas's size and background.
QJsonObject document(int width, int height, const QString &color = "#000000")
{
    return QJsonObject { { "items", QJsonArray() },
        { "parameters",
            QJsonObject {
                { "Height", height }, { "Width", width }, { "Background Color", color } } } };
}

// A canvas of the start size with its bound settings row, as the main window sets them up.
struct Fixture
{
    // Members are destroyed in reverse order, so the settings row goes first and its pointer to
    // the canvas stays valid for as long as the row lives.
    Screen screen;
    ScreenSettings settings;

    Fixture()
    {
        // The size is set before binding, so the first values the row takes over are 800 and 400.
        screen.setFixedSize(800, 400);
        settings.setScreen(&screen);
    }

    void open(const QJsonObject &doc) { screen.fromJson(doc); }
};

// A pixel of the canvas away from the dot grid.
QColor canvasColor(Screen &screen)
{
    // grab() renders the widget even when it is not on screen. pixel() returns a QRgb, and QColor
    // built from that ignores alpha, so the result compares equal to a plain opaque colour.
    return QColor(screen.grab(QRect(0, 0, 20, 20)).toImage().pixel(5, 5));
}
}

class tst_ScreenSettings : public QObject
{
    Q_OBJECT
private slots:
    void atStart_showsCanvasValues();
    void row_labelsBoxesAndColourInOrder();
    void bindingWritesNothingBack();
    void openingDocument_leavesLayoutUnedited_data();
    void openingDocument_leavesLayoutUnedited();
    void openingNarrowDocument_data();
    void openingNarrowDocument();
    void typedSizeAppliesWhenTypingEnds_data();
    void typedSizeAppliesWhenTypingEnds();
    void boxesStayWithinTenToTenThousand();
    void pickedColourRepaintsAndMarksEdited();
    void rowFollowsTheCanvas();
};

void tst_ScreenSettings::atStart_showsCanvasValues()
{
    MainWindow window;
    ScreenSettings *settings = window.screenSettings();
    QVERIFY(settings);
    QCOMPARE(settings->heightBox()->value(), 400);
    QCOMPARE(settings->widthBox()->value(), 800);
    QCOMPARE(settings->colorEdit()->getValue().toString(), QString("#000000"));
    QCOMPARE(settings->colorEdit()->getKey(), QString("Background Color"));
    // Filling the row while the window is built must not leave a new layout marked as changed.
    QVERIFY(!window.screen()->isEdited());
}

void tst_ScreenSettings::row_labelsBoxesAndColourInOrder()
{
    ScreenSettings settings;
    auto *layout = qobject_cast<QHBoxLayout *>(settings.layout());
    QVERIFY(layout);
    // The eight entries are two label and box pairs at 0 to 3, the colour at 4, the zoom label and
    // box at 5 and 6, and a spacer at 7.
    QCOMPARE(layout->count(), 8);
    auto *heightLabel = qobject_cast<QLabel *>(layout->itemAt(0)->widget());
    auto *widthLabel = qobject_cast<QLabel *>(layout->itemAt(2)->widget());
    QVERIFY(heightLabel && widthLabel);
    QCOMPARE(heightLabel->text(), QString("Height"));
    QCOMPARE(widthLabel->text(), QString("Width"));
    QCOMPARE(layout->itemAt(1)->widget(), settings.heightBox());
    QCOMPARE(layout->itemAt(3)->widget(), settings.widthBox());
    QCOMPARE(layout->itemAt(4)->widget(), settings.colorEdit());
    // The view's zoom follows the layout's own settings.
    auto *zoomLabel = qobject_cast<QLabel *>(layout->itemAt(5)->widget());
    QVERIFY(zoomLabel);
    QCOMPARE(zoomLabel->text(), QString("Zoom"));
    QCOMPARE(layout->itemAt(6)->widget(), settings.zoomBox());
    QCOMPARE(settings.zoomBox()->currentText(), QString("100 %"));
    // spacerItem() is null for an entry that holds a widget, so this also proves that the last
    // entry is a real spacer. Being the expanding one, it can take up the surplus width.
    QSpacerItem *spacer = layout->itemAt(7)->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), QSize(10, 50));
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // Unbound, the row shows black and the boxes' lowest value.
    QCOMPARE(settings.colorEdit()->getValue().toString(), QString("#000000"));
    QCOMPARE(settings.widthBox()->value(), 10);
}

void tst_ScreenSettings::bindingWritesNothingBack()
{
    Screen screen;
    // One value lies below the boxes' range and one above it, so both limits are met. A row that
    // answered its own display updates would turn the canvas into 10 x 10000 here.
    screen.setFixedSize(5, 20000);
    screen.setBackgrounColor(QColor("#123456"));
    // Setting the colour is an edit in itself. Clearing that state first makes the last check
    // speak for the binding alone.
    screen.markSaved();
    ScreenSettings settings;
    settings.setScreen(&screen);
    // The boxes show the clamped values; the canvas keeps its own.
    QCOMPARE(settings.widthBox()->value(), 10);
    QCOMPARE(settings.heightBox()->value(), 10000);
    QCOMPARE(screen.size(), QSize(5, 20000));
    QCOMPARE(settings.colorEdit()->getValue().toString(), QString("#123456"));
    QVERIFY(!screen.isEdited());
}

void tst_ScreenSettings::openingDocument_leavesLayoutUnedited_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Against the start size of 800 x 400 the cases change both values, one value and none. The
    // last uses the exact limits of the boxes, which must pass through unclamped.
    QTest::newRow("1024 x 256 after 800 x 400") << 1024 << 256;
    QTest::newRow("only the height differs") << 800 << 256;
    QTest::newRow("same size") << 800 << 400;
    QTest::newRow("smallest and largest") << 10 << 10000;
}

void tst_ScreenSettings::openingDocument_leavesLayoutUnedited()
{
    QFETCH(int, width);
    QFETCH(int, height);

    Fixture f;
    f.open(document(width, height));

    QCOMPARE(f.settings.widthBox()->value(), width);
    QCOMPARE(f.settings.heightBox()->value(), height);
    QCOMPARE(f.screen.size(), QSize(width, height));
    // Showing the opened size is no edit of it.
    QVERIFY(!f.screen.isEdited());
}

void tst_ScreenSettings::openingNarrowDocument_data()
{
    QTest::addColumn<int>("boxBefore");
    // Width 5 ends as 10. From 800 the box has to move; from 10 its value does not change, so the
    // spin box emits no change signal, and the result must be the same without one.
    QTest::newRow("box showed 800") << 800;
    QTest::newRow("box already showed 10") << 10;
}

void tst_ScreenSettings::openingNarrowDocument()
{
    QFETCH(int, boxBefore);

    Fixture f;
    f.open(document(boxBefore, 400));
    // Confirms that the first document really put the box into the state the case is named after.
    QCOMPARE(f.settings.widthBox()->value(), boxBefore);

    f.open(document(5, 400));

    // Reading limits the width already; the panel only shows it, which is no edit.
    QCOMPARE(f.settings.widthBox()->value(), 10);
    QCOMPARE(f.screen.width(), 10);
    QVERIFY(!f.screen.isEdited());
}

void tst_ScreenSettings::typedSizeAppliesWhenTypingEnds_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Enter") << true;
    QTest::newRow("focus leaves the box") << false;
}

// The digits on the way ("3" of "383") never resize the canvas: the typed size is one step
// when the typing ends. The arrows apply at once, each one step.
void tst_ScreenSettings::typedSizeAppliesWhenTypingEnds()
{
    QFETCH(bool, byEnter);
    Screen screen;
    screen.setFixedSize(800, 400);
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    // The row widget owns both children. It is declared after the canvas, so the settings are gone
    // before the canvas is destroyed.
    auto *settings = new ScreenSettings(&row);
    settings->setScreen(&screen);
    // Gives the focus somewhere to go in the same window when typing is to end without Enter.
    auto *other = new QLineEdit(&row);
    layout->addWidget(settings);
    layout->addWidget(other);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    row.activateWindow();
    // Only an active window hands keyboard focus to its widgets, so without this wait the focus
    // case could not be relied on.
    QVERIFY(QTest::qWaitForWindowActive(&row));

    QSpinBox *height = settings->heightBox();
    height->setFocus();
    // Selecting the old 400 makes the first digit replace it; otherwise the digits would be
    // inserted into it.
    height->selectAll();
    QTest::keyClicks(height, "383");
    // The box's text already reads 383 at this point, while the canvas still has its old height.
    QCOMPARE(screen.height(), 400);
    QVERIFY(!screen.isEdited());
    if (byEnter)
        QTest::keyClick(height, Qt::Key_Return);
    else
        other->setFocus();
    // Polls with the event loop running, so a resize that arrives a little later also passes.
    QTRY_COMPARE(screen.height(), 383);
    QCOMPARE(screen.undoStack()->count(), 1);
    QVERIFY(screen.isEdited());

    // 383 becomes 384 and then 385. With the typed size that makes three steps, so one undo leads
    // back to 384, which the box must show.
    QTest::keyClick(height, Qt::Key_Up);
    QTest::keyClick(height, Qt::Key_Up);
    QCOMPARE(screen.size(), QSize(800, 385));
    QCOMPARE(screen.undoStack()->count(), 3);
    screen.undo();
    QCOMPARE(height->value(), 384);
}

void tst_ScreenSettings::boxesStayWithinTenToTenThousand()
{
    Fixture f;
    for (QSpinBox *box : { f.settings.widthBox(), f.settings.heightBox() }) {
        QCOMPARE(box->minimum(), 10);
        QCOMPARE(box->maximum(), 10000);
    }
    QSpinBox *width = f.settings.widthBox();
    width->selectAll();
    QTest::keyClicks(width, "99999");
    QTest::keyClick(width, Qt::Key_Return);
    // Only the bound is checked, because how many of the five nines survive depends on how the
    // spin box treats input beyond its maximum.
    QVERIFY(width->value() <= 10000);
    QVERIFY(f.screen.width() <= 10000);
    width->setValue(10000);
    // Stepping beyond a limit must neither wrap round nor move the canvas past it; the lower end
    // is tried the same way below.
    QTest::keyClick(width, Qt::Key_Up);
    QCOMPARE(f.screen.width(), 10000);
    width->setValue(10);
    QTest::keyClick(width, Qt::Key_Down);
    QCOMPARE(f.screen.width(), 10);
}

void tst_ScreenSettings::pickedColourRepaintsAndMarksEdited()
{
    Fixture f;
    f.screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.screen));
    QCOMPARE(canvasColor(f.screen), QColor(Qt::black));

    QString title;
    // The answer has to be in place before the click, since a modal dialog can hold the click
    // until it is closed.
    DialogScript answer({ [&](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        // Any other dialog is dismissed so that the test can go on. The title then stays empty and
        // the comparison below fails.
        if (!dialog) {
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        // Read while the dialog is open, as it may no longer exist once the click has returned.
        title = dialog->windowTitle();
        dialog->setCurrentColor(QColor("#2050a0"));
        dialog->accept();
    } });
    QTest::mouseClick(f.settings.colorEdit()->button(), Qt::LeftButton);

    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(title, QString("Background Color"));
    // The colour is followed from the canvas's property to the painted pixel and on to the saved
    // document.
    QCOMPARE(f.screen.backgroundColor(), QColor("#2050a0"));
    QCOMPARE(canvasColor(f.screen), QColor("#2050a0"));
    QVERIFY(f.screen.isEdited());
    QCOMPARE(f.screen.toJson().value("parameters").toObject().value("Background Color").toString(),
        QString("#2050a0"));
}

// The row shows the canvas's size and colour after every change of them, undo and redo
// included, and showing them writes nothing back.
void tst_ScreenSettings::rowFollowsTheCanvas()
{
    Fixture f;
    f.open(document(800, 400, "#336699"));
    QCOMPARE(f.settings.colorEdit()->getValue().toString(), QString("#336699"));
    QCOMPARE(f.screen.backgroundColor(), QColor("#336699"));
    QVERIFY(!f.screen.isEdited());

    // Colour and width make two steps in this order, so the first undo takes back the width and
    // the second the colour.
    f.screen.setBackgrounColor(QColor("#ffffff"));
    f.screen.setWidgth(900);
    QCOMPARE(f.settings.colorEdit()->getValue().toString(), QString("#ffffff"));
    QCOMPARE(f.settings.widthBox()->value(), 900);
    f.screen.undo();
    QCOMPARE(f.settings.widthBox()->value(), 800);
    f.screen.undo();
    QCOMPARE(f.settings.colorEdit()->getValue().toString(), QString("#336699"));
    // With both steps undone the canvas is back at the opened document, so it counts as unedited.
    QVERIFY(!f.screen.isEdited());
    f.screen.redo();
    QCOMPARE(f.settings.colorEdit()->getValue().toString(), QString("#ffffff"));
    // count() includes undone steps. If showing a value had pushed a step of its own after an
    // undo, the steps still to be redone would have been dropped and the count would differ.
    QCOMPARE(f.screen.undoStack()->count(), 2);
}

// The generated main() creates the application object that widgets need before the first test
// runs.
QTEST_MAIN(tst_ScreenSettings)
#include "tst_ScreenSettings.moc"
