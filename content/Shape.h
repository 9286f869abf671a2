#pragma once

#include "content/ContentViewer.h"

class ContentFrame;

// Item content "Shape": a rectangle, rounded rectangle, square, rounded square or a
// horizontal or vertical line, with an optional fill at an opacity and an optional border.
class Shape final : public ContentViewer
{
    Q_OBJECT
public:
    explicit Shape(ContentFrame *frame);

    QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() override;
    void anyValueChanged() override;
    QStringList getEnumsFor(QString enumName) override;
    void storeGeometry(QRect geometry) override;
    QVariant getMinValue(QString key) override;
    QVariant getMaxValue(QString key) override;
    void buildSettingsPanel(QWidget *panel) override;

protected:
    bool recordFollowsValues() const override { return true; }
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The figure alone, under the frame's marks.
    void paintFigure(QPainter &painter);
};
