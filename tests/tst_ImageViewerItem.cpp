/*
 * Checks through Qt Test how an image item on a Screen loads, sizes, draws and saves a picture
 * file. Test pictures are painted once in four coloured quarters and stored in a temporary folder
 * that the tests share. A test then makes an item through a faked file dialog or from a JSON
 * record, changes its path or size, and compares the item's geometry, its W, H and Path values and
 * the decoded image. Where drawing matters, the item's content is rendered to an image and single
 * pixels are compared. A good picture sets the item's size, while a failed load leaves size and
 * path as they are but drops the picture.
 */
#include "ModalDialogAnswer.h"
#include "content/ImageViewerItem.h"
#include "content/PictureReader.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "settings/FilePathEdit.h"

#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {
// A picture of four coloured quarters, so that stretching shows in both directions.
QImage quarters(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The right and lower quarters take what is left after halving, so an odd size is still fully
    // covered. For 50 x 20 the borders lie at x = 25 and y = 10.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::blue);
    painter.fillRect(0, h, w, size.height() - h, Qt::green);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

// Paints the widget and its children without the window background flag, so pixels that nothing
// draws on stay transparent. isBlank relies on this to tell an empty item from one that shows a
// picture.
QImage rendered(QWidget *content)
{
    QImage image(content->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    content->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool isBlank(const QImage &image)
{
    // The format is copied along with the size because images of different formats compare as
    // unequal, even when both are fully transparent.
    QImage empty(image.size(), image.format());
    empty.fill(Qt::transparent);
    return image == empty;
}

// Equal but for what lossy compression changes.
bool isNear(const QColor &actual, const QColor &expected)
{
    return qAbs(actual.red() - expected.red()) <= 12
        && qAbs(actual.green() - expected.green()) <= 12
        && qAbs(actual.blue() - expected.blue()) <= 12 && actual.alpha() == 255;
}

// Replaces whatever the file held, so a test can write the same path twice. The bytes are on disk
// on return because the QFile closes as it goes out of scope. The function returns void because
// QVERIFY and QCOMPARE leave it with a bare return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}
}

class tst_ImageViewerItem : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot before the others, and each slot ending in _data before the test of
    // the same name, which then runs once per row.
    void initTestCase();
    void newItemTakesThePictureSize_data();
    void newItemTakesThePictureSize();
    void cancelledDialogLeavesAnEmptyItem();
    void resizingStretchesThePicture();
    void choosingAgainResetsTheNaturalSize();
    void badPictureKeepsTheItemEmpty_data();
    void badPictureKeepsTheItemEmpty();
    void decodeLimit();
    void itemsShareOneDecodedFile();
    void recordRoundTrip();
    void documentWithAMissingPicture();
    void appearsOnTheCanvasPicture();
    void panelPathEditorLoadsPictures();

private:
    ImageViewerItem *newImageItem(Screen &screen, const QString &answer);

    // Lives as long as the test object and removes its files at the end. The tests share the
    // folder, so a new file name must not clash with one that a test expects to be missing, such
    // as gone.png or moved-away.png.
    QTemporaryDir m_dir;
    QString m_small; // 50 x 20
    QString m_large; // 1000 x 600
    QString m_other; // 30 x 60, BMP
};

void tst_ImageViewerItem::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_small = m_dir.filePath("small.png");
    m_large = m_dir.filePath("large.png");
    m_other = m_dir.filePath("other.bmp");
    QVERIFY(quarters(QSize(50, 20)).save(m_small));
    QVERIFY(quarters(QSize(1000, 600)).save(m_large));
    QVERIFY(quarters(QSize(30, 60)).save(m_other));
    // JPEG is lossy, so this picture needs the tolerance of isNear; the high quality keeps the
    // colour error small.
    QVERIFY(quarters(QSize(64, 48)).save(m_dir.filePath("photo.jpg"), "JPEG", 95));
}

// Adds an item as a user would and answers the file dialog that this opens; an empty answer stands
// for cancelling. Gives null when no dialog came up, when its title differs or when the new
// content is of another type, so callers check the result before use.
ImageViewerItem *tst_ImageViewerItem::newImageItem(Screen &screen, const QString &answer)
{
    QString title;
    // Must be set up before newItem, because the dialog opens and is answered inside that call.
    ModalDialogAnswer dialog(ModalDialogAnswer::chooseFile(answer, &title));
    screen.newItem("Image Viewer");
    if (!dialog.answered() || title != "Select any file...")
        return nullptr;
    return qobject_cast<ImageViewerItem *>(screen.allItems().last()->content());
}

