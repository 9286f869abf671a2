#include "app/FilledLayout.h"

#include "app/CanvasPicture.h"
#include "app/LayoutFields.h"
#include "content/AnimationViewer.h"
#include "content/ImageViewerItem.h"
#include "content/PictureKeys.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QMovie>
#include <QVector>

FilledLayout::FilledLayout()
{
    m_screen = new Screen;
    m_container.setScreen(m_screen);
    m_fields = std::make_unique<LayoutFields>(m_screen);
    // The canvas lives in the same scroll area as in the designer, which gives the items'
    // widgets their transparent backgrounds; the window itself never appears, and the
    // program does not wait for it to be closed.
    m_container.setAttribute(Qt::WA_DontShowOnScreen);
    m_container.setAttribute(Qt::WA_QuitOnClose, false);
    m_container.installEventFilter(&m_paintingOff);
    m_container.show();
}

FilledLayout::~FilledLayout() = default;

void FilledLayout::load(const QJsonObject &document)
{
    m_document = document;
    m_screen->goOutRenderMode();
    m_screen->fromJson(document);
    m_fields = std::make_unique<LayoutFields>(m_screen);
    if (m_firstFramesHeld)
        holdFirstFrames();
    // The canvas stays in render mode: every picture is drawn as Export draws its picture,
    // without switching the editing marks off and on again for each.
    m_screen->goToRenderMode();
}

FilledLayout::Change FilledLayout::follow(const QJsonObject &document, QList<ScreenItem *> *changed)
{
    if (document == m_document)
        return Change::None;
    const QString itemsKey = QStringLiteral("items");
    QJsonObject canvas = document;
    canvas.remove(itemsKey);
    QJsonObject canvasBefore = m_document;
    canvasBefore.remove(itemsKey);
    const QJsonArray before = m_document.value(itemsKey).toArray();
    const QJsonArray after = document.value(itemsKey).toArray();
    // The items stand at the places of their records, unless a record named no item.
    if (canvas != canvasBefore || m_screen->allItems().size() != before.size()) {
        load(document);
        return Change::Whole;
    }
    m_document = document;

    // Each item kept is the one whose record the document holds again; a record held twice
    // names two items.
    QHash<QJsonObject, QVector<int>> placesOf;
    for (int place = 0; place < before.size(); ++place)
        placesOf[before.at(place).toObject()].append(place);
    QVector<int> keptFrom(after.size(), -1);
    QVector<bool> kept(before.size(), false);
    for (int place = 0; place < after.size(); ++place) {
        const auto found = placesOf.find(after.at(place).toObject());
        if (found == placesOf.end() || found->isEmpty())
            continue;
        keptFrom[place] = found->takeFirst();
        kept[keptFrom.at(place)] = true;
    }

    QVector<int> gone;
    // Where each kept item stands once the others are gone.
    QVector<int> keptPlace(before.size(), -1);
    for (int place = 0, next = 0; place < before.size(); ++place) {
        if (kept.at(place))
            keptPlace[place] = next++;
        else
            gone.append(place);
    }
    m_screen->removeItemsAt(gone);

    QVector<int> order;
    for (int from : qAsConst(keptFrom)) {
        if (from >= 0)
            order.append(keptPlace.at(from));
    }
    bool restacked = false;
    for (int place = 0; place < order.size(); ++place)
        restacked = restacked || order.at(place) != place;
    if (restacked) {
        m_screen->reorderItems(order);
        for (int place = 0; place < order.size(); ++place) {
            if (order.at(place) != place)
                changed->append(m_screen->allItems().at(place));
        }
    }

    QVector<QPair<int, QJsonObject>> records;
    for (int place = 0; place < after.size(); ++place) {
        if (keptFrom.at(place) < 0)
            records.append({ place, after.at(place).toObject() });
    }
    m_screen->insertRecords(records, false);
    QList<ScreenItem *> added;
    for (const auto &record : qAsConst(records)) {
        ScreenItem *item = m_screen->allItems().value(record.first);
        if (!item)
            continue;
        item->goToRenderMode();
        if (m_firstFramesHeld)
            holdFirstFrame(item);
        added.append(item);
    }
    m_fields->readAgain(m_screen, added);
    *changed << added;
    return Change::Items;
}

bool FilledLayout::followValue(
    int place, const QString &key, const QJsonValue &value, QList<ScreenItem *> *changed)
{
    const QString itemsKey = QStringLiteral("items");
    QJsonArray items = m_document.value(itemsKey).toArray();
    ScreenItem *item = m_screen->allItems().value(place);
    if (!item || place >= items.size())
        return false;
    QJsonObject record = items.at(place).toObject();
    if (record.value(key) == value)
        return true;
    record.insert(key, value);
    items.replace(place, record);
    m_document.insert(itemsKey, items);
    // The value reaches the item as a record's values reach a new one; a filled field
    // shows its value over it again.
    item->setValue(key, value.toVariant());
    m_fields->readAgain(m_screen, { item });
    changed->append(item);
    return true;
}

bool FilledLayout::fill(const QString &field, const QString &value, QList<ScreenItem *> *changed)
{
    return m_fields->fill(field, value, changed);
}

QImage FilledLayout::picture()
{
    // What the designer has done by the time the user exports: the events that the loading
    // and the new texts posted (layouts, deferred formatting) are handled.
    QCoreApplication::sendPostedEvents();
    return CanvasPicture::draw(m_screen);
}

void FilledLayout::holdFirstFrames()
{
    m_firstFramesHeld = true;
    for (ScreenItem *item : m_screen->allItems())
        holdFirstFrame(item);
}

void FilledLayout::holdFirstFrame(ScreenItem *item)
{
    auto *animation = qobject_cast<AnimationViewer *>(item->content());
    QMovie *movie = animation ? animation->movie() : nullptr;
    if (movie && movie->isValid()) {
        movie->stop();
        movie->jumpToFrame(0);
    }
}

QStringList FilledLayout::unreadablePictures() const
{
    QStringList unreadable;
    for (ScreenItem *item : m_screen->allItems()) {
        const QString path = item->getValue(PictureKeys::path).toString();
        // An item whose file was never chosen has nothing to read.
        if (path.isEmpty())
            continue;
        bool read = true;
        if (auto *picture = qobject_cast<ImageViewerItem *>(item->content()))
            read = !picture->image().isNull();
        else if (auto *animation = qobject_cast<AnimationViewer *>(item->content()))
            read = animation->movie() && animation->movie()->isValid()
                && !animation->movie()->currentImage().isNull();
        if (!read)
            unreadable << QStringLiteral("%1 (%2)").arg(
                item->getMyName(), QDir::toNativeSeparators(path));
    }
    return unreadable;
}
