#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class Screen;
class ScreenItem;

// The scoreboard fields that the text items of a canvas stand for, and their filling with
// values: each tagged text gets the value as if the user had selected all of its text in
// the editor and typed the value over it, so it keeps the formatting of its text.
class LayoutFields final
{
public:
    explicit LayoutFields(Screen *screen);

    // The fields that the canvas's texts carry, in the order of the "Text Type" choices.
    QStringList names() const;
    bool contains(const QString &field) const { return m_items.contains(field); }
    // The items tagged with the field, bottom of the stack first.
    QList<ScreenItem *> itemsOf(const QString &field) const { return m_items.value(field); }

    // Gives every item tagged with the field the value as its text; a value equal to the
    // last one given changes nothing. False for a field that the canvas does not have. The
    // items whose text changed are added to `changed`.
    bool fill(const QString &field, const QString &value, QList<ScreenItem *> *changed = nullptr);

    // Reads the canvas's tagged texts again after items came and went; the fields keep their
    // last values, and each of the `added` items that is tagged gets its field's.
    void readAgain(Screen *screen, const QList<ScreenItem *> &added);

private:
    void readItems(Screen *screen);

    QMap<QString, QList<ScreenItem *>> m_items;
    QStringList m_order;
    QMap<QString, QString> m_lastValues;
};
