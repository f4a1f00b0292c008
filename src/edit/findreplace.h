#pragma once

#include "edit/cellmatcher.h"
#include "model/columns.h"

#include <QObject>
#include <vector>

namespace kanaleya {

class TChannelTable;
class UndoHistory;

// Find and replace over the table as the user sees it: the visible rows in display order, and in each the
// visible columns from left to right. It keeps the find state: the last hit, as the record index of its row
// (so that the hit stays on its row when the rows are re-sorted) and the place of its column among the
// visible columns, and whether a Find or Replace dialog is open, which the highlight of the hit needs.
// Only a search changes the hit; opening, adding or clearing a list leaves it as it is.
class FindReplace : public QObject
{
    Q_OBJECT

public:
    FindReplace(TChannelTable &table, UndoHistory &history, QObject *parent = nullptr);

    bool findSearchDialogVisible() const { return m_findSearchDialogVisible; }
    // Shared by both dialogs: closing either one stops the highlight until a dialog is shown again.
    void setFindSearchDialogVisible(bool visible);
    // -1 when the last search found nothing.
    int findRowIndex() const { return m_findRowIndex; }
    int findColIndex() const { return m_findColIndex; }
    // The cell is painted as the found one: a dialog is open and the cell is the last hit.
    bool isFoundCell(int recordIndex, int visibleColumn) const;

    // Find Next. Down: the rest of the focused row after the focused cell, then the rows below it (from
    // the first row when none is focused). Up: the rows above the focused one, each from its left end,
    // nothing when no row is focused. The focused cell is never reported and the search does not wrap
    // around. The selection is cleared first; a hit selects and focuses its row and cell. Nothing is shown
    // when nothing is found.
    bool findNext(const FindParameters &parameters);
    // Replace: when the focused cell matches it is replaced (one undo step) and the focus stays, so the
    // next Replace moves on; otherwise the search goes on down to the next hit. With no row focused the
    // first row is focused first, in the cell the grid shows as current.
    void replace(const FindParameters &parameters);
    // Replace All: every matching cell of the rows visible when it starts, in one batch of the table, so
    // the table re-sorts and re-filters once; one undo step when any cell matched. Returns how many cells
    // matched (not occurrences). Afterwards no row is focused or selected; the hit stays as it was.
    int replaceAll(const FindParameters &parameters);

    // What one command searches with: the matcher and the visible columns in display order.
    struct Pass
    {
        const CellMatcher &matcher;
        std::vector<ColumnId> columns;
    };
    // Searches the row at a display position from a visible column position on; the first matching cell
    // becomes the hit.
    bool SearchRow(const Pass &pass, int row, int startColumn);

Q_SIGNALS:
    // The hit or its highlight changed: the grid repaints.
    void highlightChanged();

private:
    bool findNext(const Pass &pass, SearchDirection direction);
    bool rowMatches(const Pass &pass, int record) const;
    // The display position of the first row, counting from `first` through `last` in the direction, that
    // holds a match in any visible column; -1 for none (also when `first` lies beyond `last`).
    int nearestMatchingRow(const Pass &pass, int first, int last, SearchDirection direction) const;
    Pass passFor(const CellMatcher &matcher) const;
    int focusedVisibleColumn() const;

    TChannelTable &m_table;
    UndoHistory &m_history;
    bool m_findSearchDialogVisible = false;
    int m_findColIndex = -1;
    int m_findRowIndex = -1;
};

// The report after Replace All.
QString replacedMessage(int count);

} // namespace kanaleya
