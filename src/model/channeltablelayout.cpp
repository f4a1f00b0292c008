/*
 * Keeps the table's view state (each column's display position, width, visibility and sort
 * settings, the multi-column sort priority and the filter) and swaps row data and column layout in
 * and out as snapshots. Changes run inside a Batch and report what they touched through notify
 * flags; sorting and filter changes also call viewRulesChanged. m_order lists columns by display
 * position and must stay the inverse of each ColumnLayout::index, while m_sortedColumns lists
 * sorted columns by priority and renumberSortIndexes copies those positions into sortIndex.
 * LoadData replaces the rows but carries selection and focus over by row identity, and SaveView
 * and LoadView write and read a versioned binary record of every column's layout.
 */
#include "channeltable.h"
#include "texthash.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>

// The column layout, the sorting, the filter and the snapshots of the table.
namespace kanaleya {

namespace {

// First byte of every SaveView record; LoadView refuses any other value, so a change to the
// record's layout needs a new number here.
constexpr quint8 viewSnapshotVersion = 1;

} // namespace

// ---- columns and sorting ----------------------------------------------------------------------------

int TChannelTable::visibleColumnCount() const
{
    // Counts visibility flags in m_columns alone; display order does not matter for the count.
    return int(
        std::count_if(m_columns.begin(), m_columns.end(), [](const ColumnLayout &c) { return c.visible; }));
}

// Walks m_order in display order and counts only visible columns; the post-increment makes the
// first visible column answer index 0. Example: order GridViewID (hidden), Group, Name with
// visibleIndex 1 gives Name.
ColumnId TChannelTable::visibleColumnAt(int visibleIndex) const
{
    int v = 0;
    for (const ColumnId column : m_order) {
        if (m_columns[column].visible && v++ == visibleIndex)
            return column;
    }
    // An index past the last visible column stops a debug build; a release build falls through to
    // GridViewID.
    Q_ASSERT_X(false, "visibleColumnAt", "index out of range");
    return GridViewID;
}

// Counts the visible columns in front of this one in m_order; a hidden column has no visible
// position and gets -1.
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
    // Erasing at the old position and inserting at the new one shifts every column in between.
    // Example: moving from 2 to 5 puts the columns at 3..5 at 2..4, which is why all indexes are
    // rewritten from m_order below.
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
    // Hiding the focused column drops column focus, so focus never rests on a hidden column.
    if (!visible && m_focusColumn == column)
        setFocusedColumn(-1);
    notify(PendingColumnVisibility);
}

// Unsorted columns get -1 and sorted ones their position in m_sortedColumns. Example:
// m_sortedColumns {Name, Group} gives Name 0 and Group 1.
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
    // Turning sorting off removes the column from the priority list, and turning it on from None
    // appends it as lowest priority. Switching between Ascending and Descending keeps its place.
    if (order == SortOrder::None)
        std::erase(m_sortedColumns, column);
    else if (old == SortOrder::None)
        m_sortedColumns.push_back(column);
    m_columns[column].sortOrder = order;
    renumberSortIndexes();
    notify(PendingSorting);
    viewRulesChanged();
}

void TChannelTable::setSortIndex(ColumnId column, int sortIndex)
{
    if (m_columns[column].sortOrder == SortOrder::None)
        return;
    // The column is sorted, so m_sortedColumns holds at least one entry and the range 0..size-1 is
    // not empty.
    sortIndex = std::clamp(sortIndex, 0, int(m_sortedColumns.size()) - 1);
    if (m_columns[column].sortIndex == sortIndex)
        return;
    Batch batch(this);
    // After the erase the list is one shorter, so inserting at the clamped index, at most the old
    // last position, lands at or before its end.
    std::erase(m_sortedColumns, column);
    m_sortedColumns.insert(m_sortedColumns.begin() + sortIndex, column);
    renumberSortIndexes();
    notify(PendingSorting);
    viewRulesChanged();
}

