/*
 * Checks the animation item of the canvas against GIF files that it encodes itself, so each
 * expected pixel follows from the frame number. initTestCase() writes two such files to a
 * temporary folder, and the tests open them through the item's file dialog, from a JSON record, by
 * setting the path or with the panel's path editor. The dialog runs modally, so its answer has to
 * be armed before the call that opens it. From there the tests follow the item's movie, label,
 * size and record as the path or the geometry changes, including files that cannot be decoded.
 */
#include "ModalDialogAnswer.h"
#include "content/AnimationViewer.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "settings/FilePathEdit.h"

#include <QFileDialog>
#include <QHash>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The colours of the test animations; frame i shows colour i on its left half and
// colour i + 1 on its right half.
const QVector<QColor> palette { Qt::red, Qt::green, Qt::blue, Qt::yellow };

// GIF's variable-length LZW code stream of one frame of palette indices.
QByteArray lzwCodes(const QVector<quint8> &indices, int minimumCodeSize)
{
    // The input must not be empty, because its first index becomes the first prefix. The indices 0
    // 0 0 0 with a minimum code size of 2 give the codes 4 (clear), 0, 6, 0 and 5 (end): 6 stands
    // for the pair 0 0, which entered the table after the first 0 was written.
    QByteArray out;
    // Codes are packed from the lowest bit up. At most 7 bits stay behind after a put, so with a
    // code of 12 bits no more than 19 of the 32 are in use.
    quint32 pending = 0;
    int pendingBits = 0;
    const auto put = [&](int code, int width) {
        pending |= quint32(code) << pendingBits;
        pendingBits += width;
        while (pendingBits >= 8) {
            out.append(char(pending & 0xff));
            pending >>= 8;
            pendingBits -= 8;
        }
    };
    // For a minimum code size of 2 the indices are codes 0 to 3, clear is 4, end is 5, the first
    // free code is 6 and codes start 3 bits wide.
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    int width = minimumCodeSize + 1;
    int next = endCode + 1;
    // Holds only strings of two or more indices; a single index is its own code and needs no
    // entry.
    QHash<quint32, int> table; // (prefix code << 8 | index) -> code
    put(clearCode, width);
    int prefix = indices.first();
    for (int i = 1; i < indices.size(); ++i) {
        // While the string grown by this index is already known, nothing is written and the prefix
        // just becomes the longer string's code.
        const quint32 key = quint32(prefix) << 8 | indices[i];
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            prefix = *found;
            continue;
        }
        put(prefix, width);
        // The width test below looks at the code assigned here, before it is incremented: once
        // code 8 is assigned, the codes that follow take 4 bits instead of 3.
        table.insert(key, next);
        // The decoder adds its entry one code later and widens when that entry needs it.
        if (next >= (1 << width) && width < 12)
            ++width;
        // Codes end at 4095, the largest that 12 bits hold. The clear code still goes out at the
        // old width, since the decoder resets only after reading it. The current index is not
        // lost: it becomes the prefix of the fresh table.
        if (++next == 4096) {
            put(clearCode, width);
            table.clear();
            width = minimumCodeSize + 1;
            next = endCode + 1;
        }
        prefix = indices[i];
    }
    // The last string adds no entry here, but the decoder can still add its delayed one on reading
    // it, so the end code may already have to be one bit wider.
    put(prefix, width);
    if (next >= (1 << width) && width < 12)
        ++width;
    put(endCode, width);
    // The bits left over go out as one last byte, filled up with zeros.
    if (pendingBits > 0)
        out.append(char(pending & 0xff));
    return out;
}

// GIF stores its 16-bit numbers low byte first: 300 becomes 2c 01.
void appendWord(QByteArray &bytes, int value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char((value >> 8) & 0xff));
}