void tst_ImageViewerItem::newItemTakesThePictureSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    // Each side is capped on its own: 1000 becomes 800 and 600 becomes 400. Keeping the
    // proportions would have given about 667 x 400.
    QTest::newRow("larger than the canvas: capped at 800 x 400") << "large.png" << QSize(800, 400);
    QTest::newRow("50 x 20") << "small.png" << QSize(50, 20);
    QTest::newRow("bmp, 30 x 60") << "other.bmp" << QSize(30, 60);
    QTest::newRow("jpeg, 64 x 48") << "photo.jpg" << QSize(64, 48);
}

void tst_ImageViewerItem::newItemTakesThePictureSize()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    const QString path = m_dir.filePath(file);
    ImageViewerItem *image = newImageItem(screen, path);
    QVERIFY(image);
    ScreenItem *item = screen.allItems().last();
    QCOMPARE(item->getMyName(), QString("Image 0"));
    QCOMPARE(item->geometry(), QRect(QPoint(0, 0), size));
    QCOMPARE(image->getValue("W").toInt(), size.width());
    QCOMPARE(image->getValue("H").toInt(), size.height());
    QCOMPARE(image->getValue("Path").toString(), path);
    QVERIFY(!image->image().isNull());
    // The content may get its size later than the item around it, once events are processed, so
    // this waits instead of comparing at once. Rendering earlier could use the old size.
    QTRY_COMPARE(image->size(), size);
    const QImage picture = rendered(image);
    QVERIFY(isNear(picture.pixelColor(0, 0), Qt::red));
    QVERIFY(isNear(picture.pixelColor(size.width() - 1, size.height() - 1), Qt::yellow));
}

void tst_ImageViewerItem::cancelledDialogLeavesAnEmptyItem()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    ImageViewerItem *image = newImageItem(screen, QString());
    QVERIFY(image);
    QCOMPARE(screen.allItems().size(), 1);
    // The item is still created, at the size it has when no picture sets one.
    QCOMPARE(screen.allItems().first()->geometry(), QRect(0, 0, 100, 50));
    QCOMPARE(image->getValue("Path").toString(), QString());
    QVERIFY(image->image().isNull());
}

void tst_ImageViewerItem::resizingStretchesThePicture()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    ImageViewerItem *image = newImageItem(screen, m_small);
    QVERIFY(image);
    ScreenItem *item = screen.allItems().last();
    item->resize(100, 80);
    QCOMPARE(image->getValue("W").toInt(), 100);
    QCOMPARE(image->getValue("H").toInt(), 80);
    QTRY_COMPARE(image->size(), QSize(100, 80));

    // Twice as wide, four times as high: the quarters stay quarters.
    const QImage picture = rendered(image);
    // The source borders at x = 25 and y = 10 move to 25 * 2 = 50 and 10 * 4 = 40, so these four
    // pixels touch the crossing from each side. The exact comparison also shows that scaling
    // blends no colours there.
    QCOMPARE(picture.pixelColor(49, 39), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(50, 39), QColor(Qt::blue));
    QCOMPARE(picture.pixelColor(49, 40), QColor(Qt::green));
    QCOMPARE(picture.pixelColor(50, 40), QColor(Qt::yellow));
    QCOMPARE(picture.pixelColor(99, 79), QColor(Qt::yellow));
    // The decoded picture itself keeps its natural size.
    QCOMPARE(image->image().size(), QSize(50, 20));
}

void tst_ImageViewerItem::choosingAgainResetsTheNaturalSize()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    ImageViewerItem *image = newImageItem(screen, m_small);
    QVERIFY(image);
    ScreenItem *item = screen.allItems().last();
    item->resize(300, 200);
    QCOMPARE(image->getValue("W").toInt(), 300);

    // Setting the path it already has must still load the file and reset the size, so an unchanged
    // value may not be skipped.
    image->setValue("Path", m_small);
    QCOMPARE(item->size(), QSize(50, 20));
    QCOMPARE(image->getValue("W").toInt(), 50);
    QCOMPARE(image->getValue("H").toInt(), 20);

    // Another picture replaces the first.
    image->setValue("Path", m_other);
    QCOMPARE(item->size(), QSize(30, 60));
    QCOMPARE(image->image().size(), QSize(30, 60));
}

