#pragma once

#include "screen/LayoutCommand.h"

#include <QColor>
#include <QSize>

// The canvas's size or background colour changed. Size changes in a row merge (typing
// "1920" into Width is one step).
class CanvasCommand final : public LayoutCommand
{
public:
    CanvasCommand(Screen *screen, QSize sizeBefore, const QColor &backgroundBefore, QSize sizeAfter,
        const QColor &backgroundAfter, const QString &text);

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

protected:
    void apply() override;
    void revert() override;

private:
    QSize m_sizeBefore;
    QColor m_backgroundBefore;
    QSize m_sizeAfter;
    QColor m_backgroundAfter;
};
