#include "filtervalues.h"

#include "edit/filterediting.h"
#include "model/casefold.h"
#include "model/cellcompare.h"
#include "model/channeltable.h"
#include "model/texthash.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <numeric>
#include <optional>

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
// bits are compared. The texts stay where the rows hold them: copying each new one at once, between the
// lookups, took longer than copying them all afterwards.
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

    // The distinct texts where the rows hold them, in the order they were first met.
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
    DistinctTexts distinct(table.RecordCount());
    RecentValues recent;
    QStringView previous;
    table.forEachRecord(read, [&](qsizetype, const Row &row) {
        const QStringView value = row.value(column);
        // Rows read one after another often hold equal texts: the same text as the row before costs no
        // lookup.
        if (value.isEmpty() || sameText(value, previous))
            return;
        if (matcher && !matcher->matches(row))
            return;
        previous = value;
        if (recent.worthAsking() && recent.containsElseRemember(value))
            return;
        distinct.add(value);
    });
    distinct.flush();

    // The values stay where the rows hold them, the rows kept as they are for as long as the list lives;
    // each value takes its place in the order while it is at hand, fetched a few ahead. An address's key is
    // made in one string used again and again; other values are their own keys.
    m_rows = table.SaveData();
    m_values = std::move(distinct.texts);
    // Room was taken for a value in every row; a column of repeated values gives most of it back.
    if (m_values.capacity() / 2 > m_values.size())
        m_values.shrink_to_fit();
    KeptKeys kept(m_keptKeys);
    const auto keep = [&kept](QStringView key) { return kept.copy(key); };
    const auto stays = [](QStringView text) { return text; };
    QString key;
    m_order.reserve(m_values.size());
    constexpr size_t ahead = 16;
    for (size_t id = 0; id < m_values.size(); ++id) {
        if (id + ahead < m_values.size())
            __builtin_prefetch(m_values[id + ahead].utf16());
        const QStringView value = m_values[id];
        key.resize(0);
        if (column == GridViewAddr && appendAddressSortKey(value, key))
            m_order.append(key, keep);
        else
            m_order.append(value, stays);
    }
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