// An animated GIF of `frames` frames that loops forever, each shown for `delay` hundredths
// of a second. `screen` is the logical screen size, normally the frame size.
QByteArray animatedGif(QSize size, int frames, int delay = 2, QSize screen = QSize())
{
    // The default QSize() is invalid, which selects the frame size.
    if (!screen.isValid())
        screen = size;
    QByteArray gif("GIF89a");
    appendWord(gif, screen.width());
    appendWord(gif, screen.height());
    gif.append(char(0xf1)); // global colour table of 4 entries
    gif.append(char(0));
    gif.append(char(0));
    // The palette must keep exactly four colours: both the table size announced above and the code
    // size of 2 used for the frames depend on it.
    for (const QColor &color : palette) {
        gif.append(char(color.red()));
        gif.append(char(color.green()));
        gif.append(char(color.blue()));
    }
    // The length is given because the block contains zero bytes, at which a plain C string would
    // end: 3 + 11 + 5 = 19. The loop count of 0 means forever.
    gif.append(QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19));
    for (int frame = 0; frame < frames; ++frame) {
        gif.append("\x21\xf9\x04\x04", 4); // graphic control: keep the frame, no transparency
        appendWord(gif, delay);
        gif.append("\x00\x00", 2);
        gif.append(char(0x2c));
        appendWord(gif, 0);
        appendWord(gif, 0);
        appendWord(gif, size.width());
        appendWord(gif, size.height());
        gif.append(char(0));
        QVector<quint8> indices;
        indices.reserve(size.width() * size.height());
        // In frame 1 the left half gets index 1 and the right half index 2; in a fourth frame the
        // right half would wrap round to 0. A frame one pixel wide has no left half, as 1 / 2 is
        // 0.
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                indices.append(quint8((frame + (x < size.width() / 2 ? 0 : 1)) % palette.size()));
        }
        // This byte tells the decoder the minimum code size and must match the 2 passed to
        // lzwCodes().
        gif.append(char(2));
        const QByteArray codes = lzwCodes(indices, 2);
        // Each block is preceded by its length in one byte, so it holds 255 bytes at most; the
        // block of length 0 after the loop ends the frame's data.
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

// A failed check marks the running test as failed but returns only from this helper; the caller
// goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A label can show a still pixmap or a movie, so both must be absent. The viewer may still own a
// movie object, as it does after an unreadable path.
bool isShowingNothing(AnimationViewer *animation)
{
    return animation->label()->pixmap(Qt::ReturnByValue).isNull() && !animation->label()->movie();
}
}

// The tests share the folder and the two GIFs from initTestCase(). Tests that need other content
// write it under other names, so wide.gif and small.gif stay as they were for whichever test runs
// next.
class tst_AnimationViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writtenGifDecodes();
    void newItemTakesTheFrameSizeAndPlays();
    void cancelledDialogLeavesAnEmptyItem();
    void resizingScalesEveryFrame();
    void secondPathDeletesTheFirstMovie();
    void unreadableFileKeepsTheItemEmpty_data();
    void unreadableFileKeepsTheItemEmpty();
    void partlyReadableGifPlaysWhatItHas();
    void deletingTheItemDestroysItsMovie();
    void recordRoundTrip();
    void appearsOnTheCanvasPicture();
    void panelPathEditor();

private:
    AnimationViewer *newAnimationItem(Screen &screen, const QString &answer);

    QTemporaryDir m_dir;
    QString m_wide; // 64 x 32, three frames
    QString m_small; // 20 x 10, two frames
};

void tst_AnimationViewer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_wide = m_dir.filePath("wide.gif");
    m_small = m_dir.filePath("small.gif");
    writeFile(m_wide, animatedGif(QSize(64, 32), 3));
    writeFile(m_small, animatedGif(QSize(20, 10), 2));
}

