#include "content/PictureContent.h"

#include "content/ContentSettingsPanel.h"
#include "content/GeometryBounds.h"
#include "settings/FilePathEdit.h"
#include "settings/IntEdit.h"

#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>

PictureContent::PictureContent(ContentFrame *frame, const QString &typeName) : ContentViewer(frame)
{
    const QRect geometry = GeometryBounds::itemGeometry(this);
    m_values["Type"] = typeName;
    m_values["Path"] = QString();
    m_values["X"] = geometry.x();
    m_values["Y"] = geometry.y();
    m_values["W"] = geometry.width();
    m_values["H"] = geometry.height();
}

void PictureContent::selectFile()
{
    const QString path
        = QFileDialog::getOpenFileName(this, "Select any file...", QString(), QString());
    if (path.isEmpty())
        return;
    m_values["Path"] = path;
    emit valueChanged("Path", path);
    setValue("Path", path);
}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>>
PictureContent::getValueNameTypeDefinition()
{
    return { { "Path", Parameters::FilePath }, { "X", Parameters::Int }, { "Y", Parameters::Int },
        { "W", Parameters::Int }, { "H", Parameters::Int } };
}

void PictureContent::storeGeometry(QRect geometry)
{
    storeAndAnnounceGeometry(geometry);
}

QVariant PictureContent::getMinValue(QString key)
{
    return GeometryBounds::minimum(key);
}

QVariant PictureContent::getMaxValue(QString key)
{
    return GeometryBounds::maximum(this, key);
}

void PictureContent::buildSettingsPanel(QWidget *panel)
{
    if (!panel)
        return;
    ContentSettingsPanel builder(this, panel);
    auto *path = builder.addEditor(new FilePathEdit(panel), "Path", true);
    auto *x = builder.addEditor(new IntEdit(panel), "X", true);
    auto *y = builder.addEditor(new IntEdit(panel), "Y", true);
    auto *w = builder.addEditor(new IntEdit(panel), "W", true);
    auto *h = builder.addEditor(new IntEdit(panel), "H", true);
    builder.addAreaSection(x, y, w, h);
    auto *grid = new QGridLayout(builder.addBasicSection());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(path, 0, 0, 1, 2);
    builder.finish();
}

void PictureContent::takeNaturalSize(QSize size)
{
    const QSize screen = GeometryBounds::screenSize(this);
    if (screen.isValid())
        size = size.boundedTo(screen);
    m_values["W"] = size.width();
    m_values["H"] = size.height();
    if (QWidget *item = frameWidget())
        item->resize(size);
}
