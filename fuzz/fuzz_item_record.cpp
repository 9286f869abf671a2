// Pastes an arbitrary item record into the program's main window and edits it as the user
// would: values through its settings panel, its name, its place and size, its layer, copies,
// the screen's size from the screen row, undo and redo. Then checks the canvas
// (FuzzWindow::checkAfterInput).

#include "FuzzWindow.h"
#include "content/ContentViewer.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

namespace {
// Pictures the edits may name: never a path of the machine's own.
QStringList picturePaths()
{
    static QTemporaryDir folder;
    QStringList paths;
    const char *formats[] = { "png", "gif", "bmp", "ico" };
    for (const char *format : formats) {
        QImage image(7, 5, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        const QString path = folder.filePath(QStringLiteral("picture.%1").arg(format));
        image.save(path, format);
        paths << path;
    }
    return paths << folder.filePath(QStringLiteral("missing.png"));
}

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
        return QString::fromUtf8(input.ConsumeRandomLengthString(4000).c_str());
    }
}

// One edit of the item as a panel editor gives it: a whole number within the bounds for a
// number, a picture of the test's own for a path, anything for the rest (the refused "Type"
// and name included).
void editValue(ScreenItem *item, FuzzedDataProvider &input)
{
    static const QStringList alignmentKeys
        = { "Horizontal_Left", "Horizontal_Center", "Horizontal_Right", "Vertical_Top",
              "Vertical_Center", "Vertical_Bottom", "Type", "ScreenItemName" };
    static const QStringList paths = picturePaths();
    ContentViewer *content = item->content();
    QStringList keys = alignmentKeys;
    QSet<QString> integers;
    for (const auto &definition : content->getValueNameTypeDefinition()) {
        keys << definition.first;
        if (definition.second == ContentViewer::Parameters::Int)
            integers << definition.first;
    }
    const QString key = keys.at(input.ConsumeIntegralInRange(0, int(keys.size()) - 1));
    if (key == QLatin1String("Path")) {
        content->editValue(key, paths.at(input.ConsumeIntegralInRange(0, 4)));
    } else if (integers.contains(key)) {
        int value = input.ConsumeIntegral<int>();
        const QVariant minimum = content->getMinValue(key);
        const QVariant maximum = content->getMaxValue(key);
        if (minimum.isValid())
            value = qMax(value, minimum.toInt());
        if (maximum.isValid())
            value = qMin(value, maximum.toInt());
        content->editValue(key, value);
    } else {
        content->editValue(key, fuzzedValue(input));
    }
    if (qEnvironmentVariableIsSet("FUZZ_TRACE"))
        fprintf(stderr, "  edit %s: %s\n", qPrintable(key),
            qPrintable(item->getValue(key).toString().left(60)));
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzWindow::window();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QStringList types = { "Text", "Shape", "Image Viewer", "Animation Viewer" };
    FuzzedDataProvider input(data, size);

    FuzzWindow::startFromNew();
    Screen *canvas = FuzzWindow::canvas();
    const QByteArray before = FuzzWindow::documentOf(canvas);
    const int start = canvas->undoStack()->index();

    QJsonObject record
        = QJsonDocument::fromJson(QByteArray::fromStdString(input.ConsumeRandomLengthString(8000)))
              .object();
    record.insert(QStringLiteral("Type"), types.at(input.ConsumeIntegralInRange(0, 3)));
    // Only pictures of the test's own.
    record.remove(QStringLiteral("Path"));
    auto *mime = new QMimeData;
    mime->setData(
        QStringLiteral("Screen/ItemsJson"), QJsonDocument(QJsonArray { record }).toJson());
    QApplication::clipboard()->setMimeData(mime);
    canvas->pasteShortcutActivated();

    static const bool trace = qEnvironmentVariableIsSet("FUZZ_TRACE");
    if (trace)
        fprintf(stderr, "record %s\n",
            QJsonDocument(record).toJson(QJsonDocument::Compact).constData());
    // Fewer steps than the history keeps, so that undo reaches the start.
    for (int step = 0; step < 60 && input.remaining_bytes() > 0; ++step) {
        const QList<ScreenItem *> items = canvas->allItems();
        if (items.isEmpty())
            break;
        ScreenItem *item = items.at(input.ConsumeIntegralInRange(0, int(items.size()) - 1));
        // Clicked, when it is not the one selected: the panel shows it.
        if (canvas->selectedItems() != QList<ScreenItem *> { item }) {
            canvas->selectOnly(item);
            canvas->setActiveItem(item);
        }
        const int action = input.ConsumeIntegralInRange(0, 11);
        // FUZZ_TRACE=1 tells what an input does, to make a test of a find.
        if (trace)
            fprintf(stderr, "step %d: action %d on item %d of %d\n", step, action,
                int(items.indexOf(item)), int(items.size()));
        switch (action) {
        case 0:
            item->rename(QString::fromUtf8(input.ConsumeRandomLengthString(40).c_str()));
            break;
        case 1:
            canvas->nudgeSelection(
                QPoint(input.ConsumeIntegralInRange(-1, 1), input.ConsumeIntegralInRange(-1, 1)));
            break;
        case 2:
            canvas->resizeSelection(
                QSize(input.ConsumeIntegralInRange(-1, 1), input.ConsumeIntegralInRange(-1, 1)));
            break;
        case 3:
            // A few copies: many more would only make each input slower.
            if (items.size() < 16)
                canvas->duplicateItems({ item });
            break;
        case 4:
            canvas->bringToFront(item);
            break;
        case 5:
            canvas->moveLayerDown(item);
            break;
        case 6:
            // The screen row's size boxes.
            canvas->setWidgth(input.ConsumeIntegralInRange(10, 2000));
            break;
        case 7:
            canvas->setHeight(input.ConsumeIntegralInRange(10, 2000));
            break;
        case 8:
            canvas->undo();
            break;
        case 9:
            canvas->redo();
            break;
        case 10:
            if (input.ConsumeIntegralInRange(0, 7) == 0)
                canvas->removeItems({ item });
            break;
        default:
            editValue(item, input);
            break;
        }
    }
    QImage picture(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    canvas->render(&picture);
    FuzzWindow::checkAfterInput(before, start);
    return 0;
}