// Adds an item as the user does, choosing the file in the dialog; an empty answer cancels the
// dialog, and the item is still added. Returns null when no dialog came up, when it had another
// title or when the newest item is not an animation, so callers check the result first.
AnimationViewer *tst_AnimationViewer::newAnimationItem(Screen &screen, const QString &answer)
{
    QString title;
    // Armed before newItem(), because the dialog opens inside that call and the timer answers it
    // from the dialog's own event loop.
    ModalDialogAnswer dialog(ModalDialogAnswer::chooseFile(answer, &title));
    screen.newItem("Animation Viewer");
    if (!dialog.answered() || title != "Select any file...")
        return nullptr;
    return qobject_cast<AnimationViewer *>(screen.allItems().last()->content());
}

void tst_AnimationViewer::writtenGifDecodes()
{
    // The fixture itself, frame by frame.
    QByteArray bytes = animatedGif(QSize(64, 32), 3);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    QCOMPARE(reader.imageCount(), 3);
    for (int frame = 0; frame < 3; ++frame) {
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), QSize(64, 32));
        // The columns 31 and 32 lie on either side of the seam, so a shift by one pixel would
        // show. Frame 2 is blue on the left and yellow on the right.
        QCOMPARE(image.pixelColor(0, 0), palette[frame]);
        QCOMPARE(image.pixelColor(31, 31), palette[frame]);
        QCOMPARE(image.pixelColor(32, 0), palette[(frame + 1) % 4]);
        QCOMPARE(image.pixelColor(63, 31), palette[(frame + 1) % 4]);
    }

    // Noisy indices never repeat long runs, so the table fills and is reset.
    QVector<quint8> noise;
    // A fixed start value gives the same noise in every run. Bits 16 and 17 are taken because the
    // lowest two bits of such a generator repeat every four steps, which would compress into long
    // runs.
    quint32 state = 1;
    for (int i = 0; i < 300 * 300; ++i) {
        state = state * 1103515245u + 12345u;
        noise.append(quint8((state >> 16) % 4));
    }
    // Put together by hand, since animatedGif() chooses its own indices; a single still frame
    // needs no loop or delay blocks.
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
        gif.append(char(qMin(255, codes.size() - at)));
        gif.append(codes.mid(at, 255));
    }
    gif.append("\x00\x3b", 2);
    QBuffer noiseBuffer(&gif);
    const QImage image = QImageReader(&noiseBuffer, "gif").read();
    // A failed decode gives a null image and stops here, before the loop reads pixels from it. The
    // loop goes row by row: index 301 is the pixel at x 1, y 1.
    QCOMPARE(image.size(), QSize(300, 300));
    for (int i = 0; i < noise.size(); ++i) {
        if (image.pixelColor(i % 300, i / 300) != palette[noise[i]])
            QFAIL(qPrintable(QString("pixel %1 differs").arg(i)));
    }
}

void tst_AnimationViewer::newItemTakesTheFrameSizeAndPlays()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    AnimationViewer *animation = newAnimationItem(screen, m_wide);
    QVERIFY(animation);
    ScreenItem *item = screen.allItems().last();
    QCOMPARE(item->getMyName(), QString("Image 0"));
    QCOMPARE(item->geometry(), QRect(0, 0, 64, 32));
    QCOMPARE(animation->getValue("W").toInt(), 64);
    QCOMPARE(animation->getValue("H").toInt(), 32);
    QCOMPARE(animation->getValue("Path").toString(), m_wide);
    QVERIFY(animation->movie());
    QCOMPARE(animation->movie()->state(), QMovie::Running);
    // Playing is shown by the frame number changing from whatever it is now; with three frames of
    // 20 ms each this takes only a moment.
    const int first = animation->movie()->currentFrameNumber();
    QTRY_VERIFY(animation->movie()->currentFrameNumber() != first);

    // Image and animation items share one counter.
    newAnimationItem(screen, QString());
    // A cancelled dialog still adds its item, which takes the next number.
    QCOMPARE(screen.allItems().last()->getMyName(), QString("Image 1"));
}

