#pragma once

#include "content/ContentViewer.h"

class ScreenItem;

class Shape final : public ContentViewer
{
    Q_OBJECT
public:
    explicit Shape(ScreenItem *frame);

    QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() override;
    void anyValueChanged() override;
    void storeGeometry(QRect geometry) override;
    QVariant getMinValue(QString key) override;
    QVariant getMaxValue(QString key) override;
    void buildSettingsPanel(QWidget *panel) override;
};
