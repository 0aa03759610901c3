#pragma once

#include <QHash>
#include <QString>

namespace Widgets {
class ListBox;
}

// The learned list as the user sees it (a list box), with an index of the first position
// of each text in it, so that finding a word costs the same at any length of the list.
// Every append goes through here, so the index keeps in step with the list box.
class LearnedList
{
public:
    // Takes over the list box with the entries it holds. The first, "žádná" ("none"), says
    // that nothing is learned yet: it stays in the list and is counted, but it is no learned
    // word, so a dictionary word "žádná" is found only once it is learned.
    explicit LearnedList(Widgets::ListBox *list);

    void append(const QString &word);
    qsizetype count() const;

    // Whether `word` stands among the first `limit` entries.
    bool containsWithin(const QString &word, qsizetype limit) const;

private:
    void remember(const QString &word, qsizetype position);

    Widgets::ListBox *m_list;
    QHash<QString, qsizetype> m_firstPosition;
};
