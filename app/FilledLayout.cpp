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
#include <QMovie>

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
    m_container.show();
}

FilledLayout::~FilledLayout() = default;

void FilledLayout::load(const QJsonObject &document)
{
    m_screen->goOutRenderMode();
    m_screen->fromJson(document);
    m_fields = std::make_unique<LayoutFields>(m_screen);
    // The canvas stays in render mode: every picture is drawn as Export draws its picture,
    // without switching the editing marks off and on again for each.
    m_screen->goToRenderMode();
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
