#pragma once

#include <QWidget>

// Overlay of an item frame: its dotted border and, when selected, the eight green handles.
class EditModeBorderRenderer final : public QWidget
{
    Q_OBJECT
public:
    explicit EditModeBorderRenderer(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
