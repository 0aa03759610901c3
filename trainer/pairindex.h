#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The pairs of a loaded dictionary, so that the drill finds in constant time whether a word
// and a translation stand together in any pair, not only in the one it drew.
class PairIndex
{
public:
    // Forgets the lists; do this before they change, so they are not copied.
    void clear();

    // Indexes pair k of the two word lists for every k that both lists have.
    void build(const QStringList &first, const QStringList &second);

    // Whether some pair holds `first` in the first language and `second` in the second.
    bool contains(const QString &first, const QString &second) const;

private:
    size_t key(const QString &first, const QString &second) const;
    bool holds(qsizetype pair, const QString &first, const QString &second) const;

    QStringList m_first, m_second;        // shared with the list boxes, not copied
    QHash<size_t, qsizetype> m_pairByKey; // a pair with that key
    size_t m_seed = 0;
};
