/*
 * Indexes the text items of a canvas by the field they are tagged with and types values over their
 * text. readItems builds the index and its order of names, fill looks items up in it and remembers
 * each value, and readAgain rebuilds it and hands the remembered values to newly added items.
 */
#include "app/LayoutFields.h"

#include "content/TextBound.h"
#include "content/TextKeys.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

namespace {
void typeValueOver(ScreenItem *item, const QString &value)
{
    // The cast is unchecked: callers pass items out of m_items, which holds only those whose
    // content is a TextOutput.
    static_cast<TextOutput *>(item->content())->typeOver(TextBound::boundedPlain(value));
}
}

LayoutFields::LayoutFields(Screen *screen)
{
    readItems(screen);
}

void LayoutFields::readItems(Screen *screen)
{
    // m_lastValues is left alone here, so that readAgain can still give a field's value to added
    // items.
    m_items.clear();
    m_order.clear();
    QStringList choices;
    for (ScreenItem *item : screen->allItems()) {
        auto *text = qobject_cast<TextOutput *>(item->content());
        if (!text)
            continue;
        if (choices.isEmpty())
            choices = text->getEnumsFor(TextKeys::field);
        const QString field = item->getValue(TextKeys::field).toString();
        if (!field.isEmpty() && field != TextKeys::noField)
            m_items[field].append(item);
    }
    // In the order of the choices, as the settings panel lists them; a field that is not
    // among them (a record written elsewhere) comes after those.
    for (const QString &choice : qAsConst(choices)) {
        if (m_items.contains(choice))
            m_order.append(choice);
    }
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (!m_order.contains(it.key()))
            m_order.append(it.key());
    }
}

QStringList LayoutFields::names() const
{
    return m_order;
}

bool LayoutFields::fill(const QString &field, const QString &value, QList<ScreenItem *> *changed)
{
    if (!m_items.contains(field))
        return false;
    // A field not filled before has no entry, so its first value is typed even when it is empty.
    const auto last = m_lastValues.constFind(field);
    if (last != m_lastValues.cend() && *last == value)
        return true;
    m_lastValues.insert(field, value);
    for (ScreenItem *item : qAsConst(m_items[field]))
        typeValueOver(item, value);
    if (changed)
        *changed << m_items[field];
    return true;
}

void LayoutFields::readAgain(Screen *screen, const QList<ScreenItem *> &added)
{
    readItems(screen);
    for (ScreenItem *item : added) {
        const QString field = item->getValue(TextKeys::field).toString();
        const auto last = m_lastValues.constFind(field);
        if (last != m_lastValues.cend() && m_items.value(field).contains(item))
            typeValueOver(item, *last);
    }
}
