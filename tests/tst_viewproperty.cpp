/*
 * Drives a seeded random sequence of edits, sorts, filters, selection changes, row changes, undos
 * and redos through a playlist session, and checks the table's view after every step. The expected
 * view comes from viewFromScratch, which rebuilds it from the filter and sort settings alone.
 * Before each step the test records the selected and focused identities and the saved data, view
 * and filter. After an undo or redo it checks the selection and focus against those identities.
 * One data row also copies IDs between records, so identities repeat, and a different selection
 * and focus rule is then checked.
 */
#include "edit/playlistsession.h"
#include "edit/sortclick.h"
#include "model/cellcompare.h"
#include "support/scriptedprompts.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// Edits, sorts and filters pick from these columns with random.bounded(4), so the array must keep
// four entries.
constexpr ColumnId sortableColumns[] { GridViewName, GridViewGroup, GridViewAddr, GridViewLogo };

// Few letters, so that texts often share their beginnings or are equal: Latin in both cases (which
// sorting folds), Cyrillic in both cases (which it does not), a space and the unit 0.
QString randomText(QRandomGenerator &random)
{
    // The _s literal keeps the embedded NUL, so the pool has eight units and each draw picks one
    // of them.
    static const QString letters = u"aAbBяЯ \0"_s;
    QString text;
    // bounded(7) gives a length from 0 to 6, so about one text in seven is empty.
    const int length = random.bounded(7);
    for (int i = 0; i < length; ++i)
        text += letters[random.bounded(int(letters.size()))];
    return text;
}

QString randomCell(QRandomGenerator &random, ColumnId column)
{
    if (column == GridViewAddr && random.bounded(2))
        return u"udp://@239.%1.%2.1:%3"_s.arg(random.bounded(3))
            .arg(random.bounded(20))
            .arg(random.bounded(3));
    return randomText(random);
}

Row randomRow(QRandomGenerator &random)
{
    Row row;
    // Only the four sortable columns are filled here.
    for (const ColumnId column : sortableColumns)
        row.setValue(column, randomCell(random, column));
    return row;
}

FilterNode randomFilter(QRandomGenerator &random)
{
    // The operand is the first two units of a random text, so it may be empty or one unit long.
    const ColumnId column = sortableColumns[random.bounded(4)];
    static const FilterOperator operators[] { FilterOperator::Contains, FilterOperator::Less,
        FilterOperator::NotBeginsWith, FilterOperator::Blank, FilterOperator::Equal };
    const FilterOperator op = operators[random.bounded(5)];
    return FilterNode::condition(column, op, { randomText(random).left(2) });
}

// The view as it is defined: the records the filter passes, in record order, sorted stably by the sorted
// columns with the cell comparison.
std::vector<int> viewFromScratch(const TChannelTable &table)
{
    std::vector<int> view;
    const FilterMatcher matcher(table.filter().root());
    for (int record = 0; record < table.RecordCount(); ++record) {
        // When the filter does not hide rows, every record is kept, in record order.
        if (!table.filter().hidesRows() || matcher.matches(table.record(record)))
            view.push_back(record);
    }
    // The stable sort keeps record order among rows that are equal on every sorted column. Columns
    // are tried in sortedColumns order, and the first nonzero comparison decides. For example, c =
    // -1 returns true when ascending and false when descending.
    std::stable_sort(view.begin(), view.end(), [&](int a, int b) {
        for (const ColumnId column : table.sortedColumns()) {
            const int c = compareCells(column, table.GetValue(a, column), table.GetValue(b, column));
            if (c != 0)
                return table.column(column).sortOrder == SortOrder::Descending ? c > 0 : c < 0;
        }
        // The two rows are equal on all sorted columns, so neither goes first and record order
        // stands.
        return false;
    });
    return view;
}

QSet<QString> selectedIdentities(const TChannelTable &table)
{
    QSet<QString> ids;
    // Selected rows that share an ID make a single set entry.
    for (int n = 0; n < table.SelectedRowCount(); ++n)
        ids.insert(table.GetValue(table.SelectedRecordIndex(n), GridViewID));
    return ids;
}

QString focusedIdentity(const TChannelTable &table)
{
    const int record = table.focusedRecordIndex();
    // An empty string means no focused row, so focus is compared by identity and not by record
    // number.
    return record < 0 ? QString() : table.GetValue(record, GridViewID);
}

} // namespace

