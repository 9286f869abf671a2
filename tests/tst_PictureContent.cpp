/*
 * Checks still-picture and animation items on real Screen objects, from creation through the file
 * dialog or a JSON record to the pixels they paint. The picture files come from here: Qt saves the
 * PNG, BMP and JPEG ones, while the GIFs are encoded byte by byte with a small LZW writer.
 * initTestCase has to run first, because the tests and some data functions use the paths and files
 * it leaves in the shared temporary directory. A typical test makes a Screen, gets an item through
 * newPictureItem or createItemFromJson, changes its path or size, then compares values, records
 * and rendered pixels. Tests that need a damaged, oversized or changing file write it under a name
 * of their own.
 */
#include "TestSupport.h"

#include "content/AnimationViewer.h"
#include "content/ImageViewerItem.h"
#include "content/PictureReader.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "settings/FilePathEdit.h"

#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QImageReader>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {
// These strings go both into Screen::newItem and into the Type field of the records, so they have
// to match the names the screen knows its item types by.
const QString imageType = "Image Viewer";
const QString animationType = "Animation Viewer";

// A picture of four coloured quarters, so that stretching shows in both directions.
QImage quarters(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The halves round down and the right and bottom fills take what is left, so an odd size
    // leaves no pixel uninitialised. For 50 x 20 the red quarter covers x 0 to 24 and y 0 to 9,
    // and yellow begins at (25, 10).
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::blue);
    painter.fillRect(0, h, w, size.height() - h, Qt::green);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

// The content's own picture, without the marks of its frame that it paints above itself.
QImage rendered(ContentViewer *content)
{
    QImage image(content->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Starting from transparent lets isBlank tell a content
    // that painted nothing from one that did.
    image.fill(Qt::transparent);
    ScreenItem *frame = content->frame();
    if (frame)
        frame->leaveMarksOut(true);
    // DrawChildren without DrawWindowBackground leaves the widget's own background out, which
    // would otherwise fill the image and make an empty content look painted. The marks are
    // switched back on afterwards whatever their state was before, so a caller that wants them off
    // for longer has to switch them off again.
    content->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (frame)
        frame->leaveMarksOut(false);
    return image;
}

bool isBlank(const QImage &image)
{
    // The comparison image takes over size and format, so equality comes down to each pixel being
    // fully transparent.
    QImage empty(image.size(), image.format());
    empty.fill(Qt::transparent);
    return image == empty;
}

// Equal but for what lossy compression changes.
bool isNear(const QColor &actual, const QColor &expected)
{
    // Each channel may be off by up to 12 either way, but the pixel must be opaque. For Qt::red,
    // (243, 12, 12) still passes and (242, 0, 0) does not.
    return qAbs(actual.red() - expected.red()) <= 12
        && qAbs(actual.green() - expected.green()) <= 12
        && qAbs(actual.blue() - expected.blue()) <= 12 && actual.alpha() == 255;
}

// The colours of the test animations; frame i shows colour i on its left half and
// colour i + 1 on its right half.
const QVector<QColor> palette { Qt::red, Qt::green, Qt::blue, Qt::yellow };

// GIF's variable-length LZW code stream of one frame of palette indices.
QByteArray lzwCodes(const QVector<quint8> &indices, int minimumCodeSize)
{
    // The longest known run is kept in prefix and written when the next index no longer extends
    // it. The indices must not be empty, and each must be below 1 << minimumCodeSize. With size 2,
    // the indices 0 0 0 0 give the codes 4 (clear), 0, 6 (the run 0 0) and 0 in 3 bits each, then
    // 5 (end) in 4 bits: the bytes 84 51 in hex.
    QByteArray out;
    quint32 pending = 0;
    int pendingBits = 0;
    // Codes are packed from the lowest bit upwards. Fewer than 8 bits stay pending between calls
    // and a code has at most 12, so at most 19 bits are held and the 32-bit buffer cannot
    // overflow.
    const auto put = [&](int code, int width) {
        pending |= quint32(code) << pendingBits;
        pendingBits += width;
        while (pendingBits >= 8) {
            out.append(char(pending & 0xff));
            pending >>= 8;
            pendingBits -= 8;
        }
    };
    // Codes below clearCode stand for the indices themselves. With a minimum size of 2 that is 0
    // to 3, then 4 clears, 5 ends, 6 is the first table entry and codes start out 3 bits wide.
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    int width = minimumCodeSize + 1;
    int next = endCode + 1;
    // A prefix is below 4096 and an index fits in the low 8 bits, so no two pairs share a key.
    QHash<quint32, int> table; // (prefix code << 8 | index) -> code
    put(clearCode, width);
    int prefix = indices.first();
    for (int i = 1; i < indices.size(); ++i) {
        const quint32 key = quint32(prefix) << 8 | indices[i];
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            prefix = *found;
            continue;
        }
        put(prefix, width);
        table.insert(key, next);
        // The decoder adds its entry one code later and widens when that entry needs it.
        if (next >= (1 << width) && width < 12)
            ++width;
        // Codes stop at 12 bits, so 4095 is the last entry that can be named. The clear code still
        // goes out at the old width, since the decoder narrows its codes after reading it. The
        // index at hand is not lost: it becomes the new prefix below.
        if (++next == 4096) {
            put(clearCode, width);
            table.clear();
            width = minimumCodeSize + 1;
            next = endCode + 1;
        }
        // The code just written does not cover this index, so the next run starts with it.
        prefix = indices[i];
    }
    // The loop leaves the last run unwritten. The decoder adds one more entry on reading it, so
    // the end code may already need the next width: in the four-zero example next has reached 8,
    // which takes 4 bits.
    put(prefix, width);
    if (next >= (1 << width) && width < 12)
        ++width;
    put(endCode, width);
    // The bits left over go out as one last byte, filled up with zeros.
    if (pendingBits > 0)
        out.append(char(pending & 0xff));
    return out;
}

