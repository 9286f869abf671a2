#pragma once

#include "screen/LayoutCommand.h"

#include <QPair>
#include <QRect>
#include <QVector>

// Items moved or resized: each item's place in the stacking order with its geometry before
// and after. The steps of one gesture merge (a run of presses of one arrow key).
class GeometryCommand final : public LayoutCommand
{
public:
    // gesture: -1 for a step that never merges (a mouse drag, a toolbar button).
    GeometryCommand(Screen *screen, const QVector<QPair<int, QRect>> &before,
        const QVector<QPair<int, QRect>> &after, const QString &text, int gesture = -1);

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    bool changesNothing() const override { return m_before == m_after; }

protected:
    void apply() override;
    void revert() override;

private:
    QVector<QPair<int, QRect>> m_before;
    QVector<QPair<int, QRect>> m_after;
    bool m_merges;
};
