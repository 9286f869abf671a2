#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class ColorEdit;
class Screen;

// Bottom row of the main window: the canvas's height, width and background colour, and the
// zoom of the view (which is no property of the layout).
class ScreenSettings final : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenSettings(QWidget *parent = nullptr);

    QSpinBox *heightBox() const { return m_heightBox; }
    QSpinBox *widthBox() const { return m_widthBox; }
    ColorEdit *colorEdit() const { return m_colorEdit; }
    QComboBox *zoomBox() const { return m_zoomBox; }

signals:
    // The user chose a zoom (a factor: 1 is 100 %) from the list or typed a percentage.
    void zoomChosen(double zoom);

public slots:
    void setScreen(Screen *screen);
    void showZoom(double zoom);

private slots:
    // Shows the canvas's size and background colour as they are.
    void showCanvas();

private:
    QLabel *m_heightLabel = nullptr;
    QLabel *m_widthLabel = nullptr;
    QSpinBox *m_heightBox = nullptr;
    QSpinBox *m_widthBox = nullptr;
    ColorEdit *m_colorEdit = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    Screen *m_screen = nullptr;
};