// GIF stores its 16-bit numbers low byte first: 300 becomes 2c 01 in hex. Anything above 16 bits
// is dropped, so sizes have to stay below 65536.
void appendWord(QByteArray &bytes, int value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char((value >> 8) & 0xff));
}

// An animated GIF of `frames` frames that loops forever, each shown for `delay` hundredths
// of a second. `screen` is the logical screen size, normally the frame size.
QByteArray animatedGif(QSize size, int frames, int delay = 2, QSize screen = QSize())
{
    // A default QSize is -1 x -1 and therefore invalid, which stands for a logical screen as large
    // as the frame.
    if (!screen.isValid())
        screen = size;
    QByteArray gif("GIF89a");
    appendWord(gif, screen.width());
    appendWord(gif, screen.height());
    gif.append(char(0xf1)); // global colour table of 4 entries
    gif.append(char(0));
    gif.append(char(0));
    for (const QColor &color : palette) {
        gif.append(char(color.red()));
        gif.append(char(color.green()));
        gif.append(char(color.blue()));
    }
    // The length has to be given because the block contains zero bytes, at the first of which a
    // plain C string would end. It is 3 bytes of introducer, 11 of name and 5 of loop data, 19 in
    // all; the loop count of zero means without end.
    gif.append(QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19));
    for (int frame = 0; frame < frames; ++frame) {
        gif.append("\x21\xf9\x04\x04", 4); // graphic control: keep the frame, no transparency
        appendWord(gif, delay);
        gif.append("\x00\x00", 2);
        // Tests look for this byte to find where a frame starts. That works as long as no earlier
        // byte has the same value; a width of 44 or 300, for instance, would already put a 0x2c in
        // the header.
        gif.append(char(0x2c));
        appendWord(gif, 0);
        appendWord(gif, 0);
        appendWord(gif, size.width());
        appendWord(gif, size.height());
        gif.append(char(0));
        // One index per pixel, row by row. The modulo wraps the colours round, so frame 3 would
        // have yellow on the left and red on the right.
        QVector<quint8> indices;
        indices.reserve(size.width() * size.height());
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                indices.append(quint8((frame + (x < size.width() / 2 ? 0 : 1)) % palette.size()));
        }
        // Four colours need two bits per index; the same 2 has to go to lzwCodes, since the
        // decoder derives the clear and end codes from it.
        gif.append(char(2));
        const QByteArray codes = lzwCodes(indices, 2);
        // A data block carries its length in one byte, so the codes are split into pieces of at
        // most 255 bytes. The zero byte after the loop is the empty block that ends the frame's
        // data.
        for (int at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            gif.append(char(block.size()));
            gif.append(block);
        }
        gif.append(char(0));
    }
    gif.append(char(0x3b));
    return gif;
}

// QVERIFY returns from the function it stands in, which is why this one returns void. A failed
// write marks the running test as failed, but the caller carries on after the call.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(TestFiles::writeFile(path, bytes));
}

bool isShowingNothing(AnimationViewer *animation)
{
    // A label is given a pixmap or a movie through separate setters, so both have to be absent
    // before it counts as empty.
    return animation->label()->pixmap(Qt::ReturnByValue).isNull() && !animation->label()->movie();
}

// Null for a content of another type and for a null content. Tests that run for both types use the
// result to choose their branch.
ImageViewerItem *asImage(ContentViewer *content)
{
    return qobject_cast<ImageViewerItem *>(content);
}

AnimationViewer *asAnimation(ContentViewer *content)
{
    return qobject_cast<AnimationViewer *>(content);
}
}

// The still-picture and the animation contents: what they share runs as one table with the
// item type as a column, what each does alone follows.
class tst_PictureContent : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test and its data function, so the data functions
    // may already read the files.
    void initTestCase();

    void newItemTakesThePictureSize_data();
    void newItemTakesThePictureSize();
    void cancelledDialogLeavesAnEmptyItem_data();
    void cancelledDialogLeavesAnEmptyItem();
    void unreadableFileKeepsTheItemEmpty_data();
    void unreadableFileKeepsTheItemEmpty();
    void recordRoundTrip_data();
    void recordRoundTrip();
    void appearsOnTheCanvasPicture_data();
    void appearsOnTheCanvasPicture();
    void panelPathEditorLoadsPictures_data();
    void panelPathEditorLoadsPictures();

    // Still pictures.
    void resizingStretchesThePicture();
    void choosingAgainResetsTheNaturalSize();
    void decodeLimit();
    void itemsShareOneDecodedFile();
    void documentWithAMissingPicture();

    // Animations.
    void writtenGifDecodes();
    void resizingScalesEveryFrame();
    void secondPathDeletesTheFirstMovie();
    void partlyReadableGifPlaysWhatItHas();
    void deletingTheItemDestroysItsMovie();

private:
    // A new item of the type from the item-type panel, its file dialog answered with the
    // path (or cancelled for an empty one); null unless the dialog asked for a file.
    PictureContent *newPictureItem(Screen &screen, const QString &type, const QString &answer);
    ImageViewerItem *newImageItem(Screen &screen, const QString &answer)
    {
        return asImage(newPictureItem(screen, imageType, answer));
    }
    AnimationViewer *newAnimationItem(Screen &screen, const QString &answer)
    {
        return asAnimation(newPictureItem(screen, animationType, answer));
    }
    // The type's usual picture: small.png (50 x 20) or small.gif (20 x 10).
    QString smallFileOf(const QString &type) const
    {
        return type == imageType ? m_small : m_smallGif;
    }

    // The directory and the files in it are removed with this object, which lives as long as the
    // test object and so outlasts all the tests.
    QTemporaryDir m_dir;
    QString m_small; // 50 x 20
    QString m_large; // 1000 x 600
    QString m_other; // 30 x 60, BMP
    QString m_wide; // 64 x 32, three frames
    QString m_smallGif; // 20 x 10, two frames
};

