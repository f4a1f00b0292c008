/*
 * Stores records in copy-on-write chunks of about chunkCapacity rows. m_starts caches each chunk's
 * first record index and is rebuilt on demand after a change in structure, while m_lastChunk
 * speeds up sequential lookups. Edits to a single row detach one chunk, and splice rebuilds the
 * chunk list in one pass while reusing the chunks it leaves untouched. Comparisons walk two stores
 * in step and skip the chunks they share. Group counts are made per chunk on first request and
 * kept until edit() drops them.
 */
#include "rowstore.h"

#include "blanks.h"
#include "texthash.h"

#include <algorithm>

namespace kanaleya {

namespace {

// Small enough that detaching a chunk is cheap, large enough that a snapshot holds few handles.
constexpr qsizetype chunkCapacity = 1024;

std::shared_ptr<const TextCounts> countGroups(const QList<Row> &rows)
{
    auto counts = std::make_shared<TextCounts>();
    // Playlists list their channels group by group: a run of rows in one group is hashed and counted once.
    QStringView group;
    qsizetype run = 0;
    const auto countRun = [&] {
        // Blank groups are not counted, and the run check skips the call before any row has been
        // seen.
        if (run > 0 && !trimBlanks(group).isEmpty())
            counts->add(group, TextHash()(group), run);
    };
    // Only the group column's texts are fetched ahead.
    const ColumnId columns[] { GridViewGroup };
    RowStore::forEachRowOf(rows, columns, [&](qsizetype, const Row &row) {
        const QStringView text = row.value(GridViewGroup);
        // The size test rejects most differing groups before their units are compared.
        if (run > 0 && text.size() == group.size() && text == group) {
            ++run;
            return;
        }
        // A group that comes back after a different one starts a new run and gets another add
        // call.
        countRun();
        group = text;
        run = 1;
    });
    // The last run is still open when the walk ends.
    countRun();
    counts->squeeze();
    return counts;
}

} // namespace

RowStore::RowStore() = default;
RowStore::RowStore(const RowStore &other) = default;
RowStore::RowStore(RowStore &&other) noexcept = default;
RowStore &RowStore::operator=(const RowStore &other) = default;
RowStore &RowStore::operator=(RowStore &&other) noexcept = default;
RowStore::~RowStore() = default;

void RowStore::rebuildStarts() const
{
    // Chunk sizes 1024, 500 and 1024 give starts 0, 1024 and 1524.
    m_starts.resize(size_t(m_chunks.size()));
    qsizetype start = 0;
    for (qsizetype c = 0; c < m_chunks.size(); ++c) {
        m_starts[size_t(c)] = start;
        start += m_chunks[c]->rows.size();
    }
    // The hint is reset because the old chunk index may no longer exist.
    m_lastChunk = 0;
}

qsizetype RowStore::chunkOf(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < m_size);
    // A cleared cache differs in size from the chunk list and is therefore rebuilt here.
    if (m_starts.size() != size_t(m_chunks.size()))
        rebuildStarts();
    // Sequential access stays in or next to the chunk used last.
    const auto fits = [this, index](qsizetype c) {
        // The bound check covers a hint that points one past the last chunk.
        return c < m_chunks.size() && index >= m_starts[size_t(c)]
            && index < m_starts[size_t(c)] + m_chunks[c]->rows.size();
    };
    if (fits(m_lastChunk))
        return m_lastChunk;
    if (fits(m_lastChunk + 1))
        return ++m_lastChunk;
    // upper_bound finds the first start greater than index, and the chunk before it holds the
    // record: index 1600 with starts 0, 1024, 1524 gives chunk 2.
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    m_lastChunk = qsizetype(it - m_starts.begin()) - 1;
    return m_lastChunk;
}

const QList<Row> &RowStore::chunkRows(qsizetype chunk) const
{
    return m_chunks[chunk]->rows;
}

const Row &RowStore::at(qsizetype index) const
{
    const qsizetype c = chunkOf(index);
    return chunkRows(c)[index - m_starts[size_t(c)]];
}

void RowStore::setValue(qsizetype index, ColumnId column, QStringView text)
{
    const qsizetype c = chunkOf(index);
    // edit() detaches the chunk when it is shared and drops its counts. The chunk's other rows
    // stay shared as row handles.
    m_chunks[c].edit()->rows[index - m_starts[size_t(c)]].setValue(column, text);
}

