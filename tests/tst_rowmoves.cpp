/*
 * Tests PlaylistSession's row reordering, dropRows and moveRowsOnePlace, on a five-record playlist
 * A to E that is written once and reopened by every case. prepare opens it and may hide rows with
 * a filter. It then clears the undo history, records the base, sets the selection and focus, and
 * clears the modified flag, so later checks see only the move. Each case checks record order,
 * selection and focus. checkUndoStep then confirms that exactly the moved records got new
 * identities and that one undo and one redo restore the before and after states. recordNames and
 * identities read records in record order, so rows hidden by a filter are counted too.
 */
#include "edit/playlistsession.h"
#include "edit/rowmoves.h"
#include "support/rownames.h"
#include "support/scriptedprompts.h"
#include "support/testfiles.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

using Answer = Prompts::Answer;

// The record order every case starts from; the data rows that expect no move compare the result
// against it.
const QStringList abcde { u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s };

// The names of all records, in record order.
QStringList recordNames(const TChannelTable &table)
{
    QStringList names;
    for (int record = 0; record < table.RecordCount(); ++record)
        names.append(table.GetValue(record, GridViewName));
    return names;
}

// Maps each record's name to its identity cell. The five names are distinct, so there is one entry
// per record, and comparing two maps shows which records were given new identities.
QHash<QString, QString> identities(const TChannelTable &table)
{
    QHash<QString, QString> ids;
    for (int record = 0; record < table.RecordCount(); ++record)
        ids.insert(table.GetValue(record, GridViewName), table.GetValue(record, GridViewID));
    return ids;
}

} // namespace

// Moving rows by drag and drop and by Alt+Up / Alt+Down: order kept, identities renewed, one undo step.
class TestRowMoves : public QObject
{
    Q_OBJECT

private:
    TestFiles m_files;
    // Path of the playlist written in initTestCase, shared by all cases; each case opens it anew
    // in its own session.
    QString m_five;

    // Opens A to E, hides the named rows with a filter, selects and focuses.
    void prepare(PlaylistSession &session, const QStringList &hidden, const QStringList &selected,
        const QString &focused)
    {
        QVERIFY(!session.openPlaylist(m_five, std::nullopt, TImportOptions()));
        TChannelTable &table = session.table();
        if (!hidden.isEmpty()) {
            // One NotEqual condition per hidden name, joined by And, so a row is shown only if its
            // name differs from all of them; hiding B and C leaves A, D and E visible.
            std::vector<FilterNode> conditions;
            for (const QString &name : hidden)
                conditions.push_back(FilterNode::condition(GridViewName, FilterOperator::NotEqual, { name }));
            table.setFilterRoot(FilterNode::group(FilterGroupOperator::And, std::move(conditions)));
            table.setFilterActive(true);
        }
        // After the history is cleared and the base recorded, the undo index is 2; dropRefused and
        // the no-move cases expect it to stay there, and one recorded move raises it to 3.
        session.history().ClearUndoStates();
        session.recordBase();
        // Selection is by view row, so a selected name must be visible; rowIndexOfRecord turns the
        // record into its row under the current filter.
        for (const QString &name : selected)
            table.selectRow(table.rowIndexOfRecord(recordNamed(table, name)));
        // An empty name means no focused row, written as -1.
        table.setFocusedRow(focused.isEmpty() ? -1 : table.rowIndexOfRecord(recordNamed(table, focused)));
        session.setModified(false);
    }

    // The moved rows carry new identities, the others their old ones; one undo brings back both, and
    // redo the move.
    static void checkUndoStep(PlaylistSession &session, const QHash<QString, QString> &idsBefore,
        const QStringList &before, const QStringList &moved)
    {
        TChannelTable &table = session.table();
        const QStringList after = recordNames(table);
        const QHash<QString, QString> ids = identities(table);
        // For each record, the identity is unchanged exactly when the record was not moved: moving
        // B alone renews B's identity and keeps those of A, C, D and E.
        for (const QString &name : before)
            QCOMPARE(ids.value(name) == idsBefore.value(name), !moved.contains(name));
        QVERIFY(session.isModified());
        // Base index 2 plus one step: the whole move, however many rows it takes, is a single undo
        // step.
        QCOMPARE(session.history().undoIndex(), 3);
        session.undo();
        QCOMPARE(recordNames(table), before);
        QCOMPARE(identities(table), idsBefore);
        // Redo must restore the identities given by the move itself, not fresh ones, so ids from
        // after the move is compared again.
        session.redo();
        QCOMPARE(recordNames(table), after);
        QCOMPARE(identities(table), ids);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QByteArray playlist;
        for (const QString &name : abcde)
            playlist += "#EXTINF:-1," + name.toUtf8() + "\nhttp://x/" + name.toUtf8() + "\n";
        m_five = m_files.write(playlist, u"five.m3u"_s);
    }

