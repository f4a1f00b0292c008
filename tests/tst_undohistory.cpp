/*
 * Tests UndoHistory against a real TChannelTable whose change notifications are wired to
 * SaveUndoState, as in a session. HistoryFixture names each data, filter and view state with a
 * short label, runs space-separated scripts of states and commands, and prints the slots and the
 * table's current states back as labels. Labels are found by comparing snapshots with
 * UndoHistory::StreamsEqual. The data-driven tests check slot layouts, loaded states, enabled
 * commands and refresh signal counts. The remaining tests cover the internal-change flag, snapshot
 * equality, what a data undo leaves alone, and row sharing between slots.
 */
#include "edit/undohistory.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

// Needed so TUndoState can be a QTest column type in streamsEqual_data and be fetched with QFETCH.
Q_DECLARE_METATYPE(kanaleya::TUndoState)

namespace {

// The session's wiring: each notification records a snapshot of its kind.
void wire(TChannelTable &table, UndoHistory &history)
{
    // Each connection uses history as its context object, so Qt drops it when history is
    // destroyed. Column moves and column resizes both record a view snapshot.
    QObject::connect(
        &table, &TChannelTable::dataChanged, &history, [&history] { history.SaveUndoState(ukData); });
    QObject::connect(
        &table, &TChannelTable::filterChanged, &history, [&history] { history.SaveUndoState(ukFilter); });
    QObject::connect(
        &table, &TChannelTable::columnMoved, &history, [&history] { history.SaveUndoState(ukView); });
    QObject::connect(
        &table, &TChannelTable::columnResized, &history, [&history] { history.SaveUndoState(ukView); });
}

// Records the base in the order view, filter, data, so the base data sits at index 2 and undoIndex
// is 2 afterwards; snapshotsShareUnchangedRows relies on this with 2 + edits.
void recordBase(UndoHistory &history)
{
    history.ClearUndoStates();
    history.SaveUndoState(ukView);
    history.SaveUndoState(ukFilter);
    history.SaveUndoState(ukData);
}

// Builds the same kind of snapshot the history stores: data kinds fill state.data, while view and
// filter kinds fill state.stream.
TUndoState snapshotOf(const TChannelTable &table, TUndoKind kind)
{
    TUndoState state;
    state.kind = kind;
    if (kind == ukData)
        state.data = table.SaveData();
    else
        state.stream = kind == ukView ? table.SaveView() : table.SaveFilter();
    return state;
}

TUndoKind kindOfLetter(QChar letter)
{
    // Any letter other than D or F, including V, maps to the view kind.
    return letter == u'D' ? ukData : letter == u'F' ? ukFilter : ukView;
}

// A small wired table with named states: "Dn" is the first record's name, "Fn" a filter on the group
// column (F0: none), "Vn" a width of the name column; the table starts in D0, F0 and V0.
class HistoryFixture
{
public:
    HistoryFixture()
    {
        // Three records, so the group filter has distinct values to compare against; record 0's
        // name carries the data label.
        for (const QString &group : { u"news"_s, u"films"_s, u"sport"_s }) {
            const int record = table.AppendRecord();
            table.SetValue(record, GridViewGroup, group);
        }
        table.SetValue(0, GridViewName, u"D0"_s);
        // The table is already in D0, F0 and V0 here, so these labels name its starting snapshots.
        for (const QChar letter : { u'D', u'F', u'V' })
            remember(QString(letter) + u'0', kindOfLetter(letter));
        // Clearing empties the conditions but leaves the filter switched on.
        TChannelTable cleared;
        // A fresh table with only the active flag set gives the filter state that undoing a filter
        // with no earlier filter loads (the "filter without an earlier filter is cleared" row).
        cleared.setFilterActive(true);
        m_known.emplace_back(u"F(cleared)"_s, snapshotOf(cleared, ukFilter));
        // Wired last so the setup edits above record nothing; the history stays empty until a
        // script records a base.
        wire(table, history);
    }

