#pragma once

#include "columns.h"
#include "identitysource.h"
#include "rowstore.h"
#include "sortkeys.h"
#include "tablefilter.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <array>
#include <vector>

namespace kanaleya {

enum class SortOrder : quint8 { None, Ascending, Descending };

struct ColumnLayout
{
    int index = 0; // place in the current column order
    bool visible = true;
    int width = 0;
    SortOrder sortOrder = SortOrder::None;
    int sortIndex = -1; // rank among the sorted columns, -1 when not sorted

    friend bool operator==(const ColumnLayout &, const ColumnLayout &) = default;
};

// All records with all cells and the list's attributes, as an undo snapshot. It shares its rows with the
// table and with other snapshots; equal data gives equal snapshots, and comparing them skips what they
// share.
class DataSnapshot
{
public:
    DataSnapshot() = default;
    friend bool operator==(const DataSnapshot &a, const DataSnapshot &b)
    {
        return a.m_rows == b.m_rows && a.m_listAttributes == b.m_listAttributes;
    }

private:
    friend class TChannelTable;
    RowStore m_rows;
    QString m_listAttributes;
};

// The table of channels and its view (filter, sorting, column layout, selection and focus).
// Record index = place in stored order; row index = place among the visible rows in display order.
// Changes made between BeginUpdate and EndUpdate are announced once, when the outermost batch closes.
class TChannelTable : public QObject
{
    Q_OBJECT

public:
    explicit TChannelTable(QObject *parent = nullptr);
    ~TChannelTable() override;

    // Records and cells.
    int RecordCount() const { return int(m_rows.size()); }
    int AppendRecord();
    int InsertRecord(int recordIndex);
    void DeleteRecord(int recordIndex);
    void ClearRecords();
    // A copy of the cell's text; record(recordIndex).value(column) reads it where it lies.
    QString GetValue(int recordIndex, ColumnId column) const;
    void SetValue(int recordIndex, ColumnId column, const QString &text);
    const Row &record(int recordIndex) const { return m_rows.at(recordIndex); }
    // Calls f(recordIndex, text) with one column of every record, in record order, faster than GetValue
    // record by record on a large list.
    template<typename F> void forEachValue(ColumnId column, F &&f) const
    {
        m_rows.forEachValue(column, std::forward<F>(f));
    }
    // Calls f(recordIndex, row) for every record in stored order, fetching the given cells as forEachValue
    // does.
    template<typename F> void forEachRecord(std::span<const ColumnId> columns, F &&f) const
    {
        m_rows.forEachRow(columns, std::forward<F>(f));
    }
    // The distinct non-blank groups of the records, chunk by chunk (RowStore::groupCounts).
    std::vector<std::shared_ptr<const TextCounts>> groupCounts() const { return m_rows.groupCounts(); }
    // Appends a filled row; its identity is replaced by a fresh one. Returns the record index.
    int appendRow(Row row);
    // The same for a row being read: the identity is set in the builder, which then makes the row.
    int appendRow(RowBuilder &cells);
    // Inserts filled rows before recordIndex, each with a fresh identity, in one step.
    void insertRows(int recordIndex, QList<Row> rows);
    // Removes the listed records (any order, duplicates ignored) in one pass.
    void deleteRecords(QList<int> recordIndexes);
    // The attributes of the list's #EXTM3U line (othercontent.h); a change is a change of data.
    const QString &listAttributes() const { return m_listAttributes; }
    void setListAttributes(const QString &attributes);
    // Records to move: copies of the sources, in the listed order and with fresh identities, go before the
    // record `before` (RecordCount() for the end); then the sources go.
    struct RecordMove
    {
        QList<int> sources;
        int before = 0;
    };
    // Runs the moves in one step, every record index counted before it; a record is the source of one
    // move at most. Copies start unselected; the focus goes with a moved record to its copy. Returns the
    // record index of every copy, move by move in their order.
    QList<int> moveRecords(const QList<RecordMove> &moves);

    // The view.
    int ViewRowCount() const;
    int ViewRecordIndex(int rowIndex) const;
    // The row index at which a record is shown, -1 when the filter hides it.
    int rowIndexOfRecord(int recordIndex) const;
    // The record of every visible row, in display order.
    const std::vector<int> &visibleRecords() const;
    // Counts the recomputations of the visible rows, so that a holder of row indexes can tell whether
    // they still refer to the rows it saw.
    quint64 viewGeneration() const { return m_viewGeneration; }

    int SelectedRowCount() const;
    int SelectedRecordIndex(int n) const;
    bool isRowSelected(int rowIndex) const;
    void selectRow(int rowIndex) { setRowSelected(rowIndex, true); }
    void unselectRow(int rowIndex) { setRowSelected(rowIndex, false); }
    void setRowSelected(int rowIndex, bool selected);
    void clearSelection();
    // Selects every visible row that is not selected and unselects the others.
    void invertSelection();
    // Removes every selected record, or the focused one when none is selected, then clears the selection.
    // A removed focused row hands the focus to the next row that stays, else to the one before it.
    void DeleteSelection();

    int FocusedRowIndex() const;
    int focusedRecordIndex() const;
    void setFocusedRow(int rowIndex);
    // The current cell's column, or -1.
    int FocusedColumn() const { return m_focusColumn; }
    void setFocusedColumn(int column);
    void focusColumnByVisibleIndex(int visibleIndex);

    // Column layout.
    const ColumnLayout &column(ColumnId column) const { return m_columns[column]; }
    ColumnId columnAtIndex(int index) const { return m_order[size_t(index)]; }
    int visibleColumnCount() const;
    ColumnId visibleColumnAt(int visibleIndex) const;
    // Place among the visible columns, -1 when hidden.
    int visibleIndexOf(ColumnId column) const;
    void moveColumn(ColumnId column, int newIndex);
    void setColumnWidth(ColumnId column, int width);
    void setColumnVisible(ColumnId column, bool visible);

