#include "filtervalues.h"

#include "edit/filterediting.h"
#include "model/casefold.h"
#include "model/cellcompare.h"
#include "model/channeltable.h"
#include "model/texthash.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <span>
#include <thread>

namespace kanaleya {

namespace {

// The tree the values are taken under: the filter without the column's own conditions.
FilterNode otherConditions(const TChannelTable &table, ColumnId column)
{
    if (!table.filter().hidesRows())
        return FilterNode();
    return withHeaderConditions(table.filter().root(), column, {}).value_or(table.filter().root());
}

// Texts of one size, as neighbouring addresses often are, mostly differ at their ends: looked at first.
bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && (a.utf16() == b.utf16() || (a.back() == b.back() && a == b));
}

// The values met lately, found by a cheap digest of the text: a row whose value equals one of them costs
// no keyed hash. The keyed set stays the judge of what is new, so texts made to collide here only miss.
// The digest is kept beside each value, so that a miss rarely reads the other text, which lies in a row
// met long ago.
class RecentValues
{
public:
    // Whether asking still pays: in a column of nearly all distinct values (addresses) it seldom finds
    // one, and its digests, alike for texts of one shape, make it compare texts that differ.
    bool worthAsking() const { return m_asked < trial || m_found * 8 >= m_asked; }

    // Whether the text is one of them; if not, it takes the place of the one its digest points to.
    bool containsElseRemember(QStringView text)
    {
        ++m_asked;
        const quint32 digest = digestOf(text);
        Slot &slot = m_slots[digest >> (32 - slotBits)];
        if (slot.digest == digest && slot.text.utf16() && slot.text == text) {
            ++m_found;
            return true;
        }
        slot = { digest, text };
        return false;
    }

private:
    static constexpr int slotBits = 10;
    static constexpr quint64 trial = 4096;
    struct Slot
    {
        quint32 digest = 0;
        QStringView text;
    };

    static quint32 digestOf(QStringView text)
    {
        const qsizetype size = text.size();
        const quint32 digest = quint32(size) * 0x9E3779B1u ^ text[0].unicode() * 0x85EBCA6Bu
            ^ text[size / 2].unicode() * 0xC2B2AE35u ^ text[size - 1].unicode();
        return digest * 0x9E3779B1u;
    }

    std::array<Slot, size_t(1) << slotBits> m_slots {};
    quint64 m_asked = 0;
    quint64 m_found = 0;
};

// The distinct texts met so far, found again by their keyed hash (TextHash) in a table of open addressing:
// a million texts cost no allocation each, as a set of nodes would. Only texts whose hashes agree in 32
// bits are compared. The texts stay where the rows hold them.
class DistinctTexts
{
public:
    // Room for as many texts as the rows can hold, so that the table never grows: its memory is taken
    // zeroed from the system and only the parts that texts fall in are ever touched.
    explicit DistinctTexts(qsizetype rows)
    {
        while ((size_t(1) << m_bits) < size_t(rows) * 2)
            ++m_bits;
        m_slots.reset(static_cast<Slot *>(std::calloc(slotCount(), sizeof(Slot))));
        if (!m_slots)
            throw std::bad_alloc();
        texts.reserve(size_t(rows));
    }

    // Takes a text in. Texts are kept a few at a time, so that the table's slots for them are fetched
    // from memory together rather than waited for one by one; the text must stay until then.
    void add(QStringView text)
    {
        const auto tag = quint32(TextHash()(text) >> 32);
        __builtin_prefetch(&m_slots[slotOf(tag)]);
        m_waiting[m_waitingCount++] = { text, tag };
        if (m_waitingCount == m_waiting.size())
            flush();
    }

    // Keeps the texts taken in since the last flush that are new, in their order.
    void flush()
    {
        for (size_t n = 0; n < m_waitingCount; ++n)
            insert(m_waiting[n].text, m_waiting[n].tag);
        m_waitingCount = 0;
    }

