#pragma once

#include "model/columns.h"

#include <QString>
#include <vector>

namespace kanaleya {

class TChannelTable;

// The values a column's filter drop-down lists: the column's distinct texts, empty ones left out, among
// the rows that pass the filter's conditions on the other columns (all rows while the filter is off), in
// the order of the sort comparison, texts it finds equal in the order of their code units. A search text
// narrows them to the values that contain it, letter case ignored as the filter ignores it.
class FilterValueList
{
public:
    FilterValueList() = default;
    FilterValueList(const TChannelTable &table, ColumnId column);

    const std::vector<QString> &values() const { return m_values; }
    qsizetype shownCount() const;
    const QString &shownValue(qsizetype n) const;

    // A text that extends the last one searches only the values that one kept.
    void setSearchText(const QString &text);

private:
    std::vector<QString> m_values;
    std::vector<qsizetype> m_shown; // indexes into m_values while a search narrows them
    QString m_search; // folded; empty: every value is shown
};

} // namespace kanaleya
