// Creates an item from an arbitrary record, applies arbitrary edits through its parameters as
// the settings panel does, and checks that a copy made from its record records the same.

#include "FuzzSupport.h"
#include "content/ContentViewer.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>

namespace {
// Set once in LLVMFuzzerInitialize and kept for the whole run, because the paths that picturePaths
// returns point into this directory.
QTemporaryDir *pictures = nullptr;

// Pictures the edits may name: never a path of the machine's own.
QStringList picturePaths()
{
    QStringList paths;
    const char *formats[] = { "png", "gif", "bmp", "ico" };
    for (const char *format : formats) {
        QImage image(7, 5, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        const QString path = pictures->filePath(QStringLiteral("picture.%1").arg(format));
        image.save(path, format);
        paths << path;
    }
    // The fifth path names a file that is never written, so items also meet a missing picture. The
    // callers draw an index from 0 to 4, which has to match this count of five.
    return paths << pictures->filePath(QStringLiteral("missing.png"));
}

// The kind of value is drawn without regard to the key, so a setter may get a null, a number as
// text or a value of another type.
QVariant fuzzedValue(FuzzedDataProvider &input)
{
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return input.ConsumeIntegral<int>();
    case 1:
        return input.ConsumeFloatingPoint<double>();
    case 2:
        return input.ConsumeBool();
    case 3:
        return QVariant();
    case 4:
        return QString::number(input.ConsumeIntegral<int>());
    default:
        // c_str() ends the text at its first zero byte, so it can be shorter than what was
        // consumed.
        return QString::fromUtf8(input.ConsumeRandomLengthString(2000).c_str());
    }
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    pictures = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Static, so the pictures are written on the first input only; by then LLVMFuzzerInitialize
    // has made the directory.
    static const QStringList paths = picturePaths();
    static const QStringList types = { "Text", "Shape", "Image Viewer", "Animation Viewer" };
    static const QStringList alignmentKeys = { "Horizontal_Left", "Horizontal_Center",
        "Horizontal_Right", "Vertical_Top", "Vertical_Center", "Vertical_Bottom" };
    FuzzedDataProvider input(data, size);

    Screen canvas;
    canvas.setFixedSize(
        input.ConsumeIntegralInRange(10, 2000), input.ConsumeIntegralInRange(10, 2000));
    canvas.show();
    const QString type = types.at(input.ConsumeIntegralInRange(0, 3));
    // Bytes that are not a JSON object give an empty one, so the record then holds just the type
    // set below.
    QJsonObject record
        = QJsonDocument::fromJson(QByteArray::fromStdString(input.ConsumeRandomLengthString(4000)))
              .object();
    record.insert(QStringLiteral("Type"), type);
    if (record.value(QStringLiteral("Path")).isString())
        record.insert(QStringLiteral("Path"), paths.at(input.ConsumeIntegralInRange(0, 4)));
    ScreenItem *item = canvas.createItemFromJson(record);
    if (!item || !item->content())
        return 0;

    ContentViewer *content = item->content();
    // Starting from the six alignment keys keeps the list from being empty, so the index range in
    // the loop is valid for any content.
    QStringList keys = alignmentKeys;
    QSet<QString> integers;
    for (const auto &definition : content->getValueNameTypeDefinition()) {
        keys << definition.first;
        if (definition.second == ContentViewer::Parameters::Int)
            integers << definition.first;
    }
    // Drawing a key uses up at least one byte, so the loop ends.
    while (input.remaining_bytes() > 0) {
        const QString key = keys.at(input.ConsumeIntegralInRange(0, keys.size() - 1));
        if (key == QLatin1String("Path")) {
            item->setValue(key, paths.at(input.ConsumeIntegralInRange(0, 4)));
        } else if (integers.contains(key)) {
            // As the panel's integer editor gives it: a whole number within the bounds.
            int value = input.ConsumeIntegral<int>();
            const QVariant minimum = content->getMinValue(key);
            const QVariant maximum = content->getMaxValue(key);
            // An invalid variant means no bound on that side. With bounds 1 and 500, -3 becomes 1
            // and 9000 becomes 500.
            if (minimum.isValid())
                value = qMax(value, minimum.toInt());
            if (maximum.isValid())
                value = qMin(value, maximum.toInt());
            item->setValue(key, value);
        } else {
            item->setValue(key, fuzzedValue(input));
        }
    }
    QImage picture(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&picture);

    // Duplicate and paste make their copies from the record.
    const QJsonObject saved = item->toJson();
    // The copy goes onto the same canvas as the original, so both are held to the same canvas
    // size. Getting no copy counts as a failure too.
    ScreenItem *copy = canvas.createItemFromJson(saved);
    if (!copy || copy->toJson() != saved) {
        fprintf(stderr, "a copy records otherwise:\n%s\n%s\n",
            QJsonDocument(saved).toJson().constData(),
            copy ? QJsonDocument(copy->toJson()).toJson().constData() : "no copy");
        std::abort();
    }
    return 0;
}
