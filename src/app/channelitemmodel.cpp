/*
 * Presents the session's channel table to Qt views as a flat table model, reading each cell from
 * the table when asked. The constructor turns the table's signals into model notifications. Just
 * before a view change it notes the record shown in each row, if the model still matches the
 * table. followView then either moves the persistent indexes to those records or resets the model.
 * Cell, sort and focus signals become dataChanged and headerDataChanged. Writes go straight back
 * to the table through setData.
 */
#include "channelitemmodel.h"

#include "edit/playlistsession.h"
#include "model/othercontent.h"
#include "statecolours.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// A name that the reference list does not know.
const StateColours notInList = stateColours(QColor(255, 168, 168));
// The cell Find found: styleFind.
const StateColours styleFind = stateColours(QColor(255, 255, 128));

} // namespace

ChannelItemModel::ChannelItemModel(PlaylistSession &session, QObject *parent)
    : QAbstractTableModel(parent)
    , m_session(session)
{
    TChannelTable &table = session.table();
    // m_rowCount is the count views were last told, and only followView changes it afterwards, so
    // rowCount stays in step with the signals already sent.
    m_rowCount = table.ViewRowCount();
    m_shownGeneration = table.viewGeneration();
    connect(&table, &TChannelTable::viewAboutToChange, this, [this] {
        // A snapshot only describes the model's rows if no earlier table change is still waiting
        // to be followed; otherwise the records belong to another arrangement and followView must
        // reset instead of remapping.
        m_shownRecordsKept = this->table().viewGeneration() == m_shownGeneration;
        if (m_shownRecordsKept)
            m_shownRecords = this->table().visibleRecords();
    });
    connect(&table, &TChannelTable::viewChanged, this, &ChannelItemModel::followView);
    connect(&table, &TChannelTable::cellsChanged, this, [this](int record) {
        // A negative record announces the whole grid; a record the view does not show
        // (rowIndexOfRecord below 0) raises no signal.
        const int row = record < 0 ? -1 : this->table().rowIndexOfRecord(record);
        if (record < 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
        else if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
    });
    connect(&table, &TChannelTable::sortingChanged, this,
        [this] { Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1); });
    connect(&table, &TChannelTable::focusChanged, this, [this] {
        // Skipped for an empty model, where the range 0..-1 would be invalid.
        if (m_rowCount > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, 0, m_rowCount - 1);
    });
}

void ChannelItemModel::followView()
{
    const int rows = table().ViewRowCount();
    // Example: rows showing records 7, 2, 5 are sorted to 2, 5, 7; the persistent index on row 0
    // (record 7) moves to rowIndexOfRecord(7) = 2. A changed count, or no snapshot, falls back to
    // a reset.
    if (m_shownRecordsKept && rows == m_rowCount) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &old : from) {
            // A persistent row past the snapshot has no record to follow and becomes an invalid
            // index.
            const int row = old.row() < int(m_shownRecords.size())
                ? table().rowIndexOfRecord(m_shownRecords[size_t(old.row())])
                : -1;
            to.append(row >= 0 ? index(row, old.column()) : QModelIndex());
        }
        changePersistentIndexList(from, to);
        m_shownGeneration = table().viewGeneration();
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    } else {
        beginResetModel();
        m_rowCount = rows;
        m_shownGeneration = table().viewGeneration();
        endResetModel();
    }
    // A snapshot serves one change only, so the next followView resets unless viewAboutToChange
    // takes a new one.
    m_shownRecordsKept = false;
    m_shownRecords = {};
}

TChannelTable &ChannelItemModel::table() const
{
    return m_session.table();
}

int ChannelItemModel::recordOf(int row) const
{
    // Checked against the table's present count, not m_rowCount: rows the model still shows but
    // the table no longer has read as -1, so data returns nothing and setData refuses.
    return row >= 0 && row < table().ViewRowCount() ? table().ViewRecordIndex(row) : -1;
}

int ChannelItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int ChannelItemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChannelItemModel::data(const QModelIndex &index, int role) const
{
    const int record = index.isValid() ? recordOf(index.row()) : -1;
    if (record < 0)
        return {};
    const auto column = ColumnId(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Only the display of the Other column is folded onto one line; the edit role below hands
        // an editor the full text.
        return column == GridViewOther ? otherCellOnOneLine(table().GetValue(record, column))
                                       : table().GetValue(record, column);
    case Qt::EditRole:
        return table().GetValue(record, column);
    case FoundCellRole:
        return isFoundCell(record, column);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        // The found colour goes over the not-in-list one.
        if (isFoundCell(record, column))
            return role == Qt::BackgroundRole ? styleFind.background : styleFind.text;
        // Only the name column is checked against the channel sets, and the Find colour wins over
        // it.
        if (column == GridViewName && !m_session.channelSets().containsName(table().GetValue(record, column)))
            return role == Qt::BackgroundRole ? notInList.background : notInList.text;
        return {};
    default:
        return {};
    }
}

bool ChannelItemModel::isFoundCell(int record, ColumnId column) const
{
    const FindReplace &find = m_session.find();
    // Find keeps a record and a position among the visible columns, so the column identity is
    // turned into its visible index before asking.
    return record == find.findRowIndex() && find.isFoundCell(record, table().visibleIndexOf(column));
}

bool ChannelItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int record = index.isValid() ? recordOf(index.row()) : -1;
    // The identity column is never written, and neither are rows the table no longer has.
    if (record < 0 || role != Qt::EditRole || index.column() == GridViewID)
        return false;
    const auto column = ColumnId(index.column());
    const QString text = value.toString();
    // Leaving an editor without a change stores nothing and leaves the list unmodified.
    if (text == table().GetValue(record, column))
        return true;
    table().SetValue(record, column, text);
    if (column == GridViewGroup)
        m_session.addGroupChoice(text);
    return true;
}

QVariant ChannelItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The row indicator marks the focused row.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole && section == table().FocusedRowIndex() ? QVariant(u"▶"_s)
                                                                               : QVariant();
    if (section < 0 || section >= ColumnCount)
        return {};
    const auto column = ColumnId(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            column == GridViewVlcOpt ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    QString caption = columnCaption(column);
    const ColumnLayout &layout = table().column(column);
    if (layout.sortOrder != SortOrder::None) {
        caption += layout.sortOrder == SortOrder::Ascending ? u" ▲"_s : u" ▼"_s;
        // Example: with two sorted columns, the one with sortIndex 0 reads "… ▲1" and the other "…
        // ▼2"; a single sorted column shows only its arrow.
        if (table().sortedColumns().size() > 1)
            caption += QString::number(layout.sortIndex + 1);
    }
    return caption;
}

Qt::ItemFlags ChannelItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    // Rows the table does not select, or no longer has, lose only ItemIsSelectable and stay
    // enabled, editable and draggable.
    if (m_onlySelectedSelectable && !(recordOf(index.row()) >= 0 && table().isRowSelected(index.row())))
        return flags;
    return flags | Qt::ItemIsSelectable;
}

} // namespace kanaleya
