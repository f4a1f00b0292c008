#include "channeltable.h"

#include "edit/cellcompare.h"
#include "texthash.h"

#include <QDataStream>
#include <QIODevice>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace kanaleya {

namespace {

constexpr quint8 viewSnapshotVersion = 1;
// QString::number is general and several times slower; identities are drawn once per row read.
QString decimalText(qint32 value)
{
    char16_t digits[10];
    int n = 0;
    do {
        digits[9 - n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    return QString(reinterpret_cast<const QChar *>(digits + 10 - n), n);
}

} // namespace

// Every public change runs inside one, so that a change outside any batch is announced at once.
class TChannelTable::Batch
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

TChannelTable::TChannelTable(QObject *parent)
    : QObject(parent)
{
    for (int c = 0; c < ColumnCount; ++c) {
        ColumnLayout &layout = m_columns[size_t(c)];
        layout.index = c;
        layout.visible = c != GridViewID;
        layout.width = columnDefaultWidth(ColumnId(c));
        m_order.push_back(ColumnId(c));
    }
}

TChannelTable::~TChannelTable() = default;

// ---- records ----------------------------------------------------------------------------------------

QString TChannelTable::drawIdentity()
{
    for (;;) {
        const qint32 value = m_identities.next();
        if (m_storedIdentities.isEmpty() || !m_storedIdentities.contains(value))
            return decimalText(value);
    }
}

int TChannelTable::appendRow(Row row)
{
    Batch batch(this);
    row.setValue(GridViewID, drawIdentity());
    m_rows.append(std::move(row));
    m_selected.push_back(0);
    notify(PendingData | PendingView);
    return RecordCount() - 1;
}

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

const QString &TChannelTable::GetValue(int recordIndex, ColumnId column) const
{
    return m_rows.at(recordIndex).value(column);
}

void TChannelTable::SetValue(int recordIndex, ColumnId column, const QString &text)
{
    Q_ASSERT(recordIndex >= 0 && recordIndex < RecordCount());
    Batch batch(this);
    m_rows.setValue(recordIndex, column, text);
    if (column == GridViewID) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok && value >= 0)
            m_storedIdentities.insert(value);
    }
    notify(PendingData);
    const bool affectsView = m_columns[column].sortOrder != SortOrder::None || m_filter.hidesRows();
    if (affectsView)
        notify(PendingView);
    noteCellChange(recordIndex);
}

void TChannelTable::noteCellChange(int recordIndex)
{
    m_changedRecord = (m_changedRecord == -2 || m_changedRecord == recordIndex) ? recordIndex : -1;
}

// ---- the view ---------------------------------------------------------------------------------------

void TChannelTable::invalidateView()
{
    m_viewInvalid = true;
    m_selectedCacheValid = false;
    notify(PendingView);
}

void TChannelTable::ensureView() const
{
    if (m_viewInvalid)
        recomputeView();
}