void tst_ImageViewerItem::badPictureKeepsTheItemEmpty_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // written to the file first, unless null

    QFile small(m_small);
    QVERIFY(small.open(QIODevice::ReadOnly));
    // Real PNG bytes, cut short below to make damaged files that still start correctly.
    const QByteArray png = small.readAll();

    // A null array means that nothing is written, so the path stays as it is. The "empty file" row
    // passes an empty but non-null array, which does create a file of zero bytes.
    QTest::newRow("missing file") << "gone.png" << QByteArray();
    QTest::newRow("empty path") << "" << QByteArray();
    QTest::newRow("a folder") << "." << QByteArray();
    QTest::newRow("empty file") << "empty.png" << QByteArray("");
    QTest::newRow("not a picture") << "notes.png" << QByteArray("these are not pixels\n");
    QTest::newRow("truncated png") << "truncated.png" << png.left(png.size() / 2);
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes: the size can be read, but no
    // pixels follow.
    QTest::newRow("png header only") << "header.png" << png.left(33);
    // Without its suffix the name names no file, even though "small.png" is there.
    QTest::newRow("name without its suffix") << "small" << QByteArray();
}

void tst_ImageViewerItem::badPictureKeepsTheItemEmpty()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    const QString path = file.isEmpty() ? QString() : m_dir.filePath(file);
    if (!bytes.isNull())
        writeFile(path, bytes);

    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Starts from a loaded picture and a size of its own, so the test shows both that the old
    // picture goes and that the size stays. A fresh empty item could show neither.
    ImageViewerItem *image = newImageItem(screen, m_large);
    QVERIFY(image);
    ScreenItem *item = screen.allItems().last();
    item->resize(70, 30);

    image->setValue("Path", path);
    QVERIFY(image->image().isNull());
    QCOMPARE(item->size(), QSize(70, 30));
    QCOMPARE(image->getValue("W").toInt(), 70);
    QCOMPARE(image->getValue("H").toInt(), 30);
    // The path is kept and saved just as it was set, though nothing could be loaded from it.
    QCOMPARE(image->getValue("Path").toString(), path);
    QCOMPARE(image->toJson().value("Path").toString(), path);
    QTRY_COMPARE(image->size(), QSize(70, 30));
    QVERIFY(isBlank(rendered(image)));
}

void tst_ImageViewerItem::decodeLimit()
{
    // 8192 x 8192 is still accepted, and one more column is not. 70000 x 70000 is 4,900,000,000
    // pixels, more than 32 bits can count, so a product in that width would wrap.
    QVERIFY(PictureReader::isAcceptableSize(QSize(8192, 8192)));
    QVERIFY(!PictureReader::isAcceptableSize(QSize(8193, 8192)));
    QVERIFY(!PictureReader::isAcceptableSize(QSize(70000, 70000)));

    // A small, complete file whose picture is far beyond the limit: the library alone
    // would decode it.
    const QString path = m_dir.filePath("huge.png");
    {
        // One bit per pixel keeps this at 12000 * 12000 / 8 = 18,000,000 bytes in memory, and the
        // block frees it before the item is made. The uniform content compresses to under 1 MB, so
        // the refusal can't come from the size of the file.
        QImage huge(12000, 12000, QImage::Format_Mono);
        huge.fill(0);
        QVERIFY(huge.save(path));
    }
    QVERIFY(QFileInfo(path).size() < 1024 * 1024);

    Screen screen;
    screen.setFixedSize(800, 400);
    ImageViewerItem *image = newImageItem(screen, path);
    QVERIFY(image);
    QVERIFY(image->image().isNull());
    QCOMPARE(screen.allItems().last()->size(), QSize(100, 50));
    QCOMPARE(image->getValue("Path").toString(), path);

    // A GIF is decoded onto its logical screen, whatever the size of its one pixel.
    const QString gif = m_dir.filePath("huge-screen.gif");
    // The length is given because the literal contains zero bytes, at which QByteArray would
    // otherwise stop.
    QByteArray bytes("GIF89a\x28\x23\x28\x23\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                     "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
        35);
    writeFile(gif, bytes);
    // The reader reports the size of the frame, not of the screen, so a limit checked against this
    // value alone would let the file through.
    QCOMPARE(QImageReader(gif).size(), QSize(1, 1));
    image->setValue("Path", gif);
    QVERIFY(image->image().isNull());
    QCOMPARE(screen.allItems().last()->size(), QSize(100, 50));
    // The same picture on a screen of its own size reads.
    bytes[6] = 1;
    bytes[7] = 0;
    bytes[8] = 1;
    bytes[9] = 0;
    writeFile(gif, bytes);
    image->setValue("Path", gif);
    QCOMPARE(image->image().size(), QSize(1, 1));
}

