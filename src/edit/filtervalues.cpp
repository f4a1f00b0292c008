#include "filtervalues.h"

#include "edit/filterediting.h"
#include "model/casefold.h"
#include "model/cellcompare.h"
#include "model/channeltable.h"
#include "model/texthash.h"

#include <algorithm>
#include <array>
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

bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && (a.utf16() == b.utf16() || a == b);
}

// The values met lately, found by a cheap digest of the text: a row whose value equals one of them costs
// no keyed hash. The keyed set stays the judge of what is new, so texts made to collide here only miss.
// The digest is kept beside each value, so that a miss rarely reads the other text, which lies in a row
// met long ago.
class RecentValues
{
public:
    // Whether the text is one of them; if not, it takes the place of the one its digest points to.
    bool containsElseRemember(QStringView text)
    {
        const quint32 digest = digestOf(text);
        Slot &slot = m_slots[digest >> (32 - slotBits)];
        if (slot.digest == digest && slot.text.utf16() && slot.text == text)
            return true;
        slot = { digest, text };
        return false;
    }

private:
    static constexpr int slotBits = 10;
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
};

// The distinct texts met so far, kept one after another in one buffer and found again by their keyed hash
// (TextHash) in a table of open addressing: a million texts cost no allocation each, as a set of nodes
// would, and a text met again is compared with its copy in a buffer far smaller than the rows. Only texts
// whose hashes agree in 32 bits are compared.
class DistinctTexts
{
public:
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

    struct Span
    {
        qsizetype start;
        qsizetype size;
    };
    QString buffer;
    std::vector<Span> spans;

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
        if ((spans.size() + 1) * 2 > m_slots.size())
            grow();
        for (size_t i = slotOf(tag);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot &slot = m_slots[i];
            if (slot.idPlusOne == 0) {
                spans.push_back({ buffer.size(), text.size() });
                buffer += text;
                slot = { tag, quint32(spans.size()) };
                return;
            }
            if (slot.tag == tag) {
                const Span &kept = spans[slot.idPlusOne - 1];
                if (QStringView(buffer).sliced(kept.start, kept.size) == text)
                    return;
            }
        }
    }

    size_t slotOf(quint32 tag) const { return tag >> (32 - m_bits); }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        ++m_bits;
        for (const Slot &slot : old) {
            if (slot.idPlusOne == 0)
                continue;
            size_t i = slotOf(slot.tag);
            while (m_slots[i].idPlusOne != 0)
                i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    int m_bits = 10;
    std::array<Waiting, 16> m_waiting;
    size_t m_waitingCount = 0;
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
    DistinctTexts distinct;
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
        if (recent.containsElseRemember(value))
            return;
        distinct.add(value);
    });
    distinct.flush();
    // The buffers grew by steps: what they hold stays, their spare room goes.
    m_text = std::move(distinct.buffer);
    m_text.squeeze();
    m_values.reserve(distinct.spans.size());
    for (const DistinctTexts::Span &span : distinct.spans)
        m_values.push_back(QStringView(m_text).sliced(span.start, span.size));
    if (column == GridViewAddr) {
        // Where each address's own key lies in m_addressKeys, which grows meanwhile; none when the address
        // is its own key.
        std::vector<std::optional<DistinctTexts::Span>> keySpans;
        keySpans.reserve(m_values.size());
        QString key; // one at a time, so that the buffer of all grows by steps
        for (const QStringView value : m_values) {
            key.resize(0);
            if (appendAddressSortKey(value, key)) {
                keySpans.push_back(DistinctTexts::Span { m_addressKeys.size(), key.size() });
                m_addressKeys += key;
            } else {
                keySpans.emplace_back();
            }
        }
        m_addressKeys.squeeze();
        m_keys.reserve(m_values.size());
        for (size_t id = 0; id < m_values.size(); ++id) {
            m_keys.push_back(keySpans[id]
                    ? QStringView(m_addressKeys).sliced(keySpans[id]->start, keySpans[id]->size)
                    : m_values[id]);
        }
    }
    m_order = ValueOrder(m_keys.empty() ? m_values : m_keys);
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
