#pragma once

#include <QScrollArea>

class Screen;

// Scroll area that keeps the canvas centred, and scrolls to the middle when it does not fit.
class ScreenContainer final : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScreenContainer(QWidget *parent = nullptr);
    ~ScreenContainer() override;

    void setScreen(Screen *screen);
    Screen *screen() const { return m_screen; }

public slots:
    void calculateGeometry();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Screen *m_screen = nullptr;
};
