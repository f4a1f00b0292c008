/*
 * Turns a header click into sorting changes. A plain click toggles a column that is the only sort
 * key, and otherwise restarts sorting from it in ascending order. Shift adds the column or toggles
 * its direction, and Ctrl removes it.
 */
#include "sortclick.h"

#include "model/channeltable.h"

namespace kanaleya {

namespace {

SortOrder toggled(SortOrder order)
{
    return order == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
}

} // namespace

void applySortClick(TChannelTable &table, ColumnId column, SortClick click)
{
    const SortOrder current = table.column(column).sortOrder;
    // Clearing and re-setting the sort reach the table together when the batch ends.
    const TChannelTable::Batch batch(&table);
    switch (click) {
    case SortClick::Alone:
        if (current != SortOrder::None && table.sortedColumns().size() == 1) {
            table.setSortOrder(column, toggled(current));
        } else {
            table.clearSorting();
            table.setSortOrder(column, SortOrder::Ascending);
        }
        break;
    case SortClick::Add:
        table.setSortOrder(column, current == SortOrder::None ? SortOrder::Ascending : toggled(current));
        break;
    case SortClick::Remove:
        table.setSortOrder(column, SortOrder::None);
        break;
    }
}

} // namespace kanaleya
