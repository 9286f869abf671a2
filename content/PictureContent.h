#pragma once

#include "content/ContentViewer.h"

class ContentFrame;

// What the still-picture and the animation contents share: the parameters "Path", "X", "Y",
// "W", "H", the file dialog, the geometry bounds and the settings panel.
class PictureContent : public ContentViewer
{
    Q_OBJECT
public:
    PictureContent(ContentFrame *frame, const QString &typeName);

    // Asks the user for a picture file right away.
    void selectFile();
    QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() override;
    void storeGeometry(QRect geometry) override;
    QVariant getMinValue(QString key) override;
    QVariant getMaxValue(QString key) override;
    void buildSettingsPanel(QWidget *panel) override;

protected:
    bool recordFollowsValues() const override { return true; }
    // Gives the item the picture's natural size, capped at the canvas.
    void takeNaturalSize(QSize size);
};
