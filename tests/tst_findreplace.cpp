#include "edit/playlistsession.h"
#include "support/scriptedprompts.h"
#include "support/testfiles.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// A session over rows given as group, name, address, logo and player option, with the history's base
// recorded.
struct Fixture
{
    explicit Fixture(const QList<QStringList> &rows)
    {
        TChannelTable &t = session.table();
        {
            const UndoHistory::InternalChangeScope internal(session.history());
            const TChannelTable::Batch batch(&t);
            for (const QStringList &cells : rows) {
                const int record = t.AppendRecord();
                const ColumnId columns[]
                    = { GridViewGroup, GridViewName, GridViewAddr, GridViewLogo, GridViewVlcOpt };
                for (int c = 0; c < 5; ++c)
                    t.SetValue(record, columns[c], cells.value(c));
            }
        }
        session.recordBase();
    }

    TChannelTable &table() { return session.table(); }

    // The text of the last hit's cell, or "-" when the last search found nothing.
    QString hit() const
    {
        const FindReplace &find = session.find();
        if (find.findRowIndex() < 0)
            return u"-"_s;
        const TChannelTable &t = session.table();
        return t.GetValue(find.findRowIndex(), t.visibleColumnAt(find.findColIndex()));
    }

    // Find Next until nothing is found; the cells found, in order.
    QStringList allHits(const FindParameters &parameters)
    {
        QStringList hits;
        while (session.findNext(parameters)) {
            hits.append(hit());
            if (hits.size() > 100)
                break;
        }
        return hits;
    }

    void focus(int record, ColumnId column)
    {
        const TChannelTable::Batch batch(&table());
        table().setFocusedRow(table().rowIndexOfRecord(record));
        table().setFocusedColumn(column);
    }

    ScriptedPrompts prompts;
    PlaylistSession session { prompts };
};

FindParameters finding(const QString &text, SearchDirection direction = SearchDirection::Down)
{
    FindParameters p;
    p.findText = text;
    p.direction = direction;
    return p;
}

FindParameters replacing(const QString &find, const QString &replace, bool wholeCell = false)
{
    FindParameters p;
    p.findText = find;
    p.replaceText = replace;
    p.wholeCell = wholeCell;
    return p;
}

// Rows whose "x" cells are numbered in the search order: the logo column is moved to the left, the
// address column hidden and the row with "hidden" in its group filtered out. The player option is the last
// visible column.
const QList<QStringList> orderRows {
    { u"x1"_s, u"a"_s, u"x-hidden-column"_s, QString() },
    { u"b"_s, u"x3"_s, u"c"_s, u"x2"_s, u"x4"_s },
    { u"hidden x"_s, u"x-filtered"_s, QString(), u"x"_s },
    { u"x5"_s, u"x6"_s },
};

void hideColumnAndRow(TChannelTable &table)
{
    const TChannelTable::Batch batch(&table);
    table.moveColumn(GridViewLogo, 1);
    table.setColumnVisible(GridViewAddr, false);
    table.setFilterRoot(FilterNode::condition(GridViewGroup, FilterOperator::NotContains, { u"hidden"_s }));
    table.setFilterActive(true);
}

} // namespace

class TestFindReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchOrder_data()
    {
        QTest::addColumn<int>("focusRecord"); // -1: none
        QTest::addColumn<int>("focusColumn");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("hits");

        QTest::newRow("down without a focused row")
            << -1 << -1 << false << QStringList { u"x1"_s, u"x2"_s, u"x3"_s, u"x4"_s, u"x5"_s, u"x6"_s };
        QTest::newRow("down from the focused cell, which is not reported")
            << 1 << int(GridViewLogo) << false << QStringList { u"x3"_s, u"x4"_s, u"x5"_s, u"x6"_s };
        QTest::newRow("down from a hit in the last visible column")
            << 1 << int(GridViewVlcOpt) << false << QStringList { u"x5"_s, u"x6"_s };
        QTest::newRow("up without a focused row") << -1 << -1 << true << QStringList {};
        QTest::newRow("up skips the cells left of the focused one, leftmost hit of each row")
            << 3 << int(GridViewName) << true << QStringList { u"x2"_s, u"x1"_s };
        QTest::newRow("up from the first row") << 0 << int(GridViewName) << true << QStringList {};
    }

    // Only visible rows and columns, in display order; no wrap-around.
    void searchOrder()
    {
        QFETCH(int, focusRecord);
        QFETCH(int, focusColumn);
        QFETCH(bool, up);
        QFETCH(QStringList, hits);
        Fixture f(orderRows);
        hideColumnAndRow(f.table());
        if (focusRecord >= 0)
            f.focus(focusRecord, ColumnId(focusColumn));
        QCOMPARE(f.allHits(finding(u"X"_s, up ? SearchDirection::Up : SearchDirection::Down)), hits);
        // The search that found nothing cleared the selection and the hit, and left the focus alone.
        QCOMPARE(f.table().SelectedRowCount(), 0);
        QCOMPARE(f.hit(), u"-"_s);
        if (!hits.isEmpty())
            QCOMPARE(f.table().GetValue(f.table().focusedRecordIndex(), ColumnId(f.table().FocusedColumn())),
                hits.last());
    }

    // A long list shown in reverse of its stored order: far from the start the search reads the rows in
    // stored order, and still finds the nearest hit in display order, in both directions.
    void longListInAnotherOrder()
    {
        QList<QStringList> rows;
        for (int record = 0; record < 1200; ++record) {
            const bool hit
                = record == 100 || record == 200 || record == 300 || record == 1000 || record == 1100;
            rows.append({ u"%1"_s.arg(record, 4, 10, QChar(u'0')), hit ? u"x%1"_s.arg(record) : u"-"_s });
        }
        Fixture f(rows);
        f.table().setSortOrder(GridViewGroup, SortOrder::Descending);
        QCOMPARE(f.table().ViewRecordIndex(0), 1199);
        QCOMPARE(f.allHits(finding(u"x"_s)),
            (QStringList { u"x1100"_s, u"x1000"_s, u"x300"_s, u"x200"_s, u"x100"_s }));
        f.focus(100, GridViewName);
        QCOMPARE(f.allHits(finding(u"x"_s, SearchDirection::Up)),
            (QStringList { u"x200"_s, u"x300"_s, u"x1000"_s, u"x1100"_s }));
    }

    // A hit selects and focuses its row and cell, and the previous selection goes.
    void hitSelectsAndFocuses()
    {
        Fixture f({ { u"a"_s }, { u"b"_s }, { u"c"_s, u"here"_s } });
        f.table().selectRow(0);
        f.table().selectRow(1);
        QVERIFY(f.session.findNext(finding(u"HER"_s)));
        QCOMPARE(f.table().SelectedRowCount(), 1);
        QCOMPARE(f.table().SelectedRecordIndex(0), 2);
        QCOMPARE(f.table().focusedRecordIndex(), 2);
        QCOMPARE(f.table().FocusedColumn(), int(GridViewName));
        QCOMPARE(f.session.find().findRowIndex(), 2);
        QCOMPARE(f.session.find().findColIndex(), 1);
    }

    // With the only match focused, Find Next finds nothing and removes the highlight.
    void onlyMatchIsFocused()
    {
        Fixture f({ { u"a"_s }, { u"match"_s } });
        f.session.find().setFindSearchDialogVisible(true);
        QVERIFY(f.session.findNext(finding(u"match"_s)));
        QVERIFY(f.session.find().isFoundCell(1, 0));
        QVERIFY(!f.session.findNext(finding(u"match"_s)));
        QVERIFY(!f.session.find().isFoundCell(1, 0));
        QCOMPARE(f.table().SelectedRowCount(), 0);
        QCOMPARE(f.table().focusedRecordIndex(), 1);
    }

    // The hit is a record and a visible column position: after a re-sort it stays on the row it found.
    void hitFollowsItsRowAfterSorting()
    {
        Fixture f({ { u"b"_s, u"второй"_s }, { u"a"_s, u"первый"_s } });
        FindReplace &find = f.session.find();
        find.setFindSearchDialogVisible(true);
        QVERIFY(f.session.findNext(finding(u"ПЕРВ"_s)));
        QCOMPARE(f.table().rowIndexOfRecord(1), 1);
        f.table().setSortOrder(GridViewGroup, SortOrder::Ascending);
        QCOMPARE(f.table().rowIndexOfRecord(1), 0);
        QVERIFY(find.isFoundCell(1, 1));
        QVERIFY(!find.isFoundCell(0, 1));
    }

    // The highlight is painted only while a dialog is open; the hit itself is kept.
    void highlightNeedsAnOpenDialog()
    {
        Fixture f({ { u"x"_s } });
        FindReplace &find = f.session.find();
        QVERIFY(f.session.findNext(finding(u"x"_s)));
        QVERIFY(!find.isFoundCell(0, 0));
        find.setFindSearchDialogVisible(true);
        QVERIFY(find.isFoundCell(0, 0));
        find.setFindSearchDialogVisible(false);
        QVERIFY(!find.isFoundCell(0, 0));
        QCOMPARE(find.findRowIndex(), 0);
        find.setFindSearchDialogVisible(true);
        QVERIFY(find.isFoundCell(0, 0));
    }

    // Replace alternates: it replaces the focused cell when that matches and otherwise moves to the next
    // hit; each replacement is one undo step.
    void replaceAlternates()
    {
        Fixture f({ { u"пер"_s, u"a"_s }, { u"b"_s, u"ПЕРВЫЙ"_s } });
        const FindParameters p = replacing(u"пер"_s, u"вто"_s);
        const int base = f.session.history().undoIndex();

        f.session.replace(p); // no row focused: the first row's first cell is focused, and it matches
        QCOMPARE(f.table().GetValue(0, GridViewGroup), u"вто"_s);
        QCOMPARE(f.table().focusedRecordIndex(), 0);
        QCOMPARE(f.session.history().undoIndex(), base + 1);
        QVERIFY(f.session.isModified());

        f.session.replace(p); // the focused cell no longer matches: on to the next hit
        QCOMPARE(f.table().focusedRecordIndex(), 1);
        QCOMPARE(f.table().FocusedColumn(), int(GridViewName));
        QCOMPARE(f.table().GetValue(1, GridViewName), u"ПЕРВЫЙ"_s);

        f.session.replace(p);
        QCOMPARE(f.table().GetValue(1, GridViewName), u"втоВЫЙ"_s);
        QCOMPARE(f.session.history().undoIndex(), base + 2);

        f.session.replace(p); // nothing left
        QCOMPARE(f.table().SelectedRowCount(), 0);
        QCOMPARE(f.session.find().findRowIndex(), -1);
        QCOMPARE(f.session.history().undoIndex(), base + 2);

        f.session.undo();
        QCOMPARE(f.table().GetValue(1, GridViewName), u"ПЕРВЫЙ"_s);
        QCOMPARE(f.table().GetValue(0, GridViewGroup), u"вто"_s);
        QVERIFY2(f.prompts.isSatisfied(), qPrintable(f.prompts.problems()));
    }

    // "a" by "aa" leaves the cell matching, so the next Replace changes the same cell again.
    void replaceStaysOnACellThatStillMatches()
    {
        Fixture f({ { u"aa"_s }, { u"a"_s } });
        const FindParameters p = replacing(u"a"_s, u"aa"_s);
        f.focus(0, GridViewGroup);
        f.session.replace(p);
        QCOMPARE(f.table().GetValue(0, GridViewGroup), u"aaaa"_s);
        f.session.replace(p);
        QCOMPARE(f.table().GetValue(0, GridViewGroup), u"aaaaaaaa"_s);
        QCOMPARE(f.table().GetValue(1, GridViewGroup), u"a"_s);
    }

    // Whole cell without match case puts the replace text into a cell that differs only in case, and a
    // numeric column takes any text.
    void replaceWritesText()
    {
        Fixture f({ { u"ПЕРВЫЙ"_s } });
        f.table().SetValue(0, GridViewTvNum, u"12"_s);
        f.focus(0, GridViewGroup);
        f.session.replace(replacing(u"первый"_s, u"Второй"_s, true));
        QCOMPARE(f.table().GetValue(0, GridViewGroup), u"Второй"_s);
        f.focus(0, GridViewTvNum);
        f.session.replace(replacing(u"1"_s, u"-1"_s));
        QCOMPARE(f.table().GetValue(0, GridViewTvNum), u"-12"_s);
    }

    // Every visible row is processed exactly once even when the change re-sorts them, the table re-sorts
    // once, and the whole change is one undo step.
    void replaceAllOnTheSortedColumn()
    {
        Fixture f({ { u"g"_s, u"b"_s }, { u"g"_s, u"a"_s }, { u"g"_s, u"c"_s }, { u"hidden"_s, u"a"_s } });
        TChannelTable &t = f.table();
        t.setSortOrder(GridViewName, SortOrder::Ascending);
        t.setFilterRoot(FilterNode::condition(GridViewGroup, FilterOperator::Equal, { u"g"_s }));
        t.setFilterActive(true);
        f.session.recordBase();
        f.focus(1, GridViewName);
        t.selectRow(0);
        f.session.find().setFindSearchDialogVisible(true);
        QVERIFY(f.session.findNext(finding(u"c"_s)));
        int recomputed = 0;
        connect(&t, &TChannelTable::viewChanged, this, [&recomputed] { ++recomputed; });
        const int base = f.session.history().undoIndex();

        // Prefixing "z" moves every row it touches to the end of the sort order; a second visit would
        // double the prefix.
        FindParameters p = replacing(u"^([abc])"_s, u"z\\1"_s);
        p.regularExpression = true;
        f.prompts.expect(u"Произведено замен: 3"_s);
        QCOMPARE(f.session.replaceAll(p), 3);
        QCOMPARE(shownNames(t), (QStringList { u"za"_s, u"zb"_s, u"zc"_s }));
        QCOMPARE(t.GetValue(3, GridViewName), u"a"_s);
        QCOMPARE(recomputed, 1);
        QCOMPARE(f.session.history().undoIndex(), base + 1);
        QCOMPARE(t.focusedRecordIndex(), -1);
        QCOMPARE(t.SelectedRowCount(), 0);
        QCOMPARE(f.session.find().findRowIndex(), 2);

        f.session.undo();
        QCOMPARE(shownNames(t), (QStringList { u"a"_s, u"b"_s, u"c"_s }));
        QVERIFY2(f.prompts.isSatisfied(), qPrintable(f.prompts.problems()));
    }

    // A matching cell counts even when its text stays; no match records nothing and still reports.
    void replaceAllCounts_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("steps");
        QTest::newRow("cells, not occurrences") << u"abc"_s << u"x"_s << 1 << 1;
        QTest::newRow("a cell that keeps its text") << u"ABC"_s << u"abc"_s << 1 << 1;
        QTest::newRow("nothing matches") << u"zzz"_s << u"x"_s << 0 << 0;
    }

    void replaceAllCounts()
    {
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(int, count);
        QFETCH(int, steps);
        Fixture f({ { u"abcabc"_s, QString(), u"http://x/abc"_s } });
        f.table().setColumnVisible(GridViewAddr, false);
        const int base = f.session.history().undoIndex();
        f.prompts.expect(u"Произведено замен: %1"_s.arg(count));
        QCOMPARE(f.session.replaceAll(replacing(find, replace)), count);
        QCOMPARE(f.session.history().undoIndex(), base + steps);
        QCOMPARE(f.table().GetValue(0, GridViewAddr), u"http://x/abc"_s);
        QVERIFY2(f.prompts.isSatisfied(), qPrintable(f.prompts.problems()));
    }

    // An empty list: Find Next finds nothing, Replace does nothing, Replace All reports 0.
    void emptyList()
    {
        Fixture f({});
        QVERIFY(!f.session.findNext(finding(u"a"_s)));
        f.session.replace(replacing(u"a"_s, u"b"_s));
        QCOMPARE(f.table().RecordCount(), 0);
        f.prompts.expect(u"Произведено замен: 0"_s);
        QCOMPARE(f.session.replaceAll(replacing(u"a"_s, u"b"_s)), 0);
        QVERIFY2(f.prompts.isSatisfied(), qPrintable(f.prompts.problems()));
    }

    // An expression that does not compile searches and replaces nothing.
    void brokenExpressionDoesNothing()
    {
        Fixture f({ { u"(a"_s } });
        FindParameters p = replacing(u"(a"_s, u"b"_s);
        p.regularExpression = true;
        QVERIFY(!f.session.findNext(p));
        f.focus(0, GridViewGroup);
        f.session.replace(p);
        QCOMPARE(f.table().GetValue(0, GridViewGroup), u"(a"_s);
        p.findText = u"(a)"_s;
        p.replaceText = u"\\2"_s;
        f.session.replace(p);
        QCOMPARE(f.table().GetValue(0, GridViewGroup), u"(a"_s);
    }
};

QTEST_GUILESS_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
