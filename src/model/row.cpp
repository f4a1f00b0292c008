/*
 * Each Row is a counted handle to one block of memory: a header holding the reference count and
 * each cell's end, followed by every cell's UTF-16 units in column order. Copies share the block,
 * and setValue builds a new block and swaps it in. RowBuilder collects cells in a buffer that it
 * keeps and grows, and row() packs the current cells into one such block.
 */
#include "row.h"

#include "textcodec.h"

#include <QAtomicInt>
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace kanaleya {

// A row's piece of memory: the reference count and where each cell's text ends, then the texts, in
// column order.
struct Row::Data
{
    QAtomicInt ref;
    // Each end is the running total of units up to and including that column, so cell c spans
    // ends[c-1] to ends[c]; cells "ab", "", "xyz" give ends 2, 2, 5 and a size of 5.
    quint32 ends[ColumnCount];

    // The units are allocated together with the header and start directly after it.
    const char16_t *units() const { return reinterpret_cast<const char16_t *>(this + 1); }
    char16_t *units() { return reinterpret_cast<char16_t *>(this + 1); }
    qsizetype size() const { return ends[ColumnCount - 1]; }
    QStringView cell(int column) const
    {
        const quint32 begin = column == 0 ? 0 : ends[column - 1];
        return QStringView(units() + begin, ends[column] - begin);
    }

    // A piece for that many units, counted once; its ends are for the caller to set.
    static Data *create(qsizetype units)
    {
        // The ends are 32-bit, so a total they could not hold is reported as an allocation
        // failure.
        if (units > qsizetype(std::numeric_limits<quint32>::max()))
            qBadAlloc();
        void *memory = ::operator new(sizeof(Data) + size_t(units) * sizeof(char16_t));
        Data *data = new (memory) Data;
        data->ref.storeRelaxed(1);
        return data;
    }
    static void release(Data *data)
    {
        // deref returns false only when the count reaches zero, so only the last holder destroys
        // and frees the block.
        if (!data->ref.deref()) {
            data->~Data();
            ::operator delete(data);
        }
    }
    // Every empty row shares one piece that is never freed, so that making an empty row allocates nothing.
    static Data *empty()
    {
        static Data *const shared = [] {
            Data *data = create(0);
            // The extra reference keeps the count above zero for good, so releasing empty rows
            // never frees the shared piece.
            data->ref.ref();
            std::fill(std::begin(data->ends), std::end(data->ends), 0u);
            return data;
        }();
        return shared;
    }
};

Row::Row() noexcept
    : d(Data::empty())
{
    // The shared piece is counted like any other, so the destructor and assignments release
    // without checking for it.
    d->ref.ref();
}

Row::Row(const Row &other) noexcept
    : d(other.d)
{
    d->ref.ref();
}

Row::Row(Row &&other) noexcept
    : Row()
{
    // The moved-from row keeps the empty piece along with its own reference, so it stays usable
    // and its destructor balances.
    std::swap(d, other.d);
}

Row &Row::operator=(const Row &other) noexcept
{
    // Both rows may already hold the same piece, and then the counts must stay as they are.
    if (d != other.d) {
        other.d->ref.ref();
        Data::release(std::exchange(d, other.d));
    }
    return *this;
}

Row &Row::operator=(Row &&other) noexcept
{
    // The old piece goes to other, and other's destructor releases it.
    std::swap(d, other.d);
    return *this;
}

Row::~Row()
{
    Data::release(d);
}

QStringView Row::value(ColumnId column) const
{
    return d->cell(column);
}

qsizetype Row::textSize() const
{
    return d->size();
}

void Row::setValue(ColumnId column, QStringView text)
{
    // The text may be a cell of this very row: it is copied before the old piece goes.
    Data *changed = Data::create(d->size() - d->cell(column).size() + text.size());
    // changed is sized as the old total minus the old cell plus the new text: a 5-unit row whose
    // 3-unit cell becomes 1 unit gets 3 units.
    qsizetype end = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        const QStringView cell = c == column ? text : d->cell(c);
        // Empty cells are skipped because their views may carry no pointer to copy from.
        if (!cell.isEmpty())
            std::memcpy(changed->units() + end, cell.utf16(), size_t(cell.size()) * sizeof(char16_t));
        end += cell.size();
        // Every column's end is written here, which fills the ends that create leaves unset.
        changed->ends[c] = quint32(end);
    }
    // The old piece is released only after the copy, because text may point into it.
    Data::release(std::exchange(d, changed));
}

