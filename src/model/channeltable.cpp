/*
 * Keeps the channel records together with their visible rows, per-record selection flags, focus
 * and batched change signals. Every change opens a Batch and records what changed through notify;
 * when the outermost batch closes, EndUpdate recomputes the view if needed, drops hidden rows from
 * the selection and focus, then emits one signal for each pending bit. The view (m_view and
 * m_rowOfRecord) is derived lazily. Adding, removing or reordering records makes the next
 * recompute rebuild it whole, while a cell edit that affects sorting or filtering lists only its
 * record, so updateView re-places that record alone. m_selected stays parallel to m_rows through
 * recordsInserted, recordsRemoved and moveRecords.
 */
#include "channeltable.h"

#include <algorithm>
#include <numeric>

namespace kanaleya {

namespace {

// QString::number is general and several times slower; identities are drawn once per row read.
QStringView decimalText(qint32 value, char16_t (&digits)[10])
{
    // Digits are written from the end of the buffer backwards, and the do-while makes 0 give "0".
    // For example, 305 fills digits[9]='5', [8]='0', [7]='3', so n=3 and the view starts at
    // digits+7. The returned view points into the caller's buffer, so it must be used before that
    // buffer goes out of scope.
    int n = 0;
    do {
        digits[9 - n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    return QStringView(digits + 10 - n, n);
}

} // namespace

// At first the column order is the ColumnId order, so each column's index equals its id and
// m_order runs 0..ColumnCount-1.
TChannelTable::TChannelTable(QObject *parent)
    : QObject(parent)
{
    for (int c = 0; c < ColumnCount; ++c) {
        ColumnLayout &layout = m_columns[size_t(c)];
        layout.index = c;
        layout.visible = columnShownByDefault(ColumnId(c));
        layout.width = columnDefaultWidth(ColumnId(c));
        m_order.push_back(ColumnId(c));
    }
}

TChannelTable::~TChannelTable() = default;

// ---- records ----------------------------------------------------------------------------------------

qint32 TChannelTable::drawIdentityNumber()
{
    // Draws until the value is not one that a caller stored through SetValue. The isEmpty test
    // avoids a hash lookup in the usual case where none were stored.
    for (;;) {
        const qint32 value = m_identities.next();
        if (m_storedIdentities.isEmpty() || !m_storedIdentities.contains(value))
            return value;
    }
}

QString TChannelTable::drawIdentity()
{
    char16_t digits[10];
    return decimalText(drawIdentityNumber(), digits).toString();
}

int TChannelTable::appendRow(Row row)
{
    char16_t digits[10];
    // Whatever identity the row carried is overwritten with a freshly drawn one.
    row.setValue(GridViewID, decimalText(drawIdentityNumber(), digits));
    return appendIdentifiedRow(std::move(row));
}

int TChannelTable::appendRow(RowBuilder &cells)
{
    char16_t digits[10];
    cells.setValue(GridViewID, decimalText(drawIdentityNumber(), digits));
    return appendIdentifiedRow(cells.row());
}

// m_selected grows with m_rows so that both stay indexed by record. Only m_recordsShifted is set,
// not m_viewInvalid, so queries inside the batch still see the old view. rowIndexOfRecord reports
// -1 for the new record until EndUpdate rebuilds the view whole.
int TChannelTable::appendIdentifiedRow(Row &&row)
{
    Batch batch(this);
    m_rows.append(std::move(row));
    m_selected.push_back(0);
    m_recordsShifted = true;
    notify(PendingData | PendingView);
    return RecordCount() - 1;
}

// Unlike appendRow, this also announces rowInserted.
int TChannelTable::AppendRecord()
{
    Batch batch(this);
    const int index = appendRow(Row());
    notify(PendingRowInserted);
    return index;
}

int TChannelTable::InsertRecord(int recordIndex)
{
    Q_ASSERT(recordIndex >= 0 && recordIndex <= RecordCount());
    Batch batch(this);
    Row row;
    row.setValue(GridViewID, drawIdentity());
    m_rows.insert(recordIndex, std::move(row));
    recordsInserted(recordIndex, 1);
    return recordIndex;
}

void TChannelTable::insertRows(int recordIndex, QList<Row> rows)
{
    Q_ASSERT(recordIndex >= 0 && recordIndex <= RecordCount());
    if (rows.isEmpty())
        return;
    Batch batch(this);
    for (Row &row : rows)
        row.setValue(GridViewID, drawIdentity());
    const int count = int(rows.size());
    m_rows.insert(recordIndex, rows);
    recordsInserted(recordIndex, count);
}

void TChannelTable::recordsInserted(int recordIndex, int count)
{
    // New records start unselected. A focus at or after the insertion point moves with its record:
    // with focus 5, inserting 2 records at 3 gives 7, while inserting at 6 leaves 5.
    m_selected.insert(m_selected.begin() + recordIndex, size_t(count), 0);
    if (m_focusRecord >= recordIndex)
        m_focusRecord += count;
    notify(PendingData | PendingRowInserted);
    invalidateView();
}

void TChannelTable::DeleteRecord(int recordIndex)
{
    deleteRecords({ recordIndex });
}

void TChannelTable::deleteRecords(QList<int> recordIndexes)
{
    // removeSorted and recordsRemoved need ascending, distinct indexes; {4,1,4} becomes {1,4}.
    std::sort(recordIndexes.begin(), recordIndexes.end());
    recordIndexes.erase(std::unique(recordIndexes.begin(), recordIndexes.end()), recordIndexes.end());
    if (recordIndexes.isEmpty())
        return;
    Q_ASSERT(recordIndexes.first() >= 0 && recordIndexes.last() < RecordCount());
    Batch batch(this);
    QList<qsizetype> indexes(recordIndexes.begin(), recordIndexes.end());
    m_rows.removeSorted(indexes);
    recordsRemoved(recordIndexes);
    notify(PendingData | PendingRowDeleted);
    invalidateView();
}

QList<int> TChannelTable::moveRecords(const QList<RecordMove> &moves)
{
    const int count = RecordCount();
    // isSource flags every record that is moved, so the pass below can drop it and the asserts can
    // catch a record listed as a source twice.
    std::vector<quint8> isSource(size_t(count), 0);
    QList<int> order; // moves by target, moves with one target in their order
    qsizetype moved = 0;
    for (int m = 0; m < moves.size(); ++m) {
        moved += moves[m].sources.size();
        Q_ASSERT(moves[m].before >= 0 && moves[m].before <= count);
        for (const int source : moves[m].sources) {
            Q_ASSERT(source >= 0 && source < count && !isSource[size_t(source)]);
            isSource[size_t(source)] = 1;
        }
        order.append(m);
    }
    if (moved == 0)
        return {};
    // The stable sort keeps moves with the same target in their listed order, so their copies land
    // in that order.
    std::stable_sort(
        order.begin(), order.end(), [&moves](int a, int b) { return moves[a].before < moves[b].before; });

    Batch batch(this);
    QList<qsizetype> removals;
    QList<RowInsertion> insertions;
    for (const int m : std::as_const(order)) {
        // Copies are taken before anything is removed, so the source indexes still refer to the
        // old records.
        RowInsertion block { moves[m].before, {} };
        block.rows.reserve(moves[m].sources.size());
        for (const int source : moves[m].sources) {
            Row copy = m_rows.at(source);
            copy.setValue(GridViewID, drawIdentity());
            block.rows.append(std::move(copy));
        }
        insertions.append(std::move(block));
    }

    // One pass over the old records gives the new selection flags, the focus and the copies' places.
    QList<int> copies;
    std::vector<QList<int>> copiesOfMove(size_t(moves.size()));
    std::vector<quint8> selected;
    selected.reserve(size_t(count));
    int focus = -1;
    qsizetype nextMove = 0;
    // Runs to count inclusive, so moves targeting the end place their copies too. At each old
    // record, the copies aimed before it are placed first, then the record itself unless it is a
    // source; selected.size() is the new index at that moment. Example: with 3 records and sources
    // {0} before 3, records 1 and 2 become 0 and 1, and the copy becomes 2.
    for (int record = 0; record <= count; ++record) {
        for (; nextMove < order.size() && moves[order[nextMove]].before == record; ++nextMove) {
            const RecordMove &move = moves[order[nextMove]];
            for (const int source : move.sources) {
                // The focus follows a moved record to its copy.
                if (source == m_focusRecord)
                    focus = int(selected.size());
                copiesOfMove[size_t(order[nextMove])].append(int(selected.size()));
                selected.push_back(0);
            }
        }
        if (record == count)
            break;
        if (isSource[size_t(record)]) {
            removals.append(record);
            // A selected source disappears while its copy starts unselected, so the selection
            // changes.
            if (m_selected[size_t(record)])
                notify(PendingSelection);
            continue;
        }
        if (record == m_focusRecord)
            focus = int(selected.size());
        selected.push_back(m_selected[size_t(record)]);
    }
    // copiesOfMove is indexed by the listed move, not by target order, so the returned indexes
    // follow the caller's order of moves.
    for (const QList<int> &placed : copiesOfMove)
        copies.append(placed);

    m_rows.splice(removals, insertions);
    m_selected = std::move(selected);
    // The focus is announced even when its number stays the same but its record moved. For
    // example, the focused record 2 of 3, moved before 3, becomes copy 2.
    if (focus != m_focusRecord || (m_focusRecord >= 0 && isSource[size_t(m_focusRecord)])) {
        m_focusRecord = focus;
        notify(PendingFocus);
    }
    notify(PendingData);
    invalidateView();
    return copies;
}

// A single pass with two cursors; out is the next new index. Removed entries are skipped, and the
// survivors are packed down.
void TChannelTable::recordsRemoved(const QList<int> &sortedIndexes)
{
    // Compact the per-record selection flags and move the focus with its record.
    qsizetype next = 0;
    size_t out = 0;
    int newFocus = m_focusRecord;
    bool focusRemoved = false;
    for (size_t i = 0; i < m_selected.size(); ++i) {
        if (next < sortedIndexes.size() && sortedIndexes[next] == int(i)) {
            ++next;
            if (m_selected[i])
                notify(PendingSelection);
            if (int(i) == m_focusRecord) {
                // out is the new index of the next surviving record, which may be one past the
                // end; that case is clamped below.
                newFocus = int(out); // the record that followed takes the focus
                focusRemoved = true;
            }
            continue;
        }
        if (int(i) == m_focusRecord)
            newFocus = int(out);
        m_selected[out++] = m_selected[i];
    }
    m_selected.resize(out);
    // Example: with 5 records, focus 4 and {4} removed, out is 4, so the focus becomes 3. Removing
    // every record gives -1.
    if (newFocus >= int(out))
        newFocus = int(out) - 1;
    if (newFocus != m_focusRecord || focusRemoved) {
        m_focusRecord = newFocus;
        notify(PendingFocus);
    }
    m_selectedCacheValid = false;
}

void TChannelTable::ClearRecords()
{
    if (m_rows.isEmpty())
        return;
    Batch batch(this);
    // Selection is announced only if some record was actually selected.
    if (std::find(m_selected.begin(), m_selected.end(), 1) != m_selected.end())
        notify(PendingSelection);
    if (m_focusRecord >= 0)
        notify(PendingFocus);
    m_rows.clear();
    m_selected.clear();
    m_focusRecord = -1;
    m_selectedCacheValid = false;
    notify(PendingData);
    invalidateView();
}

void TChannelTable::setListAttributes(const QString &attributes)
{
    // Equal attributes change nothing and send no signal.
    if (attributes == m_listAttributes)
        return;
    Batch batch(this);
    m_listAttributes = attributes;
    notify(PendingData);
}

QString TChannelTable::GetValue(int recordIndex, ColumnId column) const
{
    return m_rows.at(recordIndex).value(column).toString();
}

void TChannelTable::SetValue(int recordIndex, ColumnId column, const QString &text)
{
    Q_ASSERT(recordIndex >= 0 && recordIndex < RecordCount());
    Batch batch(this);
    m_rows.setValue(recordIndex, column, text);
    // An identity written by a caller is remembered, so drawIdentityNumber never hands it out
    // later. Text that is not a number, or is negative, is not remembered.
    if (column == GridViewID) {
        m_identitiesMayRepeat = true;
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok && value >= 0)
            m_storedIdentities.insert(value);
    }
    notify(PendingData);
    // The edit can move the record in the view only if its column is sorted or the filter hides
    // rows. Otherwise it is reported only through cellsChanged.
    const bool affectsView = m_columns[column].sortOrder != SortOrder::None || m_filter.hidesRows();
    if (affectsView) {
        m_changedRecords.push_back(recordIndex);
        notify(PendingView);
    }
    noteCellChange(recordIndex);
}

void TChannelTable::noteCellChange(int recordIndex)
{
    // -2 (none) becomes the record, and the same record stays. Any other record makes it -1
    // (several), which then stays: edits to 3, 3, 5 give 3, 3, -1.
    m_changedRecord = (m_changedRecord == -2 || m_changedRecord == recordIndex) ? recordIndex : -1;
}

// ---- the view ---------------------------------------------------------------------------------------

void TChannelTable::invalidateView()
{
    // m_viewInvalid makes the next query rebuild the view at once, because the old view would
    // point at shifted record indexes.
    m_viewInvalid = true;
    m_recordsShifted = true;
    m_selectedCacheValid = false;
    notify(PendingView);
}

void TChannelTable::viewRulesChanged()
{
    m_viewRulesChanged = true;
    notify(PendingView);
}

void TChannelTable::ensureView() const
{
    if (m_viewInvalid)
        recomputeView();
}

std::vector<SortKeys::SortColumn> TChannelTable::sorting() const
{
    std::vector<SortKeys::SortColumn> sorting;
    // Columns are taken in m_sortedColumns order, each with its descending flag.
    for (const ColumnId column : m_sortedColumns)
        sorting.push_back({ column, m_columns[column].sortOrder == SortOrder::Descending });
    return sorting;
}

void TChannelTable::recomputeView() const
{
    const int count = RecordCount();
    const std::vector<SortKeys::SortColumn> sorting = this->sorting();
    // Once records have shifted, the per-record change list and the old sort keys no longer match
    // the records, so both are dropped.
    if (m_recordsShifted) {
        m_changedRecords.clear();
        m_sortKeys.clear();
    } else {
        std::sort(m_changedRecords.begin(), m_changedRecords.end());
        m_changedRecords.erase(
            std::unique(m_changedRecords.begin(), m_changedRecords.end()), m_changedRecords.end());
    }
    // Keys taken before stay good for the records whose cells did not change.
    if (sorting.empty())
        m_sortKeys.clear();
    else if (m_sortKeys.columns() == sorting && m_sortKeys.recordCount() == count)
        m_sortKeys.update(m_rows, m_changedRecords);
    else
        m_sortKeys.build(m_rows, sorting);

    // The incremental path applies only when neither the records nor the sorting or filter rules
    // changed.
    if (!m_recordsShifted && !m_viewRulesChanged) {
        updateView(sorting);
    } else {
        m_view.clear();
        if (m_filter.hidesRows()) {
            const FilterMatcher matcher(m_filter.root());
            // The matcher names the columns it reads, so only those cells are fetched for each
            // row.
            m_rows.forEachRow(matcher.columns(), [&](qsizetype index, const Row &row) {
                if (matcher.matches(row))
                    m_view.push_back(int(index));
            });
        } else {
            m_view.resize(size_t(count));
            std::iota(m_view.begin(), m_view.end(), 0);
        }
        m_sortKeys.sort(m_view);
    }

    // Records the view does not show keep -1.
    m_rowOfRecord.assign(size_t(count), -1);
    for (size_t r = 0; r < m_view.size(); ++r)
        m_rowOfRecord[size_t(m_view[r])] = int(r);
    m_changedRecords.clear();
    m_recordsShifted = false;
    m_viewRulesChanged = false;
    m_viewInvalid = false;
    m_selectedCacheValid = false;
    // The generation increases on every recompute, including the incremental one.
    ++m_viewGeneration;
}

void TChannelTable::updateView(const std::vector<SortKeys::SortColumn> &sorting) const
{
    if (m_changedRecords.empty())
        return;
    // The changed records leave the view (marked where they stand) ...
    constexpr int leaving = -1;
    // Changed records are marked -1 in place and removed in one erase. A record whose row is
    // already -1 was hidden and has nothing to remove.
    for (const int record : m_changedRecords) {
        if (const int row = m_rowOfRecord[size_t(record)]; row >= 0)
            m_view[size_t(row)] = leaving;
    }
    std::erase(m_view, leaving);
    // ... and those that the filter shows come back where the order puts them.
    std::vector<int> shown;
    if (m_filter.hidesRows()) {
        const FilterMatcher matcher(m_filter.root());
        for (const int record : m_changedRecords) {
            if (matcher.matches(m_rows.at(record)))
                shown.push_back(record);
        }
    } else {
        // m_changedRecords was sorted and deduplicated in recomputeView, which std::merge below
        // relies on.
        shown = m_changedRecords;
    }
    if (!sorting.empty()) {
        m_sortKeys.merge(m_view, std::move(shown));
    } else {
        // Without sorting, the view is in ascending record order. Example: view [0,2,5] with
        // changed [2,3] both shown becomes [0,5], then merges to [0,2,3,5].
        std::vector<int> merged(m_view.size() + shown.size());
        std::merge(m_view.begin(), m_view.end(), shown.begin(), shown.end(), merged.begin());
        m_view.swap(merged);
    }
}

int TChannelTable::ViewRowCount() const
{
    ensureView();
    return int(m_view.size());
}

int TChannelTable::ViewRecordIndex(int rowIndex) const
{
    ensureView();
    Q_ASSERT(rowIndex >= 0 && size_t(rowIndex) < m_view.size());
    return m_view[size_t(rowIndex)];
}

const std::vector<int> &TChannelTable::visibleRecords() const
{
    ensureView();
    return m_view;
}

int TChannelTable::rowIndexOfRecord(int recordIndex) const
{
    ensureView();
    // The bounds check covers records appended in an open batch, which m_rowOfRecord does not
    // cover yet.
    if (recordIndex < 0 || size_t(recordIndex) >= m_rowOfRecord.size())
        return -1;
    return m_rowOfRecord[size_t(recordIndex)];
}

// ---- selection and focus ----------------------------------------------------------------------------

const std::vector<int> &TChannelTable::selectedRecords() const
{
    ensureView();
    // The cache lists only selected records that are visible, in display order.
    if (!m_selectedCacheValid) {
        m_selectedCache.clear();
        for (const int record : m_view) {
            if (m_selected[size_t(record)])
                m_selectedCache.push_back(record);
        }
        m_selectedCacheValid = true;
    }
    return m_selectedCache;
}

int TChannelTable::SelectedRowCount() const
{
    return int(selectedRecords().size());
}

int TChannelTable::SelectedRecordIndex(int n) const
{
    // n must be below SelectedRowCount(); it is not checked.
    return selectedRecords()[size_t(n)];
}

bool TChannelTable::isRowSelected(int rowIndex) const
{
    return m_selected[size_t(ViewRecordIndex(rowIndex))] != 0;
}

void TChannelTable::setRowSelected(int rowIndex, bool selected)
{
    const int record = ViewRecordIndex(rowIndex);
    // Setting the state a row already has sends no signal.
    if (bool(m_selected[size_t(record)]) == selected)
        return;
    Batch batch(this);
    m_selected[size_t(record)] = selected ? 1 : 0;
    m_selectedCacheValid = false;
    notify(PendingSelection);
}

void TChannelTable::clearSelection()
{
    // Clears the flags of hidden records too, since it scans all records rather than the view.
    if (std::find(m_selected.begin(), m_selected.end(), 1) == m_selected.end())
        return;
    Batch batch(this);
    std::fill(m_selected.begin(), m_selected.end(), 0);
    m_selectedCacheValid = false;
    notify(PendingSelection);
}

void TChannelTable::invertSelection()
{
    if (ViewRowCount() == 0)
        return;
    Batch batch(this);
    // Only visible rows are toggled; hidden records keep their flags.
    for (const int record : m_view)
        m_selected[size_t(record)] ^= 1;
    m_selectedCacheValid = false;
    notify(PendingSelection);
}

void TChannelTable::DeleteSelection()
{
    Batch batch(this);
    // Only visible selected records are deleted, because selectedRecords lists just those.
    QList<int> doomed(selectedRecords().begin(), selectedRecords().end());
    const bool bySelection = !doomed.isEmpty();
    const int focusedRow = FocusedRowIndex();
    if (!bySelection && focusedRow >= 0)
        doomed.append(m_focusRecord);
    const auto stays
        = [&](int record) { return bySelection ? !m_selected[size_t(record)] : record != m_focusRecord; };
    const bool focusGoes = focusedRow >= 0 && !stays(m_focusRecord);
    // The row that takes the focus, in display order: the next one that stays, else the one before.
    int heir = -1;
    if (focusGoes) {
        // Looks for the heir first after the focused row, then before it, in display order.
        for (int row = focusedRow + 1; row < int(m_view.size()) && heir < 0; ++row) {
            if (stays(m_view[size_t(row)]))
                heir = m_view[size_t(row)];
        }
        for (int row = focusedRow - 1; row >= 0 && heir < 0; --row) {
            if (stays(m_view[size_t(row)]))
                heir = m_view[size_t(row)];
        }
        if (heir >= 0)
            heir -= int(std::count_if(doomed.begin(), doomed.end(), [heir](int r) { return r < heir; }));
    }
    // recordsRemoved moves the focus in stored order, and the display-order heir then overrides
    // it. The nested batch lets the outer one announce everything once.
    deleteRecords(doomed);
    if (focusGoes && m_focusRecord != heir) {
        m_focusRecord = heir;
        notify(PendingFocus);
    }
    clearSelection();
}

int TChannelTable::FocusedRowIndex() const
{
    // A focused record that the filter hides has no row, so -1.
    return m_focusRecord < 0 ? -1 : rowIndexOfRecord(m_focusRecord);
}

int TChannelTable::focusedRecordIndex() const
{
    // Reports -1 rather than a record whose row is hidden.
    return FocusedRowIndex() < 0 ? -1 : m_focusRecord;
}

void TChannelTable::setFocusedRow(int rowIndex)
{
    // A negative row clears the focus.
    const int record = rowIndex < 0 ? -1 : ViewRecordIndex(rowIndex);
    if (record == m_focusRecord)
        return;
    Batch batch(this);
    m_focusRecord = record;
    notify(PendingFocus);
}

void TChannelTable::setFocusedColumn(int column)
{
    Q_ASSERT(column == -1 || isValidColumn(column));
    if (column == m_focusColumn)
        return;
    Batch batch(this);
    m_focusColumn = column;
    notify(PendingFocus);
}

void TChannelTable::focusColumnByVisibleIndex(int visibleIndex)
{
    setFocusedColumn(visibleColumnAt(visibleIndex));
}

// ---- batches ----------------------------------------------------------------------------------------

void TChannelTable::BeginUpdate()
{
    ++m_updateDepth;
}

void TChannelTable::EndUpdate()
{
    Q_ASSERT(m_updateDepth > 0);
    // Returns if the depth was already zero (when the assert is disabled) or if an outer batch is
    // still open.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;

    if (m_pending & PendingView) {
        // Sent only while the old view is still valid; if records shifted, its row indexes already
        // meant nothing.
        if (!m_viewInvalid)
            Q_EMIT viewAboutToChange();
        recomputeView();
        // A row that the filter now hides leaves the selection, and the focus with it.
        for (size_t record = 0; record < m_selected.size(); ++record) {
            if (m_selected[record] && m_rowOfRecord[record] < 0) {
                m_selected[record] = 0;
                m_pending |= PendingSelection;
            }
        }
        if (m_focusRecord >= 0 && m_rowOfRecord[size_t(m_focusRecord)] < 0) {
            m_focusRecord = -1;
            m_pending |= PendingFocus;
        }
    }

    // Pending state is copied and reset before any signal, so handlers start from a clean batch.
    const quint32 pending = m_pending;
    const int changedRecord = m_changedRecord;
    m_pending = 0;
    m_changedRecord = -2;

    // Handlers may start new batches of their own; the state above is already reset for them.
    if (pending & PendingData)
        Q_EMIT dataChanged();
    if (pending & PendingRowInserted)
        Q_EMIT rowInserted();
    if (pending & PendingRowDeleted)
        Q_EMIT rowDeleted();
    if (pending & PendingView)
        Q_EMIT viewChanged();
    else if (changedRecord != -2)
        Q_EMIT cellsChanged(changedRecord);
    if (pending & PendingFilter)
        Q_EMIT filterChanged();
    if (pending & PendingSorting)
        Q_EMIT sortingChanged();
    if (pending & PendingColumnMoved)
        Q_EMIT columnMoved();
    if (pending & PendingColumnResized)
        Q_EMIT columnResized();
    if (pending & PendingColumnVisibility)
        Q_EMIT columnVisibilityChanged();
    if (pending & PendingSelection)
        Q_EMIT selectionChanged();
    if (pending & PendingFocus)
        Q_EMIT focusChanged();
}

} // namespace kanaleya