void tst_ImageViewerItem::itemsShareOneDecodedFile()
{
    const QString path = m_dir.filePath("shared.bmp");
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(path));
    const qint64 bytes = QFileInfo(path).size();
    Screen screen;
    screen.setFixedSize(800, 400);
    const QJsonObject record { { "Type", "Image Viewer" }, { "Path", path }, { "X", 0 }, { "Y", 0 },
        { "W", 40 }, { "H", 40 } };
    auto *first = qobject_cast<ImageViewerItem *>(screen.createItemFromJson(record)->content());
    auto *second = qobject_cast<ImageViewerItem *>(screen.createItemFromJson(record)->content());
    QVERIFY(first && second);
    // Equal addresses mean one shared pixel buffer, not just equal pictures. constBits is used
    // because bits would detach the image and give it a copy of its own.
    QCOMPARE(first->image().constBits(), second->image().constBits());

    // The file changes on disk, at the same size: the next item reads it anew.
    QImage green(40, 40, QImage::Format_RGB32);
    green.fill(Qt::green);
    QVERIFY(green.save(path));
    // BMP pixels are stored uncompressed here, so the same dimensions give the same file size.
    // Only the modification time can then reveal the change.
    QCOMPARE(QFileInfo(path).size(), bytes);
    {
        QFile file(path);
        // setFileTime needs an open file, and ReadWrite opens it without truncating the picture
        // just saved.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Ten seconds ahead, so that the time differs even if both saves fall within one tick of a
        // coarse file clock.
        QVERIFY(file.setFileTime(
            QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    }
    auto *third = qobject_cast<ImageViewerItem *>(screen.createItemFromJson(record)->content());
    QCOMPARE(third->image().pixelColor(0, 0), QColor(Qt::green));
    // Reading the file anew must not touch the picture that earlier items already hold.
    QCOMPARE(first->image().pixelColor(0, 0), QColor(Qt::red));

    // Another size of the file is another file, whatever its time.
    const QDateTime time = QFileInfo(path).lastModified();
    // The copied area reaches one column past the 40-pixel image, which makes a 41 x 40 picture
    // and thus a larger file.
    QVERIFY(red.copy(0, 0, 41, 40).save(path));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    auto *fourth = qobject_cast<ImageViewerItem *>(screen.createItemFromJson(record)->content());
    QCOMPARE(fourth->image().size(), QSize(41, 40));
}

void tst_ImageViewerItem::recordRoundTrip()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    const QJsonObject record { { "Type", "Image Viewer" }, { "ScreenItemName", "Image 3" },
        { "Path", m_small }, { "X", 10 }, { "Y", 20 }, { "W", 200 }, { "H", 40 } };
    ScreenItem *item = screen.createItemFromJson(record);
    QVERIFY(item);
    // The stored size wins over the natural size that loading the path sets.
    QCOMPARE(item->geometry(), QRect(10, 20, 200, 40));
    auto *image = qobject_cast<ImageViewerItem *>(item->content());
    QVERIFY(image);
    QCOMPARE(image->image().size(), QSize(50, 20));
    // QJsonObject keeps its keys sorted, so the texts match whatever the order of insertion. The
    // comparison also fails if the item writes a key that the record lacks.
    QCOMPARE(QJsonDocument(item->toJson()).toJson(), QJsonDocument(record).toJson());

    // A duplicate is built from the same record.
    ScreenItem *copy = screen.createItemFromJson(item->toJson());
    QVERIFY(copy);
    // The whole record matches, including the name "Image 3", so loading doesn't rename an item
    // whose name is already taken.
    QCOMPARE(QJsonDocument(copy->toJson()).toJson(), QJsonDocument(record).toJson());
    QCOMPARE(copy->geometry().size(), QSize(200, 40));
}

