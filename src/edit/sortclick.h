#pragma once

#include "model/columns.h"

namespace kanaleya {

class TChannelTable;

enum class SortClick {
    Alone, // a plain click: sort by this column alone, toggling its direction when it already is
    Add, // with Shift: add the column to the sort, or toggle its direction
    Remove // with Ctrl: take the column out of the sort
};

// What a click on a column header does to the table's sorting.
void applySortClick(TChannelTable &table, ColumnId column, SortClick click);

} // namespace kanaleya
