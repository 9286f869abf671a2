#pragma once

#include "content/ContentViewer.h"

#include <QImage>

class ScreenItem;

// Item content "Image Viewer": one still picture file, stretched over the whole item.
class ImageViewerItem final : public ContentViewer
{
    Q_OBJECT
public:
    explicit ImageViewerItem(ScreenItem *frame);

    // Asks the user for a picture file right away.
    void selectFile();
    QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() override;
    void anyValueChanged() override;
    void setValue(QString key, QVariant value) override;
    void storeGeometry(QRect geometry) override;
    QVariant getMinValue(QString key) override;
    QVariant getMaxValue(QString key) override;
    void buildSettingsPanel(QWidget *panel) override;

    // The decoded picture at its natural size; null while none could be loaded.
    QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
