#include "sortkeys.h"

#include "cellcompare.h"
#include "rowstore.h"

#include <algorithm>
#include <array>

namespace kanaleya {

namespace {

// Past this many units of equal beginnings, a run of keys is sorted by comparing them whole: the
// number-by-number passes below suit the short beginnings that tell most keys apart.
constexpr qsizetype numberedUnits = 64;

// Units from depth on, four at a time, as one number: a unit past the end counts as 0.
quint64 unitsAt(QStringView key, qsizetype depth)
{
    quint64 number = 0;
    for (qsizetype i = depth; i < depth + 4; ++i)
        number = number << 16 | (i < key.size() ? key[i].unicode() : 0u);
    return number;
}

} // namespace

// A record being sorted by the units of one key from some depth on: `units` holds four of them and `rest`
// tells, among equal units, keys that end within them (by how many units are left) from keys that go on,
// so that a key that is the beginning of another comes first. Both are inverted for a descending column.
struct SortKeys::Entry
{
    quint64 units;
    quint32 rest;
    qint32 record;

    friend bool operator<(const Entry &a, const Entry &b)
    {
        if (a.units != b.units)
            return a.units < b.units;
        if (a.rest != b.rest)
            return a.rest < b.rest;
        return a.record < b.record;
    }
};

// Records that agree on the keys before `column` and on its first `depth` units.
struct SortKeys::Range
{
    Entry *begin;
    Entry *end;
    size_t column;
    qsizetype depth;
};

void SortKeys::clear()
{
    m_columns.clear();
    m_keys.clear();
    m_heads.clear();
    m_text.clear();
    m_text.shrink_to_fit();
    m_unused = 0;
}

void SortKeys::takeKey(size_t column, int record, QStringView cell)
{
    QStringView text = cell;
    if (m_columns[column].column == GridViewAddr) {
        m_addressKey.truncate(0);
        if (appendAddressSortKey(cell, m_addressKey))
            text = m_addressKey;
    }
    Key &key = m_keys[column][size_t(record)];
    m_unused += key.size;
    key.offset = qsizetype(m_text.size());
    key.size = text.size();
    m_text.resize(m_text.size() + size_t(text.size()));
    char16_t *out = m_text.data() + key.offset;
    for (const QChar c : text)
        *out++ = foldLatinChar(c.unicode());
    if (column == 0) {
        const quint64 head = unitsAt(this->key(0, record), 0);
        m_heads[size_t(record)] = m_columns[0].descending ? ~head : head;
    }
}

void SortKeys::build(const RowStore &rows, const std::vector<SortColumn> &columns)
{
    clear();
    m_columns = columns;
    if (m_columns.empty())
        return;
    const auto count = size_t(rows.size());
    m_keys.assign(m_columns.size(), std::vector<Key>(count));
    m_heads.assign(count, 0);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        rows.forEachValue(
            m_columns[c].column, [&](qsizetype record, QStringView cell) { takeKey(c, int(record), cell); });
    }
    m_unused = 0;
}

void SortKeys::update(const RowStore &rows, const std::vector<int> &records)
{
    for (const int record : records) {
        const Row &row = rows.at(record);
        for (size_t c = 0; c < m_columns.size(); ++c)
            takeKey(c, record, row.value(m_columns[c].column));
    }
    if (m_unused > qsizetype(m_text.size()) / 2)
        compact();
}

void SortKeys::compact()
{
    std::vector<char16_t> text;
    text.reserve(m_text.size() - size_t(m_unused));
    for (std::vector<Key> &keys : m_keys) {
        for (Key &key : keys) {
            const qsizetype offset = qsizetype(text.size());
            text.insert(text.end(), m_text.begin() + key.offset, m_text.begin() + key.offset + key.size);
            key.offset = offset;
        }
    }
    m_text = std::move(text);
    m_unused = 0;
}

int SortKeys::compareFrom(int a, int b, size_t column, qsizetype depth) const
{
    for (size_t c = column; c < m_columns.size(); ++c) {
        QStringView ka = key(c, a);
        QStringView kb = key(c, b);
        if (c == column && depth > 0) {
            ka = ka.sliced(std::min(depth, ka.size()));
            kb = kb.sliced(std::min(depth, kb.size()));
        }
        // The keys are folded already: folding them again in the comparison changes nothing.
        const int order = compareSortTexts(ka, kb);
        if (order != 0)
            return m_columns[c].descending ? -order : order;
    }
    return a == b ? 0 : (a < b ? -1 : 1);
}

bool SortKeys::less(int a, int b) const
{
    if (m_heads[size_t(a)] != m_heads[size_t(b)])
        return m_heads[size_t(a)] < m_heads[size_t(b)];
    return compareFrom(a, b, 0, 0) < 0;
}

namespace {

// Entries below this many are sorted by comparison; above, by their bytes.
constexpr qsizetype radixEntries = 256;

} // namespace

