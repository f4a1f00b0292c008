#include "gridlayoutstate.h"

#include "formstate.h"
#include "model/channeltable.h"

#include <limits>

namespace kanaleya {

namespace {

constexpr int lowest = std::numeric_limits<int>::min();
constexpr int highest = std::numeric_limits<int>::max();

// Reads an optional attribute into value (reset when the attribute is missing); false when it is present
// but not an integer from low to high.
bool readInteger(const std::optional<QString> &text, int low, int high, std::optional<int> *value)
{
    value->reset();
    if (!text)
        return true;
    *value = integerFromState(*text);
    return *value && **value >= low && **value <= high;
}

bool applyColumns(const StoredGrid &grid, TChannelTable &table)
{
    std::optional<int> value;
    for (const StoredColumn &stored : grid) {
        const int found = columnFromName(stored.name);
        if (found < 0 || found == GridViewID)
            continue;
        const auto column = ColumnId(found);
        if (!readInteger(stored.index, lowest, highest, &value))
            return false;
        if (value)
            table.moveColumn(column, *value);
        if (!readInteger(stored.width, 0, highest, &value))
            return false;
        // Like a window's size, within what widgets can add up without overflowing.
        if (value)
            table.setColumnWidth(column, std::min(*value, storedCoordinateLimit));
        if (!stored.sortOrder)
            continue;
        if (!readInteger(stored.sortOrder, 0, 2, &value))
            return false;
        table.setSortOrder(column, SortOrder(*value));
        if (!readInteger(stored.sortIndex, lowest, highest, &value))
            return false;
        if (value)
            table.setSortIndex(column, *value);
    }
    return true;
}

} // namespace

GridLayoutState gridLayoutOf(const QString &viewName, const TChannelTable &table)
{
    GridLayoutState state { viewName, {} };
    for (int position = 0; position < ColumnCount; ++position) {
        const ColumnId column = table.columnAtIndex(position);
        if (column != GridViewID)
            state.columns.append({ columnName(column), position, table.column(column).width });
    }
    return state;
}

bool RestoreGridLayout(const StoredGrid &grid, TChannelTable &table)
{
    // One batch, so that the grid follows the restored layout once.
    table.BeginUpdate();
    const bool complete = applyColumns(grid, table);
    table.EndUpdate();
    return complete;
}

} // namespace kanaleya
