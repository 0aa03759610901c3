#include "trainer/pairindex.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>

namespace {
// The table is filled region by region, in the order of the keys' top bits, so that a large
// dictionary's inserts stay in the processor's cache instead of landing anywhere in it.
constexpr int regionBits = 8;
} // namespace

void PairIndex::clear()
{
    m_seed = QHashSeed::globalSeed();
    m_hashes[0] = {};
    m_hashes[1] = {};
    m_first.clear();
    m_second.clear();
    m_slots = {};
    m_shift = 32;
}

void PairIndex::note(Side side, const QString &entry)
{
    m_hashes[indexOf(side)].push_back(quint32(qHash(entry, m_seed)));
}

void PairIndex::build(const QStringList &first, const QStringList &second)
{
    const qsizetype pairs = std::min({first.size(), second.size(), qsizetype(m_hashes[0].size()),
                                      qsizetype(m_hashes[1].size())});
    m_first = first;
    m_second = second;
    if (pairs == 0)
        return;

    int bits = 4; // at most 32: a list box holds fewer than 2^31 entries
    while ((qsizetype(1) << bits) < 2 * pairs)
        ++bits;
    m_shift = 32 - bits;

    // The pairs sorted by the region of the table they go to, with their keys.
    const auto count = static_cast<size_t>(pairs);
    const auto keyOf = [this](size_t pair) { return key(m_hashes[0][pair], m_hashes[1][pair]); };
    std::array<quint32, (1 << regionBits) + 1> starts{};
    const int regionShift = 64 - std::min(bits, regionBits);
    for (size_t k = 0; k < count; ++k)
        ++starts[(keyOf(k) >> regionShift) + 1];
    for (size_t region = 1; region < starts.size(); ++region)
        starts[region] += starts[region - 1];
    struct Entry
    {
        quint32 check; // the key's top half: all that a slot needs of it
        quint32 pair;
    };
    std::vector<Entry> entries(count);
    for (size_t k = 0; k < count; ++k) {
        const quint64 pairKey = keyOf(k);
        entries[starts[pairKey >> regionShift]++] = {quint32(pairKey >> 32), quint32(k)};
    }
    m_hashes[0] = {};
    m_hashes[1] = {};

    m_slots.assign(size_t(1) << bits, Slot{});
    for (const Entry &entry : entries)
        insert(entry.pair, entry.check);
}

void PairIndex::insert(quint32 pair, quint32 check)
{
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = size_t(check >> m_shift);; slot = (slot + 1) & mask) {
        Slot &place = m_slots[slot];
        if (place.pairPlusOne == 0) {
            place = {check, pair + 1};
            return;
        }
        // A pair that stands twice is kept once, so that repeats make no long runs.
        if (place.check == check &&
            holds(place.pairPlusOne - 1, m_first.at(pair), m_second.at(pair)))
            return;
    }
}

bool PairIndex::contains(const QString &first, const QString &second) const
{
    if (m_slots.empty())
        return false;
    const auto check =
        quint32(key(quint32(qHash(first, m_seed)), quint32(qHash(second, m_seed))) >> 32);
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = size_t(check >> m_shift); m_slots[slot].pairPlusOne != 0;
         slot = (slot + 1) & mask) {
        const Slot &place = m_slots[slot];
        if (place.check == check && holds(place.pairPlusOne - 1, first, second))
            return true;
    }
    return false;
}

quint64 PairIndex::key(quint32 firstHash, quint32 secondHash)
{
    // Mixed so that (a, b) and (b, a) differ and the top bits, which pick the slot, depend
    // on every bit of both.
    quint64 mixed = (quint64(firstHash) << 32 | secondHash) * 0x9e3779b97f4a7c15ULL;
    mixed ^= mixed >> 30;
    mixed *= 0xbf58476d1ce4e5b9ULL;
    mixed ^= mixed >> 27;
    mixed *= 0x94d049bb133111ebULL;
    return mixed ^ (mixed >> 31);
}

bool PairIndex::holds(quint32 pair, const QString &first, const QString &second) const
{
    return m_first.at(pair) == first && m_second.at(pair) == second;
}
