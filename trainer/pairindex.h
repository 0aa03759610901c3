#pragma once

#include "common/side.h"

#include <QString>
#include <QStringList>

#include <vector>

// The pairs of a loaded dictionary, so that the drill finds in constant time whether a word
// and a translation stand together in any pair, not only in the one it drew.
//
// A load notes every entry of both lists as it reads it, while its text is at hand, and
// builds the index when the lists are complete.
class PairIndex
{
public:
    // Forgets everything; do this before the lists change, so they are not copied.
    void clear();

    // Notes the next entry of that list.
    void note(Side side, const QString &entry);

    // Indexes pair k of the two lists for every k that both have. The entries must be the
    // ones noted, in order.
    void build(const QStringList &first, const QStringList &second);

    // Whether some pair holds `first` in the first language and `second` in the second.
    bool contains(const QString &first, const QString &second) const;

private:
    // An open-addressing table: a pair's slot is found from the top bits of its key, and a
    // slot keeps the key's top half, which skips most strings that do not match.
    struct Slot
    {
        quint32 check = 0;
        quint32 pairPlusOne = 0; // 0: empty
    };

    static quint64 key(quint32 firstHash, quint32 secondHash);
    bool holds(quint32 pair, const QString &first, const QString &second) const;
    void insert(quint32 pair, quint32 check);

    size_t m_seed = 0;
    std::vector<quint32> m_hashes[2]; // of the noted entries, until the index is built
    QStringList m_first, m_second;    // shared with the list boxes, not copied
    std::vector<Slot> m_slots;        // a power of two, at most half full
    int m_shift = 32;                 // check >> m_shift is a slot
};
