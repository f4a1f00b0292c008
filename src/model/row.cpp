#include "row.h"

namespace kanaleya {

namespace {

// All empty rows share one never-freed instance until they are written to, so that making an empty row
// costs no allocation.
RowData *sharedEmptyRow()
{
    static RowData *const empty = [] {
        auto *data = new RowData;
        data->ref.ref();
        return data;
    }();
    return empty;
}

} // namespace

Row::Row()
    : d(sharedEmptyRow())
{ }

Row::Row(Qt::Initialization)
    : d(new RowData)
{ }

Row::Row(const Row &other) = default;
Row::Row(Row &&other) noexcept = default;
Row &Row::operator=(const Row &other) = default;
Row &Row::operator=(Row &&other) noexcept = default;
Row::~Row() = default;

const QString &Row::value(ColumnId column) const
{
    return d->cells[column];
}

const std::array<QString, ColumnCount> &Row::cells() const
{
    return d->cells;
}

void Row::setValue(ColumnId column, const QString &text)
{
    d->cells[column] = text;
}

void Row::setValue(ColumnId column, QString &&text)
{
    d->cells[column] = std::move(text);
}

bool operator==(const Row &a, const Row &b)
{
    if (a.d == b.d)
        return true;
    return a.d->cells == b.d->cells;
}

} // namespace kanaleya
