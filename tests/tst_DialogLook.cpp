/*
 * Checks what the style sheet's rules for Qt's dialogs do: they must change nothing in the main
 * window, and with them Qt's own dialogs must be dark and keep Qt's layout. The first test
 * pictures the window with the full sheet, with the sheet cut short and with the full sheet again,
 * and compares the pictures. The second opens one dialog per row, measures it from within the
 * script that then rejects it, and compares the measurements afterwards.
 */
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenSettings.h"

#include <QColorDialog>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPushButton>
#include <QSizeGrip>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {
const QColor panelColor("#454545");
const QColor borderColor("#808080");

QString sheetText()
{
    QFile file(":/assets/style/style.qss");
    // qFatal ends the whole run, so no test goes on to compare pictures made with an empty sheet.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the style sheet is missing");
    return QString::fromUtf8(file.readAll());
}

// The sheet without its rules for Qt's own dialogs, which come last.
QString sheetWithoutDialogRules()
{
    const QString sheet = sheetText();
    // Everything from this marker to the end is dropped, so a rule for the program's own widgets
    // has to stand before it. The search is for the exact text, including case.
    const int start = sheet.indexOf("/* Qt's own dialogs");
    if (start < 0)
        qFatal("the style sheet has no rules for Qt's dialogs");
    return sheet.left(start);
}

// The window's picture once it has taken in every change asked of it: the events waiting are
// handled until two pictures in a row agree, for at most a minute. However slow the machine,
// the picture is the finished one.
QImage settledPicture(QWidget &window)
{
    QImage picture = window.grab().toImage();
    QElapsedTimer waited;
    waited.start();
    // A window that keeps changing does not fail here: after the minute the last picture is
    // returned and the caller's comparison decides.
    while (waited.elapsed() < 60000) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QImage next = window.grab().toImage();
        if (next == picture)
            break;
        picture = next;
    }
    return picture;
}

// Whether the right end of the tool button, between its icon and its border, shows only the
// button's own background: the program's arrow image for its own tool buttons stays out of dialogs.
bool rightEndIsPlain(QToolButton *button)
{
    const QImage image = button->grab().toImage();
    // One pixel stands for the background and four columns are compared with it: for a button 30
    // wide and 24 high, x 24 to 27 and y 4 to 19. The rim is left out so that the border does not
    // count as a mark. A button less than 9 high has no rows to compare and passes.
    const QRgb background = image.pixel(image.width() - 4, 4);
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = image.width() - 6; x < image.width() - 2; ++x) {
            if (image.pixel(x, y) != background)
                return false;
        }
    }
    return true;
}

// What a dialog looked like while it was open.
struct Look
{
    // Only values are kept, no pointers to widgets, so a look can still be read when its dialog is
    // gone.
    QColor background;
    QStringList centredEdits;
    QStringList toolButtonsWithArrow;
    bool lastButtonWhole = true;
};

Look lookOf(QWidget *dialog)
{
    Look look;
    const QImage image = dialog->grab().toImage();
    // A colour made from a pixel value is opaque, whatever the pixel's alpha, and so can equal
    // panelColor.
    look.background = image.pixel(2, 2);
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
        // A spin box contains a line edit of its own. It is passed over here because the next loop
        // asks the spin box itself.
        if (edit->isVisible() && !qobject_cast<QSpinBox *>(edit->parentWidget())
            && !(edit->alignment() & Qt::AlignLeft))
            look.centredEdits.append(edit->objectName());
    }
    for (QSpinBox *box : dialog->findChildren<QSpinBox *>()) {
        if (box->isVisible() && !(box->alignment() & Qt::AlignLeft))
            look.centredEdits.append(box->objectName());
    }
    for (QToolButton *button : dialog->findChildren<QToolButton *>()) {
        if (button->isVisible() && !rightEndIsPlain(button))
            look.toolButtonsWithArrow.append(button->objectName());
    }
    // The size grip sits in the corner over the last button: the button's border shows
    // through it all the way down.
    auto *grip = dialog->findChild<QSizeGrip *>();
    // Without a visible grip nothing is checked and lastButtonWhole stays true.
    if (grip && grip->isVisible()) {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            // A button's geometry is relative to its parent, while the picture's pixels count from
            // the dialog's corner, so the rectangle is moved over first.
            const QRect area
                = button->geometry().translated(button->parentWidget()->mapTo(dialog, QPoint()));
            if (!button->isVisible() || !area.intersects(grip->geometry()))
                continue;
            // For a button whose rows run from 100 to 123, rows 111 to 119 of its last column are
            // read: the lower half, stopping short of the corner.
            for (int y = area.center().y(); y < area.bottom() - 3; ++y) {
                if (QColor(image.pixel(area.right(), y)) != borderColor)
                    look.lastButtonWhole = false;
            }
        }
    }
    return look;
}
}

