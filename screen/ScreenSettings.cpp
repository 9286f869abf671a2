#include "screen/ScreenSettings.h"

ScreenSettings::ScreenSettings(QWidget *parent) : QWidget(parent) {}

void ScreenSettings::refresh() {}

void ScreenSettings::setScreen(Screen *screen)
{
    m_screen = screen;
}
