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
    // Whether the items that the step brings (back) become the selection.
    enum Selection { SelectItems, KeepSelection };

    // records: (place in the stacking order, item record), lowest place first.
    ItemsCommand(Screen *screen, Change change, const QVector<QPair<int, QJsonObject>> &records,
        const QString &text, Selection selection = SelectItems);

    bool changesNothing() const override { return m_records.isEmpty(); }

protected:
    void apply() override;
    void revert() override;

private:
    void add();
    void remove();

    Change m_change;
    Selection m_selection;
    QVector<QPair<int, QJsonObject>> m_records;
};
