#pragma once

#include "screen/LayoutCommand.h"

#include <QPair>
#include <QRect>
#include <QVector>

// Items moved or resized: each item's place in the stacking order with its geometry before
// and after. Steps of the same kind on the same items merge (a run of arrow-key presses).
class GeometryCommand final : public LayoutCommand
{
public:
    // mergeId: -1 for a step that never merges (a mouse drag, a toolbar button).
    GeometryCommand(Screen *screen, const QVector<QPair<int, QRect>> &before,
        const QVector<QPair<int, QRect>> &after, const QString &text, int mergeId = -1);

    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

protected:
    void apply() override;
    void revert() override;

private:
    QVector<QPair<int, QRect>> m_before;
    QVector<QPair<int, QRect>> m_after;
    int m_mergeId;
};
