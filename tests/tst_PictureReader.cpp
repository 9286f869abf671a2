/*
 * Checks which picture files PictureReader decodes or refuses, and that an AnimationViewer item on
 * a Screen plays only the animations it may. Helpers assemble small GIF, PNG and icon files byte
 * by byte, so the dimensions a file states can be far larger than the data it holds. Each data row
 * carries a file name, its bytes and the size expected; the test function writes the bytes into
 * one shared temporary directory and hands the path to the code under test. An invalid or
 * unchanged size in a row stands for a refusal.
 */
#include "content/AnimationViewer.h"
#include "content/PictureReader.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QLabel>
#include <QMovie>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <climits>

namespace {
// Keeps the low 16 bits only, so 65535 is the largest value that survives: 70000 would be written
// as 4464.
QByteArray le16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

// Takes 64 bits so that container sizes and sums of offsets arrive whole; only the low 32 bits are
// written.
QByteArray le32(qint64 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(quint32(value), bytes.data());
    return bytes;
}

// A GIF with a logical screen of `screen` and `frames` frames of `frame` at the top-left
// corner, each holding one pixel of data: the decoder still makes the whole screen.
QByteArray gif(QSize screen, QSize frame, int frames = 1)
{
    QByteArray bytes = "GIF89a" + le16(screen.width()) + le16(screen.height());
    // The explicit length is needed because the literal holds zero bytes, at which a plain
    // conversion from a C string would stop.
    bytes += QByteArray("\x80\x00\x00\xff\x00\x00\x00\x00\x00", 9);
    for (int i = 0; i < frames; ++i) {
        if (frames > 1) // a delay, so that a movie has frames to play
            bytes += QByteArray("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);
        bytes += ',' + le16(0) + le16(0) + le16(frame.width()) + le16(frame.height());
        bytes += QByteArray("\x00\x02\x02\x44\x01\x00", 6);
    }
    return bytes + ';';
}

QByteArray png(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// An icon whose directory lists each picture as 16 x 16, whatever the picture holds.
QByteArray icon(const QList<QByteArray> &pictures)
{
    QByteArray directory = le16(0) + le16(1) + le16(pictures.size());
    QByteArray data;
    // Offsets count from the start of the file, past the 6-byte header and one 16-byte entry for
    // each picture. With two pictures the first starts at 38 and the second at 38 plus the size of
    // the first.
    const int start = 6 + 16 * pictures.size();
    for (const QByteArray &picture : pictures) {
        directory += QByteArray("\x10\x10\x00\x00", 4) + le16(1) + le16(32);
        // The offset uses data.size() before this picture is appended; appending first would point
        // the entry past its own picture.
        directory += le32(picture.size()) + le32(start + data.size());
        data += picture;
    }
    return directory + data;
}

// The header of an icon's bitmap picture (its height counts the mask too).
QByteArray iconBitmap(int width, int height)
{
    // The fields before the filler add up to 40 bytes, the length stated first. Only 64 bytes of
    // picture data follow, however large the sides are, so 60000 x 60000 still makes a tiny file.
    return le32(40) + le32(width) + le32(2 * height) + le16(1) + le16(32) + QByteArray(24, '\0')
        + QByteArray(64, '\x7f');
}

// One bit a pixel keeps the huge cases cheap to build: 12000 x 12000 takes 18 MB here, and the
// uniform fill compresses to a small PNG.
QImage mono(QSize size)
{
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    return image;
}
}

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once for each
// row.
class tst_PictureReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void decodeLimit();
    void readsOnlyWhatItsDecoderReports_data();
    void readsOnlyWhatItsDecoderReports();
    void animationChecksEveryFrame_data();
    void animationChecksEveryFrame();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
};

void tst_PictureReader::initTestCase()
{
    // A failure here makes Qt Test skip the other test functions, none of which could write its
    // files.
    QVERIFY(m_dir.isValid());
}

// Returns an empty path if the file can't be opened or fully written, which callers check. The
// QFile closes on return, so the bytes are flushed before a reader opens the path. A name used
// again, as second.ico is, replaces the earlier file.
QString tst_PictureReader::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void tst_PictureReader::decodeLimit()
{
    // As large as the largest canvas, at four bytes a pixel.
    QVERIFY(PictureReader::isAcceptableSize(QSize(10000, 10000)));
    QVERIFY(!PictureReader::isAcceptableSize(QSize(10001, 10000)));
    // 4,900,000,000 pixels, a count that no longer fits in 32 bits.
    QVERIFY(!PictureReader::isAcceptableSize(QSize(70000, 70000)));
    // An empty size has no area to exceed the limit, so it needs refusing on its own account.
    QVERIFY(!PictureReader::isAcceptableSize(QSize(0, 10)));
    // The product of these sides overflows 64 bits.
    QVERIFY(!PictureReader::isAcceptableSize(QSize(INT_MAX, INT_MAX)));
    // One short side is no excuse: this is still over two billion pixels, against a limit of 100
    // million.
    QVERIFY(!PictureReader::isAcceptableSize(QSize(1, INT_MAX)));
}

void tst_PictureReader::readsOnlyWhatItsDecoderReports_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("decoded"); // invalid: refused