void TChannelTable::recomputeView() const
{
    const int count = RecordCount();
    m_view.clear();
    if (m_filter.hidesRows()) {
        const FilterMatcher matcher(m_filter.root());
        m_rows.forEach([&](qsizetype index, const Row &row) {
            if (matcher.matches(row))
                m_view.push_back(int(index));
        });
    } else {
        m_view.resize(size_t(count));
        std::iota(m_view.begin(), m_view.end(), 0);
    }

    if (!m_sortedColumns.empty()) {
        // Keys are taken once per row; the address key especially is too costly to build per comparison.
        const size_t rows = m_view.size();
        std::vector<std::vector<QStringView>> keys(m_sortedColumns.size());
        std::vector<QString> addressKeys;
        std::vector<bool> descending;
        for (size_t s = 0; s < m_sortedColumns.size(); ++s) {
            const ColumnId column = m_sortedColumns[s];
            descending.push_back(m_columns[column].sortOrder == SortOrder::Descending);
            keys[s].resize(rows);
            if (column == GridViewAddr) {
                addressKeys.resize(rows);
                for (size_t r = 0; r < rows; ++r) {
                    addressKeys[r] = AddressSortKey(m_rows.at(m_view[r]).value(column));
                    keys[s][r] = addressKeys[r];
                }
            } else {
                for (size_t r = 0; r < rows; ++r)
                    keys[s][r] = m_rows.at(m_view[r]).value(column);
            }
        }
        std::vector<int> order(rows);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (size_t s = 0; s < keys.size(); ++s) {
                const int c = compareSortTexts(keys[s][size_t(a)], keys[s][size_t(b)]);
                if (c != 0)
                    return descending[s] ? c > 0 : c < 0;
            }
            return false;
        });
        std::vector<int> sorted(rows);
        for (size_t r = 0; r < rows; ++r)
            sorted[r] = m_view[size_t(order[r])];
        m_view.swap(sorted);
    }

    m_rowOfRecord.assign(size_t(count), -1);
    for (size_t r = 0; r < m_view.size(); ++r)
        m_rowOfRecord[size_t(m_view[r])] = int(r);
    m_viewInvalid = false;
    m_selectedCacheValid = false;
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

int TChannelTable::rowIndexOfRecord(int recordIndex) const
{
    ensureView();
    if (recordIndex < 0 || size_t(recordIndex) >= m_rowOfRecord.size())
        return -1;
    return m_rowOfRecord[size_t(recordIndex)];
}

// ---- selection and focus ----------------------------------------------------------------------------

const std::vector<int> &TChannelTable::selectedRecords() const
{
    ensureView();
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
    return selectedRecords()[size_t(n)];
}

bool TChannelTable::isRowSelected(int rowIndex) const
{
    return m_selected[size_t(ViewRecordIndex(rowIndex))] != 0;
}

void TChannelTable::setRowSelected(int rowIndex, bool selected)
{
    const int record = ViewRecordIndex(rowIndex);
    if (bool(m_selected[size_t(record)]) == selected)
        return;
    Batch batch(this);
    m_selected[size_t(record)] = selected ? 1 : 0;
    m_selectedCacheValid = false;
    notify(PendingSelection);
}

void TChannelTable::clearSelection()
{
    if (std::find(m_selected.begin(), m_selected.end(), 1) == m_selected.end())
        return;
    Batch batch(this);
    std::fill(m_selected.begin(), m_selected.end(), 0);
    m_selectedCacheValid = false;
    notify(PendingSelection);
}

void TChannelTable::DeleteSelection()
{
    Batch batch(this);
    QList<int> doomed(selectedRecords().begin(), selectedRecords().end());
    if (doomed.isEmpty() && FocusedRowIndex() >= 0)
        doomed.append(m_focusRecord);
    deleteRecords(doomed);
    clearSelection();
}

int TChannelTable::FocusedRowIndex() const
{
    return m_focusRecord < 0 ? -1 : rowIndexOfRecord(m_focusRecord);
}

int TChannelTable::focusedRecordIndex() const
{
    return FocusedRowIndex() < 0 ? -1 : m_focusRecord;
}

