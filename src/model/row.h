#pragma once

#include "columns.h"

#include <QSharedData>
#include <QString>
#include <array>

namespace kanaleya {

class RowData;

// One record: a text cell per column. An implicitly shared value, so that copies kept by undo snapshots
// cost a reference, and editing one cell copies only that row.
class Row
{
public:
    Row();
    // An empty row with storage of its own, for filling at once: the first value set copies nothing.
    explicit Row(Qt::Initialization);
    Row(const Row &other);
    Row(Row &&other) noexcept;
    Row &operator=(const Row &other);
    Row &operator=(Row &&other) noexcept;
    ~Row();

    const QString &value(ColumnId column) const;
    const std::array<QString, ColumnCount> &cells() const;
    void setValue(ColumnId column, const QString &text);
    void setValue(ColumnId column, QString &&text);

    bool sharesDataWith(const Row &other) const { return d == other.d; }

    friend bool operator==(const Row &a, const Row &b);
    friend bool operator!=(const Row &a, const Row &b) { return !(a == b); }

private:
    QSharedDataPointer<RowData> d;
};

class RowData : public QSharedData
{
public:
    std::array<QString, ColumnCount> cells;
};

} // namespace kanaleya