    // Space-separated steps. A state that the table is already in is recorded directly, as the loaders and
    // commands do; any other state is made by a real edit whose notification records it. "undo", "redo"
    // and "clear" run the commands.
    void run(const QString &script)
    {
        // For example, on a fresh fixture "V0 F0 D0" matches the current state three times and
        // saves three snapshots directly, with no edits.
        for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"undo")
                history.undo();
            else if (step == u"redo")
                history.redo();
            else if (step == u"clear")
                history.ClearUndoStates();
            else if (labelOf(snapshotOf(table, kindOfLetter(step[0]))) == step)
                history.SaveUndoState(kindOfLetter(step[0]));
            else
                makeState(step);
        }
    }

    // The slots with their states, the current one starred: "V0 F0 D0 D1* D2".
    QString describeSlots() const
    {
        QStringList out;
        // Slots of kind ukNone print as "(empty)", and the slot at undoIndex gets a star, so the
        // whole history, emptied slots included, shows in one string.
        for (int position = 0; position < history.undoStates().size(); ++position) {
            const TUndoState &slot = history.undoStates().at(position);
            out.append((slot.kind == ukNone ? u"(empty)"_s : labelOf(slot))
                + (position == history.undoIndex() ? u"*"_s : QString()));
        }
        return out.join(u' ');
    }

    // The states the table is in: "V0 F1 D0".
    QString describeTable() const
    {
        // Always in the order view, filter, data, matching the expected "loaded" strings.
        return QStringList { labelOf(snapshotOf(table, ukView)), labelOf(snapshotOf(table, ukFilter)),
            labelOf(snapshotOf(table, ukData)) }
            .join(u' ');
    }

    TChannelTable table;
    UndoHistory history { table };

private:
    void makeState(const QString &label)
    {
        // The digits after the letter, e.g. "V2" gives 2 and "F1" gives 1.
        const int n = label.mid(1).toInt();
        switch (kindOfLetter(label[0])) {
        case ukData:
            // Storing the label itself as record 0's name gives every D label its own data.
            table.SetValue(0, GridViewName, label);
            break;
        case ukFilter:
            // The root and the active flag change inside one BeginUpdate/EndUpdate bracket;
            // moves() later checks that no bracket is left open.
            table.BeginUpdate();
            table.setFilterRoot(n == 0
                    ? FilterNode()
                    : FilterNode::condition(GridViewGroup, FilterOperator::NotEqual, { label }));
            table.setFilterActive(n != 0);
            table.EndUpdate();
            break;
        default:
            // V0 is the default width, and each step adds 10, e.g. V2 is the default + 20.
            table.setColumnWidth(GridViewName, columnDefaultWidth(GridViewName) + 10 * n);
            break;
        }
        // The edit's notification has already recorded the snapshot; the new state gets a name
        // only if no known label matches it.
        if (labelOf(snapshotOf(table, kindOfLetter(label[0]))).isEmpty())
            remember(label, kindOfLetter(label[0]));
    }

    void remember(const QString &label, TUndoKind kind)
    {
        m_known.emplace_back(label, snapshotOf(table, kind));
    }

    QString labelOf(const TUndoState &state) const
    {
        // The first match wins. StreamsEqual also compares kinds, so a view label never names a
        // filter snapshot.
        for (const auto &[label, known] : m_known) {
            if (UndoHistory::StreamsEqual(known, state))
                return label;
        }
        return QString();
    }

    // Ordered label-snapshot pairs; labelOf scans them linearly.
    std::vector<std::pair<QString, TUndoState>> m_known;
};

} // namespace

class TestUndoHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moves_data();
    void moves();
    void enabledStates_data();
    void enabledStates();
    void statusRefresh_data();
    void statusRefresh();
    void internalChangeRecordsNothing();
    void internalChangeDoesNotNest();
    void streamsEqual_data();
    void streamsEqual();
    void undoOfDataKeepsFilterAndSorting();
    void snapshotsShareUnchangedRows();
};

