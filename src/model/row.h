#pragma once

#include "columns.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>

namespace kanaleya {

// One record: a text cell per column, the texts of all cells in one piece of memory with the row. An
// implicitly shared value: copies kept by undo snapshots cost a reference, and changing a cell makes a
// new piece for that row alone. A cell's view stays valid while some copy of the row holds that piece.
class Row
{
public:
    Row() noexcept;
    Row(const Row &other) noexcept;
    Row(Row &&other) noexcept;
    Row &operator=(const Row &other) noexcept;
    Row &operator=(Row &&other) noexcept;
    ~Row();

    QStringView value(ColumnId column) const;
    void setValue(ColumnId column, QStringView text);
    // The units of all cells together.
    qsizetype textSize() const;

    bool sharesDataWith(const Row &other) const { return d == other.d; }
    // Where the row lies in memory, for fetching it ahead of a pass over many rows.
    const void *address() const { return d; }

    friend bool operator==(const Row &a, const Row &b);
    friend bool operator!=(const Row &a, const Row &b) { return !(a == b); }

private:
    friend class RowBuilder;
    struct Data;
    explicit Row(Data *data) noexcept
        : d(data)
    { }

    Data *d;
};

// The cells of a row set one at a time, then made into a Row in one piece. Kept from row to row, it
// allocates only while its rows grow longer.
class RowBuilder
{
public:
    RowBuilder();

    // Every cell empty again.
    void clear();
    QStringView value(ColumnId column) const;
    void setValue(ColumnId column, QStringView text);
    // The cell from valid UTF-8 (decodeValidUtf8).
    void setUtf8Value(ColumnId column, QByteArrayView utf8);
    Row row() const;

private:
    struct Cell
    {
        qsizetype offset = 0;
        qsizetype size = 0;
    };
    char16_t *place(ColumnId column, qsizetype capacity);

    Cell m_cells[ColumnCount];
    // The cells' texts, each where it was set (a cell set again moves); grown by doubling, never cleared
    // to zeros, since every unit used is written.
    std::unique_ptr<char16_t[]> m_text;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};

} // namespace kanaleya
