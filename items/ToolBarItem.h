#pragma once

#include <QWidget>

// One small icon button of the layer and alignment toolbar.
class ToolBarItem final : public QWidget
{
    Q_OBJECT
public:
    ToolBarItem(const QString &iconPath, const QString &toolTip, QWidget *parent = nullptr);

signals:
    void clicked(ToolBarItem *me);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
