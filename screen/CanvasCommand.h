#pragma once

#include "screen/LayoutCommand.h"

#include <QColor>
#include <QSize>

// The canvas's size or background colour changed. Every change is a step of its own: a
// typed size applies once, when the typing ends.
class CanvasCommand final : public LayoutCommand
{
public:
    CanvasCommand(Screen *screen, QSize sizeBefore, const QColor &backgroundBefore, QSize sizeAfter,
        const QColor &backgroundAfter, const QString &text);

    bool changesNothing() const override;

protected:
    void apply() override;
    void revert() override;

private:
    QSize m_sizeBefore;
    QColor m_backgroundBefore;
    QSize m_sizeAfter;
    QColor m_backgroundAfter;
};