void TChannelTable::setFocusedRow(int rowIndex)
{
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

// ---- columns and sorting ----------------------------------------------------------------------------

int TChannelTable::visibleColumnCount() const
{
    return int(
        std::count_if(m_columns.begin(), m_columns.end(), [](const ColumnLayout &c) { return c.visible; }));
}

ColumnId TChannelTable::visibleColumnAt(int visibleIndex) const
{
    int v = 0;
    for (const ColumnId column : m_order) {
        if (m_columns[column].visible && v++ == visibleIndex)
            return column;
    }
    Q_ASSERT_X(false, "visibleColumnAt", "index out of range");
    return GridViewID;
}

int TChannelTable::visibleIndexOf(ColumnId column) const
{
    if (!m_columns[column].visible)
        return -1;
    int v = 0;
    for (const ColumnId c : m_order) {
        if (c == column)
            return v;
        if (m_columns[c].visible)
            ++v;
    }
    return -1;
}

void TChannelTable::moveColumn(ColumnId column, int newIndex)
{
    newIndex = std::clamp(newIndex, 0, ColumnCount - 1);
    if (m_columns[column].index == newIndex)
        return;
    Batch batch(this);
    m_order.erase(m_order.begin() + m_columns[column].index);
    m_order.insert(m_order.begin() + newIndex, column);
    for (int i = 0; i < ColumnCount; ++i)
        m_columns[m_order[size_t(i)]].index = i;
    notify(PendingColumnMoved);
}

void TChannelTable::setColumnWidth(ColumnId column, int width)
{
    if (m_columns[column].width == width)
        return;
    Batch batch(this);
    m_columns[column].width = width;
    notify(PendingColumnResized);
}

void TChannelTable::setColumnVisible(ColumnId column, bool visible)
{
    // The identity column is never shown.
    if (column == GridViewID || m_columns[column].visible == visible)
        return;
    Batch batch(this);
    m_columns[column].visible = visible;
    if (!visible && m_focusColumn == column)
        setFocusedColumn(-1);
    notify(PendingColumnVisibility);
}

void TChannelTable::renumberSortIndexes()
{
    for (ColumnLayout &layout : m_columns)
        layout.sortIndex = -1;
    for (size_t s = 0; s < m_sortedColumns.size(); ++s)
        m_columns[m_sortedColumns[s]].sortIndex = int(s);
}

void TChannelTable::setSortOrder(ColumnId column, SortOrder order)
{
    const SortOrder old = m_columns[column].sortOrder;
    if (old == order)
        return;
    Batch batch(this);
    if (order == SortOrder::None)
        std::erase(m_sortedColumns, column);
    else if (old == SortOrder::None)
        m_sortedColumns.push_back(column);
    m_columns[column].sortOrder = order;
    renumberSortIndexes();
    notify(PendingSorting | PendingView);
}

void TChannelTable::setSortIndex(ColumnId column, int sortIndex)
{
    if (m_columns[column].sortOrder == SortOrder::None)
        return;
    sortIndex = std::clamp(sortIndex, 0, int(m_sortedColumns.size()) - 1);
    if (m_columns[column].sortIndex == sortIndex)
        return;
    Batch batch(this);
    std::erase(m_sortedColumns, column);
    m_sortedColumns.insert(m_sortedColumns.begin() + sortIndex, column);
    renumberSortIndexes();
    notify(PendingSorting | PendingView);
}

void TChannelTable::clearSorting()
{
    Batch batch(this);
    for (int c = 0; c < ColumnCount; ++c)
        setSortOrder(ColumnId(c), SortOrder::None);
}

// ---- filter -----------------------------------------------------------------------------------------

void TChannelTable::setFilterRoot(FilterNode root)
{
    if (m_filter.root() == root)
        return;
    Batch batch(this);
    m_filter.setRoot(std::move(root));
    notify(PendingFilter | PendingView);
}

void TChannelTable::setFilterActive(bool active)
{
    if (m_filter.isActive() == active)
        return;
    Batch batch(this);
    m_filter.setActive(active);
    notify(PendingFilter | PendingView);
}

void TChannelTable::clearFilter()
{
    setFilterRoot(FilterNode());
}

bool TChannelTable::LoadFilter(const QByteArray &bytes)
{
    TableFilter loaded;
    if (!TableFilter::deserialize(bytes, &loaded))
        return false;
    if (loaded == m_filter)
        return true;
    Batch batch(this);
    m_filter = std::move(loaded);
    notify(PendingFilter | PendingView);
    return true;
}

// ---- snapshots --------------------------------------------------------------------------------------

DataSnapshot TChannelTable::SaveData() const
{
    DataSnapshot snapshot;
    snapshot.m_rows = m_rows;
    return snapshot;
}

void TChannelTable::LoadData(const DataSnapshot &snapshot)
{
    Batch batch(this);
    // Selection and focus follow their rows by identity where the loaded data still holds them.
    TextSet selectedIds;
    for (const int record : selectedRecords())
        selectedIds.insert(GetValue(record, GridViewID));
    const QString focusId = m_focusRecord >= 0 ? GetValue(m_focusRecord, GridViewID) : QString();
    const int oldFocus = m_focusRecord;
    const bool hadSelection = !selectedIds.empty();

    m_rows = snapshot.m_rows;
    m_selected.assign(size_t(m_rows.size()), 0);
    m_focusRecord = -1;
    if (hadSelection || !focusId.isEmpty()) {
        m_rows.forEach([&](qsizetype index, const Row &row) {
            const QString &id = row.value(GridViewID);
            if (selectedIds.contains(id))
                m_selected[size_t(index)] = 1;
            if (m_focusRecord < 0 && !focusId.isEmpty() && id == focusId)
                m_focusRecord = int(index);
        });
    }
    if (hadSelection)
        notify(PendingSelection);
    if (m_focusRecord != oldFocus)
        notify(PendingFocus);
    notify(PendingData);
    invalidateView();
}

QByteArray TChannelTable::SaveView() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << viewSnapshotVersion;
    for (const ColumnLayout &layout : m_columns) {
        out << qint32(layout.index) << layout.visible << qint32(layout.width) << quint8(layout.sortOrder)
            << qint32(layout.sortIndex);
    }
    return bytes;
}