// If a check fails here, Qt Test runs none of the test functions, so the tests need not ask
// whether these files exist.
void tst_PictureContent::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_small = m_dir.filePath("small.png");
    m_large = m_dir.filePath("large.png");
    m_other = m_dir.filePath("other.bmp");
    QVERIFY(quarters(QSize(50, 20)).save(m_small));
    QVERIFY(quarters(QSize(1000, 600)).save(m_large));
    QVERIFY(quarters(QSize(30, 60)).save(m_other));
    // The quality of 95 keeps the loss small enough for isNear, which the size test uses on two
    // corner pixels of this file.
    QVERIFY(quarters(QSize(64, 48)).save(m_dir.filePath("photo.jpg"), "JPEG", 95));
    m_wide = m_dir.filePath("wide.gif");
    m_smallGif = m_dir.filePath("small.gif");
    writeFile(m_wide, animatedGif(QSize(64, 32), 3));
    writeFile(m_smallGif, animatedGif(QSize(20, 10), 2));
}

PictureContent *tst_PictureContent::newPictureItem(
    Screen &screen, const QString &type, const QString &answer)
{
    // The scripted answer has to be in place before newItem is called, because the dialog is
    // expected to have been opened and answered by the time that call returns. An empty answer
    // cancels the dialog, and the item is still looked up afterwards.
    DialogScript dialog(
        { answer.isEmpty() ? DialogScript::reject() : DialogScript::fileName(answer) });
    screen.newItem(type);
    if (dialog.seen().size() != 1 || dialog.seen().at(0).title != "Select any file...")
        return nullptr;
    // The new item is expected at the end of allItems. The cast also gives null if its content is
    // not a picture content, so callers check the result before using it.
    return qobject_cast<PictureContent *>(screen.allItems().last()->content());
}

void tst_PictureContent::newItemTakesThePictureSize_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    // 1000 x 600 exceeds the canvas in both directions. Each side is expected to be cut to the
    // canvas on its own, without keeping the proportion of 5 to 3.
    QTest::newRow("image larger than the canvas: capped at 800 x 400")
        << imageType << "large.png" << QSize(800, 400);
    QTest::newRow("image 50 x 20") << imageType << "small.png" << QSize(50, 20);
    QTest::newRow("image bmp, 30 x 60") << imageType << "other.bmp" << QSize(30, 60);
    QTest::newRow("image jpeg, 64 x 48") << imageType << "photo.jpg" << QSize(64, 48);
    QTest::newRow("animation 64 x 32") << animationType << "wide.gif" << QSize(64, 32);
}

void tst_PictureContent::newItemTakesThePictureSize()
{
    QFETCH(QString, type);
    QFETCH(QString, file);
    QFETCH(QSize, size);
    Screen screen;
    QVERIFY(showFixed(screen, QSize(800, 400)));

    const QString path = m_dir.filePath(file);
    PictureContent *content = newPictureItem(screen, type, path);
    QVERIFY(content);
    ScreenItem *item = screen.allItems().last();
    // The name comes from "Image" and a counter, for an animation as well, and a new screen starts
    // counting at 0.
    QCOMPARE(item->getMyName(), QString("Image 0"));
    QCOMPARE(item->geometry(), QRect(QPoint(0, 0), size));
    QCOMPARE(content->getValue("W").toInt(), size.width());
    QCOMPARE(content->getValue("H").toInt(), size.height());
    QCOMPARE(content->getValue("Path").toString(), path);
    if (ImageViewerItem *image = asImage(content)) {
        QVERIFY(!image->image().isNull());
        // The item's geometry is right at once, but the content widget may get its size only when
        // events are handled. Rendering before that could read pixels of the wrong size.
        QTRY_COMPARE(image->size(), size);
        const QImage picture = rendered(image);
        QVERIFY(isNear(picture.pixelColor(0, 0), Qt::red));
        QVERIFY(isNear(picture.pixelColor(size.width() - 1, size.height() - 1), Qt::yellow));
    } else {
        AnimationViewer *animation = asAnimation(content);
        QVERIFY(animation && animation->movie());
        QCOMPARE(animation->movie()->state(), QMovie::Running);
        // A running state alone does not prove that frames advance, so the test waits for the
        // number to change. The frames are written with a delay of 20 ms, far below the default
        // time QTRY_VERIFY allows.
        const int first = animation->movie()->currentFrameNumber();
        QTRY_VERIFY(animation->movie()->currentFrameNumber() != first);
    }

    // Image and animation items share one counter.
    newPictureItem(screen, type == imageType ? animationType : imageType, QString());
    // This second item was cancelled in its dialog, yet it takes a number as well.
    QCOMPARE(screen.allItems().last()->getMyName(), QString("Image 1"));
}

void tst_PictureContent::cancelledDialogLeavesAnEmptyItem_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("image") << imageType;
    QTest::newRow("animation") << animationType;
}