class TestViewProperty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewEqualsARecomputation_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("storesIdentities");
        // Seeds 1 to 6 leave the IDs alone. Seed 7 also copies IDs between records, so identities
        // can repeat.
        for (quint32 seed = 1; seed <= 6; ++seed)
            QTest::addRow("seed %u", seed) << seed << false;
        QTest::newRow("identities stored by hand") << quint32(7) << true;
    }

    // Random edits, sorting, filtering, selection, row changes, undo and redo on a generated table: after
    // every step the view equals the one computed from scratch, and undo and redo keep the selection and
    // the focus on the rows with the same identities.
    void viewEqualsARecomputation()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, storesIdentities);
        // The fixed seed makes any failing run repeat exactly.
        QRandomGenerator random(seed);
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        TChannelTable &table = session.table();
        {
            const TChannelTable::Batch batch(&table);
            for (int r = 0; r < 400; ++r)
                table.appendRow(randomRow(random));
        }
        // recordBase runs only after the batch has closed at the brace above, once all 400 rows
        // are in.
        session.recordBase();

        for (int step = 0; step < 600; ++step) {
            const int records = table.RecordCount();
            const int choice = random.bounded(100);
            // Identities are kept to check undo and redo. The saved data, view and filter show
            // later whether a load changed only the data.
            const QSet<QString> selectedBefore = selectedIdentities(table);
            const QString focusBefore = focusedIdentity(table);
            const DataSnapshot dataBefore = table.SaveData();
            const QByteArray viewBefore = table.SaveView();
            const QByteArray filterBefore = table.SaveFilter();
            bool loaded = false;
            // choice splits 0 to 99 into ranges: 25 single edits, 7 bulk edits, 10 sort clicks, 8
            // filter changes, 8 selection changes, 4 deletions, 4 insertions, 3 moves and 2 ID
            // copies. Then come 17 undos and 12 redos. Without stored identities there are 19
            // undos, because 69 and 70 fall through to undo.
            if (choice < 25) {
                if (records > 0) {
                    const ColumnId column = sortableColumns[random.bounded(4)];
                    table.SetValue(random.bounded(records), column, randomCell(random, column));
                }
            } else if (choice < 32) {
                // One text into many rows at once, as "Установить выделенному" writes it.
                const ColumnId column = sortableColumns[random.bounded(4)];
                const QString text = randomCell(random, column);
                // With 400 records, count is at most 199. With 0 or 1 record, bounded(1) gives 0,
                // so the loop never calls bounded(0).
                const int count = random.bounded(std::max(1, records / 2));
                const TChannelTable::Batch batch(&table);
                for (int i = 0; i < count; ++i)
                    table.SetValue(random.bounded(records), column, text);
            } else if (choice < 42) {
                // The click kind is cast from 0, 1 or 2.
                applySortClick(table, sortableColumns[random.bounded(4)], SortClick(random.bounded(3)));
            } else if (choice < 50) {
                // One time in three the filter is switched on or off. Otherwise a new random root
                // replaces it.
                if (random.bounded(3) == 0)
                    table.setFilterActive(!table.isFilterActive());
                else
                    table.setFilterRoot(randomFilter(random));
            } else if (choice < 58) {
                const TChannelTable::Batch batch(&table);
                // Up to three view rows are set, two times in three as selected. The row-count
                // checks avoid bounded(0) when the filter shows nothing.
                for (int i = random.bounded(4); i > 0 && table.ViewRowCount() > 0; --i)
                    table.setRowSelected(random.bounded(table.ViewRowCount()), random.bounded(3) != 0);
                if (table.ViewRowCount() > 0)
                    table.setFocusedRow(random.bounded(table.ViewRowCount()));
            } else if (choice < 62) {
                if (records > 0)
                    table.deleteRecords({ random.bounded(records), random.bounded(records) });
            } else if (choice < 66) {
                // records + 1 allows inserting after the last record.
                table.insertRows(random.bounded(records + 1), { randomRow(random), randomRow(random) });
            } else if (choice < 69) {
                if (records > 2)
                    table.moveRecords({ { { random.bounded(records) }, random.bounded(records + 1) } });
            } else if (choice < 71 && storesIdentities) {
                // The source and target may be the same record. Otherwise the target takes an ID
                // that another record already holds.
                if (records > 1)
                    table.SetValue(random.bounded(records), GridViewID,
                        table.GetValue(random.bounded(records), GridViewID));
            } else if (choice < 88) {
                session.undo();
                loaded = true;
            } else {
                session.redo();
                loaded = true;
            }

            const std::vector<int> expected = viewFromScratch(table);
            // The table's visible records must equal the rebuilt view, and rowIndexOfRecord must
            // map each of them back to its row.
            QCOMPARE(table.visibleRecords(), expected);
            for (size_t row = 0; row < expected.size(); ++row)
                QCOMPARE(table.rowIndexOfRecord(expected[row]), int(row));
            for (int n = 0; n < table.SelectedRowCount(); ++n)
                QVERIFY(table.rowIndexOfRecord(table.SelectedRecordIndex(n)) >= 0);
            // With unique identities, a load must select exactly the earlier selected identities
            // that are still shown. It must focus the earlier identity if shown, and nothing
            // otherwise.
            if (loaded && !storesIdentities) {
                QSet<QString> shownIds;
                for (const int record : expected)
                    shownIds.insert(table.GetValue(record, GridViewID));
                QCOMPARE(selectedIdentities(table), selectedBefore & shownIds);
                QCOMPARE(focusedIdentity(table), shownIds.contains(focusBefore) ? focusBefore : QString());
            } else if (loaded && !(table.SaveData() == dataBefore) && table.SaveView() == viewBefore
                && table.SaveFilter() == filterBefore) {
                // With identities that repeat, loaded data selects every shown row with a selected
                // identity and focuses the first row with the focused one.
                int focus = -1;
                // Records are walked in record order, so focus holds the lowest record with the
                // focused identity. If that record is hidden, the expected focus is -1, even when
                // a later shown record has the same ID.
                for (int record = 0; record < table.RecordCount(); ++record) {
                    const QString id = table.GetValue(record, GridViewID);
                    const int row = table.rowIndexOfRecord(record);
                    if (row >= 0)
                        QCOMPARE(table.isRowSelected(row), selectedBefore.contains(id));
                    if (focus < 0 && !focusBefore.isEmpty() && id == focusBefore)
                        focus = record;
                }
                QCOMPARE(table.focusedRecordIndex(),
                    focus >= 0 && table.rowIndexOfRecord(focus) >= 0 ? focus : -1);
            }
        }
        // Runs after all 600 steps and prints the prompts' problems text if the check fails.
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));
    }
};

QTEST_GUILESS_MAIN(TestViewProperty)
#include "tst_viewproperty.moc"