void TestUndoHistory::moves_data()
{
    // script builds the history, command is the step under test, before/after are the slot strings
    // around it, and loaded is the table's view/filter/data afterwards.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("loaded");

    // Current D2 moves down to D1, and the table loads D1 while the view and filter stay at the
    // base.
    QTest::newRow("data to the data below")
        << u"V0 F0 D0 D1 D2"_s << u"undo"_s << u"V0 F0 D0 D1 D2*"_s << u"V0 F0 D0 D1* D2"_s << u"V0 F0 D1"_s;
    QTest::newRow("position 3 to the base data")
        << u"V0 F0 D0 D1 D2 undo"_s << u"undo"_s << u"V0 F0 D0 D1* D2"_s << u"V0 F0 D0* D1 D2"_s
        << u"V0 F0 D0"_s;
    QTest::newRow("redo from the base") << u"V0 F0 D0 D1 D2 undo undo"_s << u"redo"_s << u"V0 F0 D0* D1 D2"_s
                                        << u"V0 F0 D0 D1* D2"_s << u"V0 F0 D1"_s;
    QTest::newRow("filter to the base filter")
        << u"V0 F0 D0 F1"_s << u"undo"_s << u"V0 F0 D0 F1*"_s << u"V0 F0 D0* F1"_s << u"V0 F0 D0"_s;
    // Undoing F2 loads F1 into the table and expects F1's slot to become "(empty)" and the current
    // one.
    QTest::newRow("filter to an earlier filter, emptying it")
        << u"V0 F0 D0 F1 F2"_s << u"undo"_s << u"V0 F0 D0 F1 F2*"_s << u"V0 F0 D0 (empty)* F2"_s
        << u"V0 F1 D0"_s;
    QTest::newRow("emptied slot at position 3 loads nothing")
        << u"V0 F0 D0 F1 F2 undo"_s << u"undo"_s << u"V0 F0 D0 (empty)* F2"_s << u"V0 F0 D0* (empty) F2"_s
        << u"V0 F1 D0"_s;
    QTest::newRow("data undo loads the filter below")
        << u"V0 F0 D0 F1 D1"_s << u"undo"_s << u"V0 F0 D0 F1 D1*"_s << u"V0 F0 D0 F1* D1"_s << u"V0 F1 D1"_s;
    QTest::newRow("base in another order")
        << u"D0 V0 F0 D1"_s << u"undo"_s << u"D0 V0 F0 D1*"_s << u"D0 V0 F0* D1"_s << u"V0 F0 D0"_s;
    QTest::newRow("filter without an earlier filter is cleared")
        << u"V0 F0 D0 clear D0 V0 D1 F1"_s << u"undo"_s << u"D0 V0 D1 F1*"_s << u"D0 V0 D1* F1"_s
        << u"V0 F(cleared) D1"_s;
    // The view loads V1 from position 3, that slot is emptied, and the current position lands on
    // D1 at position 4.
    QTest::newRow("view to an earlier view above the base")
        << u"V0 F0 D0 V1 D1 V2"_s << u"undo"_s << u"V0 F0 D0 V1 D1 V2*"_s << u"V0 F0 D0 (empty) D1* V2"_s
        << u"V1 F0 D1"_s;
    // Undo from D2 skips the emptied slot at position 4 and lands on D1.
    QTest::newRow("data undo passes an emptied slot")
        << u"V0 F0 D0 D1 F1 D2 F2 undo"_s << u"undo"_s << u"V0 F0 D0 D1 (empty) D2* F2"_s
        << u"V0 F0 D0 D1* (empty) D2 F2"_s << u"V0 F1 D1"_s;
    QTest::newRow("redo passes an emptied slot")
        << u"V0 F0 D0 F1 F2 undo undo"_s << u"redo"_s << u"V0 F0 D0* (empty) F2"_s
        << u"V0 F0 D0 (empty) F2*"_s << u"V0 F2 D0"_s;
}

// Each row starts from a fresh fixture, so no history carries over between rows.
void TestUndoHistory::moves()
{
    QFETCH(QString, script);
    QFETCH(QString, command);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, loaded);

    HistoryFixture fixture;
    fixture.run(script);
    QCOMPARE(fixture.describeSlots(), before);
    fixture.run(command);
    QCOMPARE(fixture.describeSlots(), after);
    QCOMPARE(fixture.describeTable(), loaded);
    // Undo and redo must leave neither the internal-change flag set nor a table update bracket
    // open.
    QVERIFY(!fixture.history.FInternalChange());
    QVERIFY(!fixture.table.isUpdating());
}

