#include "undohistory.h"

#include <algorithm>

namespace kanaleya {

UndoHistory::InternalChangeScope::InternalChangeScope(UndoHistory &history)
    : m_history(history)
{
    m_history.setFInternalChange(true);
}

UndoHistory::InternalChangeScope::~InternalChangeScope()
{
    m_history.setFInternalChange(false);
}

UndoHistory::UndoHistory(TChannelTable &table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{ }

// ---- recording --------------------------------------------------------------------------------------

void UndoHistory::SaveUndoState(TUndoKind kind)
{
    Q_ASSERT(kind != ukNone);
    if (m_internalChange)
        return;
    const TUndoState snapshot = takeSnapshot(kind);
    if (m_undoIndex <= 2 || !holdsAtOrBelowCurrent(snapshot)) {
        ++m_undoIndex;
        while (m_states.size() <= m_undoIndex)
            m_states.append(TUndoState());
        for (qsizetype position = m_undoIndex; position < m_states.size(); ++position)
            m_states[position] = TUndoState();
        m_states[m_undoIndex] = snapshot;
    }
    Q_EMIT statusRefreshNeeded();
}

TUndoState UndoHistory::takeSnapshot(TUndoKind kind) const
{
    TUndoState state;
    state.kind = kind;
    switch (kind) {
    case ukData:
        state.data = m_table.SaveData();
        break;
    case ukView:
        state.stream = m_table.SaveView();
        break;
    case ukFilter:
        state.stream = m_table.SaveFilter();
        break;
    case ukNone:
        break;
    }
    return state;
}

// Any earlier slot counts, not only the latest, while the redo slots above stay out of the comparison.
bool UndoHistory::holdsAtOrBelowCurrent(const TUndoState &snapshot) const
{
    for (int position = std::min(m_undoIndex, int(m_states.size()) - 1); position >= 0; --position) {
        if (StreamsEqual(m_states.at(position), snapshot))
            return true;
    }
    return false;
}

void UndoHistory::ClearUndoStates()
{
    for (TUndoState &slot : m_states)
        slot = TUndoState();
    m_undoIndex = -1;
    Q_EMIT statusRefreshNeeded();
}

bool UndoHistory::StreamsEqual(const TUndoState &a, const TUndoState &b)
{
    if (a.kind != b.kind)
        return false;
    return a.kind == ukData ? a.data == b.data : a.stream == b.stream;
}

// ---- moving through the history ---------------------------------------------------------------------

TUndoKind UndoHistory::kindAt(int position) const
{
    return position >= 0 && position < m_states.size() ? m_states.at(position).kind : ukNone;
}

bool UndoHistory::canRedo() const
{
    return m_undoIndex >= 2 && m_undoIndex <= m_states.size() - 2 && kindAt(m_undoIndex + 1) != ukNone;
}

void UndoHistory::undo()
{
    const TUndoKind kind = kindAt(m_undoIndex);
    // View and filter slots, and the first step above the base, go back to the nearest earlier state of the
    // same kind rather than to the slot below, which may hold another kind.
    if (kind == ukView || kind == ukFilter || m_undoIndex == 3)
        undoToEarlierOfKind(kind);
    else
        undoOneStep();
    Q_EMIT statusRefreshNeeded();
}

void UndoHistory::undoToEarlierOfKind(TUndoKind kind)
{
    TUndoState found;
    bool isFound = false;
    for (int position = std::min(m_undoIndex, int(m_states.size())) - 1; position >= 0; --position) {
        if (m_states.at(position).kind == kind) {
            found = m_states.at(position);
            // Hidden from later searches so that the next undo goes further back; the base stays searchable.
            if (position > 2)
                m_states[position].kind = ukNone;
            isFound = true;
            break;
        }
    }
    {
        const InternalChangeScope internal(*this);
        if (isFound)
            load(found);
        else if (kind == ukFilter)
            m_table.clearFilter();
    }
    if (m_undoIndex > 2)
        --m_undoIndex;
}

void UndoHistory::undoOneStep()
{
    --m_undoIndex;
    if (m_undoIndex < 2 || m_undoIndex >= m_states.size()) {
        m_undoIndex = std::max(m_undoIndex, 2);
        return;
    }
    if (m_states.at(m_undoIndex).kind == ukNone)
        undo();
    else
        loadInBatch(m_undoIndex);
}

void UndoHistory::redo()
{
    ++m_undoIndex;
    if (m_undoIndex >= m_states.size()) {
        m_undoIndex = int(m_states.size()) - 1;
        return;
    }
    if (m_states.at(m_undoIndex).kind == ukNone)
        redo();
    else
        loadInBatch(m_undoIndex);
    Q_EMIT statusRefreshNeeded();
}

// The slot is copied first: handlers of the load's notifications may change the history.
void UndoHistory::loadInBatch(int position)
{
    const TUndoState state = m_states.at(position);
    const InternalChangeScope internal(*this);
    // Loads run inside a batch of their own, closed on every path.
    const TChannelTable::Batch batch(&m_table);
    load(state);
}

void UndoHistory::load(const TUndoState &state)
{
    switch (state.kind) {
    case ukData:
        m_table.LoadData(state.data);
        break;
    case ukView:
        m_table.LoadView(state.stream);
        break;
    case ukFilter:
        m_table.LoadFilter(state.stream);
        break;
    case ukNone:
        break;
    }
}

} // namespace kanaleya
