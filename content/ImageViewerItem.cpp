#include "content/ImageViewerItem.h"

ImageViewerItem::ImageViewerItem(ScreenItem *frame) : ContentViewer(frame)
{
    m_values["Type"] = QStringLiteral("Image Viewer");
}

void ImageViewerItem::selectFile() {}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>> ImageViewerItem::getValueNameTypeDefinition()
{
    return {};
}

void ImageViewerItem::anyValueChanged() {}

void ImageViewerItem::storeGeometry(QRect geometry)
{
    storeAndAnnounceGeometry(geometry);
}

QVariant ImageViewerItem::getMinValue(QString) { return {}; }

QVariant ImageViewerItem::getMaxValue(QString) { return {}; }

void ImageViewerItem::buildSettingsPanel(QWidget *) {}