void TChannelTable::clearSorting()
{
    // Columns already unsorted return early from setSortOrder; the outer Batch encloses all the
    // per-column calls.
    Batch batch(this);
    for (int c = 0; c < ColumnCount; ++c)
        setSortOrder(ColumnId(c), SortOrder::None);
}

// ---- filter -----------------------------------------------------------------------------------------

void TChannelTable::setFilterRoot(const FilterNode &root)
{
    // The changed copy is compared with the current filter so that setting an identical tree sends
    // no notifications.
    TableFilter changed = m_filter;
    changed.setRoot(root);
    if (changed == m_filter)
        return;
    Batch batch(this);
    m_filter = std::move(changed);
    notify(PendingFilter);
    viewRulesChanged();
}

void TChannelTable::setFilterActive(bool active)
{
    if (m_filter.isActive() == active)
        return;
    Batch batch(this);
    m_filter.setActive(active);
    notify(PendingFilter);
    viewRulesChanged();
}

void TChannelTable::clearFilter()
{
    // Only the tree is emptied; whether the filter is active stays as it was.
    setFilterRoot(FilterNode());
}

bool TChannelTable::LoadFilter(const QByteArray &bytes)
{
    // A failed deserialize returns false and leaves the current filter untouched. An identical
    // filter returns true without notifications.
    TableFilter loaded;
    if (!TableFilter::deserialize(bytes, &loaded))
        return false;
    if (loaded == m_filter)
        return true;
    Batch batch(this);
    m_filter = std::move(loaded);
    notify(PendingFilter);
    viewRulesChanged();
    return true;
}

// ---- snapshots --------------------------------------------------------------------------------------

DataSnapshot TChannelTable::SaveData() const
{
    // Only rows and list attributes go into the snapshot; column layout, filter, selection and
    // focus do not.
    DataSnapshot snapshot;
    snapshot.m_rows = m_rows;
    snapshot.m_listAttributes = m_listAttributes;
    return snapshot;
}

void TChannelTable::LoadData(const DataSnapshot &snapshot)
{
    Batch batch(this);
    // Selection and focus follow their rows by identity where the loaded data still holds them.
    const std::vector<int> &shownSelection = selectedRecords();
    const bool hadSelection = !shownSelection.empty();
    // Empty focusId means nothing to follow; follow below never matches an empty identity.
    const QString focusId = m_focusRecord >= 0 ? GetValue(m_focusRecord, GridViewID) : QString();
    const int oldFocus = m_focusRecord;

    // When most rows stay where they are, only the changed ones move in the view. While identities are
    // distinct, a row that keeps its identity keeps its selection and focus, and only rows that hold
    // another identity now are looked up.
    std::vector<int> changed;
    // The in-place path needs differingRecords to succeed and at most a quarter of the rows to
    // differ. Example: with 1000 rows, 250 changed rows qualify, and 251 force a full rebuild.
    const bool inPlace
        = m_rows.differingRecords(snapshot.m_rows, changed) && changed.size() <= size_t(RecordCount()) / 4;
    // Matching by position is only sound while no identity can sit on two rows.
    const bool byPlace = inPlace && !m_identitiesMayRepeat;
    std::vector<quint8> selected(size_t(snapshot.m_rows.size()), 0);
    std::vector<int> others;
    int focus = -1;
    if (byPlace) {
        for (const int record : shownSelection)
            selected[size_t(record)] = 1;
        // Only changed rows whose identity differs are looked up again after the swap; rows that
        // keep their identity keep the selection bit set above.
        for (const int record : changed) {
            if (snapshot.m_rows.at(record).value(GridViewID) != GetValue(record, GridViewID))
                others.push_back(record);
        }
        // binary_search expects others in ascending order, which holds when changed lists records
        // in ascending order.
        if (oldFocus >= 0 && !std::binary_search(others.begin(), others.end(), oldFocus))
            focus = oldFocus;
    }
    TextSet selectedIds;
    // The set of selected identities is built only when some rows must be looked up by identity.
    if (hadSelection && (!byPlace || !others.empty())) {
        for (const int record : shownSelection)
            selectedIds.insert(GetValue(record, GridViewID));
    }

    m_rows = snapshot.m_rows;
    m_listAttributes = snapshot.m_listAttributes;
    // Sets a row's selection from whether its new identity was selected, and gives focus to the
    // first row that carries the old focus identity.
    const auto follow = [&](int record, QStringView id) {
        selected[size_t(record)] = selectedIds.contains(id) ? 1 : 0;
        if (focus < 0 && !focusId.isEmpty() && id == focusId)
            focus = record;
    };
    // The in-place path rechecks only the rows in others. Otherwise every row is scanned, unless
    // there is neither selection nor focus to follow, in which case nothing is selected and focus
    // is -1.
    if (byPlace) {
        for (const int record : others)
            follow(record, m_rows.at(record).value(GridViewID));
    } else if (hadSelection || !focusId.isEmpty()) {
        m_rows.forEach([&](qsizetype index, const Row &row) { follow(int(index), row.value(GridViewID)); });
    }
    m_selected = std::move(selected);
    m_focusRecord = focus;
    // Selection is reported whenever one existed before, even if it came out the same.
    if (hadSelection)
        notify(PendingSelection);
    if (m_focusRecord != oldFocus)
        notify(PendingFocus);
    notify(PendingData);
    // The in-place path queues only the changed records and marks the view for a partial refresh.
    // Otherwise the whole view is rebuilt.
    if (inPlace) {
        m_changedRecords.insert(m_changedRecords.end(), changed.begin(), changed.end());
        m_viewInvalid = true;
        m_selectedCacheValid = false;
        notify(PendingView);
    } else {
        invalidateView();
    }
}

