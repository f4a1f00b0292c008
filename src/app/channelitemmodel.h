#pragma once

#include "model/columns.h"

#include <QAbstractTableModel>
#include <vector>

namespace kanaleya {

class PlaylistSession;
class TChannelTable;

// The table's visible rows in display order as a Qt model: row = row index, column = column identity.
// It holds no texts of its own; every call reads the table. When the visible rows are only put in
// another order (a sort, or an edit that moves its row) the model announces a layout change and moves its
// persistent indexes to their records, so that an open editor and the current cell follow their row;
// any other change of the rows resets the model (the view restores selection and focus from the table,
// which keeps them by record). The row count is the one the view was last told: while a batch of the
// table is open (a question asked in the middle of an import, say) the table may already count other rows.
class ChannelItemModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // True for the cell Find found while a find dialog is open; its colours come with the background
    // and foreground roles.
    static constexpr int FoundCellRole = Qt::UserRole + 1;

    explicit ChannelItemModel(PlaylistSession &session, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    TChannelTable &table() const;
    // While set, only the rows the table selects are selectable (see GridSelectionModel).
    void setOnlySelectedSelectable(bool only) { m_onlySelectedSelectable = only; }
    // The record shown in a model row; -1 when the table no longer shows that many rows.
    int recordOf(int row) const;

private:
    void followView();
    bool isFoundCell(int record, ColumnId column) const;

    PlaylistSession &m_session;
    int m_rowCount = 0;
    quint64 m_shownGeneration = 0; // the table's recomputation the rows refer to
    std::vector<int> m_shownRecords; // records of the rows, kept from just before a recomputation
    bool m_shownRecordsKept = false;
    bool m_onlySelectedSelectable = false;
};

} // namespace kanaleya
