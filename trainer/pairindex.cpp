#include "trainer/pairindex.h"

#include <QHashFunctions>

#include <algorithm>

void PairIndex::clear()
{
    m_pairByKey.clear();
    m_first.clear();
    m_second.clear();
}

void PairIndex::build(const QStringList &first, const QStringList &second)
{
    clear();
    m_first = first;
    m_second = second;
    m_seed = QHashSeed::globalSeed();
    const qsizetype pairs = std::min(first.size(), second.size());
    m_pairByKey.reserve(pairs);
    for (qsizetype k = 0; k < pairs; ++k)
        m_pairByKey.insert(key(first.at(k), second.at(k)), k);
}

bool PairIndex::contains(const QString &first, const QString &second) const
{
    const auto found = m_pairByKey.constFind(key(first, second));
    if (found == m_pairByKey.cend())
        return false;
    if (holds(*found, first, second))
        return true;
    // Two different pairs with one key: never met in practice, but the answer stays exact.
    const qsizetype pairs = std::min(m_first.size(), m_second.size());
    for (qsizetype k = 0; k < pairs; ++k) {
        if (holds(k, first, second))
            return true;
    }
    return false;
}

size_t PairIndex::key(const QString &first, const QString &second) const
{
    return qHashMulti(m_seed, first, second);
}

bool PairIndex::holds(qsizetype pair, const QString &first, const QString &second) const
{
    return m_first.at(pair) == first && m_second.at(pair) == second;
}