QByteArray TChannelTable::SaveView() const
{
    QByteArray bytes;
    // Record layout: the version byte, then for each column in ColumnId order its index, visible
    // flag, width, sort order as a byte and sort index.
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
    // Everything is parsed into locals first, so a rejected record leaves the table unchanged.
    // Empty input reads version 0 and is refused.
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint8 version = 0;
    in >> version;
    if (version != viewSnapshotVersion)
        return false;
    std::array<ColumnLayout, ColumnCount> columns;
    std::vector<ColumnId> order(ColumnCount, GridViewID);
    // placed makes the stored indexes a permutation: each display position from 0 to ColumnCount-1
    // is taken exactly once.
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
        // GridViewID is forced hidden whatever the record says. The sort index starts at -1 and is
        // renumbered after loading.
        columns[size_t(c)] = { index, visible && c != GridViewID, width, SortOrder(sortOrder), -1 };
        if (SortOrder(sortOrder) != SortOrder::None)
            sorted.emplace_back(sortIndex, ColumnId(c));
    }
    // Stored sort indexes only give an order: the stable sort keeps column order on ties, and gaps
    // close up. Example: Name stored 5 and Group stored 2 gives Group first, then Name.
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<ColumnId> sortedColumns;
    for (const auto &entry : sorted)
        sortedColumns.push_back(entry.second);

    Batch batch(this);
    // Old and new layouts are compared before m_columns is overwritten, so each kind of change is
    // reported only if some column really changed.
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
    // Sorting counts as changed when the priority list differs or a column that stays sorted
    // changes direction.
    bool sortingChanged = sortedColumns != m_sortedColumns;
    for (const ColumnId column : sortedColumns)
        sortingChanged = sortingChanged || columns[column].sortOrder != m_columns[column].sortOrder;
    if (sortingChanged) {
        notify(PendingSorting);
        viewRulesChanged();
    }
    m_columns = columns;
    m_order = order;
    m_sortedColumns = sortedColumns;
    renumberSortIndexes();
    // A focused column that the loaded layout hides loses focus.
    if (m_focusColumn >= 0 && !m_columns[size_t(m_focusColumn)].visible)
        setFocusedColumn(-1);
    return true;
}

} // namespace kanaleya
