/*
 * Carries out Find Next, Replace and Replace All on the table. Each command builds a Pass from a
 * CellMatcher and the visible columns, maps display rows to records through the table and tests
 * cells row by row. Only SearchRow sets a hit: it stores the hit as a record index and a visible
 * column position, selects and focuses the cell, and emits highlightChanged. Edits run inside an
 * UndoHistory internal-change scope, so the table's own notifications record nothing, and one undo
 * step is saved after the edit.
 */
#include "findreplace.h"

#include "edit/undohistory.h"
#include "model/channeltable.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Past this many rows a search reads the rest in stored order, in which the rows lie one after another in
// memory, rather than in display order, which on a sorted list jumps across memory from row to row and
// made a search through a million rows seven times slower.
constexpr int rowsInDisplayOrder = 512;

} // namespace

QString replacedMessage(int count)
{
    return u"Произведено замен: "_s + QString::number(count);
}

FindReplace::FindReplace(TChannelTable &table, UndoHistory &history, QObject *parent)
    : QObject(parent)
    , m_table(table)
    , m_history(history)
{ }

void FindReplace::setFindSearchDialogVisible(bool visible)
{
    m_findSearchDialogVisible = visible;
    Q_EMIT highlightChanged();
}

bool FindReplace::isFoundCell(int recordIndex, int visibleColumn) const
{
    return m_findSearchDialogVisible && recordIndex == m_findRowIndex && visibleColumn == m_findColIndex;
}

// The Pass holds the matcher by reference, so it must not outlive the CellMatcher a command builds
// locally. The visible column positions used by SearchRow and replace index into this column
// order.
FindReplace::Pass FindReplace::passFor(const CellMatcher &matcher) const
{
    Pass pass { matcher, {} };
    for (int v = 0; v < m_table.visibleColumnCount(); ++v)
        pass.columns.push_back(m_table.visibleColumnAt(v));
    return pass;
}

int FindReplace::focusedVisibleColumn() const
{
    const int column = m_table.FocusedColumn();
    return column < 0 ? -1 : m_table.visibleIndexOf(ColumnId(column));
}

bool FindReplace::SearchRow(const Pass &pass, int row, int startColumn)
{
    // A startColumn equal to the column count happens after a hit in the last visible column, and
    // it gives no match.
    const int columns = int(pass.columns.size());
    if (startColumn >= columns)
        return false;
    const int record = m_table.ViewRecordIndex(row);
    const Row &cells = m_table.record(record);
    for (int v = startColumn; v < columns; ++v) {
        if (!pass.matcher.CellMatches(cells.value(pass.columns[size_t(v)])))
            continue;
        const TChannelTable::Batch batch(&m_table);
        m_table.selectRow(row);
        m_table.setFocusedRow(row);
        m_table.setFocusedColumn(pass.columns[size_t(v)]);
        // The row is stored as a record index rather than a display row, and the column as the
        // visible position v, which is what isFoundCell compares.
        m_findRowIndex = record;
        m_findColIndex = v;
        Q_EMIT highlightChanged();
        return true;
    }
    return false;
}

bool FindReplace::rowMatches(const Pass &pass, int record) const
{
    const Row &cells = m_table.record(record);
    return std::any_of(pass.columns.cbegin(), pass.columns.cend(),
        [&](ColumnId column) { return pass.matcher.CellMatches(cells.value(column)); });
}

int FindReplace::nearestMatchingRow(const Pass &pass, int first, int last, SearchDirection direction) const
{
    // count is the number of rows from first to last, both included, in the search direction. Down
    // from 5 to 9 gives (9-5)*1+1 = 5, and Up from 9 to 0 gives (0-9)*-1+1 = 10. A negative first,
    // as with Up and no focused row, gives -1, and so does a first past last.
    const int step = direction == SearchDirection::Down ? 1 : -1;
    const int count = (last - first) * step + 1;
    if (first < 0 || count <= 0)
        return -1;
    const int near = std::min(count, rowsInDisplayOrder);
    for (int i = 0; i < near; ++i) {
        const int row = first + i * step;
        if (rowMatches(pass, m_table.ViewRecordIndex(row)))
            return row;
    }
    if (near == count)
        return -1;
    // The rest in stored order; the matching row nearest to the start wins.
    const int low = std::min(first + near * step, last);
    const int high = std::max(first + near * step, last);
    int nearest = -1;
    for (int record = 0; record < m_table.RecordCount(); ++record) {
        const int row = m_table.rowIndexOfRecord(record);
        // A row at or beyond the best row found so far, in the search direction, cannot win, so
        // its cells are not tested. Down keeps the lowest matching row and Up keeps the highest.
        if (row < low || row > high || (nearest >= 0 && (row - nearest) * step >= 0))
            continue;
        if (rowMatches(pass, record))
            nearest = row;
    }
    return nearest;
}