void TestUndoHistory::enabledStates_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("slots");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("canRedo");

    // At the base, undoIndex is 2 with nothing above it, so neither command is enabled.
    QTest::newRow("base") << u"V0 F0 D0"_s << u"V0 F0 D0*"_s << u"V0 F0 D0"_s << false << false;
    QTest::newRow("one edit") << u"V0 F0 D0 D1"_s << u"V0 F0 D0 D1*"_s << u"V0 F0 D1"_s << true << false;
    QTest::newRow("one edit undone") << u"V0 F0 D0 D1 undo"_s << u"V0 F0 D0* D1"_s << u"V0 F0 D0"_s << false
                                     << true;
    QTest::newRow("one edit redone") << u"V0 F0 D0 D1 undo redo"_s << u"V0 F0 D0 D1*"_s << u"V0 F0 D1"_s
                                     << true << false;
    // Editing back to D0 records nothing: the slots are unchanged while the table shows D0.
    QTest::newRow("edit back is not recorded")
        << u"V0 F0 D0 D1 D0"_s << u"V0 F0 D0 D1*"_s << u"V0 F0 D0"_s << true << false;
    QTest::newRow("undo after an edit back loads the base")
        << u"V0 F0 D0 D1 D0 undo"_s << u"V0 F0 D0* D1"_s << u"V0 F0 D0"_s << false << true;
    QTest::newRow("unchanged state right above the base is recorded")
        << u"V0 F0 D0 V0"_s << u"V0 F0 D0 V0*"_s << u"V0 F0 D0"_s << true << false;
    // The first repeated D0 above the base is recorded, but the second one is not.
    QTest::newRow("unchanged state above that is not")
        << u"V0 F0 D0 D0 D0"_s << u"V0 F0 D0 D0*"_s << u"V0 F0 D0"_s << true << false;
    QTest::newRow("edit equal to the slot below the current one records nothing")
        << u"V0 F0 D0 D1 D2 undo D0"_s << u"V0 F0 D0 D1* D2"_s << u"V0 F0 D0"_s << true << true;
    QTest::newRow("redo after that loads the slot above")
        << u"V0 F0 D0 D1 D2 undo D0 redo"_s << u"V0 F0 D0 D1 D2*"_s << u"V0 F0 D2"_s << true << false;
    QTest::newRow("edit equal to a redo slot is recorded anew")
        << u"V0 F0 D0 D1 D2 undo D2"_s << u"V0 F0 D0 D1 D2*"_s << u"V0 F0 D2"_s << true << false;
    // D3 replaces the slot above the current one, and the slot after it is left "(empty)".
    QTest::newRow("different edit after undo empties the redo slots")
        << u"V0 F0 D0 D1 D2 undo undo D3"_s << u"V0 F0 D0 D3* (empty)"_s << u"V0 F0 D3"_s << true << false;
    QTest::newRow("an emptied slot above disables redo")
        << u"V0 F0 D0 F1 F2 undo undo"_s << u"V0 F0 D0* (empty) F2"_s << u"V0 F1 D0"_s << false << false;
    // Clearing keeps the slot count, here four, but empties each slot; the table keeps D1.
    QTest::newRow("cleared") << u"V0 F0 D0 D1 clear"_s << u"(empty) (empty) (empty) (empty)"_s
                             << u"V0 F0 D1"_s << false << false;
    // After clearing, the three D1 snapshots fill positions 0-2, so index 2 is a base again and
    // undo is disabled.
    QTest::newRow("first snapshots after clearing are a new base")
        << u"V0 F0 D0 D1 clear D1 D1 D1"_s << u"D1 D1 D1* (empty)"_s << u"V0 F0 D1"_s << false << false;
}

void TestUndoHistory::enabledStates()
{
    QFETCH(QString, script);
    QFETCH(QString, slots);
    QFETCH(QString, loaded);
    QFETCH(bool, canUndo);
    QFETCH(bool, canRedo);

    HistoryFixture fixture;
    fixture.run(script);
    QCOMPARE(fixture.describeSlots(), slots);
    QCOMPARE(fixture.describeTable(), loaded);
    QCOMPARE(fixture.history.canUndo(), canUndo);
    QCOMPARE(fixture.history.canRedo(), canRedo);
}

void TestUndoHistory::statusRefresh_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("refreshes");

    // A redo with no slot above emits no refresh, while an undo at the base still emits one.
    QTest::newRow("redo at the last slot") << u"V0 F0 D0 D1"_s << u"redo"_s << u"V0 F0 D0 D1*"_s << 0;
    QTest::newRow("redo") << u"V0 F0 D0 D1 undo"_s << u"redo"_s << u"V0 F0 D0 D1*"_s << 1;
    // Passing an emptied slot expects two refreshes, for both redo and undo.
    QTest::newRow("redo passing an emptied slot")
        << u"V0 F0 D0 F1 F2 undo undo"_s << u"redo"_s << u"V0 F0 D0 (empty) F2*"_s << 2;
    QTest::newRow("undo at the base") << u"V0 F0 D0"_s << u"undo"_s << u"V0 F0 D0*"_s << 1;
    QTest::newRow("undo") << u"V0 F0 D0 D1 D2"_s << u"undo"_s << u"V0 F0 D0 D1* D2"_s << 1;
    QTest::newRow("undo passing an emptied slot")
        << u"V0 F0 D0 D1 F1 D2 F2 undo"_s << u"undo"_s << u"V0 F0 D0 D1* (empty) D2 F2"_s << 2;
    QTest::newRow("recording") << u"V0 F0 D0"_s << u"D1"_s << u"V0 F0 D0 D1*"_s << 1;
    // D1 equals the current slot, so nothing new is recorded, yet one refresh is still expected.
    QTest::newRow("recording skipped") << u"V0 F0 D0 D1"_s << u"D1"_s << u"V0 F0 D0 D1*"_s << 1;
    QTest::newRow("clearing") << u"V0 F0 D0"_s << u"clear"_s << u"(empty) (empty) (empty)"_s << 1;
}