class tst_DialogLook : public QObject
{
    Q_OBJECT
private slots:
    void dialogRulesLeaveTheProgramsWidgetsAlone_data();
    void dialogRulesLeaveTheProgramsWidgetsAlone();
    void qtDialogsAreDarkAndAsQtLaysThemOut_data();
    void qtDialogsAreDarkAndAsQtLaysThemOut();
};

void tst_DialogLook::dialogRulesLeaveTheProgramsWidgetsAlone_data()
{
    QTest::addColumn<QString>("type"); // of the item whose panel is open
    QTest::addColumn<QSize>("size");
    QTest::newRow("text, 1600 x 1000") << "Text" << QSize(1600, 1000);
    QTest::newRow("shape, 1600 x 1000") << "Shape" << QSize(1600, 1000);
    QTest::newRow("image, smallest") << "Image Viewer" << QSize();
    QTest::newRow("animation, smallest") << "Animation Viewer" << QSize();
}

void tst_DialogLook::dialogRulesLeaveTheProgramsWidgetsAlone()
{
    QFETCH(QString, type);
    QFETCH(QSize, size);
    MainWindow window;
    // The rows with a default QSize, which is invalid, get the window's minimum size.
    window.resize(size.isValid() ? size : window.minimumSize());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Screen *screen = window.screen();
    screen->createItemFromJson({ { "Type", "Text" }, { "X", 400 }, { "Y", 200 } });
    ScreenItem *item = screen->createItemFromJson({ { "Type", type }, { "X", 10 }, { "Y", 10 } });
    QVERIFY(item);
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());

    const QImage installed = settledPicture(window);
    qApp->setStyleSheet(sheetWithoutDialogRules());
    const QImage without = settledPicture(window);
    // The full sheet goes back before anything is compared: a failing QCOMPARE leaves the function
    // at once, and the sheet belongs to the application, so later rows would run with the cut one.
    // Getting the first picture again also shows that switching sheets leaves no trace by itself.
    qApp->setStyleSheet(sheetText());
    QCOMPARE(settledPicture(window), installed);

    QCOMPARE(installed.size(), window.size());
    QCOMPARE(installed, without);
}

void tst_DialogLook::qtDialogsAreDarkAndAsQtLaysThemOut_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("open a layout") << "file";
    QTest::newRow("background colour") << "colour";
    QTest::newRow("failed open") << "message";
}

void tst_DialogLook::qtDialogsAreDarkAndAsQtLaysThemOut()
{
    QFETCH(QString, dialog);
    ShownMainWindow shown;
    Look look;
    QString kind;
    DialogScript dialogs({ [&](QWidget *open) {
        kind = QString::fromLatin1(open->metaObject()->className());
        // The look has to be taken before the dialog is rejected, as lookOf passes over hidden
        // widgets.
        look = lookOf(open);
        DialogScript::reject()(open);
    } },
        &shown.window);
    if (dialog == "file") {
        shown.press(Qt::Key_O);
    } else if (dialog == "colour") {
        auto *button = shown.window.screenSettings()->findChild<QPushButton *>();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        shown.window.openFile(QDir::temp().filePath("no such folder/game.lay"));
    }
    // Without this, a dialog that did not open would leave kind and look at their initial values.
    QCOMPARE(dialogs.seen().size(), 1);
    const QString expected = dialog == "file" ? "QFileDialog"
        : dialog == "colour"                  ? "QColorDialog"
                                              : "QMessageBox";
    QCOMPARE(kind, expected);

    QCOMPARE(look.background, panelColor);
    QCOMPARE(look.centredEdits, QStringList());
    QCOMPARE(look.toolButtonsWithArrow, QStringList());
    QVERIFY(look.lastButtonWhole);
}

QTEST_MAIN(tst_DialogLook)
#include "tst_DialogLook.moc"
