#pragma once

#include <QString>

namespace kanaleya {

class TChannelTable;

// Rows are moved by copying them, with fresh identities, to their new place and removing the originals,
// so that the moved rows keep their order and one undo step restores the old order and identities. Moves
// need the record order on screen: in a sorted table they are refused (false).

// The question before rows are reordered in a sorted table.
QString reorderSortedQuestion();

// The drop: the selected rows go, in their order, before the target record, and the selection is
// cleared. Refused without a selection, and onto the focused row.
bool dropSelectedRows(TChannelTable &table, int targetRecord);

// Alt+Up and Alt+Down: the selected rows (the focused row when none is selected) move one place among
// the visible rows, each run of adjacent ones past the visible row before or after it; rows hidden by the
// filter keep their places. Nothing moves when the first (last) visible row is among them. The selection
// and the focus go with the rows.
bool moveRowsOnePlace(TChannelTable &table, bool up);

} // namespace kanaleya
