/*
 * Looks words up in a hash instead of scanning the list box, keeping zero-based positions that
 * match its entries.
 */
#include "trainer/learnedlist.h"

#include "widgets/listbox.h"

LearnedList::LearnedList(Widgets::ListBox *list)
    : m_list(list)
{
    for (qsizetype position = 1; position < m_list->count(); ++position)
        remember(m_list->item(position), position);
}

void LearnedList::remember(const QString &word, qsizetype position)
{
    // Overwriting with a later repeat would make smaller limits miss the word.
    if (!m_firstPosition.contains(word))
        m_firstPosition.insert(word, position);
}

void LearnedList::append(const QString &word)
{
    // The count before appending is the new entry's position.
    remember(word, m_list->count());
    m_list->append(word);
}

qsizetype LearnedList::count() const
{
    return m_list->count();
}

bool LearnedList::containsWithin(const QString &word, qsizetype limit) const
{
    const auto position = m_firstPosition.constFind(word);
    return position != m_firstPosition.cend() && *position < limit;
}
