#include "content/ImageViewerItem.h"

#include "content/ParameterKeys.h"
#include "content/PictureKeys.h"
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
    if (key == PictureKeys::path) {
        m_image = PictureReader::read(value.toString());
        m_shown = QImage();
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
        painter.drawImage(0, 0, shownImage(size));
    }
    paintFrameMarks(&painter, this);
}

QImage ImageViewerItem::shownImage(QSize size)
{
    // Scaling the picture for every painting was most of a canvas repaint or an export with
    // pictures. A very large scaled copy is not kept: it would stay in memory beside the
    // picture for as long as the item lives.
    if (!m_shown.isNull() && m_shown.size() == size)
        return m_shown;
    const QImage scaled = m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const qint64 keptPixels = 8 * 1024 * 1024;
    m_shown = qint64(size.width()) * size.height() <= keptPixels ? scaled : QImage();
    return scaled;
}