void tst_PictureContent::cancelledDialogLeavesAnEmptyItem()
{
    QFETCH(QString, type);
    Screen screen;
    screen.setFixedSize(800, 400);
    PictureContent *content = newPictureItem(screen, type, QString());
    QVERIFY(content);
    // Cancelling does not take the item back: it stays at the origin with 100 x 50 and an empty
    // path.
    QCOMPARE(screen.allItems().size(), 1);
    QCOMPARE(screen.allItems().first()->geometry(), QRect(0, 0, 100, 50));
    QCOMPARE(content->getValue("Path").toString(), QString());
    if (ImageViewerItem *image = asImage(content)) {
        QVERIFY(image->image().isNull());
    } else {
        AnimationViewer *animation = asAnimation(content);
        QVERIFY(animation);
        // Made from its record, the item holds the movie of the empty path, which never plays.
        QVERIFY(!animation->movie() || !animation->movie()->isValid());
        QVERIFY(isShowingNothing(animation));
    }
}

void tst_PictureContent::unreadableFileKeepsTheItemEmpty_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // written to the file first, unless null

    const QByteArray png = TestFiles::readFile(m_small);
    QVERIFY(!png.isEmpty());
    QTest::newRow("image: missing file") << imageType << "gone.png" << QByteArray();
    QTest::newRow("image: empty path") << imageType << "" << QByteArray();
    // This resolves to the temporary directory itself, a path that exists but cannot be read as a
    // file.
    QTest::newRow("image: a folder") << imageType << "." << QByteArray();
    // QByteArray("") is empty but not null, so the test creates a file of no bytes. QByteArray()
    // would leave the file missing, which is a different case.
    QTest::newRow("image: empty file") << imageType << "empty.png" << QByteArray("");
    QTest::newRow("image: not a picture")
        << imageType << "notes.png" << QByteArray("these are not pixels\n");
    QTest::newRow("image: truncated png")
        << imageType << "truncated.png" << png.left(png.size() / 2);
    // A PNG starts with an 8-byte signature and a 25-byte header chunk. After these 33 bytes the
    // picture's size is known, but no pixel data follows.
    QTest::newRow("image: png header only") << imageType << "header.png" << png.left(33);
    // Without its suffix the name names no file, even though "small.png" is there.
    QTest::newRow("image: name without its suffix") << imageType << "small" << QByteArray();

    const QByteArray gif = animatedGif(QSize(64, 32), 3);
    // The first separator lies at byte 52: 25 bytes of header and colours, 19 of loop block and 8
    // of graphic control come before it. Cutting there leaves a well-formed start without any
    // frame.
    const int firstFrame = gif.indexOf(char(0x2c));
    QTest::newRow("animation: missing file") << animationType << "gone.gif" << QByteArray();
    QTest::newRow("animation: empty path") << animationType << "" << QByteArray();
    QTest::newRow("animation: not a picture")
        << animationType << "notes.gif" << QByteArray("these are not frames\n");
    QTest::newRow("animation: empty file") << animationType << "empty.gif" << QByteArray("");
    QTest::newRow("animation: header only")
        << animationType << "header.gif" << gif.left(firstFrame);
    QTest::newRow("animation: header and garbage")
        << animationType << "garbage.gif" << QByteArray("GIF89a") + QByteArray(200, '\xff');
    // A tiny frame on a logical screen of 484 megabytes.
    QTest::newRow("animation: huge logical screen")
        << animationType << "huge.gif" << animatedGif(QSize(1, 1), 2, 2, QSize(11000, 11000));
    QTest::newRow("animation: name without its suffix") << animationType << "wide" << QByteArray();
}

void tst_PictureContent::unreadableFileKeepsTheItemEmpty()
{
    QFETCH(QString, type);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    // For an empty name, filePath would give the directory itself, so the empty path has to be
    // made separately.
    const QString path = file.isEmpty() ? QString() : m_dir.filePath(file);
    if (!bytes.isNull())
        writeFile(path, bytes);

    Screen screen;
    QVERIFY(showFixed(screen, QSize(800, 400)));
    // Showing a picture first, which the unreadable one must not keep.
    PictureContent *content = newPictureItem(screen, type, type == imageType ? m_large : m_wide);
    QVERIFY(content);
    ScreenItem *item = screen.allItems().last();
    // 70 x 30 is neither the size of the first picture nor the 100 x 50 of an empty item, so a
    // resize caused by the failed load would show.
    item->resize(70, 30);

    content->setValue("Path", path);
    QCOMPARE(item->size(), QSize(70, 30));
    QCOMPARE(content->getValue("W").toInt(), 70);
    QCOMPARE(content->getValue("H").toInt(), 30);
    QCOMPARE(content->getValue("Path").toString(), path);
    // The path stays in the record although nothing could be read from it, so saving does not lose
    // the reference.
    QCOMPARE(content->toJson().value("Path").toString(), path);
    if (ImageViewerItem *image = asImage(content)) {
        QVERIFY(image->image().isNull());
        QTRY_COMPARE(image->size(), QSize(70, 30));
        QVERIFY(isBlank(rendered(image)));
    } else {
        AnimationViewer *animation = asAnimation(content);
        // An animation keeps a movie object even for an unreadable path; what must not happen is
        // that it runs or gets shown.
        QVERIFY(animation && animation->movie());
        QVERIFY(animation->movie()->state() != QMovie::Running);
        QVERIFY(isShowingNothing(animation));
        // Nothing starts later either: no frame and no start come within a while.
        QSignalSpy frames(animation->movie(), &QMovie::frameChanged);
        QSignalSpy started(animation->movie(), &QMovie::started);
        // The wait succeeds if either signal arrives, so it has to run out. 50 ms is longer than
        // two frames of the animations written here.
        QVERIFY(!QTest::qWaitFor([&] { return !frames.isEmpty() || !started.isEmpty(); }, 50));
        QVERIFY(animation->movie()->state() != QMovie::Running);
        QVERIFY(isShowingNothing(animation));
    }
}