    void drop_data()
    {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("order");
        // The block lands just before the target E in its own order: A, D, B, C, E.
        QTest::newRow("a block, kept in its order")
            << QStringList() << QStringList { u"B"_s, u"C"_s } << u"C"_s << u"E"_s
            << QStringList { u"A"_s, u"D"_s, u"B"_s, u"C"_s, u"E"_s };
        QTest::newRow("one row down") << QStringList() << QStringList { u"B"_s } << u"B"_s << u"E"_s
                                      << QStringList { u"A"_s, u"C"_s, u"D"_s, u"B"_s, u"E"_s };
        // D dropped on A goes before A, at the top.
        QTest::newRow("one row to the top") << QStringList() << QStringList { u"D"_s } << u"D"_s << u"A"_s
                                            << QStringList { u"D"_s, u"A"_s, u"B"_s, u"C"_s, u"E"_s };
        // Dropping onto a row of the block leaves the order as it was; drop still counts it as a
        // move, and checkUndoStep expects one step and new identities for B and C.
        QTest::newRow("onto a row of the block")
            << QStringList() << QStringList { u"B"_s, u"C"_s } << u"B"_s << u"C"_s << abcde;
        // A, C and E are gathered in record order before D, and the rows not selected close up
        // around them: B, A, C, E, D.
        QTest::newRow("rows apart are gathered")
            << QStringList() << QStringList { u"A"_s, u"C"_s, u"E"_s } << u"A"_s << u"D"_s
            << QStringList { u"B"_s, u"A"_s, u"C"_s, u"E"_s, u"D"_s };
        // Hidden rows keep their places; the block goes before the target in record order.
        QTest::newRow("with a filter") << QStringList { u"C"_s } << QStringList { u"B"_s, u"D"_s } << u"B"_s
                                       << u"E"_s << QStringList { u"A"_s, u"C"_s, u"B"_s, u"D"_s, u"E"_s };
        // With B and C hidden, D dropped on A goes before A in record order, so it passes both
        // hidden rows.
        QTest::newRow("hidden rows between")
            << QStringList { u"B"_s, u"C"_s } << QStringList { u"D"_s } << u"D"_s << u"A"_s
            << QStringList { u"D"_s, u"A"_s, u"B"_s, u"C"_s, u"E"_s };
    }

    // One step copies the selected rows before the target and removes the originals; no row stays
    // selected.
    void drop()
    {
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, selected);
        QFETCH(QString, focused);
        QFETCH(QString, target);
        QFETCH(QStringList, order);
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        prepare(session, hidden, selected, focused);
        TChannelTable &table = session.table();
        const QHash<QString, QString> ids = identities(table);