void tst_AnimationViewer::cancelledDialogLeavesAnEmptyItem()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    AnimationViewer *animation = newAnimationItem(screen, QString());
    QVERIFY(animation);
    QCOMPARE(screen.allItems().last()->geometry(), QRect(0, 0, 100, 50));
    QCOMPARE(animation->getValue("Path").toString(), QString());
    // With no path chosen there is no movie object at all, unlike after a path that cannot be
    // read.
    QVERIFY(!animation->movie());
    QVERIFY(isShowingNothing(animation));
}

void tst_AnimationViewer::resizingScalesEveryFrame()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    AnimationViewer *animation = newAnimationItem(screen, m_wide);
    QVERIFY(animation);
    ScreenItem *item = screen.allItems().last();
    // Twice the width but four times the height of the 64 x 32 frame, so stretching and scaling in
    // proportion give different pictures.
    item->resize(128, 128);
    QTRY_COMPARE(animation->size(), QSize(128, 128));
    QCOMPARE(animation->label()->geometry(), QRect(0, 0, 128, 128));

    QMovie *movie = animation->movie();
    QSet<int> seen;
    QList<QSize> sizes;
    QList<QImage> pictures;
    // Records the size of each frame as it arrives and what the widget then paints, until all
    // three frame numbers have come by.
    connect(movie, &QMovie::frameChanged, this, [&](int frame) {
        seen.insert(frame);
        sizes.append(movie->currentImage().size());
        pictures.append(animation->grab().toImage());
    });
    QTRY_VERIFY(seen.size() == 3);
    for (const QSize &size : qAsConst(sizes))
        QCOMPARE(size, QSize(128, 128));
    // Stretched, not kept in proportion: the halves fill the whole height.
    for (const QImage &picture : qAsConst(pictures)) {
        QCOMPARE(picture.size(), QSize(128, 128));
        // The seam lies at column 64, so columns 60 and 68 keep a few pixels away from it. Row 127
        // is reached only by stretching: in proportion the frame would be 128 x 64. The left
        // colour must be found in the palette before the right one can be derived from it, for
        // example yellow after blue.
        const QColor left = picture.pixelColor(60, 127);
        QVERIFY2(palette.contains(left), qPrintable(left.name()));
        const QColor right = palette[(palette.indexOf(left) + 1) % 4];
        QCOMPARE(picture.pixelColor(0, 0), left);
        QCOMPARE(picture.pixelColor(68, 0), right);
        QCOMPARE(picture.pixelColor(127, 127), right);
    }
}

void tst_AnimationViewer::secondPathDeletesTheFirstMovie()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    AnimationViewer *animation = newAnimationItem(screen, m_wide);
    QVERIFY(animation);
    // The QPointer turns null when the movie is destroyed. The test runs no event loop between
    // setting the path and checking it, so the old movie must be gone when setValue() returns.
    QPointer<QMovie> first = animation->movie();
    QVERIFY(first);

    animation->setValue("Path", m_small);
    QVERIFY(first.isNull());
    QVERIFY(animation->movie());
    QCOMPARE(animation->movie()->fileName(), m_small);
    QCOMPARE(animation->movie()->state(), QMovie::Running);
    QCOMPARE(screen.allItems().last()->size(), QSize(20, 10));
    QCOMPARE(animation->label()->movie(), animation->movie());
}

