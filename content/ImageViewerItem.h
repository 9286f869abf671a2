#pragma once

#include "content/PictureContent.h"

#include <QImage>

class ContentFrame;

// Item content "Image Viewer": one still picture file, stretched over the whole item.
class ImageViewerItem final : public PictureContent
{
    Q_OBJECT
public:
    explicit ImageViewerItem(ContentFrame *frame);

    void anyValueChanged() override;
    void setValue(QString key, QVariant value) override;

    // The decoded picture at its natural size; null while none could be loaded.
    QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture at the item's size: kept from one painting to the next while that size
    // and the picture stay, unless it is larger than a few screens.
    QImage shownImage(QSize size);

    QImage m_image;
    QImage m_shown;
};
