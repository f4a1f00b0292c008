/*
 * Keeps the sorted list of group texts up to date from the per-chunk counts the table returns,
 * adjusting a running total rather than recounting every chunk. Chunks are told apart by the
 * address of their shared counts object. m_counted holds the previous chunks' pointers, which
 * keeps those objects alive, so a new chunk cannot reuse an address that is still counted.
 */
#include "groupcollector.h"

#include "model/channeltable.h"
#include "model/listorder.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace kanaleya {

const QStringList &GroupCollector::collect(const TChannelTable &table)
{
    std::vector<Counts> current = table.groupCounts();
    // std::less<> gives a total order even on unrelated pointers, and set_difference needs that
    // order. m_counted stays in the same order because it is the previous sorted current.
    const auto byAddress = [](const Counts &a, const Counts &b) { return std::less<>()(a.get(), b.get()); };
    std::sort(current.begin(), current.end(), byAddress);
    std::vector<Counts> gone;
    std::vector<Counts> come;
    std::set_difference(m_counted.begin(), m_counted.end(), current.begin(), current.end(),
        std::back_inserter(gone), byAddress);
    std::set_difference(current.begin(), current.end(), m_counted.begin(), m_counted.end(),
        std::back_inserter(come), byAddress);
    if (gone.empty() && come.empty())
        return m_groups;

    std::vector<bool> held(size_t(m_total.size()));
    for (qsizetype place = 0; place < m_total.size(); ++place)
        held[size_t(place)] = m_total.count(place) > 0;
    // When most chunks changed, counting all of them afresh costs less; it also drops the texts that no
    // row holds any more, once they outnumber those that some row holds.
    const qsizetype unheld = m_total.size() - m_live;
    // For example, 5000 texts of which 1000 are held leaves 4000 unheld. That is more than
    // max(1000, 1024), so the total is rebuilt from the current chunks.
    const bool afresh
        = gone.size() + come.size() > current.size() || unheld > std::max<qsizetype>(m_live, 1024);
    if (afresh) {
        m_total = TextCounts();
        for (const Counts &counts : current)
            m_total.addAll(*counts, 1);
    } else {
        for (const Counts &counts : gone)
            m_total.addAll(*counts, -1);
        for (const Counts &counts : come)
            m_total.addAll(*counts, 1);
    }
    m_counted = std::move(current);

    bool changed = afresh;
    m_live = 0;
    for (qsizetype place = 0; place < m_total.size(); ++place) {
        const bool isHeld = m_total.count(place) > 0;
        m_live += isHeld;
        // A place beyond the old size counts as previously unheld. A rebuild from scratch always
        // rebuilds the list.
        changed = changed || isHeld != (place < qsizetype(held.size()) && held[size_t(place)]);
    }
    if (changed) {
        m_groups.clear();
        m_groups.reserve(m_live);
        for (qsizetype place = 0; place < m_total.size(); ++place) {
            if (m_total.count(place) > 0)
                m_groups.append(m_total.text(place).toString());
        }
        sortForLists(m_groups);
    }
    return m_groups;
}

} // namespace kanaleya
