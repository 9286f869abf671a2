#pragma once

#include <QWidget>

class QLabel;
class QSpinBox;
class ColorEdit;
class Screen;

// Bottom row of the main window: the canvas's height, width and background colour.
class ScreenSettings final : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenSettings(QWidget *parent = nullptr);

    void refresh();

    QSpinBox *heightBox() const { return m_heightBox; }
    QSpinBox *widthBox() const { return m_widthBox; }
    ColorEdit *colorEdit() const { return m_colorEdit; }

public slots:
    void setScreen(Screen *screen);

private:
    QLabel *m_heightLabel = nullptr;
    QLabel *m_widthLabel = nullptr;
    QSpinBox *m_heightBox = nullptr;
    QSpinBox *m_widthBox = nullptr;
    ColorEdit *m_colorEdit = nullptr;
    Screen *m_screen = nullptr;
};
