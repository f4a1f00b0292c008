#pragma once

#include "edit/valueorder.h"
#include "model/channeltable.h"
#include "model/columns.h"

#include <QString>
#include <memory>
#include <vector>

namespace kanaleya {

// The values a column's filter drop-down lists: the column's distinct texts, empty ones left out, among
// the rows that pass the filter's conditions on the other columns (all rows while the filter is off), in
// the order of the sort comparison, texts it finds equal in the order of their code units. A search text
// narrows them to the values that contain it, letter case ignored as the filter ignores it.
//
// A million values are gathered in one pass over the rows and left where the rows hold them (the list keeps
// the rows as they were). A second thread makes their sort keys as the pass finds them, and they are put in
// order only as far as places are asked for (ValueOrder), so that the list shows its first screen without a
// whole sort.
class FilterValueList
{
public:
    FilterValueList() = default;
    FilterValueList(const TChannelTable &table, ColumnId column);
    // The order refers to the texts and keys where they lie.
    FilterValueList(const FilterValueList &) = delete;
    FilterValueList &operator=(const FilterValueList &) = delete;

    qsizetype count() const { return qsizetype(m_values.size()); }
    // The n-th value in order. Settling a place changes how the order is kept, not the order, so it is
    // done in a const function.
    QString value(qsizetype n) const { return m_values[m_order.at(n, m_values)].toString(); }

    qsizetype shownCount() const;
    QString shownValue(qsizetype n) const;

    // A text that extends the last one searches only the values that one kept.
    void setSearchText(const QString &text);

private:
    // The rows as they were when the list was made: the table may change while the list lives.
    DataSnapshot m_rows;
    std::vector<QStringView> m_values; // in the rows, in the order the rows first hold them
    // Addresses' sort keys the order needs more of than their first bytes; other values order by themselves.
    std::vector<std::unique_ptr<char16_t[]>> m_keptKeys;
    mutable ValueOrder m_order; // every value
    std::vector<quint32> m_matches; // the values the search keeps, in the order of m_values
    mutable ValueOrder m_matchOrder;
    QString m_search; // folded; empty: every value is shown
};

} // namespace kanaleya
