/*
 * Implements the row reordering commands of the grid. Both moves take the selected records, refuse
 * a sorted table, and pass TChannelTable::moveRecords a list of moves inside one Batch.
 */
#include "rowmoves.h"

#include "edit/rowcommands.h"
#include "model/channeltable.h"

using namespace Qt::StringLiterals;

namespace kanaleya {

QString reorderSortedQuestion()
{
    return u"Нельзя менять порядок записей в отсортированной таблице!\r\nХотите снять сортировку?"_s;
}

bool dropSelectedRows(TChannelTable &table, int targetRecord)
{
    const std::vector<int> sources = selectedRecords(table);
    // The target must be an existing record. A drop onto the focused record, or with no selection,
    // changes nothing.
    if (table.isSorted() || sources.empty() || targetRecord < 0 || targetRecord >= table.RecordCount()
        || targetRecord == table.focusedRecordIndex())
        return false;
    const TChannelTable::Batch batch(&table);
    table.moveRecords({ { QList<int>(sources.begin(), sources.end()), targetRecord } });
    table.clearSelection();
    return true;
}

bool moveRowsOnePlace(TChannelTable &table, bool up)
{
    if (table.isSorted())
        return false;
    const std::vector<int> selected = selectedRecords(table);
    QList<int> rows; // ascending: the table shows record order
    for (const int record : selected)
        rows.append(table.rowIndexOfRecord(record));
    // With no selection the focused row moves alone. Nothing is reselected afterwards (see the
    // check on `selected` below).
    if (rows.isEmpty() && table.FocusedRowIndex() >= 0)
        rows.append(table.FocusedRowIndex());
    if (rows.isEmpty() || (up ? rows.first() == 0 : rows.last() == table.ViewRowCount() - 1))
        return false;

    QList<TChannelTable::RecordMove> moves;
    // Splits the ascending view rows into runs of consecutive rows. For example, rows 2, 3, 5 give
    // the runs {2,3} and {5}; moving up, each run goes before the record of the visible row just
    // above it.
    for (qsizetype first = 0; first < rows.size();) {
        qsizetype last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        TChannelTable::RecordMove move;
        for (qsizetype i = first; i <= last; ++i)
            move.sources.append(table.ViewRecordIndex(rows[i]));
        move.before = up ? table.ViewRecordIndex(rows[first] - 1) : table.ViewRecordIndex(rows[last] + 1) + 1;
        moves.append(move);
        first = last + 1;
    }
    const TChannelTable::Batch batch(&table);
    const QList<int> copies = table.moveRecords(moves);
    // moveRecords returns the copies, which carry fresh identities. They are reselected only when
    // rows were selected.
    if (!selected.empty()) {
        for (const int copy : copies)
            table.selectRow(table.rowIndexOfRecord(copy));
    }
    return true;
}

} // namespace kanaleya