        // The target is given as a record, not a view row; true means the drop was carried out.
        QVERIFY(session.dropRows(recordNamed(table, target)));
        QCOMPARE(recordNames(table), order);
        QCOMPARE(table.SelectedRowCount(), 0);
        // The focus follows its record, so it still names the same row after the move.
        QCOMPARE(focusedName(table), focused);
        checkUndoStep(session, ids, abcde, selected);
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));
    }

    // The focused row refuses the drop; so does a table without a selection.
    void dropRefused()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        prepare(session, {}, { u"B"_s }, u"D"_s);
        TChannelTable &table = session.table();
        // D is focused but not selected, and dropping onto it is refused.
        QVERIFY(!session.dropRows(recordNamed(table, u"D"_s)));
        table.clearSelection();
        // With no selection a drop is refused even though D is still focused.
        QVERIFY(!session.dropRows(recordNamed(table, u"A"_s)));
        QCOMPARE(recordNames(table), abcde);
        // Neither refused drop recorded a step or marked the list modified.
        QCOMPARE(session.history().undoIndex(), 2);
        QVERIFY(!session.isModified());
    }

    void onePlace_data()
    {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("one row up") << QStringList() << QStringList { u"C"_s } << u"C"_s << true
                                    << QStringList { u"A"_s, u"C"_s, u"B"_s, u"D"_s, u"E"_s };
        // The block B, C moves down past D as one unit: A, D, B, C, E.
        QTest::newRow("a block down") << QStringList() << QStringList { u"B"_s, u"C"_s } << u"B"_s << false
                                      << QStringList { u"A"_s, u"D"_s, u"B"_s, u"C"_s, u"E"_s };
        // Rows apart each move one place up on their own: B passes A and D passes C.
        QTest::newRow("rows apart each move")
            << QStringList() << QStringList { u"B"_s, u"D"_s } << u"D"_s << true
            << QStringList { u"B"_s, u"A"_s, u"D"_s, u"C"_s, u"E"_s };
        // Moving down, B passes C and D passes E: A, C, B, E, D.
        QTest::newRow("rows one apart down")
            << QStringList() << QStringList { u"B"_s, u"D"_s } << u"B"_s << false
            << QStringList { u"A"_s, u"C"_s, u"B"_s, u"E"_s, u"D"_s };
        // With no selection the focused row is the one that moves.
        QTest::newRow("the focused row when none is selected")
            << QStringList() << QStringList() << u"D"_s << true
            << QStringList { u"A"_s, u"B"_s, u"D"_s, u"C"_s, u"E"_s };
        // Hidden rows are not counted as places: D moves up past the next visible row, A, and so
        // also past the hidden B and C.
        QTest::newRow("past hidden rows")
            << QStringList { u"B"_s, u"C"_s } << QStringList { u"D"_s } << u"D"_s << true
            << QStringList { u"D"_s, u"A"_s, u"B"_s, u"C"_s, u"E"_s };
        // Moving down with C hidden, B passes D, the next visible row, and lands after it: A, C,
        // D, B, E.
        QTest::newRow("down past hidden rows")
            << QStringList { u"C"_s } << QStringList { u"B"_s } << u"B"_s << false
            << QStringList { u"A"_s, u"C"_s, u"D"_s, u"B"_s, u"E"_s };
        // A is already at the top, so the whole selection stays put and C does not move either.
        QTest::newRow("at the top nothing moves")
            << QStringList() << QStringList { u"A"_s, u"C"_s } << u"C"_s << true << abcde;
        QTest::newRow("at the bottom nothing moves")
            << QStringList() << QStringList { u"E"_s } << u"E"_s << false << abcde;
        // With E hidden, D is the last visible row, so moving down does nothing.
        QTest::newRow("the last visible row is the bottom")
            << QStringList { u"E"_s } << QStringList { u"D"_s } << u"D"_s << false << abcde;
    }

    // Alt+Up and Alt+Down: the same rules as a drop, and the selection and focus go with the rows.
    void onePlace()
    {
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, selected);
        QFETCH(QString, focused);
        QFETCH(bool, up);
        QFETCH(QStringList, order);
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        prepare(session, hidden, selected, focused);
        TChannelTable &table = session.table();
        const QHash<QString, QString> ids = identities(table);

        // The expected order tells whether a move happens: only the no-move rows expect abcde.
        const bool moves = order != abcde;
        QCOMPARE(session.moveRowsOnePlace(up), moves);
        QCOMPARE(recordNames(table), order);
        QCOMPARE(selectedNames(table), selected);
        QCOMPARE(focusedName(table), focused);
        if (moves)
            checkUndoStep(session, ids, abcde, selected.isEmpty() ? QStringList { focused } : selected);
        else
            QCOMPARE(session.history().undoIndex(), 2);
    }

    void sortedTable_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes removes the sorting") << Answer::Yes;
        // Closing the question box is scripted as Cancel and is treated like Yes.
        QTest::newRow("closing the box counts as Yes") << Answer::Cancel;
        QTest::newRow("No keeps it") << Answer::No;
    }

    // Rows are reordered by hand only in record order: a sorted table asks to remove its sorting first.
    void sortedTable()
    {
        QFETCH(Answer, answer);
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        prepare(session, {}, { u"B"_s }, u"B"_s);
        TChannelTable &table = session.table();
        table.setSortOrder(GridViewName, SortOrder::Descending);
        table.setSortOrder(GridViewAddr, SortOrder::Ascending);
        // Clearing the flag after sorting lets the check below see whether the move itself marked
        // the list modified.
        session.setModified(false);

        prompts.expect(
            u"Нельзя менять порядок записей в отсортированной таблице!\r\nХотите снять сортировку?"_s,
            answer);
        // Yes and Cancel both let the move go on; only No stops it.
        const bool goesOn = answer != Answer::No;
        QCOMPARE(session.moveRowsOnePlace(true), goesOn);
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));
        QCOMPARE(prompts.questions().constLast().icon, Prompts::Icon::Warning);
        QCOMPARE(table.isSorted(), !goesOn);
        QCOMPARE(session.isModified(), goesOn);
        // The order compared is record order: with the sorting removed, B moves above A.
        QCOMPARE(
            recordNames(table), goesOn ? (QStringList { u"B"_s, u"A"_s, u"C"_s, u"D"_s, u"E"_s }) : abcde);
        // Removing the sorting and the move together add one step above the base; after No nothing
        // is recorded.
        QCOMPARE(session.history().undoIndex(), goesOn ? 3 : 2);
        // After Yes or Cancel the table is unsorted, so mayReorderRows must allow reordering.
        // After No it must refuse, or else it asks a question that was not scripted, and prompts
        // is then no longer satisfied.
        QVERIFY(session.mayReorderRows() == goesOn || !prompts.isSatisfied());
    }
};

QTEST_GUILESS_MAIN(TestRowMoves)
#include "tst_rowmoves.moc"