void tst_AnimationViewer::unreadableFileKeepsTheItemEmpty_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // written to the file first, unless null

    const QByteArray gif = animatedGif(QSize(64, 32), 3);
    // The byte 0x2c starts a frame's image block, so cutting there keeps the header, the colours
    // and the loop block but no picture.
    const int firstFrame = gif.indexOf(char(0x2c));
    QTest::newRow("missing file") << "gone.gif" << QByteArray();
    QTest::newRow("empty path") << "" << QByteArray();
    QTest::newRow("not a picture") << "notes.gif" << QByteArray("these are not frames\n");
    // Empty but not null, so the file is created with no bytes in it, whereas a null array leaves
    // the file unwritten.
    QTest::newRow("empty file") << "empty.gif" << QByteArray("");
    QTest::newRow("header only") << "header.gif" << gif.left(firstFrame);
    QTest::newRow("header and garbage")
        << "garbage.gif" << QByteArray("GIF89a") + QByteArray(200, '\xff');
    // A tiny frame on a logical screen of 324 megabytes.
    QTest::newRow("huge logical screen")
        << "huge.gif" << animatedGif(QSize(1, 1), 2, 2, QSize(9000, 9000));
    // Only wide.gif exists. Qt's image reader can try known suffixes when a file is missing, and
    // the item must stay empty even so.
    QTest::newRow("name without its suffix") << "wide" << QByteArray();
}

void tst_AnimationViewer::unreadableFileKeepsTheItemEmpty()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    // An empty name stays an empty path; filePath() would turn it into the folder itself.
    const QString path = file.isEmpty() ? QString() : m_dir.filePath(file);
    if (!bytes.isNull())
        writeFile(path, bytes);

    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Starting from a playing item shows that the bad path also clears the earlier animation. The
    // size 70 x 30 differs from both the frame size and the 100 x 50 of an empty item, so any
    // reset of the size would be noticed.
    AnimationViewer *animation = newAnimationItem(screen, m_wide);
    QVERIFY(animation);
    ScreenItem *item = screen.allItems().last();
    item->resize(70, 30);

    animation->setValue("Path", path);
    QCOMPARE(item->size(), QSize(70, 30));
    QCOMPARE(animation->getValue("W").toInt(), 70);
    QCOMPARE(animation->getValue("H").toInt(), 30);
    // The path is kept and saved although nothing could be loaded from it.
    QCOMPARE(animation->getValue("Path").toString(), path);
    QCOMPARE(animation->toJson().value("Path").toString(), path);
    QVERIFY(animation->movie());
    QVERIFY(animation->movie()->state() != QMovie::Running);
    QVERIFY(isShowingNothing(animation));
    // Nothing starts later either.
    QTest::qWait(50);
    QVERIFY(animation->movie()->state() != QMovie::Running);
    QVERIFY(isShowingNothing(animation));
}

void tst_AnimationViewer::partlyReadableGifPlaysWhatItHas()
{
    // Cut inside its second frame: the reader delivers what is there, the rest stays
    // transparent, and the movie keeps going round without trouble.
    const QByteArray gif = animatedGif(QSize(64, 32), 3);
    const int second = gif.indexOf(char(0x2c), gif.indexOf(char(0x2c)) + 1);
    const QString path = m_dir.filePath("second-cut.gif");
    writeFile(path, gif.left(second + 20));

    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    AnimationViewer *animation = newAnimationItem(screen, path);
    QVERIFY(animation);
    QCOMPARE(screen.allItems().last()->size(), QSize(64, 32));
    QMovie *movie = animation->movie();
    QSignalSpy frames(movie, &QMovie::frameChanged);
    // Either outcome passes: the movie has changed frames six times, or it has stopped by itself.
    QTRY_VERIFY(frames.size() >= 6 || movie->state() == QMovie::NotRunning);
    // Column 10 lies in the left half, which is red in frame 0, so that frame's picture must still
    // be visible.
    QCOMPARE(animation->grab().toImage().pixelColor(10, 10), palette[0]);
}

void tst_AnimationViewer::deletingTheItemDestroysItsMovie()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    AnimationViewer *animation = newAnimationItem(screen, m_wide);
    QVERIFY(animation);
    QPointer<QMovie> movie = animation->movie();
    QVERIFY(movie);
    screen.allItems().last()->deleteLater();
    // deleteLater() only posts the deletion; naming the event type delivers it at once, so the
    // checks below need no waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(screen.allItems().isEmpty());
    QVERIFY(movie.isNull());
}

