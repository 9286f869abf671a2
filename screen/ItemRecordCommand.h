#pragma once

#include "screen/LayoutCommand.h"

#include <QJsonObject>

// A value or the name of one item changed: its whole record before and after, so that
// every value that followed from the change comes back too. Changes of the same key of the
// same item in a row merge (typing "24" into a field is one step).
class ItemRecordCommand final : public LayoutCommand
{
public:
    ItemRecordCommand(Screen *screen, int index, const QJsonObject &before,
        const QJsonObject &after, const QString &key, const QString &text);

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

protected:
    void apply() override;
    void revert() override;

private:
    int m_index;
    QJsonObject m_before;
    QJsonObject m_after;
    QString m_key;
};