void RowStore::append(Row &&row)
{
    // A new chunk is opened only when the last one is full, and it is reserved to full size at
    // once.
    if (m_chunks.isEmpty() || m_chunks.constLast()->rows.size() >= chunkCapacity) {
        m_chunks.append(Chunk(new RowChunk));
        m_chunks.last().edit()->rows.reserve(chunkCapacity);
    }
    m_chunks.last().edit()->rows.append(std::move(row));
    ++m_size;
    // Appending shifts no start, so a valid cache needs only the new chunk's start, which is the
    // index of the row just added. A stale cache is left for chunkOf to rebuild.
    if (!m_starts.empty() && m_starts.size() != size_t(m_chunks.size()))
        m_starts.push_back(m_size - 1);
}

void RowStore::splitIfLarge(qsizetype c)
{
    // A chunk may grow to twice the capacity before it is split: 2049 rows become 1024 and 1025.
    if (m_chunks[c]->rows.size() <= 2 * chunkCapacity)
        return;
    RowChunk *chunk = m_chunks[c].edit();
    const qsizetype half = chunk->rows.size() / 2;
    Chunk tail(new RowChunk);
    tail.edit()->rows = chunk->rows.mid(half);
    chunk->rows.resize(half);
    m_chunks.insert(c + 1, tail);
}

void RowStore::insert(qsizetype index, Row &&row)
{
    Q_ASSERT(index >= 0 && index <= m_size);
    if (index == m_size) {
        append(std::move(row));
        return;
    }
    const qsizetype c = chunkOf(index);
    RowChunk *chunk = m_chunks[c].edit();
    chunk->rows.insert(index - m_starts[size_t(c)], std::move(row));
    ++m_size;
    splitIfLarge(c);
    // The insert shifts every later start, so the cache is marked stale.
    m_starts.clear();
}

void RowStore::insert(qsizetype index, const QList<Row> &rows)
{
    splice({}, { RowInsertion { index, rows } });
}

void RowStore::remove(qsizetype index)
{
    const qsizetype c = chunkOf(index);
    RowChunk *chunk = m_chunks[c].edit();
    chunk->rows.remove(index - m_starts[size_t(c)]);
    if (chunk->rows.isEmpty())
        m_chunks.remove(c);
    --m_size;
    m_starts.clear();
}

void RowStore::removeSorted(const QList<qsizetype> &indexes)
{
    // A single removal is done in place, which detaches one chunk instead of rebuilding the list.
    if (indexes.size() == 1)
        remove(indexes.first());
    else
        splice(indexes, {});
}

void RowStore::splice(const QList<qsizetype> &removals, const QList<RowInsertion> &insertions)
{
    Q_ASSERT(std::is_sorted(removals.begin(), removals.end()));
    Q_ASSERT(std::is_sorted(insertions.begin(), insertions.end(),
        [](const RowInsertion &a, const RowInsertion &b) { return a.before < b.before; }));
    if (removals.isEmpty() && insertions.isEmpty())
        return;
    QList<Chunk> chunks;
    chunks.reserve(m_chunks.size() + 1);
    // Rows of changed chunks and placed blocks, gathered into full chunks as they come.
    QList<Row> pending;
    // With all false, only full chunks are made, and the rest waits to join the following rows.
    // With all true, the remainder also becomes a short chunk: 2500 pending rows give 1024, 1024
    // and 452.
    const auto flush = [&](bool all) {
        qsizetype taken = 0;
        while (pending.size() - taken >= chunkCapacity || (all && taken < pending.size())) {
            const qsizetype count = std::min(chunkCapacity, pending.size() - taken);
            Chunk chunk(new RowChunk);
            QList<Row> &rows = chunk.edit()->rows;
            rows.reserve(chunkCapacity);
            for (qsizetype i = taken; i < taken + count; ++i)
                rows.append(std::move(pending[i]));
            chunks.append(chunk);
            taken += count;
        }
        pending.remove(0, taken);
    };

    qsizetype nextRemoval = 0;
    qsizetype nextInsertion = 0;
    qsizetype size = m_size;
    const auto placeBlocksAt = [&](qsizetype index) {
        for (; nextInsertion < insertions.size() && insertions[nextInsertion].before == index;
             ++nextInsertion) {
            pending.append(insertions[nextInsertion].rows);
            size += insertions[nextInsertion].rows.size();
        }
    };
    qsizetype start = 0;
    for (const Chunk &chunk : std::as_const(m_chunks)) {
        const qsizetype end = start + chunk->rows.size();
        // A block placed before a chunk's first row leaves the chunk as it is.
        placeBlocksAt(start);
        // The chunk changes when the next removal or insertion falls inside it; insertions at its
        // start have already been taken.
        const bool changed = (nextRemoval < removals.size() && removals[nextRemoval] < end)
            || (nextInsertion < insertions.size() && insertions[nextInsertion].before < end);
        if (!changed) {
            // All pending rows are written first so that they stay ahead of this chunk.
            flush(true);
            chunks.append(chunk);
            start = end;
            continue;
        }
        for (qsizetype index = start; index < end; ++index) {
            placeBlocksAt(index);
            if (nextRemoval < removals.size() && removals[nextRemoval] == index) {
                ++nextRemoval;
                --size;
            } else {
                pending.append(chunk->rows[index - start]);
            }
        }
        // The leftover is carried into the next changed chunk, or flushed as a short chunk before
        // an unchanged one.
        flush(false);
        start = end;
    }
    // Blocks whose position equals the old size go after the last row.
    placeBlocksAt(m_size);
    Q_ASSERT(nextRemoval == removals.size() && nextInsertion == insertions.size());
    flush(true);
    m_chunks = std::move(chunks);
    m_size = size;
    // Chunk boundaries have moved, so the cache is marked stale.
    m_starts.clear();
}

