#pragma once

#include "row.h"
#include "textcounts.h"

#include <QList>
#include <QSharedData>
#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace kanaleya {

class RowChunk;

// A block of rows to place before the record at `before` (the store's size places it at the end).
struct RowInsertion
{
    qsizetype before = 0;
    QList<Row> rows;
};

// The records in stored order, kept in implicitly shared chunks of rows. Copying a store copies only the
// chunk handles, and a change detaches just the chunk it touches: an undo snapshot of 100,000 rows costs
// about a hundred handles, and a hundred snapshots share everything they did not change. Comparing two
// stores skips shared chunks and shared rows, so comparing a snapshot with its neighbour in the history
// costs a scan of handles, not of cells.
class RowStore
{
public:
    RowStore();
    RowStore(const RowStore &other);
    RowStore(RowStore &&other) noexcept;
    RowStore &operator=(const RowStore &other);
    RowStore &operator=(RowStore &&other) noexcept;
    ~RowStore();

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    const Row &at(qsizetype index) const;
    void setValue(qsizetype index, ColumnId column, QStringView text);

    void append(Row &&row);
    void insert(qsizetype index, Row &&row);
    void insert(qsizetype index, const QList<Row> &rows);
    void remove(qsizetype index);
    // Removes the records whose indexes are listed (ascending, distinct) in one pass.
    void removeSorted(const QList<qsizetype> &indexes);
    // Removes the listed records (ascending, distinct) and places the blocks (ascending by position,
    // blocks at one position in their order), all positions counted before the change, in one pass.
    // Chunks that neither lose nor gain a row stay shared with the copies of the store, so that an undo
    // snapshot after a change holds new chunks only where rows changed.
    void splice(const QList<qsizetype> &removals, const QList<RowInsertion> &insertions);
    void clear();

    // Calls f(index, row) for every record in stored order.
    template<typename F> void forEach(F &&f) const;
    // Calls f(index, row) for every record in stored order. A few dozen rows, and the texts of their given
    // cells, are fetched from memory together: taken one after the other, the rows and texts of a large list
    // are each waited for in turn, which takes about twice as long.
    template<typename F> void forEachRow(std::span<const ColumnId> columns, F &&f) const;
    // The same over rows, counting their indexes from index.
    template<typename F>
    static void forEachRowOf(
        const QList<Row> &rows, std::span<const ColumnId> columns, F &&f, qsizetype index = 0);
    // Calls f(index, text) with the cell of one column of every record in stored order, fetched so.
    template<typename F> void forEachValue(ColumnId column, F &&f) const
    {
        const ColumnId columns[] { column };
        forEachRow(columns, [&f, column](qsizetype index, const Row &row) { f(index, row.value(column)); });
    }

    // The records that other holds in another row at the same place, ascending; false when the stores
    // differ in size. Rows both share are skipped a chunk at a time.
    bool differingRecords(const RowStore &other, std::vector<int> &records) const;

    // The distinct non-blank groups of every chunk with how many of its rows hold each, chunk by chunk.
    // A chunk's counts are made when first asked for (in place: call it from the table's own thread) and
    // kept with the chunk, shared by every copy of the store, until its rows change: the counts of a chunk
    // that did not change are the same object as the last time.
    std::vector<std::shared_ptr<const TextCounts>> groupCounts() const;

    friend bool operator==(const RowStore &a, const RowStore &b);
    friend bool operator!=(const RowStore &a, const RowStore &b) { return !(a == b); }

private:
    // A chunk shared by the copies of the store. Only edit() gives write access: it detaches the chunk
    // and drops what was derived from its rows.
    class Chunk
    {
    public:
        Chunk() = default;
        explicit Chunk(RowChunk *chunk)
            : d(chunk)
        { }
        const RowChunk *operator->() const { return d.constData(); }
        RowChunk *edit();
        friend bool operator==(const Chunk &a, const Chunk &b) { return a.d == b.d; }

    private:
        QSharedDataPointer<RowChunk> d;
    };

    template<typename F> bool walkInStep(const RowStore &other, F &&f) const;
    qsizetype chunkOf(qsizetype index) const;
    void rebuildStarts() const;
    void splitIfLarge(qsizetype chunk);
    const QList<Row> &chunkRows(qsizetype chunk) const;

    QList<Chunk> m_chunks;
    qsizetype m_size = 0;
    mutable std::vector<qsizetype> m_starts; // first record index of every chunk; empty = stale
    mutable qsizetype m_lastChunk = 0;
};

class RowChunk : public QSharedData
{
public:
    QList<Row> rows;
    // Made from rows when first asked for (RowStore::groupCounts); null after a change.
    mutable std::shared_ptr<const TextCounts> groups;
};

inline RowChunk *RowStore::Chunk::edit()
{
    RowChunk *chunk = d.data();
    chunk->groups.reset();
    return chunk;
}

template<typename F> void RowStore::forEach(F &&f) const
{
    qsizetype index = 0;
    for (const Chunk &chunk : m_chunks) {
        for (const Row &row : std::as_const(chunk->rows))
            f(index++, row);
    }
}

template<typename F> void RowStore::forEachRow(std::span<const ColumnId> columns, F &&f) const
{
    qsizetype index = 0;
    for (const Chunk &chunk : m_chunks) {
        forEachRowOf(chunk->rows, columns, f, index);
        index += chunk->rows.size();
    }
}

template<typename F>
void RowStore::forEachRowOf(const QList<Row> &rows, std::span<const ColumnId> columns, F &&f, qsizetype index)
{
    constexpr qsizetype batch = 32;
    for (qsizetype first = 0; first < rows.size(); first += batch) {
        const qsizetype end = std::min(first + batch, rows.size());
        for (qsizetype i = first; i < end; ++i)
            __builtin_prefetch(rows[i].address());
        for (const ColumnId column : columns) {
            for (qsizetype i = first; i < end; ++i)
                __builtin_prefetch(rows[i].value(column).utf16());
        }
        for (qsizetype i = first; i < end; ++i)
            f(index + i, rows[i]);
    }
}

} // namespace kanaleya
