/*
 * Checks TChannelTable through its public calls: records are filled in batches, then seen through
 * filtering and sorting, which change the shown rows but never the records themselves. Selection,
 * focus and identities stay tied to records, and the tests follow them through sorting, filtering,
 * deletion and reloads. Changes made between BeginUpdate and EndUpdate must notify only once. The
 * data, view and filter snapshots must round-trip through save and load. Each slot builds a fresh
 * table, so no state passes from one test to the next.
 */
#include "model/channeltable.h"
#include "support/rownames.h"
#include "support/testfiles.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// A table whose records hold the given names, in this order.
void fill(TChannelTable &table, const QStringList &names)
{
    // Wrapping the appends in one batch means the view is recomputed and notified once, at
    // EndUpdate, rather than once per row.
    table.BeginUpdate();
    for (const QString &name : names) {
        Row row;
        // Only the name is set; the identity cell is left for the table to fill, which the
        // identities test relies on.
        row.setValue(GridViewName, name);
        table.appendRow(row);
    }
    table.EndUpdate();
}

} // namespace

class TestChannelTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyTable()
    {
        TChannelTable table;
        // A new table has no records, no shown or selected rows, and no focused row, which is
        // reported as -1.
        QCOMPARE(table.RecordCount(), 0);
        QCOMPARE(table.ViewRowCount(), 0);
        QCOMPARE(table.SelectedRowCount(), 0);
        QCOMPARE(table.FocusedRowIndex(), -1);
        // Two columns are hidden by default, the identity column and GridViewOther, and
        // visibleIndexOf reports -1 for both.
        QCOMPARE(table.visibleColumnCount(), ColumnCount - 2);
        QCOMPARE(table.visibleIndexOf(GridViewID), -1);
        QCOMPARE(table.visibleIndexOf(GridViewOther), -1); // shown on request
        QCOMPARE(table.column(GridViewAddr).width, 354);
    }

    // Every row gets its own identity, however it arrives; inserting moves records, not identities.
    void identities()
    {
        TChannelTable table;
        fill(table, { u"a"_s, u"b"_s });
        // The third record comes from AppendRecord rather than appendRow, so both ways of adding
        // get checked; inserting at 0 then shifts all three down by one.
        table.AppendRecord();
        const QString first = table.GetValue(0, GridViewID);
        // InsertRecord returns the new record's index; the former record 0 must keep its identity
        // at index 1, and "b" moves from index 1 to 2.
        QCOMPARE(table.InsertRecord(0), 0);
        QCOMPARE(table.GetValue(1, GridViewID), first);
        QCOMPARE(table.GetValue(2, GridViewName), u"b"_s);
        QSet<QString> ids;
        for (int r = 0; r < table.RecordCount(); ++r)
            ids.insert(table.GetValue(r, GridViewID));
        // Four records (two filled, one appended, one inserted) must yield four distinct,
        // non-empty identities.
        QCOMPARE(ids.size(), 4);
        QVERIFY(!ids.contains(QString()));
    }

    // Drawing 300,000 numbers from 2^31 repeats one about twenty times; a clash must be drawn again.
    void identitiesStayDistinctInLargeTables()
    {
        TChannelTable table;
        table.BeginUpdate();
        // The rows are appended empty, so every one of the identities is assigned by the table.
        for (int i = 0; i < 300000; ++i)
            table.appendRow(Row());
        table.EndUpdate();
        QSet<QString> ids;
        ids.reserve(table.RecordCount());
        for (int r = 0; r < table.RecordCount(); ++r)
            ids.insert(table.GetValue(r, GridViewID));
        // Equal sizes mean no two records share an identity.
        QCOMPARE(ids.size(), table.RecordCount());
    }

    void filterHidesRows()
    {
        TChannelTable table;
        fill(table, { u"a"_s, u"b"_s, u"c"_s });
        table.setFilterRoot(FilterNode::condition(GridViewName, FilterOperator::Equal, { u"z"_s }));
        QCOMPARE(table.ViewRowCount(), 3); // not active yet
        table.setFilterActive(true);
        // Filtering hides view rows but never removes records.
        QCOMPARE(table.RecordCount(), 3);
        QCOMPARE(table.ViewRowCount(), 0);
        // Replacing the root while the filter is active takes effect at once: NotEqual "b" leaves
        // "a" and "c".
        table.setFilterRoot(FilterNode::condition(GridViewName, FilterOperator::NotEqual, { u"b"_s }));
        QCOMPARE(shownNames(table), (QStringList { u"a"_s, u"c"_s }));
        // Clearing the filter shows all three rows again.
        table.clearFilter();
        QCOMPARE(table.ViewRowCount(), 3);
    }

    void sorting_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QList<int>>("sort"); // column, order pairs in sort index order
        QTest::addColumn<QStringList>("shown");
        // Every case except the last sorts by name alone, ascending.
        const QList<int> byName { GridViewName, int(SortOrder::Ascending) };
        // Records are b(0), B(1), a(2), b(3); Latin case folds, so the three b's tie and stay in
        // record order 0, 1, 3 after "a".
        QTest::newRow("Latin letters fold, equal rows keep record order")
            << QStringList { u"b"_s, u"B"_s, u"a"_s, u"b"_s }
            << QStringList { u"1"_s, u"2"_s, u"3"_s, u"4"_s } << byName
            << QStringList { u"a"_s, u"b"_s, u"B"_s, u"b"_s };
        // Cyrillic does not fold: the upper-case letters have lower code values, so А and Б come
        // before а and б.
        QTest::newRow("Cyrillic sorts by code") << QStringList { u"б"_s, u"А"_s, u"а"_s,
            u"Б"_s } << QStringList {} << byName << QStringList { u"А"_s, u"Б"_s, u"а"_s, u"б"_s };
        // Names compare as strings, so "100" precedes "5", and "5" precedes "50".
        QTest::newRow("numbers sort as text") << QStringList { u"5"_s, u"50"_s, u"100"_s } << QStringList {}
                                              << byName << QStringList { u"100"_s, u"5"_s, u"50"_s };
        // Group descending puts the B rows (y, w) before the A rows (x, z); names ascend within
        // each group, giving w, y, x, z.
        QTest::newRow("descending, then second column ascending")
            << QStringList { u"x"_s, u"y"_s, u"z"_s, u"w"_s }
            << QStringList { u"A"_s, u"B"_s, u"A"_s, u"B"_s }
            << QList<int> { GridViewGroup, int(SortOrder::Descending), GridViewName,
                   int(SortOrder::Ascending) }
            << QStringList { u"w"_s, u"y"_s, u"x"_s, u"z"_s };
    }

    void sorting()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, groups);
        QFETCH(QList<int>, sort);
        QFETCH(QStringList, shown);
        TChannelTable table;
        fill(table, names);
        // An empty groups list leaves the group column unset.
        for (int r = 0; r < groups.size(); ++r)
            table.SetValue(r, GridViewGroup, groups[r]);
        // The pairs are applied in turn, so the first column set becomes the primary key, with
        // sort index 0.
        for (qsizetype i = 0; i < sort.size(); i += 2)
            table.setSortOrder(ColumnId(sort[i]), SortOrder(sort[i + 1]));
        QCOMPARE(shownNames(table), shown);
        // With sorting cleared, the view goes back to record order, which is the fill order.
        table.clearSorting();
        QCOMPARE(shownNames(table), names);
    }

    void sortByAddressUsesTheNumericKey()
    {
        TChannelTable table;
        fill(table, { u"a"_s, u"b"_s, u"c"_s, u"d"_s });
        const QStringList addresses { u"udp://@239.1.1.10:1234"_s, u"udp://@239.1.1.1"_s,
            u"udp://@239.1.1.9:1234"_s, u"udp://@239.1.1.9:999"_s };
        for (int r = 0; r < addresses.size(); ++r)
            table.SetValue(r, GridViewAddr, addresses[r]);
        table.setSortOrder(GridViewAddr, SortOrder::Ascending);
        QCOMPARE(shownNames(table), (QStringList { u"d"_s, u"c"_s, u"a"_s, u"b"_s }));
    }

    void sortIndexes()
    {
        TChannelTable table;
        // The three columns get sort indexes 0, 1 and 2 in the order they were set.
        table.setSortOrder(GridViewName, SortOrder::Ascending);
        table.setSortOrder(GridViewAddr, SortOrder::Descending);
        table.setSortOrder(GridViewGroup, SortOrder::Ascending);
        // Moving Group to index 0 shifts Name and Addr up by one.
        table.setSortIndex(GridViewGroup, 0);
        QCOMPARE(table.column(GridViewGroup).sortIndex, 0);
        QCOMPARE(table.column(GridViewName).sortIndex, 1);
        QCOMPARE(table.column(GridViewAddr).sortIndex, 2);
        // Turning a column's sorting off gives it index -1 and closes the gap, so Addr drops from
        // 2 to 1.
        table.setSortOrder(GridViewName, SortOrder::None);
        QCOMPARE(table.column(GridViewName).sortIndex, -1);
        QCOMPARE(table.column(GridViewAddr).sortIndex, 1);
    }

    // Selection and focus belong to records: they follow them through sorting, and a hidden row leaves
    // the selection and the focus.
    void selectionFollowsRecords()
    {
        TChannelTable table;
        // Selecting view rows 0 and 2 selects records "c" and "b", and the focus goes to "b".
        fill(table, { u"c"_s, u"a"_s, u"b"_s, u"d"_s });
        QSignalSpy selectionSpy(&table, &TChannelTable::selectionChanged);
        table.selectRow(0);
        table.selectRow(2);
        table.setFocusedRow(2);
        // Each selectRow emits selectionChanged once; setting the focus emits none.
        QCOMPARE(selectionSpy.count(), 2);
        // The sorted view is a, b, c, d, so the selected records now sit at rows 1 and 2.
        table.setSortOrder(GridViewName, SortOrder::Ascending);
        QCOMPARE(selectedNames(table), (QStringList { u"b"_s, u"c"_s })); // display order
        QCOMPARE(table.FocusedRowIndex(), 1); // "b" moved to row 1
        QVERIFY(table.isRowSelected(2));

        selectionSpy.clear();
        // Hiding "b" drops it from the selection with one selectionChanged, and clears the focus
        // because "b" held it.
        table.setFilterRoot(FilterNode::condition(GridViewName, FilterOperator::NotEqual, { u"b"_s }));
        table.setFilterActive(true);
        QCOMPARE(selectedNames(table), QStringList { u"c"_s });
        QCOMPARE(selectionSpy.count(), 1);
        QCOMPARE(table.FocusedRowIndex(), -1);
        table.setFilterActive(false);
        QCOMPARE(selectedNames(table), QStringList { u"c"_s }); // does not come back
    }

    void deleteSelection()
    {
        TChannelTable table;
        fill(table, { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s });
        // View rows 1 and 3 hold "b" and "d".
        table.selectRow(1);
        table.selectRow(3);
        table.setFocusedRow(3);
        QSignalSpy deleted(&table, &TChannelTable::rowDeleted);
        // Both selected rows go in a single deletion, reported by one rowDeleted signal.
        table.DeleteSelection();
        QCOMPARE(shownNames(table), (QStringList { u"a"_s, u"c"_s, u"e"_s }));
        QCOMPARE(table.SelectedRowCount(), 0);
        QCOMPARE(deleted.count(), 1);
        // The focus was on "d", so it passes to the following record, "e".
        QCOMPARE(table.GetValue(table.focusedRecordIndex(), GridViewName), u"e"_s); // the next row

        // With no selection, DeleteSelection removes the focused row instead, here "a".
        table.setFocusedRow(0); // nothing selected: the focused row goes
        table.DeleteSelection();
        QCOMPARE(shownNames(table), (QStringList { u"c"_s, u"e"_s }));
        table.setFocusedRow(-1);
        table.DeleteSelection(); // neither: nothing goes
        QCOMPARE(table.RecordCount(), 2);
    }

    // Batches nest; the notifications come once, when the outermost one closes, after the view is
    // recomputed.
    void batchesNotifyOnce()
    {
        TChannelTable table;
        fill(table, { u"b"_s, u"a"_s });
        table.setSortOrder(GridViewName, SortOrder::Ascending);
        QSignalSpy data(&table, &TChannelTable::dataChanged);
        QSignalSpy view(&table, &TChannelTable::viewChanged);
        QSignalSpy sorting(&table, &TChannelTable::sortingChanged);
        int shownWhenNotified = -1;
        // Records the row count seen inside the dataChanged handler, to prove the view was rebuilt
        // before the signal fired.
        connect(&table, &TChannelTable::dataChanged, this, [&] { shownWhenNotified = table.ViewRowCount(); });

        // Two nested batches; closing the inner one must not notify.
        table.BeginUpdate();
        table.BeginUpdate();
        // A hundred edits of record 0 leave it holding "z99".
        for (int i = 0; i < 100; ++i)
            table.SetValue(0, GridViewName, u"z%1"_s.arg(i));
        table.AppendRecord();
        table.EndUpdate();
        QCOMPARE(data.count(), 0);
        // After the inner close, the appended record is not shown yet.
        QCOMPARE(shownNames(table), (QStringList { u"a"_s, u"z99"_s })); // the view waits for the batch
        table.setSortOrder(GridViewName, SortOrder::Descending);
        // Closing the outer batch emits dataChanged, viewChanged and sortingChanged once each,
        // despite 100 edits, an append and a sort change.
        table.EndUpdate();

        QCOMPARE(data.count(), 1);
        QCOMPARE(view.count(), 1);
        QCOMPARE(sorting.count(), 1);
        QCOMPARE(shownWhenNotified, 3);
        // Sorting descending puts the appended record's empty name last.
        QCOMPARE(shownNames(table), (QStringList { u"z99"_s, u"a"_s, QString() }));
    }

    // A cell edit that cannot move rows tells which record changed instead of rebuilding the view.
    void cellEditOutsideTheView()
    {
        TChannelTable table;
        fill(table, { u"a"_s, u"b"_s });
        QSignalSpy cells(&table, &TChannelTable::cellsChanged);
        QSignalSpy view(&table, &TChannelTable::viewChanged);
        // No sort or filter uses the logo column, so the edit only reports record 1 through
        // cellsChanged and leaves the view alone.
        table.SetValue(1, GridViewLogo, u"x"_s);
        QCOMPARE(view.count(), 0);
        QCOMPARE(cells.count(), 1);
        QCOMPARE(cells.at(0).at(0).toInt(), 1);
        // Once the logo column sorts, the same kind of edit can move rows, so the view is rebuilt.
        table.setSortOrder(GridViewLogo, SortOrder::Ascending);
        view.clear();
        table.SetValue(0, GridViewLogo, u"y"_s);
        QCOMPARE(view.count(), 1);
    }

    void columnLayout()
    {
        TChannelTable table;
        QSignalSpy moved(&table, &TChannelTable::columnMoved);
        // Moving VlcOpt to layout index 1 pushes Group to 2; the column at index 0 is hidden, so
        // VlcOpt becomes the first visible column.
        table.moveColumn(GridViewVlcOpt, 1);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(table.columnAtIndex(1), GridViewVlcOpt);
        QCOMPARE(table.column(GridViewGroup).index, 2);
        QCOMPARE(table.visibleColumnAt(0), GridViewVlcOpt);
        // Hiding VlcOpt makes Group the first visible column and Name the second.
        table.setColumnVisible(GridViewVlcOpt, false);
        QCOMPARE(table.visibleColumnAt(0), GridViewGroup);
        QCOMPARE(table.visibleIndexOf(GridViewName), 1);
        // The identity column stays hidden even when asked to show.
        table.setColumnVisible(GridViewID, true);
        QVERIFY(!table.column(GridViewID).visible);
        // Visible index 1 maps back to Name, which becomes the focused column.
        table.focusColumnByVisibleIndex(1);
        QCOMPARE(table.FocusedColumn(), int(GridViewName));
    }

    // A data snapshot is a copy that later edits do not reach; equal data gives equal snapshots.
    void dataSnapshots()
    {
        TChannelTable table;
        fill(table, { u"a"_s, u"b"_s, u"c"_s });
        // Two saves of unchanged data compare equal.
        const DataSnapshot base = table.SaveData();
        QCOMPARE(table.SaveData(), base);

        table.SetValue(1, GridViewName, u"B"_s);
        const DataSnapshot edited = table.SaveData();
        // The edited snapshot still holds "B" after the table changes back, so snapshots are
        // copies.
        QVERIFY(!(edited == base));
        table.SetValue(1, GridViewName, u"b"_s);
        QCOMPARE(table.SaveData(), base); // same content, separately built

        // Record "c" is selected and focused, then "a" is deleted, so "c" moves to record 1.
        table.selectRow(2);
        table.setFocusedRow(2);
        table.DeleteRecord(0);
        QSignalSpy data(&table, &TChannelTable::dataChanged);
        // Loading restores a, B, c with one dataChanged; the selection and focus land on "c"
        // because they follow identities, which the snapshot holds.
        table.LoadData(edited);
        QCOMPARE(data.count(), 1);
        QCOMPARE(shownNames(table), (QStringList { u"a"_s, u"B"_s, u"c"_s }));
        QCOMPARE(selectedNames(table), QStringList { u"c"_s }); // by identity
        QCOMPARE(table.FocusedRowIndex(), 2);
        table.LoadData(base);
        QCOMPARE(table.SaveData(), base);
    }

    // Undo loads identities back; rows added afterwards must still get identities of their own.
    void identitiesAfterLoadingData()
    {
        TChannelTable table;
        fill(table, { u"a"_s });
        const DataSnapshot one = table.SaveData();
        table.ClearRecords();
        // Clearing and then loading brings back the saved identity of "a".
        table.LoadData(one);
        // Two thousand new records must avoid that loaded identity as well as each other.
        for (int i = 0; i < 2000; ++i)
            table.AppendRecord();
        QSet<QString> ids;
        for (int r = 0; r < table.RecordCount(); ++r)
            ids.insert(table.GetValue(r, GridViewID));
        QCOMPARE(ids.size(), table.RecordCount());
    }

    void viewSnapshots()
    {
        TChannelTable table;
        fill(table, { u"b"_s, u"a"_s });
        const QByteArray base = table.SaveView();
        QCOMPARE(table.SaveView(), base);
        // The four changes cover column order, width, visibility and sorting, and each must show
        // up in the snapshot.
        table.moveColumn(GridViewAddr, 1);
        table.setColumnWidth(GridViewName, 99);
        table.setColumnVisible(GridViewLogo, false);
        table.setSortOrder(GridViewName, SortOrder::Ascending);
        const QByteArray changed = table.SaveView();
        QVERIFY(changed != base);

        QSignalSpy sorting(&table, &TChannelTable::sortingChanged);
        // Loading the original layout removes the sort, emitting sortingChanged once, and the rows
        // return to record order b, a.
        QVERIFY(table.LoadView(base));
        QCOMPARE(sorting.count(), 1);
        QCOMPARE(shownNames(table), (QStringList { u"b"_s, u"a"_s }));
        // Saving right after a load gives back the same bytes.
        QCOMPARE(table.SaveView(), base);
        QVERIFY(table.LoadView(changed));
        QCOMPARE(table.column(GridViewName).width, 99);
        QVERIFY(!table.column(GridViewLogo).visible);
        QCOMPARE(table.columnAtIndex(1), GridViewAddr);
        QCOMPARE(shownNames(table), (QStringList { u"a"_s, u"b"_s }));
        // Bytes that do not parse as a view are rejected with false.
        QVERIFY(!table.LoadView(QByteArray("junk")));
    }

    void filterSnapshots()
    {
        TChannelTable table;
        fill(table, { u"a"_s, u"b"_s });
        const QByteArray base = table.SaveFilter();
        table.setFilterRoot(FilterNode::condition(GridViewName, FilterOperator::Equal, { u"a"_s }));
        table.setFilterActive(true);
        const QByteArray active = table.SaveFilter();
        QVERIFY(active != base);
        QSignalSpy filter(&table, &TChannelTable::filterChanged);
        // Loading the filterless snapshot emits filterChanged once and shows both rows.
        QVERIFY(table.LoadFilter(base));
        QCOMPARE(filter.count(), 1);
        QCOMPARE(table.ViewRowCount(), 2);
        QVERIFY(table.LoadFilter(active));
        QCOMPARE(shownNames(table), QStringList { u"a"_s });
        // A malformed snapshot is rejected and leaves the active filter in place, so saving still
        // gives the active bytes.
        QVERIFY(!table.LoadFilter(QByteArray("\x01\x01\x07", 3)));
        QCOMPARE(table.SaveFilter(), active);
    }
};

// Builds a main that runs the slots under a non-GUI application object.
QTEST_GUILESS_MAIN(TestChannelTable)
#include "tst_channeltable.moc"