void TestUndoHistory::statusRefresh()
{
    QFETCH(QString, script);
    QFETCH(QString, command);
    QFETCH(QString, after);
    QFETCH(int, refreshes);

    HistoryFixture fixture;
    fixture.run(script);
    // The spy is attached only after the script, so it counts only the command's emissions.
    QSignalSpy spy(&fixture.history, &UndoHistory::statusRefreshNeeded);
    fixture.run(command);
    QCOMPARE(fixture.describeSlots(), after);
    QCOMPARE(spy.count(), refreshes);
}

void TestUndoHistory::internalChangeRecordsNothing()
{
    HistoryFixture fixture;
    fixture.run(u"V0 F0 D0 D1"_s);
    QSignalSpy spy(&fixture.history, &UndoHistory::statusRefreshNeeded);

    // While the flag is set, notified edits and a direct SaveUndoState record nothing and emit no
    // refresh, although the table still changes to D2, F1 and V1.
    fixture.history.setFInternalChange(true);
    fixture.run(u"D2 F1 V1"_s);
    fixture.history.SaveUndoState(ukData);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(fixture.describeSlots(), u"V0 F0 D0 D1*"_s);
    QVERIFY(fixture.history.canUndo());
    QVERIFY(!fixture.history.canRedo());

    fixture.history.setFInternalChange(false);
    // With the flag cleared, D3 is recorded at position 4 on top of D1.
    fixture.run(u"D3"_s);
    QCOMPARE(fixture.describeSlots(), u"V0 F0 D0 D1 D3*"_s);
    QCOMPARE(spy.count(), 1);
}

void TestUndoHistory::internalChangeDoesNotNest()
{
    TChannelTable table;
    UndoHistory history(table);
    {
        // The scopes do not count nesting: destroying inner clears the flag even though outer is
        // still alive.
        const UndoHistory::InternalChangeScope outer(history);
        {
            const UndoHistory::InternalChangeScope inner(history);
            QVERIFY(history.FInternalChange());
        }
        QVERIFY(!history.FInternalChange());
    }
    QVERIFY(!history.FInternalChange());
}

void TestUndoHistory::streamsEqual_data()
{
    QTest::addColumn<TUndoState>("a");
    QTest::addColumn<TUndoState>("b");
    QTest::addColumn<bool>("equal");

    TChannelTable table;
    // A single-record table keeps the snapshots small; only record 0's name varies.
    table.SetValue(table.AppendRecord(), GridViewName, u"one"_s);
    const TUndoState data = snapshotOf(table, ukData);
    table.SetValue(0, GridViewName, u"two"_s);
    const TUndoState edited = snapshotOf(table, ukData);
    table.SetValue(0, GridViewName, u"one"_s);
    const TUndoState editedBack = snapshotOf(table, ukData);
    const TUndoState view = snapshotOf(table, ukView);
    // Same bytes in the stream, relabelled as a filter, to show that the kind takes part in
    // equality.
    TUndoState filterWithViewBytes = view;
    filterWithViewBytes.kind = ukFilter;

    QTest::newRow("same data") << data << data << true;
    QTest::newRow("data differing in one cell") << data << edited << false;
    // A snapshot taken after editing the cell away and back equals the first one, so equality is
    // by content, not by snapshot identity.
    QTest::newRow("equal data in other rows") << data << editedBack << true;
    QTest::newRow("same bytes, other kind") << view << filterWithViewBytes << false;
    // Two default-constructed states compare equal.
    QTest::newRow("two empty slots") << TUndoState() << TUndoState() << true;
}

void TestUndoHistory::streamsEqual()
{
    QFETCH(TUndoState, a);
    QFETCH(TUndoState, b);
    QFETCH(bool, equal);

    // Both argument orders are checked, so StreamsEqual must be symmetric.
    QCOMPARE(UndoHistory::StreamsEqual(a, b), equal);
    QCOMPARE(UndoHistory::StreamsEqual(b, a), equal);
}