    // The distinct texts where the rows hold them, in the order they were first met. Its room, taken for
    // every row at once, never moves.
    std::vector<QStringView> texts;

private:
    struct Slot
    {
        quint32 tag = 0;
        quint32 idPlusOne = 0; // 0: empty
    };
    struct Waiting
    {
        QStringView text;
        quint32 tag;
    };

    void insert(QStringView text, quint32 tag)
    {
        for (size_t i = slotOf(tag);; i = (i + 1) & (slotCount() - 1)) {
            Slot &slot = m_slots[i];
            if (slot.idPlusOne == 0) {
                texts.push_back(text);
                slot = { tag, quint32(texts.size()) };
                return;
            }
            if (slot.tag == tag && texts[slot.idPlusOne - 1] == text)
                return;
        }
    }

    size_t slotOf(quint32 tag) const { return tag >> (32 - m_bits); }

    size_t slotCount() const { return size_t(1) << m_bits; }

    struct Free
    {
        void operator()(Slot *slots) const { std::free(slots); }
    };
    std::unique_ptr<Slot[], Free> m_slots;
    int m_bits = 10;
    std::array<Waiting, 16> m_waiting;
    size_t m_waitingCount = 0;
};

// Copies of the keys the order needs more of than their first bytes, made into blocks that never move.
class KeptKeys
{
public:
    explicit KeptKeys(std::vector<std::unique_ptr<char16_t[]>> &blocks)
        : m_blocks(blocks)
    { }

    QStringView copy(QStringView key)
    {
        if (key.size() > m_left) {
            m_left = std::max(blockUnits, key.size());
            m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(m_left)));
            m_free = m_blocks.back().get();
        }
        const QStringView copied(m_free, key.size());
        m_free = std::copy(key.utf16(), key.utf16() + key.size(), m_free);
        m_left -= key.size();
        return copied;
    }

private:
    static constexpr qsizetype blockUnits = 1 << 16;
    std::vector<std::unique_ptr<char16_t[]>> &m_blocks;
    char16_t *m_free = nullptr;
    qsizetype m_left = 0;
};

// How many distinct texts the pass over the rows has found, handed to the thread that puts them in order
// while the pass goes on, and whether the pass is over. The texts lie in a vector that never moves.
class Handover
{
public:
    // The pass has found count texts; over: it finds no more.
    void publish(size_t count, bool over = false)
    {
        m_state.store(count | (over ? passOver : 0), std::memory_order_release);
        // Waking the thread is a system call: made every so many texts, and at the end.
        if (over || count - m_woken >= wakeEvery) {
            m_woken = count;
            m_state.notify_one();
        }
    }

    // Waits until more than done texts are found or the pass is over; returns how many are found.
    size_t waitBeyond(size_t done, bool &over) const
    {
        for (;;) {
            const quint64 state = m_state.load(std::memory_order_acquire);
            over = state & passOver;
            if (over || (state & ~passOver) > done)
                return size_t(state & ~passOver);
            m_state.wait(state, std::memory_order_acquire);
        }
    }

private:
    static constexpr quint64 passOver = quint64(1) << 63;
    static constexpr size_t wakeEvery = 4096;
    std::atomic<quint64> m_state { 0 };
    size_t m_woken = 0;
};

// Each value takes its place in the order as soon as the pass has found it, while it is at hand, fetched a
// few ahead. An address's key is made in one string used again and again; other values are their own keys.
// found spans the room the pass fills, of which only the handed-over part is read.
void orderFoundValues(ColumnId column, std::span<const QStringView> found, const Handover &handover,
    ValueOrder &order, std::vector<std::unique_ptr<char16_t[]>> &keptKeys)
{
    KeptKeys kept(keptKeys);
    const auto keep = [&kept](QStringView key) { return kept.copy(key); };
    const auto stays = [](QStringView text) { return text; };
    QString key;
    order.reserve(found.size());
    constexpr size_t ahead = 16;
    bool over = false;
    for (size_t id = 0, handed = 0; !over || id < handed;) {
        handed = handover.waitBeyond(id, over);
        for (; id < handed; ++id) {
            if (id + ahead < handed)
                __builtin_prefetch(found[id + ahead].utf16());
            key.resize(0);
            if (column == GridViewAddr && appendAddressSortKey(found[id], key))
                order.append(key, keep);
            else
                order.append(found[id], stays);
        }
    }
}

} // namespace