bool TChannelTable::LoadView(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint8 version = 0;
    in >> version;
    if (version != viewSnapshotVersion)
        return false;
    std::array<ColumnLayout, ColumnCount> columns;
    std::vector<ColumnId> order(ColumnCount, GridViewID);
    std::vector<bool> placed(ColumnCount, false);
    std::vector<std::pair<int, ColumnId>> sorted;
    for (int c = 0; c < ColumnCount; ++c) {
        qint32 index = 0, width = 0, sortIndex = 0;
        quint8 sortOrder = 0;
        bool visible = false;
        in >> index >> visible >> width >> sortOrder >> sortIndex;
        if (in.status() != QDataStream::Ok || index < 0 || index >= ColumnCount || placed[size_t(index)]
            || sortOrder > quint8(SortOrder::Descending))
            return false;
        placed[size_t(index)] = true;
        order[size_t(index)] = ColumnId(c);
        columns[size_t(c)] = { index, visible && c != GridViewID, width, SortOrder(sortOrder), -1 };
        if (SortOrder(sortOrder) != SortOrder::None)
            sorted.emplace_back(sortIndex, ColumnId(c));
    }
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<ColumnId> sortedColumns;
    for (const auto &entry : sorted)
        sortedColumns.push_back(entry.second);

    Batch batch(this);
    for (int c = 0; c < ColumnCount; ++c) {
        const ColumnLayout &now = m_columns[size_t(c)];
        const ColumnLayout &next = columns[size_t(c)];
        if (now.index != next.index)
            notify(PendingColumnMoved);
        if (now.width != next.width)
            notify(PendingColumnResized);
        if (now.visible != next.visible)
            notify(PendingColumnVisibility);
    }
    if (sortedColumns != m_sortedColumns) {
        notify(PendingSorting | PendingView);
    } else {
        for (const ColumnId column : sortedColumns) {
            if (columns[column].sortOrder != m_columns[column].sortOrder)
                notify(PendingSorting | PendingView);
        }
    }
    m_columns = columns;
    m_order = order;
    m_sortedColumns = sortedColumns;
    renumberSortIndexes();
    if (m_focusColumn >= 0 && !m_columns[size_t(m_focusColumn)].visible)
        setFocusedColumn(-1);
    return true;
}

// ---- batches ----------------------------------------------------------------------------------------

void TChannelTable::BeginUpdate()
{
    ++m_updateDepth;
}

void TChannelTable::EndUpdate()
{
    Q_ASSERT(m_updateDepth > 0);
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;

    if (m_pending & PendingView) {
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
