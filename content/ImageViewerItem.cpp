/*
 * Keeps the decoded picture of a still-image item and stretches it to the stored width and height
 * at each paint. Storing a new path decodes the file at once, and every stored value ends in a
 * geometry update and a repaint.
 */
#include "content/ImageViewerItem.h"

#include "content/ParameterKeys.h"
#include "content/PictureReader.h"
#include "settings/DesignerLog.h"

#include <QDebug>
#include <QPainter>

ImageViewerItem::ImageViewerItem(ContentFrame *frame)
    : PictureContent(frame, QStringLiteral("Image Viewer"))
{
}

void ImageViewerItem::anyValueChanged()
{
    qCDebug(lcDesigner) << "void ImageViewerItem::anyValueChanged()";
    applyGeometry();
    update();
}

void ImageViewerItem::setValue(QString key, QVariant value)
{
    m_values[key] = value;
    if (key == QLatin1String("Path")) {
        m_image = PictureReader::read(value.toString());
        // An unreadable path leaves a null image, so the old picture disappears while the size
        // stays.
        if (!m_image.isNull())
            takeNaturalSize(m_image.size());
    }
    anyValueChanged();
}

void ImageViewerItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QSize size(
            m_values.value(ParameterKeys::w).toInt(), m_values.value(ParameterKeys::h).toInt());
        painter.drawImage(
            0, 0, m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    paintFrameMarks(&painter, this);
}