// Sorts entries by units and rest, keeping the order of entries that agree on both: one counting pass per
// byte, from the lowest, skipping the bytes that all entries share (the high byte of every ASCII unit).
void SortKeys::radixSort(Entry *begin, Entry *end, Entry *scratch)
{
    const auto n = size_t(end - begin);
    constexpr int digits = 9; // rest, then the units from their lowest byte
    const auto digit = [](const Entry &e, int d) {
        return d == 0 ? e.rest & 0xFF : quint32(e.units >> (8 * (d - 1))) & 0xFF;
    };
    std::vector<std::array<size_t, 256>> counts(digits);
    for (const Entry *e = begin; e != end; ++e) {
        for (int d = 0; d < digits; ++d)
            ++counts[size_t(d)][digit(*e, d)];
    }
    Entry *from = begin;
    Entry *to = scratch;
    for (int d = 0; d < digits; ++d) {
        std::array<size_t, 256> &count = counts[size_t(d)];
        if (count[digit(*from, d)] == n)
            continue;
        size_t offset = 0;
        for (size_t &c : count)
            offset += std::exchange(c, offset);
        for (const Entry *e = from; e != from + n; ++e)
            to[count[digit(*e, d)]++] = *e;
        std::swap(from, to);
    }
    if (from != begin)
        std::copy(from, from + n, begin);
}

// Comparing two texts far apart in memory waits for memory twice, and on a million rows that is most of
// the time a comparison sort takes. So the records are sorted by numbers made of four units of the key at
// a time, laid side by side; only the records that agree on those units go on to the next four, or to
// the next column once their keys end together. A range arrives in record order and leaves with records
// that agree on everything still in record order.
void SortKeys::sortRange(const Range &range, Entry *scratch, std::vector<Range> &work) const
{
    Entry *const begin = range.begin;
    Entry *const end = range.end;
    const size_t column = range.column;
    const qsizetype depth = range.depth;
    if (depth > numberedUnits) {
        std::sort(begin, end, [&](const Entry &a, const Entry &b) {
            return compareFrom(a.record, b.record, column, depth) < 0;
        });
        return;
    }
    const bool descending = m_columns[column].descending;
    const std::vector<Key> &keys = m_keys[column];
    const qsizetype count = end - begin;
    for (qsizetype i = 0; i < count; ++i) {
        // The keys of entries a little ahead are fetched from memory while this one is packed.
        if (i + 16 < count)
            __builtin_prefetch(&keys[size_t(begin[i + 16].record)]);
        if (i + 8 < count)
            __builtin_prefetch(m_text.data() + keys[size_t(begin[i + 8].record)].offset + depth);
        Entry &e = begin[i];
        const QStringView k = key(column, e.record);
        const qsizetype left = k.size() - depth;
        const quint32 rest = left <= 4 ? quint32(left) : 5;
        const quint64 units = column == 0 && depth == 0 ? m_heads[size_t(e.record)] : unitsAt(k, depth);
        e.units = descending && (column != 0 || depth != 0) ? ~units : units;
        e.rest = descending ? 5 - rest : rest;
    }
    if (count < radixEntries)
        std::sort(begin, end);
    else
        radixSort(begin, end, scratch);
    const quint32 goesOn = descending ? 0 : 5;
    for (Entry *run = begin; run != end;) {
        Entry *runEnd = run + 1;
        while (runEnd != end && runEnd->units == run->units && runEnd->rest == run->rest)
            ++runEnd;
        if (runEnd - run > 1) {
            if (run->rest == goesOn)
                work.push_back({ run, runEnd, column, depth + 4 });
            else if (column + 1 < m_columns.size())
                work.push_back({ run, runEnd, column + 1, 0 });
        }
        run = runEnd;
    }
}

void SortKeys::sort(std::vector<int> &records) const
{
    if (m_columns.empty() || records.size() < 2)
        return;
    // Records that agree on every key keep their record order.
    if (!std::is_sorted(records.begin(), records.end()))
        std::sort(records.begin(), records.end());
    std::vector<Entry> entries(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        entries[i].record = records[i];
    std::vector<Entry> scratch(records.size());
    std::vector<Range> work { { entries.data(), entries.data() + entries.size(), 0, 0 } };
    while (!work.empty()) {
        const Range range = work.back();
        work.pop_back();
        sortRange(range, scratch.data() + (range.begin - entries.data()), work);
    }
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = entries[i].record;
}

void SortKeys::merge(std::vector<int> &view, std::vector<int> added) const
{
    if (added.empty())
        return;
    sort(added);
    // Many records visit most of the view: its records' heads are then gathered once, to be read in the
    // order of the view rather than all over memory.
    std::vector<quint64> gathered;
    if (added.size() > view.size() / 64) {
        gathered.resize(view.size());
        for (size_t i = 0; i < view.size(); ++i)
            gathered[i] = m_heads[size_t(view[i])];
    }
    const auto before = [&](size_t place, int record) {
        const quint64 head = m_heads[size_t(record)];
        const quint64 placed = gathered.empty() ? m_heads[size_t(view[place])] : gathered[place];
        if (placed != head)
            return placed < head;
        return compareFrom(view[place], record, 0, 0) < 0;
    };
    std::vector<int> merged;
    merged.reserve(view.size() + added.size());
    const size_t n = view.size();
    size_t next = 0;
    for (const int record : added) {
        // Gallop from where the record before went, then halve: the places of a few records are found in a
        // few steps, and many records spread over the view still cost about one pass.
        size_t low = next;
        size_t high = next;
        for (size_t step = 1; high < n && before(high, record); step *= 2) {
            low = high + 1;
            high = next + step;
        }
        high = std::min(high, n);
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (before(middle, record))
                low = middle + 1;
            else
                high = middle;
        }
        merged.insert(merged.end(), view.begin() + qsizetype(next), view.begin() + qsizetype(low));
        merged.push_back(record);
        next = low;
    }
    merged.insert(merged.end(), view.begin() + qsizetype(next), view.end());
    view.swap(merged);
}

} // namespace kanaleya
