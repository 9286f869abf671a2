#pragma once

#include "content/ContentViewer.h"

class ScreenItem;

class ImageViewerItem final : public ContentViewer
{
    Q_OBJECT
public:
    explicit ImageViewerItem(ScreenItem *frame);

    // Asks the user for a picture file right away.
    void selectFile();
    QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() override;
    void anyValueChanged() override;
    void storeGeometry(QRect geometry) override;
    QVariant getMinValue(QString key) override;
    QVariant getMaxValue(QString key) override;
    void buildSettingsPanel(QWidget *panel) override;
};