void tst_PictureContent::recordRoundTrip_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("image") << imageType << "Image 3";
    QTest::newRow("animation") << animationType << "Image 4";
}

void tst_PictureContent::recordRoundTrip()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    Screen screen;
    QVERIFY(showFixed(screen, QSize(800, 400)));
    const QString path = type == imageType ? m_small : m_wide;
    // 200 x 40 differs from the natural sizes 50 x 20 and 64 x 32, so a load that overwrote the
    // stored size would be noticed.
    const QJsonObject record { { "Type", type }, { "ScreenItemName", name }, { "Path", path },
        { "X", 10 }, { "Y", 20 }, { "W", 200 }, { "H", 40 } };
    ScreenItem *item = screen.createItemFromJson(record);
    QVERIFY(item);
    // The stored size wins over the natural size that loading the path sets.
    QCOMPARE(item->geometry(), QRect(10, 20, 200, 40));
    // QJsonObject keeps its keys sorted, so the order in which the record was written above does
    // not matter. The item has to give back exactly these keys and values, nothing added and
    // nothing missing.
    QCOMPARE(QJsonDocument(item->toJson()).toJson(), QJsonDocument(record).toJson());
    if (ImageViewerItem *image = asImage(item->content())) {
        QCOMPARE(image->image().size(), QSize(50, 20));
    } else {
        AnimationViewer *animation = asAnimation(item->content());
        QVERIFY(animation && animation->movie());
        QCOMPARE(animation->movie()->state(), QMovie::Running);
        // The frames themselves are scaled to the item, so the movie's current image has the
        // stored size and not 64 x 32. The size may come only with a later frame, hence the wait.
        QTRY_COMPARE(animation->movie()->currentImage().size(), QSize(200, 40));
    }

    // A duplicate is built from the same record.
    ScreenItem *copy = screen.createItemFromJson(item->toJson());
    QVERIFY(copy);
    // Name and position are compared too, so the copy is expected to take both unchanged from the
    // record.
    QCOMPARE(QJsonDocument(copy->toJson()).toJson(), QJsonDocument(record).toJson());
    QCOMPARE(copy->geometry().size(), QSize(200, 40));
}

void tst_PictureContent::appearsOnTheCanvasPicture_data()
{
    // The table has just the type column, which is all this test fetches.
    cancelledDialogLeavesAnEmptyItem_data();
}

void tst_PictureContent::appearsOnTheCanvasPicture()
{
    QFETCH(QString, type);
    Screen screen;
    // Black is not among the colours of the test pictures, so a pixel showing the canvas cannot be
    // taken for one of the picture.
    screen.setBackgrounColor(Qt::black);
    QVERIFY(showFixed(screen, QSize(300, 200)));
    ScreenItem *item = screen.createItemFromJson({ { "Type", type }, { "Path", smallFileOf(type) },
        { "X", 40 }, { "Y", 30 }, { "W", 100 }, { "H", 40 } });
    QVERIFY(item);
    QTRY_COMPARE(item->content()->size(), QSize(100, 40));
    screen.goToRenderMode();
    const QImage picture = screen.grab().toImage();
    if (type == imageType) {
        QCOMPARE(picture.pixelColor(40, 30), QColor(Qt::red));
        // The item covers x 40 to 139 and y 30 to 69, so this is its last pixel. The checks at x
        // 140 and x 39 below are the first ones outside it.
        QCOMPARE(picture.pixelColor(139, 69), QColor(Qt::yellow));
    } else {
        // Whichever frame is showing.
        QVERIFY(palette.contains(picture.pixelColor(40, 30)));
        QVERIFY(palette.contains(picture.pixelColor(139, 69)));
    }
    QCOMPARE(picture.pixelColor(140, 69), QColor(Qt::black));
    QCOMPARE(picture.pixelColor(39, 30), QColor(Qt::black));
}

void tst_PictureContent::panelPathEditorLoadsPictures_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSize>("size"); // of the type's small picture
    QTest::newRow("image") << imageType << QSize(50, 20);
    QTest::newRow("animation") << animationType << QSize(20, 10);
}