void tst_AnimationViewer::recordRoundTrip()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    const QJsonObject record { { "Type", "Animation Viewer" }, { "ScreenItemName", "Image 4" },
        { "Path", m_wide }, { "X", 10 }, { "Y", 20 }, { "W", 200 }, { "H", 40 } };
    // No dialog answer is armed: an item built from a record takes its path from there. Its size
    // of 200 x 40 also wins over the 64 x 32 of the frames.
    ScreenItem *item = screen.createItemFromJson(record);
    QVERIFY(item);
    QCOMPARE(item->geometry(), QRect(10, 20, 200, 40));
    // Comparing the JSON text catches missing, changed and additional keys alike.
    QCOMPARE(QJsonDocument(item->toJson()).toJson(), QJsonDocument(record).toJson());
    auto *animation = qobject_cast<AnimationViewer *>(item->content());
    QVERIFY(animation);
    QCOMPARE(animation->movie()->state(), QMovie::Running);
    QTRY_COMPARE(animation->movie()->currentImage().size(), QSize(200, 40));

    // The copy keeps the name "Image 4" instead of getting a new number, or its record would
    // differ.
    ScreenItem *copy = screen.createItemFromJson(item->toJson());
    QVERIFY(copy);
    QCOMPARE(QJsonDocument(copy->toJson()).toJson(), QJsonDocument(record).toJson());
}

void tst_AnimationViewer::appearsOnTheCanvasPicture()
{
    Screen screen;
    screen.setFixedSize(300, 200);
    screen.setBackgrounColor(Qt::black);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    ScreenItem *item = screen.createItemFromJson({ { "Type", "Animation Viewer" },
        { "Path", m_small }, { "X", 40 }, { "Y", 30 }, { "W", 100 }, { "H", 40 } });
    QVERIFY(item);
    QTRY_COMPARE(item->content()->size(), QSize(100, 40));
    screen.goToRenderMode();
    const QImage picture = screen.grab().toImage();
    // The item covers the columns 40 to 139 and the rows 30 to 69. Its first and last pixels must
    // have a palette colour, and the neighbours just outside must be the black background, which
    // is not in the palette.
    QVERIFY(palette.contains(picture.pixelColor(40, 30)));
    QVERIFY(palette.contains(picture.pixelColor(139, 69)));
    QCOMPARE(picture.pixelColor(140, 69), QColor(Qt::black));
    QCOMPARE(picture.pixelColor(39, 30), QColor(Qt::black));
}

void tst_AnimationViewer::panelPathEditor()
{
    Screen screen;
    screen.setFixedSize(800, 400);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    AnimationViewer *animation = newAnimationItem(screen, QString());
    QVERIFY(animation);
    QWidget panel;
    animation->buildSettingsPanel(&panel);
    QStringList keys;
    for (VariableEdit *editor : animation->editors())
        keys << editor->getKey();
    // The order counts as well: the next step takes the first editor to be the one for the path.
    QCOMPARE(keys, QStringList({ "Path", "X", "Y", "W", "H" }));
    auto *path = qobject_cast<FilePathEdit *>(animation->editors().first());
    QVERIFY(path);
    {
        QString title;
        ModalDialogAnswer dialog(ModalDialogAnswer::chooseFile(m_small, &title));
        QTest::mouseClick(path->button(), Qt::LeftButton);
        QVERIFY(dialog.answered());
        QCOMPARE(title, QString("Select any file..."));
    }
    // The choice made in the panel has to reach the item in full: the path is stored, the size
    // goes from 100 x 50 to the frame's 20 x 10, and the movie runs.
    QCOMPARE(animation->getValue("Path").toString(), m_small);
    QCOMPARE(screen.allItems().last()->size(), QSize(20, 10));
    QCOMPARE(animation->movie()->state(), QMovie::Running);
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(tst_AnimationViewer)
#include "tst_AnimationViewer.moc"
