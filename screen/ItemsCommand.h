#pragma once

#include "screen/LayoutCommand.h"

#include <QJsonObject>
#include <QPair>
#include <QVector>

// Items added to or removed from the canvas: their records and their places in the
// stacking order, so that undoing a removal brings back the same items where they were.
class ItemsCommand final : public LayoutCommand
{
public:
    enum Change { Added, Removed };

    // records: (place in the stacking order, item record), lowest place first.
    ItemsCommand(Screen *screen, Change change, const QVector<QPair<int, QJsonObject>> &records,
        const QString &text);

    bool changesNothing() const override { return m_records.isEmpty(); }

protected:
    void apply() override;
    void revert() override;

private:
    void add();
    void remove();

    Change m_change;
    QVector<QPair<int, QJsonObject>> m_records;
};
