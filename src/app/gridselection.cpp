#include "gridselection.h"

#include "channelitemmodel.h"

#include <QSignalBlocker>

namespace kanaleya {

namespace {

// Up to this many runs, the selection is handed over run by run.
constexpr size_t runsHandedSeparately = 1024;

} // namespace

GridSelectionModel::GridSelectionModel(ChannelItemModel *model, QObject *parent)
    : QItemSelectionModel(model, parent)
    , m_model(model)
{ }

QItemSelection GridSelectionModel::rangesOf(const Runs &runs) const
{
    const int lastColumn = m_model->columnCount() - 1;
    QItemSelection ranges;
    ranges.reserve(qsizetype(runs.size()));
    for (const auto &[first, last] : runs)
        ranges.select(m_model->index(first, 0), m_model->index(last, lastColumn));
    return ranges;
}

void GridSelectionModel::setRuns(Runs runs)
{
    m_runs = std::move(runs);
    m_model->setOnlySelectedSelectable(!m_runs.empty());
}

void GridSelectionModel::showRuns(Runs runs)
{
    const bool asOneRange = runs.size() > runsHandedSeparately;
    const QItemSelection selection
        = asOneRange ? rangesOf({ { runs.front().first, runs.back().second } }) : rangesOf(runs);
    setRuns(asOneRange ? std::move(runs) : Runs());
    // Qt finds what a new selection adds and takes away by comparing the ranges of the old one with those
    // of the new one, each with each: a spread selection replacing another would cost billions of
    // comparisons. Cleared first, the old selection goes in one pass and the new one comes in another.
    if (!selection.isEmpty() && this->selection() != selection)
        QItemSelectionModel::select(QItemSelection(), Clear);
    QItemSelectionModel::select(selection, ClearAndSelect);
}

void GridSelectionModel::separateRuns()
{
    if (m_runs.empty())
        return;
    const QItemSelection ranges = rangesOf(m_runs);
    setRuns({});
    // The same rows, now run by run: nothing the view shows or the table keeps changes.
    const QSignalBlocker blocker(this);
    QItemSelectionModel::select(QItemSelection(), Clear);
    QItemSelectionModel::select(ranges, ClearAndSelect);
}

void GridSelectionModel::dropRuns()
{
    if (m_runs.empty())
        return;
    setRuns({});
    QItemSelectionModel::select(QItemSelection(), Clear);
}

void GridSelectionModel::select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command)
{
    if (command & Clear)
        dropRuns();
    else if (command != NoUpdate)
        separateRuns();
    QItemSelectionModel::select(selection, command);
}

} // namespace kanaleya
