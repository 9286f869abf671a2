#pragma once

#include <QWidget>

// Overlay of an item frame: its dotted border and, when selected, the eight green handles.
// The frame tells it what to show.
class EditModeBorderRenderer final : public QWidget
{
    Q_OBJECT
public:
    explicit EditModeBorderRenderer(QWidget *parent = nullptr);

    // hidden: nothing is drawn (render mode, or a frame without content).
    void setState(bool selected, bool hidden);
    // Leaves the lines and handles out of the paintings until called again with false,
    // without a repaint: for a picture of the canvas painted while the window does not paint.
    void leaveOut(bool leaveOut) { m_leftOut = leaveOut; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
    bool m_hidden = true;
    bool m_leftOut = false;
};
