/*
 * Holds what picture contents share, a file path and the item's geometry, and leaves decoding and
 * painting to the subclass. A chosen path goes through the virtual setValue, where ImageViewerItem
 * reads the file and calls takeNaturalSize to size the item. The limits are worked out from the
 * frame and canvas at each call, not stored.
 */
#include "content/PictureContent.h"

#include "content/ContentSettingsPanel.h"
#include "content/GeometryBounds.h"
#include "content/ParameterKeys.h"
#include "content/PictureKeys.h"
#include "settings/FilePathEdit.h"
#include "settings/IntEdit.h"

#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>

PictureContent::PictureContent(ContentFrame *frame, const QString &typeName) : ContentViewer(frame)
{
    const QRect geometry = GeometryBounds::itemGeometry(this);
    m_values[ParameterKeys::type] = typeName;
    m_values[PictureKeys::path] = QString();
    m_values[ParameterKeys::x] = geometry.x();
    m_values[ParameterKeys::y] = geometry.y();
    m_values[ParameterKeys::w] = geometry.width();
    m_values[ParameterKeys::h] = geometry.height();
}

void PictureContent::selectFile()
{
    const QString path
        = QFileDialog::getOpenFileName(this, "Select any file...", QString(), QString());
    if (path.isEmpty())
        return;
    // Stored before the signal, so a directly connected slot runs with the new path held, though
    // setValue has not yet taken it in.
    m_values[PictureKeys::path] = path;
    emit valueChanged(PictureKeys::path, path);
    setValue(PictureKeys::path, path);
}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>>
PictureContent::getValueNameTypeDefinition()
{
    static const QVector<QPair<QString, Parameters::ValueType>> definitions
        = { { PictureKeys::path, Parameters::FilePath }, { ParameterKeys::x, Parameters::Int },
              { ParameterKeys::y, Parameters::Int }, { ParameterKeys::w, Parameters::Int },
              { ParameterKeys::h, Parameters::Int } };
    return definitions;
}

void PictureContent::storeGeometry(QRect geometry)
{
    storeAndAnnounceGeometry(geometry);
}

QVariant PictureContent::getMinValue(QString key)
{
    return GeometryBounds::minimum(key);
}

// With a 1920 pixel wide canvas and a frame 300 wide at x 100, "X" may reach 1620 and "W" 1820.
QVariant PictureContent::getMaxValue(QString key)
{
    return GeometryBounds::maximum(this, key);
}

void PictureContent::buildSettingsPanel(QWidget *panel)
{
    if (!panel)
        return;
    ContentSettingsPanel builder(this, panel);
    auto *path = builder.addEditor(new FilePathEdit(panel), PictureKeys::path, true);
    auto *x = builder.addEditor(new IntEdit(panel), ParameterKeys::x, true);
    auto *y = builder.addEditor(new IntEdit(panel), ParameterKeys::y, true);
    auto *w = builder.addEditor(new IntEdit(panel), ParameterKeys::w, true);
    auto *h = builder.addEditor(new IntEdit(panel), ParameterKeys::h, true);
    builder.addAreaSection(x, y, w, h);
    auto *grid = new QGridLayout(builder.addBasicSection());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(path, 0, 0, 1, 2);
    builder.finish();
}

void PictureContent::takeNaturalSize(QSize size)
{
    const QSize screen = GeometryBounds::screenSize(this);
    // Each side is cut on its own, so proportions can change: 4000x1000 on a 1920x1080 canvas
    // becomes 1920x1000. An invalid canvas size would give negative sides.
    if (screen.isValid())
        size = size.boundedTo(screen);
    // Both sides must be stored: ImageViewerItem's setValue ends in applyGeometry, which would
    // otherwise bring back the old size.
    m_values[ParameterKeys::w] = size.width();
    m_values[ParameterKeys::h] = size.height();
    if (QWidget *item = frameWidget())
        item->resize(size);
}
