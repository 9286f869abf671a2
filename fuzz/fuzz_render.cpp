// Runs the renderer (led-layout-render) on a layout with scoreboard fields, with arbitrary
// values: a stream of lines (raw or PNG frames), a --values file or --set options. It must end
// with a status that says what went wrong, write no more frames than it read lines, and only
// whole frames.

#include "FuzzSupport.h"
#include "app/LayoutRenderer.h"
#include "screen/Screen.h"
#include "settings/FontFamilyRegistry.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <sstream>

namespace {
// Created once in LLVMFuzzerInitialize and never deleted, so every input shares the layout written
// there. layoutPath dereferences it, so nothing here may run before that call.
QTemporaryDir *folder = nullptr;

QString layoutPath()
{
    return folder->filePath(QStringLiteral("fields.lay"));
}

// Texts for three fields, one of them twice, and a shape.
bool writeLayout()
{
    QJsonArray items;
    const char *fields[] = { "Home Score", "Game Clock", "Home Team Name", "Home Score" };
    int x = 0;
    for (const char *field : fields) {
        // Four texts 40 wide start at x 0, 40, 80 and 120, filling the width of 160. With the
        // shape 12 high below their 20, they cover the 160 by 32 canvas exactly.
        items.append(QJsonObject { { "Type", "Text" }, { "Text Type", field }, { "X", x },
            { "Y", 0 }, { "W", 40 }, { "H", 20 }, { "Text", "<p>0</p>" }, { "Size", "8" },
            { "Font", "Arial" }, { "Color", "white" }, { "Align_int", 22 } });
        x += 40;
    }
    items.append(
        QJsonObject { { "Type", "Shape" }, { "X", 0 }, { "Y", 20 }, { "W", 160 }, { "H", 12 } });
    // The checks after each run repeat this size as plain numbers, both for the picture and for
    // the raw frame's bytes, so change them together.
    const QJsonObject layout { { "items", items },
        { "parameters", QJsonObject { { "Width", 160 }, { "Height", 32 } } } };
    QFile file(layoutPath());
    const QByteArray bytes = QJsonDocument(layout).toJson();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

[[noreturn]] void fail(const char *what, long long a = 0, long long b = 0)
{
    fprintf(stderr, "fuzz check failed: %s (%lld, %lld)\n", what, a, b);
    std::abort();
}

// Takes the file position as the size, so it must be called while the position still stands at the
// end of what was written. The flush and the rewind are also what C requires between writing a
// stream and reading it.
QByteArray contentsOf(FILE *file)
{
    std::fflush(file);
    const long size = std::ftell(file);
    QByteArray bytes(int(qMax(0L, size)), '\0');
    std::rewind(file);
    if (size > 0 && std::fread(bytes.data(), 1, size_t(size), file) != size_t(size))
        fail("the output could not be read back");
    return bytes;
}

// How many PNG pictures the bytes hold, when they are whole PNG pictures one after another;
// -1 otherwise.
int pngCount(const QByteArray &bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    int count = 0;
    int at = 0;
    while (at < bytes.size()) {
        if (bytes.mid(at, 8) != signature)
            return -1;
        at += 8;
        for (;;) {
            // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum: 12
            // bytes besides the data. The checksum is stepped over, not verified.
            if (at + 12 > bytes.size())
                return -1;
            const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
            const QByteArray type = bytes.mid(at + 4, 4);
            // Compared by subtraction, which the check above keeps from going negative, so a huge
            // length cannot overflow the position. With 30 bytes left, a length of 18 is the
            // largest accepted.
            if (length > quint32(bytes.size() - at - 12))
                return -1;
            at += 12 + int(length);
            if (type == "IEND")
                break;
        }
        ++count;
    }
    // No bytes at all count as zero pictures, not as an error.
    return count;
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    FontFamilyRegistry::registerFonts();
    folder = new QTemporaryDir;
    if (!writeLayout())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the way the values go in: 0 raw stream, 1 PNG stream, 2 values file, 3
    // options. A byte of 6 gives 2; the bytes after it are the values.
    const int mode = data[0] % 4;
    const QByteArray text = FuzzSupport::bytes(data + 1, size - 1);
    const QString picture = folder->filePath(QStringLiteral("out.bmp"));
    // A picture left by an earlier input would otherwise satisfy the size check below.
    QFile::remove(picture);

    QStringList arguments { QStringLiteral("led-layout-render") };
    if (mode <= 1) {
        arguments << QStringLiteral("--stream");
        if (mode == 1)
            arguments << QStringLiteral("--format") << QStringLiteral("png");
        arguments << layoutPath();
    } else if (mode == 2) {
        const QString values = folder->filePath(QStringLiteral("values.json"));
        QFile file(values);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 0;
        // Closed now so that the buffered bytes are on disk before the renderer opens the file by
        // its path.
        file.close();
        arguments << QStringLiteral("--values") << values << layoutPath() << picture;
    } else {
        // Empty text still splits into one empty line, so at least one option is passed.
        for (const QByteArray &line : text.split('\n'))
            arguments << QStringLiteral("--set") << QString::fromUtf8(line);
        arguments << layoutPath() << picture;
    }

    std::istringstream input(mode <= 1 ? text.toStdString() : std::string());
    FILE *output = std::tmpfile();
    FILE *errors = std::fopen("/dev/null", "w");
    if (!output || !errors)
        std::abort();
    int status = 0;
    QSize canvas;
    {
        // The scope ends the renderer before its output is read back; the canvas size is copied
        // out first because the screen is reached through it.
        LayoutRenderer renderer(input, output, errors);
        status = renderer.run(arguments);
        canvas = renderer.screen()->size();
    }
    const QByteArray written = contentsOf(output);
    std::fclose(output);
    std::fclose(errors);

    // The layout is readable and the output writable: only the values can be wrong.
    if (status != LayoutRenderer::Success && status != LayoutRenderer::ValueError
        && status != LayoutRenderer::UsageError)
        fail("an unexpected exit status", status);
    if (mode >= 2) {
        // A missing or unreadable file loads as a null image of size 0 by 0, so it fails this
        // comparison too. After an error status no picture is demanded.
        if (status == LayoutRenderer::Success && QImage(picture).size() != QSize(160, 32))
            fail("no picture of the canvas's size was written");
        return 0;
    }
    // Stricter than the check above: in a stream, even a value or usage error counts as a failure,
    // whatever the lines hold.
    if (status != LayoutRenderer::Success)
        fail("the stream ended with a failure", status);
    // A last line without a newline counts as well: "a\nb" has 2 lines, "a\n" has 1 and empty text
    // has 0.
    const long long lines = text.count('\n') + (text.endsWith('\n') || text.isEmpty() ? 0 : 1);
    long long frames = 0;
    if (mode == 0) {
        // Three bytes a pixel make 15360 bytes a frame, so 30720 bytes written are 2 frames.
        const long long frameBytes = 160LL * 32 * 3;
        if (canvas != QSize(160, 32) || written.size() % frameBytes != 0)
            fail("the stream wrote a part of a frame", written.size(), frameBytes);
        frames = written.size() / frameBytes;
    } else {
        frames = pngCount(written);
        if (frames < 0)
            fail("the stream wrote a part of a PNG picture", written.size());
    }
    // Fewer frames than lines is accepted; only a surplus fails.
    if (frames > lines)
        fail("more frames than lines", frames, lines);
    return 0;
}
