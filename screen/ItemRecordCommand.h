#pragma once

#include "screen/LayoutCommand.h"

#include <QJsonObject>

// A value or the name of one item changed: its whole record before and after, so that
// every value that followed from the change comes back too. The changes of one gesture
// merge (typing "24" into a field while it keeps the focus is one step).
class ItemRecordCommand final : public LayoutCommand
{
public:
    ItemRecordCommand(Screen *screen, int index, const QJsonObject &before,
        const QJsonObject &after, const QString &text, int gesture = -1);

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    bool changesNothing() const override { return m_before == m_after; }

protected:
    void apply() override;
    void revert() override;

private:
    int m_index;
    QJsonObject m_before;
    QJsonObject m_after;
    bool m_merges;
};