FilterValueList::FilterValueList(const TChannelTable &table, ColumnId column)
{
    const FilterNode others = otherConditions(table, column);
    std::optional<FilterMatcher> matcher;
    if (!others.isEmpty())
        matcher.emplace(others);
    std::vector<ColumnId> read { column };
    if (matcher)
        read.insert(read.end(), matcher->columns().begin(), matcher->columns().end());
    // The values stay where the rows hold them, the rows kept as they are for as long as the list lives.
    m_rows = table.SaveData();
    DistinctTexts distinct(table.RecordCount());
    // A second thread puts each value in the order as soon as the pass finds it, which takes about as long
    // as the pass itself on a column of a million addresses.
    Handover handover;
    std::exception_ptr orderingFailed;
    // The texts' room is taken for every row at once, so the thread reads them where they stay.
    const std::span<const QStringView> found(distinct.texts.data(), distinct.texts.capacity());
    std::jthread ordering([&] {
        try {
            orderFoundValues(column, found, handover, m_order, m_keptKeys);
        } catch (...) {
            orderingFailed = std::current_exception();
        }
    });
    {
        // However the pass ends, the thread is told so before it is joined.
        const auto passOver = qScopeGuard([&] {
            handover.publish(distinct.texts.size(), true);
            ordering.join();
        });
        RecentValues recent;
        QStringView previous;
        table.forEachRecord(read, [&](qsizetype, const Row &row) {
            const QStringView value = row.value(column);
            // Rows read one after another often hold equal texts: the same text as the row before costs
            // no lookup.
            if (value.isEmpty() || sameText(value, previous))
                return;
            if (matcher && !matcher->matches(row))
                return;
            previous = value;
            if (recent.worthAsking() && recent.containsElseRemember(value))
                return;
            distinct.add(value);
            handover.publish(distinct.texts.size());
        });
        distinct.flush();
    }
    if (orderingFailed)
        std::rethrow_exception(orderingFailed);
    m_values = std::move(distinct.texts);
    // Room was taken for a value in every row; a column of repeated values gives most of it back.
    if (m_values.capacity() / 2 > m_values.size())
        m_values.shrink_to_fit();
    m_order.close();
}

qsizetype FilterValueList::shownCount() const
{
    return m_search.isEmpty() ? count() : m_matchOrder.size();
}

QString FilterValueList::shownValue(qsizetype n) const
{
    return m_search.isEmpty() ? value(n) : m_values[m_matchOrder.at(n, m_values)].toString();
}

void FilterValueList::setSearchText(const QString &text)
{
    const FoldedNeedle search(text);
    const bool narrowsFurther = !m_search.isEmpty() && search.folded().contains(m_search);
    m_search = search.folded();
    if (m_search.isEmpty()) {
        m_matches.clear();
        m_matchOrder = ValueOrder();
        return;
    }
    // The values in the order they lie in memory.
    std::vector<quint32> candidates;
    if (narrowsFurther) {
        candidates.swap(m_matches);
    } else {
        candidates.resize(m_values.size());
        std::iota(candidates.begin(), candidates.end(), 0);
    }
    m_matches.clear();
    std::vector<bool> kept(m_values.size());
    constexpr size_t ahead = 8;
    for (size_t n = 0; n < candidates.size(); ++n) {
        if (n + ahead < candidates.size())
            __builtin_prefetch(m_values[candidates[n + ahead]].data());
        if (search.isIn(m_values[candidates[n]])) {
            m_matches.push_back(candidates[n]);
            kept[candidates[n]] = true;
        }
    }
    // What the order of the wider list settled stays settled.
    m_matchOrder = (narrowsFurther ? m_matchOrder : m_order).subset(kept);
}

} // namespace kanaleya