    QFile sample(
        QStringLiteral(TEST_DATA_DIR "/hostile/picture-gif-bad-signature-huge-screen.gif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QTest::newRow("GIF with its signature off (sample)")
        << "bad-signature.gif" << sample.readAll() << QSize();
    QByteArray offSignature = gif(QSize(20000, 20000), QSize(2000, 2000));
    offSignature[0] = 'g';
    QTest::newRow("GIF signature off, huge screen") << "off.gif" << offSignature << QSize();
    // The content decides the format, not the extension.
    QTest::newRow("GIF named as a PNG reads as a GIF")
        << "really-a-gif.png" << gif(QSize(30, 20), QSize(30, 20)) << QSize(30, 20);
    // Exactly at the limit; the expected size is the screen's, not that of the smaller frame.
    QTest::newRow("GIF 10000 x 10000 screen: accepted")
        << "largest.gif" << gif(QSize(10000, 10000), QSize(1000, 1000)) << QSize(10000, 10000);
    QTest::newRow("GIF 10001 x 10000 screen: refused")
        << "too-wide.gif" << gif(QSize(10001, 10000), QSize(1000, 1000)) << QSize();
    QTest::newRow("GIF huge screen around one pixel")
        << "huge-screen.gif" << gif(QSize(11000, 11000), QSize(1, 1)) << QSize();
    QTest::newRow("GIF without a screen takes its frame")
        << "no-screen.gif" << gif(QSize(0, 0), QSize(40, 10)) << QSize(40, 10);
    QTest::newRow("GIF without a screen, huge frame")
        << "no-screen-huge.gif" << gif(QSize(0, 0), QSize(65535, 65535)) << QSize();

    // 144 million pixels are refused even though one bit each would fit in memory, since the limit
    // looks at the sides alone.
    QTest::newRow("PNG 12000 x 12000 in a small file")
        << "huge.png" << png(mono(QSize(12000, 12000))) << QSize();
    QTest::newRow("icon, PNG as listed")
        << "small.ico" << icon({ png(mono(QSize(16, 16))) }) << QSize(16, 16);
    QTest::newRow("icon whose directory under-states its PNG")
        << "understated.ico" << icon({ png(mono(QSize(12000, 12000))) }) << QSize();
    QTest::newRow("icon whose directory under-states its bitmap")
        << "understated-bitmap.ico" << icon({ iconBitmap(60000, 60000) }) << QSize();
    // The first picture is acceptable by itself; one oversized picture refuses the whole icon.
    QTest::newRow("icon with a huge second picture")
        << "second.ico" << icon({ png(mono(QSize(16, 16))), png(mono(QSize(12000, 12000))) })
        << QSize();
    // Found by fuzzing: the decoder reads the stated length at once, 4 GB for these 83 bytes.
    QFile stated(
        QStringLiteral(TEST_DATA_DIR "/hostile/fuzz-icon-states-a-4-gigabyte-picture.ico"));
    QVERIFY(stated.open(QIODevice::ReadOnly));
    QTest::newRow("icon stating a picture beyond the file")
        << "long.ico" << stated.readAll() << QSize();
    // Found by fuzzing: its PNG states 2147483647 x 2147483647, whose size in bytes overflowed.
    QFile overflowing(
        QStringLiteral(TEST_DATA_DIR "/hostile/picture-ico-png-size-overflows-int.ico"));
    QVERIFY(overflowing.open(QIODevice::ReadOnly));
    QTest::newRow("icon whose PNG size overflows (sample)")
        << "overflow.ico" << overflowing.readAll() << QSize();
    QTest::newRow("icon directory past the end of the file")
        << "short.ico" << QByteArray("\x00\x00\x01\x00\x05\x00", 6) << QSize();
}

void tst_PictureReader::readsOnlyWhatItsDecoderReports()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, decoded);
    const QString path = write(name, bytes);
    QVERIFY(!path.isEmpty());