bool FindReplace::findNext(const FindParameters &parameters)
{
    const CellMatcher matcher(parameters);
    if (!matcher.canFind())
        return false;
    return findNext(passFor(matcher), parameters.direction);
}

bool FindReplace::findNext(const Pass &pass, SearchDirection direction)
{
    const TChannelTable::Batch batch(&m_table);
    // The selection and the hit are dropped before the search. A failed search therefore leaves
    // nothing highlighted and emits highlightChanged here, while a successful SearchRow emits it
    // itself.
    m_table.clearSelection();
    m_findRowIndex = -1;
    m_findColIndex = -1;
    const int focused = m_table.FocusedRowIndex();
    const int rows = m_table.ViewRowCount();
    bool found = false;
    int row = -1;
    if (direction == SearchDirection::Down) {
        const int column = focusedVisibleColumn();
        // With no focused row (-1) this step is skipped and the rows below start at row 0. With a
        // focused row but no focused column, the focused row is skipped entirely.
        if (focused >= 0 && column >= 0)
            found = SearchRow(pass, focused, column + 1);
        if (!found)
            row = nearestMatchingRow(pass, focused + 1, rows - 1, direction);
    } else {
        // Up starts one row above the focused row, clamped to the last row, so the focused row
        // itself is never searched upward.
        row = nearestMatchingRow(pass, std::min(focused - 1, rows - 1), 0, direction);
    }
    if (row >= 0)
        found = SearchRow(pass, row, 0);
    if (!found)
        Q_EMIT highlightChanged();
    return found;
}

void FindReplace::replace(const FindParameters &parameters)
{
    const CellMatcher matcher(parameters);
    if (!matcher.canReplace())
        return;
    if (m_table.FocusedRowIndex() < 0 && m_table.ViewRowCount() > 0) {
        // The grid shows a focused row without a focused column in its first visible column.
        const TChannelTable::Batch batch(&m_table);
        m_table.setFocusedRow(0);
        if (focusedVisibleColumn() < 0)
            m_table.focusColumnByVisibleIndex(0);
    }
    const int row = m_table.FocusedRowIndex();
    const int column = focusedVisibleColumn();
    if (row < 0 || column < 0)
        return;

    const Pass pass = passFor(matcher);
    const int record = m_table.ViewRecordIndex(row);
    const ColumnId id = pass.columns[size_t(column)];
    const QString cell = m_table.GetValue(record, id);
    // The scope stops the table's change notification from recording a step. The single ukData
    // step is saved after the scope closes, so each Replace is exactly one undo step.
    if (matcher.CellMatches(cell)) {
        {
            const UndoHistory::InternalChangeScope internal(m_history);
            m_table.SetValue(record, id, matcher.ReplaceInText(cell));
        }
        m_history.SaveUndoState(ukData);
        return;
    }
    // A focused cell that does not match is left unchanged, and the search moves to the next hit,
    // which the following Replace then replaces.
    if (!SearchRow(pass, row, column + 1))
        findNext(pass, SearchDirection::Down);
}

int FindReplace::replaceAll(const FindParameters &parameters)
{
    const CellMatcher matcher(parameters);
    if (!matcher.canReplace())
        return 0;
    const Pass pass = passFor(matcher);
    int count = 0;
    {
        // The batch closes before the flag goes down, so the notifications of the whole change record
        // nothing, and the rows keep their display positions until the end.
        const UndoHistory::InternalChangeScope internal(m_history);
        const TChannelTable::Batch batch(&m_table);
        m_table.setFocusedRow(-1);
        m_table.clearSelection();
        // The cells do not depend on each other, so the rows go in stored order (see rowsInDisplayOrder).
        std::vector<bool> visible(size_t(m_table.RecordCount()), false);
        for (const int record : m_table.visibleRecords())
            visible[size_t(record)] = true;
        for (int record = 0; record < int(visible.size()); ++record) {
            if (!visible[size_t(record)])
                continue;
            for (const ColumnId column : pass.columns) {
                // A cell is written only when replaced returns a text. count goes up once per
                // cell, whatever the number of occurrences in it.
                if (std::optional<QString> text = matcher.replaced(m_table.record(record).value(column))) {
                    m_table.SetValue(record, column, *text);
                    ++count;
                }
            }
        }
    }
    if (count > 0)
        m_history.SaveUndoState(ukData);
    return count;
}

} // namespace kanaleya