    // Sorting.
    void setSortOrder(ColumnId column, SortOrder order);
    void setSortIndex(ColumnId column, int sortIndex);
    void clearSorting();
    bool isSorted() const { return !m_sortedColumns.empty(); }
    // Sorted columns in increasing sort index.
    const std::vector<ColumnId> &sortedColumns() const { return m_sortedColumns; }

    // The filter.
    const TableFilter &filter() const { return m_filter; }
    // The tree is kept in its normal form (normalizedFilter).
    void setFilterRoot(const FilterNode &root);
    bool isFilterActive() const { return m_filter.isActive(); }
    void setFilterActive(bool active);
    void clearFilter();

    bool IsEditing() const { return m_editing; }
    void setEditing(bool editing) { m_editing = editing; }

    void BeginUpdate();
    void EndUpdate();
    bool isUpdating() const { return m_updateDepth > 0; }

    // A batch for the length of a scope; every change of the table runs inside one, so that a change
    // outside any batch is announced at once.
    class Batch
    {
    public:
        explicit Batch(TChannelTable *table)
            : m_table(table)
        {
            m_table->BeginUpdate();
        }
        ~Batch() { m_table->EndUpdate(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        TChannelTable *m_table;
    };

    // Snapshots for the undo history.
    DataSnapshot SaveData() const;
    void LoadData(const DataSnapshot &snapshot);
    QByteArray SaveView() const;
    bool LoadView(const QByteArray &bytes);
    QByteArray SaveFilter() const { return m_filter.serialize(); }
    bool LoadFilter(const QByteArray &bytes);

Q_SIGNALS:
    void dataChanged();
    void rowInserted();
    void rowDeleted();
    void selectionChanged();
    void filterChanged();
    void sortingChanged();
    void columnMoved();
    void columnResized();
    // Column visibility changed (the column chooser).
    void columnVisibilityChanged();
    void focusChanged();
    // The visible rows are about to be recomputed when the batch closes; until viewChanged, row indexes
    // and visibleRecords() still mean what was shown. Not sent when changes of records made the rows
    // known only by recomputing them. Handlers must not change the table.
    void viewAboutToChange();
    // The visible rows were recomputed; row indexes may now mean other records.
    void viewChanged();
    // Cells changed without a change of rows; record -1 means several records.
    void cellsChanged(int recordIndex);

private:
    enum Pending : quint32 {
        PendingData = 1u << 0,
        PendingRowInserted = 1u << 1,
        PendingRowDeleted = 1u << 2,
        PendingSelection = 1u << 3,
        PendingFilter = 1u << 4,
        PendingSorting = 1u << 5,
        PendingColumnMoved = 1u << 6,
        PendingColumnResized = 1u << 7,
        PendingColumnVisibility = 1u << 8,
        PendingFocus = 1u << 9,
        PendingView = 1u << 10, // recompute the visible rows when the batch closes
    };

    void notify(quint32 pending) { m_pending |= pending; }
    void invalidateView(); // record indexes shifted: the view must be rebuilt before any use
    // The sorting or the filter changed: the view is computed whole when the batch closes.
    void viewRulesChanged();
    void ensureView() const;
    void recomputeView() const;
    // Takes the records whose cells changed out of the view and places those that are shown again.
    void updateView(const std::vector<SortKeys::SortColumn> &sorting) const;
    std::vector<SortKeys::SortColumn> sorting() const;
    void noteCellChange(int recordIndex);
    const std::vector<int> &selectedRecords() const;
    QString drawIdentity();
    qint32 drawIdentityNumber();
    int appendIdentifiedRow(Row &&row);
    void renumberSortIndexes();
    void recordsInserted(int recordIndex, int count);
    void recordsRemoved(const QList<int> &sortedIndexes);

    RowStore m_rows;
    QString m_listAttributes;
    std::vector<quint8> m_selected; // per record
    int m_focusRecord = -1;
    int m_focusColumn = -1;

    std::array<ColumnLayout, ColumnCount> m_columns;
    std::vector<ColumnId> m_order;
    std::vector<ColumnId> m_sortedColumns;
    TableFilter m_filter;
    bool m_editing = false;

    // Every row has a distinct identity from 0 to 2147483646: drawn ones never repeat, and numbers that
    // callers stored themselves are kept out of later draws.
    IdentitySource m_identities;
    QSet<qint32> m_storedIdentities;
    bool m_identitiesMayRepeat = false; // a caller stored an identity, which may be one in use

    int m_updateDepth = 0;
    quint32 m_pending = 0;
    int m_changedRecord = -2; // -2: none, -1: several

    // The view is derived state; queries may rebuild it.
    mutable std::vector<int> m_view; // row index -> record index
    mutable std::vector<int> m_rowOfRecord; // record index -> row index or -1
    mutable bool m_viewInvalid = false;
    // What changed since the view was computed: records added, removed or reordered, the sorting or the
    // filter (either makes the view computed whole), or the cells of the listed records, which then alone
    // move in the view. The sort keys are kept from one view to the next while the records stay.
    mutable bool m_recordsShifted = true;
    mutable bool m_viewRulesChanged = false;
    mutable std::vector<int> m_changedRecords;
    mutable SortKeys m_sortKeys;
    mutable quint64 m_viewGeneration = 0;
    mutable std::vector<int> m_selectedCache;
    mutable bool m_selectedCacheValid = false;
};

} // namespace kanaleya
