#include "findreplace.h"

#include "edit/undohistory.h"
#include "model/channeltable.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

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
        m_findRowIndex = record;
        m_findColIndex = v;
        Q_EMIT highlightChanged();
        return true;
    }
    return false;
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
    m_table.clearSelection();
    m_findRowIndex = -1;
    m_findColIndex = -1;
    const int focused = m_table.FocusedRowIndex();
    const int rows = m_table.ViewRowCount();
    bool found = false;
    if (direction == SearchDirection::Down) {
        const int column = focusedVisibleColumn();
        if (focused >= 0 && column >= 0)
            found = SearchRow(pass, focused, column + 1);
        for (int row = focused + 1; !found && row < rows; ++row)
            found = SearchRow(pass, row, 0);
    } else {
        for (int row = std::min(focused - 1, rows - 1); !found && row >= 0; --row)
            found = SearchRow(pass, row, 0);
    }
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
    if (matcher.CellMatches(cell)) {
        {
            const UndoHistory::InternalChangeScope internal(m_history);
            m_table.SetValue(record, id, matcher.ReplaceInText(cell));
        }
        m_history.SaveUndoState(ukData);
        return;
    }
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
        const std::vector<int> records = m_table.visibleRecords();
        for (const int record : records) {
            for (const ColumnId column : pass.columns) {
                const QString &cell = m_table.GetValue(record, column);
                if (!matcher.CellMatches(cell))
                    continue;
                m_table.SetValue(record, column, matcher.ReplaceInText(cell));
                ++count;
            }
        }
    }
    if (count > 0)
        m_history.SaveUndoState(ukData);
    return count;
}

} // namespace kanaleya