void RowStore::clear()
{
    m_chunks.clear();
    m_size = 0;
    m_starts.clear();
}

// Walks both stores (of one size) in step, whose chunk boundaries may differ: calls f(index, row, otherRow)
// for every place outside the chunks both share, until f returns false, and then returns false.
template<typename F> bool RowStore::walkInStep(const RowStore &other, F &&f) const
{
    // ca and cb index the chunks, ia and ib are the offsets within them, and index is the record
    // being visited.
    qsizetype ca = 0, cb = 0, ia = 0, ib = 0, index = 0;
    while (ca < m_chunks.size() && cb < other.m_chunks.size()) {
        const Chunk &x = m_chunks[ca];
        const Chunk &y = other.m_chunks[cb];
        // A shared chunk is skipped only when both walks stand at its start, because only then are
        // its rows at the same indexes.
        if (ia == 0 && ib == 0 && x == y) {
            index += x->rows.size();
            ++ca;
            ++cb;
            continue;
        }
        const QList<Row> &rx = x->rows;
        const QList<Row> &ry = y->rows;
        // n counts the rows until either chunk ends. With chunk sizes 1024|1024 against 1000|1048,
        // the steps are 1000, then 24, then 1024, and both end together.
        const qsizetype n = std::min(rx.size() - ia, ry.size() - ib);
        for (qsizetype k = 0; k < n; ++k, ++index) {
            if (!f(index, rx[ia + k], ry[ib + k]))
                return false;
        }
        ia += n;
        ib += n;
        if (ia == rx.size()) {
            ++ca;
            ia = 0;
        }
        if (ib == ry.size()) {
            ++cb;
            ib = 0;
        }
    }
    // The loop stops when either store runs out, and equal sizes make both run out together.
    return true;
}

bool RowStore::differingRecords(const RowStore &other, std::vector<int> &records) const
{
    records.clear();
    // When the sizes differ, false is returned with records empty.
    if (m_size != other.m_size)
        return false;
    walkInStep(other, [&records](qsizetype index, const Row &row, const Row &otherRow) {
        // Rows are compared by shared block, not by text: a cell set again to its own text still
        // counts as differing, since setValue makes a new block.
        if (!row.sharesDataWith(otherRow))
            records.push_back(int(index));
        return true;
    });
    return true;
}

bool operator==(const RowStore &a, const RowStore &b)
{
    return a.m_size == b.m_size
        && a.walkInStep(b, [](qsizetype, const Row &row, const Row &otherRow) { return row == otherRow; });
}

std::vector<std::shared_ptr<const TextCounts>> RowStore::groupCounts() const
{
    std::vector<std::shared_ptr<const TextCounts>> counts;
    counts.reserve(size_t(m_chunks.size()));
    for (const Chunk &chunk : m_chunks) {
        // groups is mutable, so it is filled here through a const store, and edit() resets it.
        if (!chunk->groups)
            chunk->groups = countGroups(chunk->rows);
        counts.push_back(chunk->groups);
    }
    return counts;
}

} // namespace kanaleya