void tst_PictureContent::panelPathEditorLoadsPictures()
{
    QFETCH(QString, type);
    QFETCH(QSize, size);
    Screen screen;
    QVERIFY(showFixed(screen, QSize(800, 400)));
    PictureContent *content = newPictureItem(screen, type, QString());
    QVERIFY(content);
    ScreenItem *item = screen.allItems().last();
    QWidget panel;
    content->buildSettingsPanel(&panel);

    QStringList keys;
    for (VariableEdit *editor : content->editors())
        keys << editor->getKey();
    // The order counts as well: the path editor has to come first, because the next step takes it
    // with first().
    QCOMPARE(keys, QStringList({ "Path", "X", "Y", "W", "H" }));
    auto *path = qobject_cast<FilePathEdit *>(content->editors().first());
    QVERIFY(path);
    auto *tree = panel.findChild<QTreeWidget *>();
    QVERIFY(tree);
    auto *basic = qobject_cast<QFrame *>(tree->itemWidget(tree->topLevelItem(1)->child(0), 0));
    QVERIFY(basic);
    auto *grid = qobject_cast<QGridLayout *>(basic->layout());
    QVERIFY(grid);
    QCOMPARE(grid->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(grid->itemAtPosition(0, 1)->widget(), path);

    // The "..." button.
    {
        // The script answers one dialog and is gone at the end of this block, before the typing
        // part starts.
        DialogScript dialog({ DialogScript::fileName(smallFileOf(type)) });
        QTest::mouseClick(path->button(), Qt::LeftButton);
        QCOMPARE(dialog.seen().size(), 1);
        QCOMPARE(dialog.seen().at(0).title, QString("Select any file..."));
    }
    QCOMPARE(content->getValue("Path").toString(), smallFileOf(type));
    // The item was made without a picture, so choosing one replaces its 100 x 50 with the natural
    // size.
    QCOMPARE(item->size(), size);
    if (AnimationViewer *animation = asAnimation(content)) {
        QVERIFY(animation->movie());
        QCOMPARE(animation->movie()->state(), QMovie::Running);
        return;
    }

    // Typing: every keystroke tries to load; the picture comes with the last one.
    ImageViewerItem *image = asImage(content);
    QVERIFY(image);
    const QString typed = m_other;
    // Clearing sets an empty path, which drops the picture but leaves the item's size alone. The
    // typed beginnings of the path, up to "other.bm", name no readable picture either, so the size
    // stays that of the small picture until the final "p".
    path->lineEdit()->clear();
    QTest::keyClicks(path->lineEdit(), typed.left(typed.size() - 1));
    QVERIFY(image->image().isNull());
    QCOMPARE(item->size(), size);
    QTest::keyClicks(path->lineEdit(), typed.right(1));
    QCOMPARE(image->getValue("Path").toString(), typed);
    QCOMPARE(image->image().size(), QSize(30, 60));
    QCOMPARE(item->size(), QSize(30, 60));
}

void tst_PictureContent::resizingStretchesThePicture()
{
    Screen screen;
    QVERIFY(showFixed(screen, QSize(800, 400)));
    ImageViewerItem *image = newImageItem(screen, m_small);
    QVERIFY(image);
    ScreenItem *item = screen.allItems().last();
    QCOMPARE(rendered(image).pixelColor(49, 19), QColor(Qt::yellow));
    item->resize(100, 80);
    QCOMPARE(image->getValue("W").toInt(), 100);
    QCOMPARE(image->getValue("H").toInt(), 80);
    QTRY_COMPARE(image->size(), QSize(100, 80));

    // Twice as wide, four times as high: the quarters stay quarters.
    const QImage picture = rendered(image);
    // The stretch moves the borders from x 25 to 50 and from y 10 to 40. The four pixels around
    // that corner have to match exactly, so colours blended across a border would fail.
    QCOMPARE(picture.pixelColor(49, 39), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(50, 39), QColor(Qt::blue));
    QCOMPARE(picture.pixelColor(49, 40), QColor(Qt::green));
    QCOMPARE(picture.pixelColor(50, 40), QColor(Qt::yellow));
    QCOMPARE(picture.pixelColor(99, 79), QColor(Qt::yellow));
    // The decoded picture itself keeps its natural size.
    QCOMPARE(image->image().size(), QSize(50, 20));

    // Another picture of the same size, stretched as far: it is the one painted.
    QImage plain(50, 20, QImage::Format_RGB32);
    plain.fill(Qt::magenta);
    const QString plainPath = m_dir.filePath("plain.png");
    QVERIFY(plain.save(plainPath));
    image->setValue("Path", plainPath);
    // Loading the new file resets the item to its natural 50 x 20, so it is stretched again.
    // Source and target sizes now equal those of the first picture; a scaled copy remembered by
    // size alone would still show red at (10, 10).
    item->resize(100, 80);
    QTRY_COMPARE(image->size(), QSize(100, 80));
    QCOMPARE(rendered(image).pixelColor(10, 10), QColor(Qt::magenta));
}

void tst_PictureContent::choosingAgainResetsTheNaturalSize()
{
    Screen screen;
    QVERIFY(showFixed(screen, QSize(800, 400)));
    ImageViewerItem *image = newImageItem(screen, m_small);
    QVERIFY(image);
    ScreenItem *item = screen.allItems().last();
    item->resize(300, 200);
    QCOMPARE(image->getValue("W").toInt(), 300);

    // Setting the same path again counts as a new choice. If an unchanged value were skipped, the
    // item would stay at 300 x 200.
    image->setValue("Path", m_small);
    QCOMPARE(item->size(), QSize(50, 20));
    QCOMPARE(image->getValue("W").toInt(), 50);
    QCOMPARE(image->getValue("H").toInt(), 20);

    // Another picture replaces the first.
    image->setValue("Path", m_other);
    QCOMPARE(item->size(), QSize(30, 60));
    QCOMPARE(image->image().size(), QSize(30, 60));
}

void tst_PictureContent::decodeLimit()
{
    // The limit is 100 million pixels and itself still allowed; 10001 x 10000 is 10000 pixels
    // beyond it. The 4.9 billion of 70000 x 70000 do not fit into 32 bits and have to be refused
    // as well.
    QVERIFY(PictureReader::isAcceptableSize(QSize(10000, 10000)));
    QVERIFY(!PictureReader::isAcceptableSize(QSize(10001, 10000)));
    QVERIFY(!PictureReader::isAcceptableSize(QSize(70000, 70000)));

    // A small, complete file whose picture is far beyond the limit: the library alone
    // would decode it.
    const QString path = m_dir.filePath("huge.png");
    {
        // One bit per pixel keeps these 144 million pixels at about 18 MB in memory, and a single
        // colour compresses to a tiny file. The block frees the image before the item tries to
        // load it.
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
    // A refused picture leaves a new item as an unreadable one does: 100 x 50, no image, but with
    // its path.
    QCOMPARE(screen.allItems().last()->size(), QSize(100, 50));
    QCOMPARE(image->getValue("Path").toString(), path);

    // A GIF is decoded onto its logical screen, whatever the size of its one pixel.
    const QString gif = m_dir.filePath("huge-screen.gif");
    QByteArray bytes("GIF89a\xf8\x2a\xf8\x2a\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                     "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
        35);
    writeFile(gif, bytes);
    // The reader reports the frame's size and not that of the logical screen, so a limit checked
    // against this value alone would let the file through.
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
    // Path and file length are the same as in the refused attempt, so a remembered failure would
    // leave the item empty.
    image->setValue("Path", gif);
    QCOMPARE(image->image().size(), QSize(1, 1));
}

void tst_PictureContent::itemsShareOneDecodedFile()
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
    // Equal addresses show that both items hold the same pixel data and not merely equal pictures.
    // constBits matters here, because bits() would detach a shared image and give it a copy of its
    // own.
    QCOMPARE(first->image().constBits(), second->image().constBits());

    // The file changes on disk, at the same size: the next item reads it anew.
    QImage green(40, 40, QImage::Format_RGB32);
    green.fill(Qt::green);
    QVERIFY(green.save(path));
    QCOMPARE(QFileInfo(path).size(), bytes);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The second save may fall so close to the first that the file system records the same
        // time. Moving it 10 seconds ahead makes the change visible, while the equal length
        // checked above rules out the size as the sign of it.
        QVERIFY(file.setFileTime(
            QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    }
    auto *third = qobject_cast<ImageViewerItem *>(screen.createItemFromJson(record)->content());
    QCOMPARE(third->image().pixelColor(0, 0), QColor(Qt::green));
    // Items that already hold the old picture keep it; the changed file reaches only the item made
    // afterwards.
    QCOMPARE(first->image().pixelColor(0, 0), QColor(Qt::red));

    // Another size of the file is another file, whatever its time.
    const QDateTime time = QFileInfo(path).lastModified();
    // Copying 41 columns from a 40-column image is allowed, and the extra column is filled with
    // zero pixels. The time is put back to its earlier value below, so that the size is the one
    // sign left that the file has changed.
    QVERIFY(red.copy(0, 0, 41, 40).save(path));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    auto *fourth = qobject_cast<ImageViewerItem *>(screen.createItemFromJson(record)->content());
    QCOMPARE(fourth->image().size(), QSize(41, 40));
}

void tst_PictureContent::documentWithAMissingPicture()
{
    Screen screen;
    QVERIFY(showFixed(screen, QSize(800, 400)));
    const QString gone = m_dir.filePath("moved-away.png");
    ScreenItem *item = screen.createItemFromJson({ { "Type", "Image Viewer" }, { "Path", gone },
        { "X", 5 }, { "Y", 6 }, { "W", 70 }, { "H", 30 } });
    QVERIFY(item);
    // The stored geometry has to hold although there is no picture to take a size from.
    QCOMPARE(item->geometry(), QRect(5, 6, 70, 30));
    QTRY_COMPARE(item->content()->size(), QSize(70, 30));
    QVERIFY(isBlank(rendered(item->content())));
    QCOMPARE(item->toJson().value("Path").toString(), gone);
}

void tst_PictureContent::writtenGifDecodes()
{
    // The fixture itself, frame by frame.
    QByteArray bytes = animatedGif(QSize(64, 32), 3);
    // The buffer works on bytes itself and not on a copy, so the array has to stay alive and
    // unchanged while the reader uses it.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    QCOMPARE(reader.imageCount(), 3);
    for (int frame = 0; frame < 3; ++frame) {
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), QSize(64, 32));
        QCOMPARE(image.pixelColor(0, 0), palette[frame]);
        // x 31 is the last column of the left half and x 32 the first of the right, so an error of
        // a single pixel in the run lengths shows up here.
        QCOMPARE(image.pixelColor(31, 31), palette[frame]);
        QCOMPARE(image.pixelColor(32, 0), palette[(frame + 1) % 4]);
        QCOMPARE(image.pixelColor(63, 31), palette[(frame + 1) % 4]);
    }

    // Noisy indices never repeat long runs, so the table fills and is reset.
    QVector<quint8> noise;
    // The fixed start value gives the same noise on each run, and the unsigned arithmetic simply
    // wraps round. A table has room for 4090 entries, codes 6 to 4095, and nearly every code
    // written adds one, so 90000 indices exercise the reset in lzwCodes.
    quint32 state = 1;
    for (int i = 0; i < 300 * 300; ++i) {
        state = state * 1103515245u + 12345u;
        noise.append(quint8((state >> 16) % 4));
    }
    // Built by hand because animatedGif can fill its frames with nothing but two plain halves.
    // This one has a single frame, with neither loop block nor graphic control.
    QByteArray gif("GIF89a");
    appendWord(gif, 300);
    appendWord(gif, 300);
    gif.append("\xf1\x00\x00", 3);
    for (const QColor &color : palette) {
        gif.append(char(color.red()));
        gif.append(char(color.green()));
        gif.append(char(color.blue()));
    }
    gif.append(char(0x2c));
    appendWord(gif, 0);
    appendWord(gif, 0);
    appendWord(gif, 300);
    appendWord(gif, 300);
    gif.append(char(0));
    gif.append(char(2));
    const QByteArray codes = lzwCodes(noise, 2);
    for (int at = 0; at < codes.size(); at += 255) {
        // mid stops at the end of the data by itself, but the length byte has to be cut to match
        // it for the last block.
        gif.append(char(qMin(255, codes.size() - at)));
        gif.append(codes.mid(at, 255));
    }
    gif.append("\x00\x3b", 2);
    QBuffer noiseBuffer(&gif);
    const QImage image = QImageReader(&noiseBuffer, "gif").read();
    QCOMPARE(image.size(), QSize(300, 300));
    for (int i = 0; i < noise.size(); ++i) {
        // Index i lies in column i % 300 of row i / 300. The test stops at the first difference
        // and names its index, which tells how far the code stream was read correctly.
        if (image.pixelColor(i % 300, i / 300) != palette[noise[i]])
            QFAIL(qPrintable(QString("pixel %1 differs").arg(i)));
    }
}