void tst_ImageViewerItem::documentWithAMissingPicture()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    const QString gone = m_dir.filePath("moved-away.png");
    ScreenItem *item = screen.createItemFromJson({ { "Type", "Image Viewer" }, { "Path", gone },
        { "X", 5 }, { "Y", 6 }, { "W", 70 }, { "H", 30 } });
    QVERIFY(item);
    QCOMPARE(item->geometry(), QRect(5, 6, 70, 30));
    QTRY_COMPARE(item->content()->size(), QSize(70, 30));
    QVERIFY(isBlank(rendered(item->content())));
    // The path survives, so saving the document again doesn't lose the reference to the picture.
    QCOMPARE(item->toJson().value("Path").toString(), gone);
}

void tst_ImageViewerItem::appearsOnTheCanvasPicture()
{
    Screen screen;
    screen.setFixedSize(300, 200);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    ScreenItem *item = screen.createItemFromJson({ { "Type", "Image Viewer" }, { "Path", m_small },
        { "X", 40 }, { "Y", 30 }, { "W", 100 }, { "H", 40 } });
    QVERIFY(item);
    QTRY_COMPARE(item->content()->size(), QSize(100, 40));
    screen.goToRenderMode();
    const QImage picture = screen.grab().toImage();
    // The item covers x from 40 to 139 and y from 30 to 69. The first two pixels are its opposite
    // corners, and the third is one column to the right of it, where the canvas shows black.
    QCOMPARE(picture.pixelColor(40, 30), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(139, 69), QColor(Qt::yellow));
    QCOMPARE(picture.pixelColor(140, 69), QColor(Qt::black));
}

void tst_ImageViewerItem::panelPathEditorLoadsPictures()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    ImageViewerItem *image = newImageItem(screen, QString());
    QVERIFY(image);
    ScreenItem *item = screen.allItems().last();
    QWidget panel;
    image->buildSettingsPanel(&panel);

    QStringList keys;
    for (VariableEdit *editor : image->editors())
        keys << editor->getKey();
    // The order matters: the next step takes the first editor as the path editor.
    QCOMPARE(keys, QStringList({ "Path", "X", "Y", "W", "H" }));
    auto *path = qobject_cast<FilePathEdit *>(image->editors().first());
    QVERIFY(path);
    auto *tree = panel.findChild<QTreeWidget *>();
    QVERIFY(tree);
    // The second top-level node of the tree holds these editors: its first child carries a frame
    // with a grid, and the path editor sits in row 0, column 1.
    auto *basic = qobject_cast<QFrame *>(tree->itemWidget(tree->topLevelItem(1)->child(0), 0));
    QVERIFY(basic);
    auto *grid = qobject_cast<QGridLayout *>(basic->layout());
    QVERIFY(grid);
    QCOMPARE(grid->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(grid->itemAtPosition(0, 1)->widget(), path);

    // The "..." button.
    {
        QString title;
        // Has to exist before the click, since the dialog opens and is answered while the click is
        // being handled.
        ModalDialogAnswer dialog(ModalDialogAnswer::chooseFile(m_small, &title));
        QTest::mouseClick(path->button(), Qt::LeftButton);
        QVERIFY(dialog.answered());
        QCOMPARE(title, QString("Select any file..."));
    }
    QCOMPARE(image->getValue("Path").toString(), m_small);
    QCOMPARE(item->size(), QSize(50, 20));

    // Typing: every keystroke tries to load; the picture comes with the last one.
    const QString typed = m_other;
    path->lineEdit()->clear();
    // The path without its last letter, ending in "other.bm", names no file. The picture from the
    // dialog is gone by now, but its 50 x 20 size stays, as after any failed load.
    QTest::keyClicks(path->lineEdit(), typed.left(typed.size() - 1));
    QVERIFY(image->image().isNull());
    QCOMPARE(item->size(), QSize(50, 20));
    QTest::keyClicks(path->lineEdit(), typed.right(1));
    QCOMPARE(image->getValue("Path").toString(), typed);
    QCOMPARE(image->image().size(), QSize(30, 60));
    QCOMPARE(item->size(), QSize(30, 60));
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a .cpp file rather than in a header.
QTEST_MAIN(tst_ImageViewerItem)
#include "tst_ImageViewerItem.moc"
