#include "content/ImageViewerItem.h"

#include "content/ContentSettingsPanel.h"
#include "content/GeometryBounds.h"
#include "content/PictureReader.h"
#include "items/ScreenItem.h"
#include "settings/FilePathEdit.h"
#include "settings/IntEdit.h"

#include <QDebug>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>

ImageViewerItem::ImageViewerItem(ScreenItem *frame) : ContentViewer(frame)
{
    const QRect geometry = GeometryBounds::itemGeometry(this);
    m_values["Type"] = QStringLiteral("Image Viewer");
    m_values["Path"] = QString();
    m_values["X"] = geometry.x();
    m_values["Y"] = geometry.y();
    m_values["W"] = geometry.width();
    m_values["H"] = geometry.height();
}

void ImageViewerItem::selectFile()
{
    const QString path = QFileDialog::getOpenFileName(this, "Select any file...", QString(), QString());
    if (path.isEmpty())
        return;
    m_values["Path"] = path;
    emit valueChanged("Path", path);
    setValue("Path", path);
}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>> ImageViewerItem::getValueNameTypeDefinition()
{
    return {{"Path", Parameters::FilePath},
            {"X", Parameters::Int},
            {"Y", Parameters::Int},
            {"W", Parameters::Int},
            {"H", Parameters::Int}};
}

void ImageViewerItem::anyValueChanged()
{
    qDebug() << "void ImageViewerItem::anyValueChanged()";
    applyGeometry();
    update();
}

void ImageViewerItem::setValue(QString key, QVariant value)
{
    m_values[key] = value;
    if (key == QLatin1String("Path")) {
        m_image = PictureReader::read(value.toString());
        if (!m_image.isNull()) {
            QSize size = m_image.size();
            const QSize screen = GeometryBounds::screenSize(this);
            if (screen.isValid())
                size = size.boundedTo(screen);
            m_values["W"] = size.width();
            m_values["H"] = size.height();
            if (ScreenItem *item = frame())
                item->resize(size);
        }
    }
    anyValueChanged();
}

void ImageViewerItem::storeGeometry(QRect geometry)
{
    storeAndAnnounceGeometry(geometry);
}

QVariant ImageViewerItem::getMinValue(QString key)
{
    return GeometryBounds::minimum(key);
}

QVariant ImageViewerItem::getMaxValue(QString key)
{
    return GeometryBounds::maximum(this, key);
}

void ImageViewerItem::buildSettingsPanel(QWidget *panel)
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

void ImageViewerItem::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QSize size(m_values.value("W").toInt(), m_values.value("H").toInt());
    painter.drawImage(0, 0, m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