void tst_PictureContent::resizingScalesEveryFrame()
{
    Screen screen;
    QVERIFY(showFixed(screen, QSize(800, 400)));
    AnimationViewer *animation = newAnimationItem(screen, m_wide);
    QVERIFY(animation);
    ScreenItem *item = screen.allItems().last();
    // This doubles the width and quadruples the height, so a scaling that kept the proportions
    // could not fill the item.
    item->resize(128, 128);
    QTRY_COMPARE(animation->size(), QSize(128, 128));
    QCOMPARE(animation->label()->geometry(), QRect(0, 0, 128, 128));
    // The frames alone, without the frame's marks.
    item->leaveMarksOut(true);

    QMovie *movie = animation->movie();
    QSet<int> seen;
    QList<QSize> sizes;
    QList<QImage> pictures;
    // The picture is grabbed while the signal is handled, so each reported frame is examined and
    // not just the last one.
    connect(movie, &QMovie::frameChanged, this, [&](int frame) {
        seen.insert(frame);
        sizes.append(movie->currentImage().size());
        pictures.append(animation->grab().toImage());
    });
    // The set counts distinct frame numbers, while the lists may also hold repeats from further
    // rounds of the loop.
    QTRY_VERIFY(seen.size() == 3);
    for (const QSize &size : qAsConst(sizes))
        QCOMPARE(size, QSize(128, 128));
    // Stretched, not kept in proportion: the halves fill the whole height.
    for (const QImage &picture : qAsConst(pictures)) {
        QCOMPARE(picture.size(), QSize(128, 128));
        // The border between the halves is at x 64, so x 60 and x 68 keep clear of pixels that
        // scaling may have blended. The left colour identifies the frame, and the right one has to
        // be its successor in the palette.
        const QColor left = picture.pixelColor(60, 127);
        QVERIFY2(palette.contains(left), qPrintable(left.name()));
        const QColor right = palette[(palette.indexOf(left) + 1) % 4];
        QCOMPARE(picture.pixelColor(0, 0), left);
        QCOMPARE(picture.pixelColor(68, 0), right);
        QCOMPARE(picture.pixelColor(127, 127), right);
    }
}

