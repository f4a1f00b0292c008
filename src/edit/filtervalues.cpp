#include "filtervalues.h"

#include "edit/filterediting.h"
#include "model/casefold.h"
#include "model/cellcompare.h"
#include "model/channeltable.h"
#include "model/texthash.h"

#include <algorithm>
#include <array>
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

bool sameText(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// The values met lately, found by a cheap digest of the text: a row whose value equals one of them costs
// no keyed hash. The keyed set stays the judge of what is new, so texts made to collide here only miss.
class RecentValues
{
public:
    bool contains(const QString &text) const
    {
        const QString *recent = m_slots[slotOf(text)];
        return recent && *recent == text;
    }
    void remember(const QString *text) { m_slots[slotOf(*text)] = text; }

private:
    static constexpr int slotBits = 10;

    static size_t slotOf(QStringView text)
    {
        const qsizetype size = text.size();
        const quint32 digest = quint32(size) * 0x9E3779B1u ^ text[0].unicode() * 0x85EBCA6Bu
            ^ text[size / 2].unicode() * 0xC2B2AE35u ^ text[size - 1].unicode();
        return (digest * 0x9E3779B1u) >> (32 - slotBits);
    }

    std::array<const QString *, size_t(1) << slotBits> m_slots {};
};

// Eight units of a sort key from `offset` on, as the sort comparison orders them, in two numbers; a key that
// ends before reads as zeros.
struct SortPrefix
{
    quint64 high = 0;
    quint64 low = 0;

    SortPrefix() = default;
    SortPrefix(QStringView key, qsizetype offset)
    {
        for (qsizetype i = offset; i < offset + 8; ++i) {
            quint64 &part = i < offset + 4 ? high : low;
            part = part << 16 | (i < key.size() ? foldLatinChar(key[i].unicode()) : 0);
        }
    }
    friend auto operator<=>(const SortPrefix &, const SortPrefix &) = default;
};

// In the order of the sort comparison of their keys (the address key for addresses), texts it finds equal
// in the order of their code units. The keys are sorted eight units at a time, first by their first eight,
// then each run that agrees on those by the next eight: the texts are read a few times in all rather than
// at every comparison, which would wait on memory for two of them each time. Runs wait on a stack of their
// own, however long the keys are.
void sortValues(std::vector<QString> &values, ColumnId column)
{
    std::vector<QString> addressKeys;
    if (column == GridViewAddr) {
        addressKeys.reserve(values.size());
        for (const QString &value : values)
            addressKeys.push_back(AddressSortKey(value));
    }
    const std::vector<QString> &keys = column == GridViewAddr ? addressKeys : values;
    struct Entry
    {
        SortPrefix prefix;
        size_t index;
    };
    std::vector<Entry> entries(values.size());
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].index = i;
    struct Run
    {
        size_t begin;
        size_t end;
        qsizetype offset;
    };
    std::vector<Run> pending { { 0, entries.size(), 0 } };
    while (!pending.empty()) {
        const Run run = pending.back();
        pending.pop_back();
        const auto first = entries.begin() + qsizetype(run.begin);
        const auto last = entries.begin() + qsizetype(run.end);
        for (auto entry = first; entry != last; ++entry)
            entry->prefix = SortPrefix(keys[entry->index], run.offset);
        std::sort(first, last, [](const Entry &a, const Entry &b) { return a.prefix < b.prefix; });
        for (auto start = first; start != last;) {
            auto end = std::find_if(start, last, [&](const Entry &e) { return e.prefix != start->prefix; });
            const bool goesOn = std::any_of(
                start, end, [&](const Entry &e) { return keys[e.index].size() > run.offset + 8; });
            if (end - start > 1 && goesOn) {
                pending.push_back(
                    { size_t(start - entries.begin()), size_t(end - entries.begin()), run.offset + 8 });
            } else if (end - start > 1) {
                // Keys that agree to their ends: the shorter first, then the texts by their units.
                std::sort(start, end, [&](const Entry &a, const Entry &b) {
                    const qsizetype sizeA = keys[a.index].size();
                    const qsizetype sizeB = keys[b.index].size();
                    return sizeA != sizeB ? sizeA < sizeB
                                          : QStringView(values[a.index]) < QStringView(values[b.index]);
                });
            }
            start = end;
        }
    }
    std::vector<QString> sorted;
    sorted.reserve(values.size());
    for (const Entry &entry : entries)
        sorted.push_back(std::move(values[entry.index]));
    values = std::move(sorted);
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
    TextSet distinct;
    RecentValues recent;
    const QString *previous = nullptr;
    table.forEachRecord(read, [&](qsizetype, const Row &row) {
        const QString &value = row.value(column);
        // Rows read one after another share equal texts: the same text as the row before costs no lookup.
        if (value.isEmpty() || (previous && sameText(value, *previous)))
            return;
        if (matcher && !matcher->matches(row))
            return;
        previous = &value;
        if (!recent.contains(value))
            recent.remember(&*distinct.insert(value).first);
    });
    m_values.reserve(distinct.size());
    for (auto it = distinct.begin(); it != distinct.end();)
        m_values.push_back(std::move(distinct.extract(it++).value()));
    sortValues(m_values, column);
}

qsizetype FilterValueList::shownCount() const
{
    return m_search.isEmpty() ? qsizetype(m_values.size()) : qsizetype(m_shown.size());
}

const QString &FilterValueList::shownValue(qsizetype n) const
{
    return m_search.isEmpty() ? m_values[size_t(n)] : m_values[size_t(m_shown[size_t(n)])];
}

void FilterValueList::setSearchText(const QString &text)
{
    const FoldedNeedle search(text);
    const bool narrowsFurther = !m_search.isEmpty() && search.folded().contains(m_search);
    m_search = search.folded();
    if (m_search.isEmpty()) {
        m_shown.clear();
        return;
    }
    std::vector<qsizetype> candidates;
    if (narrowsFurther) {
        candidates.swap(m_shown);
    } else {
        candidates.resize(m_values.size());
        for (size_t i = 0; i < candidates.size(); ++i)
            candidates[i] = qsizetype(i);
    }
    m_shown.clear();
    // The values' texts lie all over memory: asking for them a few values ahead lets the waits overlap.
    constexpr size_t ahead = 8;
    for (size_t n = 0; n < candidates.size(); ++n) {
        if (n + ahead < candidates.size())
            __builtin_prefetch(m_values[size_t(candidates[n + ahead])].constData());
        if (search.isIn(m_values[size_t(candidates[n])]))
            m_shown.push_back(candidates[n]);
    }
}

} // namespace kanaleya