bool operator==(const Row &a, const Row &b)
{
    if (a.d == b.d)
        return true;
    // Equal ends mean equal cell boundaries, so one comparison over a's total units covers every
    // cell of both rows.
    return std::memcmp(a.d->ends, b.d->ends, sizeof a.d->ends) == 0
        && std::memcmp(a.d->units(), b.d->units(), size_t(a.d->size()) * sizeof(char16_t)) == 0;
}

RowBuilder::RowBuilder() = default;

void RowBuilder::clear()
{
    // Only the cells are reset; the buffer and its capacity are kept for the next row.
    std::fill(std::begin(m_cells), std::end(m_cells), Cell());
    m_size = 0;
}

QStringView RowBuilder::value(ColumnId column) const
{
    const Cell &cell = m_cells[column];
    return QStringView(m_text.get() + cell.offset, cell.size);
}

char16_t *RowBuilder::place(ColumnId column, qsizetype capacity)
{
    // Growth at least doubles: with capacity 100, size 90 and a request for 30, the new capacity
    // is max(200, 120) = 200. Offsets stay valid, but pointers into the old buffer do not.
    if (m_size + capacity > m_capacity) {
        const qsizetype grown = std::max(2 * m_capacity, m_size + capacity);
        auto text = std::make_unique_for_overwrite<char16_t[]>(size_t(grown));
        std::copy(m_text.get(), m_text.get() + m_size, text.get());
        m_text = std::move(text);
        m_capacity = grown;
    }
    // The cell always takes a fresh region at the end, and its earlier region is left unused until
    // clear.
    m_cells[column] = { m_size, capacity };
    m_size += capacity;
    return m_text.get() + m_cells[column].offset;
}

void RowBuilder::setValue(ColumnId column, QStringView text)
{
    // The text may lie in this builder, which may move while it makes room.
    const char16_t *source = text.utf16();
    // The source is kept as an offset because place may reallocate the buffer.
    const bool inside = source >= m_text.get() && source < m_text.get() + m_size;
    const qsizetype from = inside ? source - m_text.get() : 0;
    char16_t *out = place(column, text.size());
    if (inside)
        source = m_text.get() + from;
    if (!text.isEmpty())
        std::memmove(out, source, size_t(text.size()) * sizeof(char16_t));
}

void RowBuilder::setUtf8Value(ColumnId column, QByteArrayView utf8)
{
    // One unit is reserved per byte, since valid UTF-8 never needs more UTF-16 units than bytes.
    // The unused tail is handed back: 6 bytes decoding to 2 units return 4.
    char16_t *out = place(column, utf8.size());
    const qsizetype size = decodeValidUtf8(utf8, out);
    // Shrinking m_size works because this cell's region is the last one placed.
    m_size -= utf8.size() - size;
    m_cells[column].size = size;
}

Row RowBuilder::row() const
{
    // Only the current cells are counted, so regions left behind by cells set again are not
    // copied.
    qsizetype units = 0;
    for (const Cell &cell : m_cells)
        units += cell.size;
    Row::Data *data = Row::Data::create(units);
    qsizetype end = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        const Cell &cell = m_cells[c];
        if (cell.size > 0)
            std::memcpy(
                data->units() + end, m_text.get() + cell.offset, size_t(cell.size) * sizeof(char16_t));
        end += cell.size;
        data->ends[c] = quint32(end);
    }
    // The private constructor takes over the single reference from create.
    return Row(data);
}

} // namespace kanaleya