void TestUndoHistory::undoOfDataKeepsFilterAndSorting()
{
    TChannelTable table;
    UndoHistory history(table);
    const QStringList names { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s };
    for (int record = 0; record < names.size(); ++record) {
        table.AppendRecord();
        table.SetValue(record, GridViewName, names[record]);
        // Even records a, c and e get news, and odd records get films.
        table.SetValue(record, GridViewGroup, record % 2 ? u"films"_s : u"news"_s);
    }
    // The filter is set before wiring, so it is part of the recorded base and not an undo step.
    table.setFilterRoot(FilterNode::condition(GridViewGroup, FilterOperator::Equal, { u"news"_s }));
    table.setFilterActive(true);
    wire(table, history);
    recordBase(history);

    QStringList identities;
    for (int record = 0; record < table.RecordCount(); ++record)
        identities.append(table.GetValue(record, GridViewID));
    const QByteArray filter = table.SaveFilter();

    // A deletion, an ID change and a descending sort by name; the filter and the sorted view are
    // captured for the final comparison.
    table.DeleteRecord(1);
    table.SetValue(0, GridViewID, u"7"_s);
    table.setSortOrder(GridViewName, SortOrder::Descending);
    const QByteArray view = table.SaveView();
    // Two snapshots are recorded above the base at index 2.
    QCOMPARE(history.undoIndex(), 4);

    // Undo until canUndo turns false, i.e. all the way back to the base.
    while (history.canUndo())
        history.undo();

    QStringList restored;
    for (int record = 0; record < table.RecordCount(); ++record)
        restored.append(table.GetValue(record, GridViewID));
    // All six records and their IDs come back, including the deleted one and the changed ID.
    QCOMPARE(restored, identities);
    QCOMPARE(table.SaveFilter(), filter);
    QCOMPARE(table.SaveView(), view);
    // The news filter still shows 3 of the 6 records (a, c, e). The descending sort is kept, so e
    // comes first.
    QCOMPARE(table.ViewRowCount(), 3);
    QCOMPARE(table.GetValue(table.ViewRecordIndex(0), GridViewName), u"e"_s);
}

// A hundred single-cell edits of a large table must not hold a hundred copies of it: every slot shares the
// rows it did not change with the table, which loading it back shows.
void TestUndoHistory::snapshotsShareUnchangedRows()
{
    constexpr int recordCount = 100'000;
    constexpr int edits = 100;
    // Edits go to records 0, 1000, 2000, … 99000.
    constexpr int stride = recordCount / edits;

    TChannelTable table;
    UndoHistory history(table);
    QList<Row> rows(recordCount);
    for (int record = 0; record < recordCount; ++record)
        rows[record].setValue(GridViewName, QString::number(record));
    // The rows are inserted before wiring, so the only recorded data snapshot before the edits is
    // the base.
    table.insertRows(0, rows);
    wire(table, history);
    recordBase(history);

    // Copies taken before any edit; sharesDataWith against them shows which loaded rows are still
    // the original ones.
    QList<Row> original;
    for (int record = 0; record < recordCount; ++record)
        original.append(table.record(record));
    for (int edit = 0; edit < edits; ++edit)
        table.SetValue(edit * stride, GridViewName, u"edited"_s);
    // Each single-cell edit records one slot above the base at index 2, so undoIndex reaches 102.
    QCOMPARE(history.undoIndex(), 2 + edits);

    for (int applied = edits - 1; applied >= 0; --applied) {
        history.undo();
        QCOMPARE(history.undoIndex(), 2 + applied);
        for (int record = 0; record < recordCount; ++record) {
            // After undoing to applied edits, only the first applied stride records differ. For
            // example, with applied = 3, records 0, 1000 and 2000 differ, while 3000 and every
            // other record must share with the originals.
            const bool edited = record % stride == 0 && record / stride < applied;
            if (table.record(record).sharesDataWith(original[record]) == edited)
                QFAIL(qPrintable(u"record %1 after undoing to %2 edits"_s.arg(record).arg(applied)));
        }
    }
    // Once every edit is undone, the table's data equals the base data slot at index 2.
    QVERIFY(UndoHistory::StreamsEqual(history.undoStates().at(2), snapshotOf(table, ukData)));
}

// QTEST_MAIN runs every private slot. The moc include that follows is required because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"
