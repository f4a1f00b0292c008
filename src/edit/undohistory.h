#pragma once

#include "model/channeltable.h"

#include <QByteArray>
#include <QList>
#include <QObject>

namespace kanaleya {

enum TUndoKind : quint8 { ukNone, ukData, ukView, ukFilter };

// One slot of the history. A data snapshot shares its rows with the table and with the other slots;
// view and filter snapshots are the table's small byte images.
struct TUndoState
{
    TUndoKind kind = ukNone;
    DataSnapshot data;
    QByteArray stream;
};

// The linear undo history of one table. Positions 0 to 2 are the base (one snapshot of each kind after a
// list is loaded); undo never goes below position 2. The owner connects the table's notifications to
// SaveUndoState and refreshes its status bar and command states on statusRefreshNeeded().
class UndoHistory : public QObject
{
    Q_OBJECT

public:
    // Raises FInternalChange while it lives, so that the notifications of the program's own changes record
    // nothing. The flag does not nest: the first scope to end lowers it.
    class InternalChangeScope
    {
    public:
        explicit InternalChangeScope(UndoHistory &history);
        ~InternalChangeScope();
        InternalChangeScope(const InternalChangeScope &) = delete;
        InternalChangeScope &operator=(const InternalChangeScope &) = delete;

    private:
        UndoHistory &m_history;
    };

    explicit UndoHistory(TChannelTable &table, QObject *parent = nullptr);

    // Records a snapshot of that kind unless FInternalChange is set or, above the base, a slot at or below
    // the current position already holds the same state. Slots above the current position are emptied.
    void SaveUndoState(TUndoKind kind);
    // Empties every slot (the slots stay for reuse) and leaves no current position.
    void ClearUndoStates();
    // True when both slots hold the same kind and the same state.
    static bool StreamsEqual(const TUndoState &a, const TUndoState &b);

    void undo();
    void redo();
    bool canUndo() const { return m_undoIndex > 2; }
    bool canRedo() const;

    bool FInternalChange() const { return m_internalChange; }
    void setFInternalChange(bool on) { m_internalChange = on; }

    const QList<TUndoState> &undoStates() const { return m_states; }
    // -1 when the history is empty.
    int undoIndex() const { return m_undoIndex; }

Q_SIGNALS:
    void statusRefreshNeeded();

private:
    TUndoState takeSnapshot(TUndoKind kind) const;
    bool holdsAtOrBelowCurrent(const TUndoState &snapshot) const;
    TUndoKind kindAt(int position) const;
    void undoToEarlierOfKind(TUndoKind kind);
    void undoOneStep();
    void loadInBatch(int position);
    void load(const TUndoState &state);

    TChannelTable &m_table;
    QList<TUndoState> m_states;
    int m_undoIndex = -1;
    bool m_internalChange = false;
};

} // namespace kanaleya
