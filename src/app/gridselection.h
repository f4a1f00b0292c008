#pragma once

#include <QItemSelectionModel>
#include <utility>
#include <vector>

namespace kanaleya {

class ChannelItemModel;

// The grid's selection as Qt's item view keeps it, handed over from the table. Qt looks a painted cell up
// by walking the ranges of the selection one by one, and keeps a persistent index at both ends of every
// range: a selection of 100,000 separate rows (every 10th of a million) would cost each painted cell
// 100,000 comparisons and each handing-over 200,000 persistent indexes. So a selection of many runs is
// handed over as one range from its first row to its last, and meanwhile the grid's model reports only
// the rows the table selects as selectable: Qt takes a cell that is not selectable for not selected, and
// looks no further. A change that replaces such a selection (a plain click or key) clears the range
// first. Before Qt adds to it or takes from it (Ctrl or Shift), it gets the runs one by one and every row
// is selectable again, so that it works out what the change adds and takes away exactly as it does for
// any selection; until the table's selection next changes, it then walks those runs as before.
class GridSelectionModel : public QItemSelectionModel
{
public:
    // The first and last row of each run of selected rows, in order.
    using Runs = std::vector<std::pair<int, int>>;

    GridSelectionModel(ChannelItemModel *model, QObject *parent);

    // Takes the table's selection, as one change that the view shows.
    void showRuns(Runs runs);

    using QItemSelectionModel::select;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override;
    // Before a press that adds to the selection or takes from it: hands over the runs of a selection given
    // as one range, so that Qt sees it as it is (and walks its ranges again while it stands).
    void separateRuns();
    // Before a press that replaces the selection: a selection given as one range is cleared, every row of
    // it leaving the selection, so that Qt finds no row it may not select.
    void dropRuns();

private:
    QItemSelection rangesOf(const Runs &runs) const;

    void setRuns(Runs runs);

    ChannelItemModel *m_model;
    Runs m_runs; // while the selection is handed over as one range
};

} // namespace kanaleya