    QElapsedTimer elapsed;
    elapsed.start();
    const QImage image = PictureReader::read(path);
    // A null QImage reports 0 x 0, whereas the default QSize() in the rows is -1 x -1, hence the
    // mapping.
    QCOMPARE(image.size(), decoded.isValid() ? decoded : QSize(0, 0));
    // The check without decoding must agree with read() on every row.
    QCOMPARE(PictureReader::isAcceptableFile(path), decoded.isValid());
    if (!decoded.isValid())
        QVERIFY2(elapsed.elapsed() < 5000, qPrintable(QString::number(elapsed.elapsed())));
}

void tst_PictureReader::animationChecksEveryFrame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size"); // the item's size once the path is set

    QTest::newRow("three-frame GIF plays")
        << "three.gif" << gif(QSize(64, 32), QSize(64, 32), 3) << QSize(64, 32);
    QTest::newRow("GIF with a huge screen does not")
        << "huge.gif" << gif(QSize(20000, 20000), QSize(2000, 2000), 3) << QSize(100, 50);
    QTest::newRow("icon with a huge second picture does not")
        << "second.ico" << icon({ png(mono(QSize(16, 16))), png(mono(QSize(12000, 12000))) })
        << QSize(100, 50);
    // Found by fuzzing: screens within the limit but far beyond the canvas; they played, each
    // frame as large as the screen, slowly but within the limit.
    for (const char *sample :
        { "fuzz-gif-screen-65284-by-512.gif", "fuzz-gif-screen-19200-by-2817.gif" }) {
        QFile file(QStringLiteral(TEST_DATA_DIR "/hostile/") + QLatin1String(sample));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // These are accepted and play, but the item ends up at the 800 x 400 of the Screen set up
        // in the test, not at the size of the GIF's own screen.
        QTest::addRow("%s", sample) << sample << file.readAll() << QSize(800, 400);
    }
}

void tst_PictureReader::animationChecksEveryFrame()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const QString path = write(name, bytes);
    QVERIFY(!path.isEmpty());

    Screen screen;
    screen.setFixedSize(800, 400);
    QJsonObject record { { "Type", "Animation Viewer" }, { "X", 0 }, { "Y", 0 }, { "W", 100 },
        { "H", 50 } };
    screen.createItemFromJson(record);
    ScreenItem *item = screen.allItems().last();
    auto *animation = qobject_cast<AnimationViewer *>(item->content());
    QVERIFY(animation);
    animation->setValue("Path", path);
    // No event loop runs after setValue(), so the item must be resized before that call returns.
    QCOMPARE(item->size(), size);
    const QLabel *label = animation->findChild<QLabel *>();
    QVERIFY(label);
    // 100 x 50 is the size the item was created with, so keeping it means the path was refused. A
    // row that should play must therefore expect some other size.
    const bool plays = size != QSize(100, 50);
    QCOMPARE(label->movie() != nullptr, plays);
    if (!plays)
        return;
    QMovie *movie = label->movie();
    QCOMPARE(movie->state(), QMovie::Running);
    // Each image is checked before moving on, so the frame already showing counts too. Stepping by
    // hand replaces the movie's timer, which needs an event loop; a movie with no next frame ends
    // the loop early.
    for (int frame = 0; frame < 4; ++frame) {
        QVERIFY(PictureReader::isAcceptableSize(movie->currentImage().size()));
        if (!movie->jumpToNextFrame())
            break;
    }
}

// With Qt Widgets this macro creates a QApplication, which the QLabel in the animation test needs.
// The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_PictureReader)
#include "tst_PictureReader.moc"
