#pragma once

#include "screen/LayoutCommand.h"

#include <QVector>

// The stacking order changed: the item at place i of the new order came from place
// order[i] of the old one.
class RestackCommand final : public LayoutCommand
{
public:
    RestackCommand(Screen *screen, const QVector<int> &order, const QString &text);

    bool changesNothing() const override;

protected:
    void apply() override;
    void revert() override;

private:
    QVector<int> m_order;
};