void tst_PictureContent::secondPathDeletesTheFirstMovie()
{
    Screen screen;
    QVERIFY(showFixed(screen, QSize(800, 400)));
    AnimationViewer *animation = newAnimationItem(screen, m_wide);
    QVERIFY(animation);
    QPointer<QMovie> first = animation->movie();
    QVERIFY(first);

    animation->setValue("Path", m_smallGif);
    // The QPointer turns null when its movie is destroyed. No events run between setValue and this
    // check, so the old movie has to be deleted at once; a deleteLater would still be pending
    // here.
    QVERIFY(first.isNull());
    QVERIFY(animation->movie());
    QCOMPARE(animation->movie()->fileName(), m_smallGif);
    QCOMPARE(animation->movie()->state(), QMovie::Running);
    QCOMPARE(screen.allItems().last()->size(), QSize(20, 10));
    QCOMPARE(animation->label()->movie(), animation->movie());
}

void tst_PictureContent::partlyReadableGifPlaysWhatItHas()
{
    // Cut inside its second frame: the reader delivers what is there, the rest stays
    // transparent, and the movie keeps going round without trouble.
    const QByteArray gif = animatedGif(QSize(64, 32), 3);
    // The second search starts behind the first separator and relies on no 0x2c within the first
    // frame's data. The 20 bytes kept from there are a 10-byte descriptor, the code size, a block
    // length and 8 bytes of codes.
    const int second = gif.indexOf(char(0x2c), gif.indexOf(char(0x2c)) + 1);
    const QString path = m_dir.filePath("second-cut.gif");
    writeFile(path, gif.left(second + 20));

    Screen screen;
    QVERIFY(showFixed(screen, QSize(800, 400)));
    AnimationViewer *animation = newAnimationItem(screen, path);
    QVERIFY(animation);
    QCOMPARE(screen.allItems().last()->size(), QSize(64, 32));
    QMovie *movie = animation->movie();
    QSignalSpy frames(movie, &QMovie::frameChanged);
    // Two outcomes are accepted: the movie reports at least six frame changes, or it has stopped
    // by itself.
    QTRY_VERIFY(frames.size() >= 6 || movie->state() == QMovie::NotRunning);
    // The point lies in the left half of the first frame, which is red, and that is expected
    // whether the movie plays on or has stopped.
    QCOMPARE(animation->grab().toImage().pixelColor(10, 10), palette[0]);
}

void tst_PictureContent::deletingTheItemDestroysItsMovie()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    AnimationViewer *animation = newAnimationItem(screen, m_wide);
    QVERIFY(animation);
    QPointer<QMovie> movie = animation->movie();
    QVERIFY(movie);
    screen.allItems().last()->deleteLater();
    // Without a running event loop the deletion would stay queued. This carries it out now, so the
    // checks below see the screen without the item and the movie gone along with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(screen.allItems().isEmpty());
    QVERIFY(movie.isNull());
}

// Supplies a main function with the application object that widgets need. The moc output is
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(tst_PictureContent)
#include "tst_PictureContent.moc"
