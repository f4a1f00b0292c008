/*
 * Tests the commands of PlaylistSession's pop-up menu: which items are enabled, the groups and
 * attribute-column submenus, deleting rows, sending rows to a group, setting a column across the
 * selection, inverting the selection and finding duplicate addresses. Most tests open the
 * five-channel playlist written in initTestCase, through a session whose dialogs ScriptedPrompts
 * answers. Each test queues the prompts it expects and runs one command. It then checks the
 * table's values, the names shown, selected and focused, and the undo index. Rows are picked by
 * channel name through select and focus, so the expectations read as names, not row numbers.
 */
#include "edit/playlistsession.h"
#include "edit/rowcommands.h"
#include "model/listorder.h"
#include "support/rownames.h"
#include "support/scriptedprompts.h"
#include "support/testfiles.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

using Answer = Prompts::Answer;

// Five channels A to E; the groups hold two spellings of one word, a blank text and nothing.
const QByteArray fiveChannels = "#EXTINF:-1 group-title=\"Спорт\" tvg-shift=\"3\",A\nhttp://x/a\n"
                                "#EXTINF:-1 group-title=\"спорт\" tvg-shift=\"-2\",B\nhttp://x/b\n"
                                "#EXTINF:-1 group-title=\"  \",C\nhttp://x/c\n"
                                "#EXTINF:-1,D\nhttp://x/d\n"
                                "#EXTINF:-1 group-title=\"Кино\" tvg-shift=\"5\",E\nhttp://x/e\n";

// Clears first, so the names given form the whole selection. Each name is mapped to its record and
// then to the row showing it, which differs from the record once the view is sorted or filtered.
void select(TChannelTable &table, const QStringList &names)
{
    table.clearSelection();
    for (const QString &name : names)
        table.selectRow(table.rowIndexOfRecord(recordNamed(table, name)));
}

void focus(TChannelTable &table, const QString &name)
{
    // An empty name passes -1, leaving no row focused.
    table.setFocusedRow(name.isEmpty() ? -1 : table.rowIndexOfRecord(recordNamed(table, name)));
}

// The column of every record, in record order.
QStringList columnTexts(const TChannelTable &table, ColumnId column)
{
    QStringList texts;
    for (int record = 0; record < table.RecordCount(); ++record)
        texts.append(table.GetValue(record, column));
    return texts;
}

// Lists the enabled items in a fixed order, joined by spaces, so a whole set of states compares as
// one string; nothing enabled gives an empty string.
QString enabledItems(const PopupMenuStates &states)
{
    QStringList items;
    if (states.pmnuDel)
        items.append(u"Del"_s);
    if (states.pmnuSendTo)
        items.append(u"SendTo"_s);
    if (states.pmnuSetSel)
        items.append(u"SetSel"_s);
    if (states.pmnuInvSel)
        items.append(u"InvSel"_s);
    if (states.pmnuDelDup)
        items.append(u"DelDup"_s);
    return items.join(u' ');
}

// 3,000 channels over three chunks of rows: groups of 100 rows each ("Группа 00" to "Группа 29"), where
// K1500 stands alone in "Особая" and K2000 in "Повтор", whose address repeats K0001's.
QByteArray threeChunks()
{
    QByteArray playlist;
    for (int record = 0; record < 3000; ++record) {
        const QByteArray group = record == 1500 ? "Особая"
            : record == 2000                    ? "Повтор"
                             : "Группа " + QByteArray::number(record / 100).rightJustified(2, '0');
        playlist += "#EXTINF:-1 group-title=\"" + group + "\",K"
            + QByteArray::number(record).rightJustified(4, '0') + "\nhttp://x/"
            + QByteArray::number(record == 2000 ? 1 : record) + "\n";
    }
    return playlist;
}

// The kinds of change groupsFollowEveryChange makes between one opening of the menu and the next.
enum class GroupChange { Edit, Undo, Redo, Delete, MoveThenDelete, Add, SendToGroup, DeleteDuplicates };

// One NotEqual condition on the name for each given name, all joined by And, so every listed row
// is hidden and the rest stay shown.
FilterNode hideNames(const QStringList &names)
{
    std::vector<FilterNode> conditions;
    for (const QString &name : names)
        conditions.push_back(FilterNode::condition(GridViewName, FilterOperator::NotEqual, { name }));
    return FilterNode::group(FilterGroupOperator::And, std::move(conditions));
}

} // namespace

// The pop-up menu's states and submenus, and its commands as the session runs them.
class TestRowCommands : public QObject
{
    Q_OBJECT

private:
    TestFiles m_files;
    QString m_five;

    // Opens the five-channel file, or a new file holding the given playlist. The duplicate check
    // is turned off so opening asks nothing. openPlaylist's result must test false for the open to
    // count as done.
    void open(PlaylistSession &session, const QByteArray &playlist = {})
    {
        TImportOptions options;
        options.impChkDup = false;
        QVERIFY(!session.openPlaylist(
            playlist.isEmpty() ? m_five : m_files.write(playlist), std::nullopt, options));
        // Opening leaves the undo index at 2; later checks count their steps from there.
        QCOMPARE(session.history().undoIndex(), 2);
    }

private Q_SLOTS:
    void initTestCase() { m_five = m_files.write(fiveChannels, u"five.m3u"_s); }

    void menuStates_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("nothing selected") << QStringList() << QStringList() << false << u"InvSel DelDup"_s;
        QTest::newRow("one selected")
            << QStringList { u"B"_s } << QStringList() << false << u"Del SendTo InvSel DelDup"_s;
        QTest::newRow("two selected") << QStringList { u"B"_s, u"D"_s } << QStringList() << false
                                      << u"Del SendTo SetSel InvSel DelDup"_s;
        QTest::newRow("every row filtered out")
            << QStringList() << QStringList { u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s } << false
            << u"DelDup"_s;
        QTest::newRow("no rows") << QStringList() << QStringList() << true << QString();
    }

    // The states come from the counts when the menu opens; the submenus are built only with a selection.
    void menuStates()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, hidden);
        QFETCH(bool, empty);
        QFETCH(QString, enabled);
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        // A default PopupMenuStates has every item enabled, so each row's expectation shows what
        // opening the menu turned off.
        QCOMPARE(enabledItems(PopupMenuStates()), u"Del SendTo SetSel InvSel DelDup"_s);
        // The no-rows case never opens a playlist, leaving the table empty, and every item is then
        // turned off.
        if (!empty)
            open(session);
        TChannelTable &table = session.table();
        select(table, selected);
        table.setFilterRoot(hideNames(hidden));
        table.setFilterActive(true);
        const PopupMenuContents contents = session.PopupMenuPopup();
        QCOMPARE(enabledItems(contents.enabled), enabled);
        // Both submenus are built only when something is selected, whatever the filter hides.
        QCOMPARE(contents.groups.has_value(), !selected.isEmpty());
        QCOMPARE(contents.attributeColumns.has_value(), !selected.isEmpty());
    }

    // Group texts differing in letter case are two items, blank ones none; rows hidden by the filter count.
    void groupsSubmenu()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        open(session);
        TChannelTable &table = session.table();
        // A and E are hidden, yet Спорт and Кино still appear, since hidden rows count. C's blank
        // group and D's missing one give no item.
        table.setFilterRoot(hideNames({ u"A"_s, u"E"_s }));
        table.setFilterActive(true);
        select(table, { u"C"_s });
        QCOMPARE(session.PopupMenuPopup().groups, (QStringList { u"Кино"_s, u"Спорт"_s, u"спорт"_s }));
        // Each opening sees the groups as they are now.
        session.sendToGroup(u"Архив"_s);
        // C, the only selected row, now holds Архив, which joins the list in sorted place.
        QCOMPARE(
            session.PopupMenuPopup().groups, (QStringList { u"Архив"_s, u"Кино"_s, u"Спорт"_s, u"спорт"_s }));
        // Moving C on to Кино leaves no row in Архив, so it drops out of the next opening.
        session.sendToGroup(u"Кино"_s);
        QCOMPARE(session.PopupMenuPopup().groups, (QStringList { u"Кино"_s, u"Спорт"_s, u"спорт"_s }));
    }

    void groupsFollowEveryChange_data()
    {
        QTest::addColumn<GroupChange>("change");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("gone");
        QTest::newRow("a cell edited")
            << GroupChange::Edit << QStringList { u"Новая"_s } << QStringList { u"Особая"_s };
        QTest::newRow("the edit undone") << GroupChange::Undo << QStringList() << QStringList();
        QTest::newRow("the edit redone")
            << GroupChange::Redo << QStringList { u"Новая"_s } << QStringList { u"Особая"_s };
        QTest::newRow("a group's rows deleted")
            << GroupChange::Delete << QStringList() << QStringList { u"Группа 10"_s };
        QTest::newRow("a row moved, then deleted")
            << GroupChange::MoveThenDelete << QStringList() << QStringList { u"Особая"_s };
        QTest::newRow("rows added from a file")
            << GroupChange::Add << QStringList { u"Добавленная"_s } << QStringList();
        QTest::newRow("rows sent to a group") << GroupChange::SendToGroup << QStringList { u"Архив"_s }
                                              << QStringList { u"Особая"_s, u"Повтор"_s };
        QTest::newRow("a duplicate deleted")
            << GroupChange::DeleteDuplicates << QStringList() << QStringList { u"Повтор"_s };
    }

    // The groups are kept from one opening of the menu to the next, chunk by chunk of rows: whatever
    // changed rows in between shows in the next opening, wherever the rows lie.
    void groupsFollowEveryChange()
    {
        QFETCH(GroupChange, change);
        QFETCH(QStringList, added);
        QFETCH(QStringList, gone);
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        open(session, threeChunks());
        TChannelTable &table = session.table();
        // 32 groups: Группа 00 to Группа 29 (Группа 15 and Группа 20 keep their other records),
        // plus Особая and Повтор.
        QStringList expected = session.listGroups();
        QCOMPARE(expected.size(), 32);
        const auto selectRecords = [&table](const QList<int> &records) {
            table.clearSelection();
            for (const int record : records)
                table.selectRow(table.rowIndexOfRecord(record));
        };
        // The first record holding that group, or -1 when none does.
        const auto recordInGroup = [&table](const QString &group) {
            for (int record = 0; record < table.RecordCount(); ++record) {
                if (table.GetValue(record, GridViewGroup) == group)
                    return record;
            }
            return -1;
        };
        // Record 1500 is the only one in Особая, so renaming its group adds Новая and removes
        // Особая.
        const auto edit = [&] {
            table.SetValue(1500, GridViewGroup, u"Новая"_s);
            QVERIFY(session.listGroups().contains(u"Новая"_s));
        };

        switch (change) {
        case GroupChange::Edit:
            edit();
            break;
        case GroupChange::Undo:
            edit();
            session.undo();
            break;
        case GroupChange::Redo:
            edit();
            session.undo();
            QVERIFY(!session.listGroups().contains(u"Новая"_s));
            session.redo();
            break;
        // Records 1000 to 1099 are the whole of Группа 10, so deleting them all removes that
        // group.
        case GroupChange::Delete: {
            QList<int> records;
            for (int record = 1000; record < 1100; ++record)
                records.append(record);
            selectRecords(records);
            prompts.expect(deleteRowsQuestion());
            session.deleteRows();
            break;
        }
        case GroupChange::MoveThenDelete:
            // Drops record 1500's row at row 2900. It ends as record 2899, far from its old place,
            // while the groups stay the same. Deleting it there must still remove Особая, though
            // it now lies in the last chunk.
            selectRecords({ 1500 });
            table.setFocusedRow(0);
            QVERIFY(session.dropRows(2900));
            QCOMPARE(recordInGroup(u"Особая"_s), 2899);
            QCOMPARE(session.listGroups(), expected);
            selectRecords({ 2899 });
            prompts.expect(deleteRowsQuestion());
            session.deleteRows();
            break;
        // One new row brings the new group Добавленная. The other joins Группа 05, which already
        // exists, so the list gains only one name while the count goes from 3000 to 3002.
        case GroupChange::Add: {
            TImportOptions options;
            options.impChkDup = false;
            QVERIFY(
                !session.addPlaylist(m_files.write("#EXTINF:-1 group-title=\"Добавленная\",N1\nhttp://n/1\n"
                                                   "#EXTINF:-1 group-title=\"Группа 05\",N2\nhttp://n/2\n"),
                    std::nullopt, options));
            QCOMPARE(table.RecordCount(), 3002);
            break;
        }
        case GroupChange::SendToGroup:
            // Records 1500 and 2000 are the only ones in Особая and Повтор, so sending both to
            // Архив removes two groups and adds one.
            selectRecords({ 1500, 2000 });
            session.sendToGroup(u"Архив"_s);
            break;
        case GroupChange::DeleteDuplicates:
            // Only record 2000 repeats an earlier address, record 1's. Deleting it empties Повтор.
            // The session shows the two queued prompts in order, and DeleteDuplicates returns the
            // count deleted.
            prompts.expect(u"Обнаружены каналы"_s);
            prompts.expect(duplicatesDeletedMessage(1));
            QCOMPARE(session.DeleteDuplicates(true), 1);
            break;
        }
        // Every queued prompt must have been used as expected; otherwise problems() explains what
        // went wrong.
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));

        // Starting from the list before the change, each gone group must have been in it. The
        // added ones are then merged in, and the list is sorted as the session sorts its lists.
        for (const QString &group : std::as_const(gone))
            QVERIFY(expected.removeOne(group));
        expected += added;
        sortForLists(expected);
        QCOMPARE(session.listGroups(), expected);
        // A selected row makes the menu build its groups submenu, which must match listGroups
        // after the change.
        selectRecords({ 0 });
        QCOMPARE(session.PopupMenuPopup().groups, expected);
    }

    void duplicateRecords_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QList<int>>("duplicates");
        // Outer blanks and letter case are ignored, so records 1 and 2 both repeat record 0's
        // address.
        QTest::newRow("letter case and blanks only form the key") << QStringList {
            u" rtp://239.0.0.1:1234 "_s, u"RTP://239.0.0.1:1234"_s, u"rtp://239.0.0.1:1234"_s
        } << QList<int> { 1, 2 };
        QTest::newRow("Cyrillic letters too") << QStringList { u"http://тв.рф/Канал"_s, u"http://x/1"_s,
            u"HTTP://ТВ.РФ/канал"_s } << QList<int> { 2 };
        // Empty and blank addresses are left out of the comparison, so repeating them finds
        // nothing.
        QTest::newRow("empty and blank addresses never repeat")
            << QStringList { QString(), u"  "_s, QString(), u"\t"_s } << QList<int>();
        // For a, b, A, c, B, a, ab: record 2 (A) and record 5 (a) repeat record 0, and record 4
        // (B) repeats record 1. ab matches nothing.
        QTest::newRow("several repeated addresses") << QStringList { u"a"_s, u"b"_s, u"A"_s, u"c"_s, u"B"_s,
            u"a"_s, u"ab"_s } << QList<int> { 2, 4, 5 };
    }

    // Later records whose address repeats an earlier one, in increasing order; hidden rows count.
    void duplicateRecords()
    {
        QFETCH(QStringList, addresses);
        QFETCH(QList<int>, duplicates);
        // A bare table with no session; AppendRecord gives the new record's index, which then
        // receives its address.
        TChannelTable table;
        for (const QString &address : addresses)
            table.SetValue(table.AppendRecord(), GridViewAddr, address);
        // A filter no address matches hides every row, yet duplicates must still be found among
        // them.
        table.setFilterRoot(FilterNode::condition(GridViewAddr, FilterOperator::Equal, { u"none"_s }));
        table.setFilterActive(true);
        QCOMPARE(findDuplicateRecords(table), duplicates);
    }

    void attributeColumns_data()
    {
        using Moves = QList<std::pair<ColumnId, int>>;
        QTest::addColumn<Moves>("moves");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QStringList>("captions");
        const QStringList declared { u"Группа"_s, u"tvg-name"_s, u"tvg-shift"_s, u"aspect-ratio"_s, u"lang"_s,
            u"lang-idx"_s, u"pin"_s, u"volume"_s, u"mono"_s, u"tv-number"_s, u"vlcopt"_s };
        // With no moves, every attribute column is offered in declared order, Группа first.
        QTest::newRow("declared order") << Moves() << true << declared;
        // Without a focused row the submenu is empty, though two rows are selected.
        QTest::newRow("no focused row") << Moves() << false << QStringList();
        QStringList withName = declared;
        withName.insert(3, u"Название"_s);
        // Moving Name to tvg-shift's index brings its caption into the offered list, after
        // tvg-shift.
        QTest::newRow("a column moved into the stretch")
            << Moves { { GridViewName, int(GridViewTVGShift) } } << true << withName;
        QStringList withoutLang = declared;
        withoutLang.removeOne(u"lang"_s);
        QTest::newRow("a column moved out of it") << Moves { { GridViewLang, 1 } } << true << withoutLang;
        // With vlcopt moved to index 2, before tvg-name, only Группа is offered.
        QTest::newRow("vlcopt left of tvg-name")
            << Moves { { GridViewVlcOpt, 2 } } << true << QStringList { u"Группа"_s };
    }

    void attributeColumns()
    {
        using Moves = QList<std::pair<ColumnId, int>>;
        QFETCH(Moves, moves);
        QFETCH(bool, focused);
        QFETCH(QStringList, captions);
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        open(session);
        TChannelTable &table = session.table();
        for (const auto &[column, index] : moves)
            table.moveColumn(column, index);
        table.setColumnVisible(GridViewMono, false); // hidden columns are offered too
        focus(table, focused ? u"B"_s : QString());
        select(table, { u"A"_s, u"B"_s });
        const PopupMenuContents contents = session.PopupMenuPopup();
        QStringList shown;
        // value() holds because two rows are selected, so the submenu is built.
        for (const ColumnId column : contents.attributeColumns.value())
            shown.append(columnCaption(column));
        QCOMPARE(shown, captions);
    }

    void deleteRows_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QString>("focusAfter");
        const QStringList all { u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s };
        // B and C go, and the focus on B passes to D, the next row left.
        QTest::newRow("the selection; the next row takes the focus")
            << QStringList { u"B"_s, u"C"_s } << u"B"_s << false << Answer::Yes
            << QStringList { u"A"_s, u"D"_s, u"E"_s } << u"D"_s;
        QTest::newRow("a focused row that stays keeps the focus")
            << QStringList { u"B"_s, u"D"_s } << u"C"_s << false << Answer::Yes
            << QStringList { u"A"_s, u"C"_s, u"E"_s } << u"C"_s;
        // With nothing selected, the focused row C is deleted and the focus moves to D.
        QTest::newRow("nothing selected: the focused row")
            << QStringList() << u"C"_s << false << Answer::Yes
            << QStringList { u"A"_s, u"B"_s, u"D"_s, u"E"_s } << u"D"_s;
        QTest::newRow("the last row: the one before takes the focus")
            << QStringList { u"D"_s, u"E"_s } << u"E"_s << false << Answer::Yes
            << QStringList { u"A"_s, u"B"_s, u"C"_s } << u"C"_s;
        // Sorted by name descending, the screen reads E D C B A, so after deleting C the focus
        // goes to B, the next row on screen.
        QTest::newRow("sorted: the next row on screen")
            << QStringList { u"C"_s } << u"C"_s << true << Answer::Yes
            << QStringList { u"E"_s, u"D"_s, u"B"_s, u"A"_s } << u"B"_s;
        QTest::newRow("No declines") << QStringList { u"B"_s } << u"B"_s << false << Answer::No << all
                                     << u"B"_s;
        // Closing the box counts as agreeing: Cancel deletes just as Yes does.
        QTest::newRow("closing the box does not")
            << QStringList { u"B"_s } << u"B"_s << false << Answer::Cancel
            << QStringList { u"A"_s, u"C"_s, u"D"_s, u"E"_s } << u"C"_s;
    }

    // One confirmation, one undo step; the edit after it records its own step again.
    void deleteRows()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, focused);
        QFETCH(bool, sorted);
        QFETCH(Answer, answer);
        QFETCH(QStringList, remaining);
        QFETCH(QString, focusAfter);
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        open(session);
        TChannelTable &table = session.table();
        if (sorted)
            table.setSortOrder(GridViewName, SortOrder::Descending);
        const QStringList before = shownNames(table);
        // Cleared so isModified afterwards reflects only the deletion.
        session.setModified(false);
        select(table, selected);
        focus(table, focused);

        prompts.expect(u"Вы уверены, что хотите удалить выделенные записи?"_s, answer);
        session.deleteRows();
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));
        QCOMPARE(prompts.questions().constLast().icon, Prompts::Icon::Question);
        QCOMPARE(prompts.questions().constLast().buttons, Prompts::Buttons::YesNo);
        QCOMPARE(shownNames(table), remaining);
        QCOMPARE(focusedName(table), focusAfter);
        // Only No leaves the rows, the selection, the modified flag and the undo index as they
        // were.
        const bool deleted = answer != Answer::No;
        QCOMPARE(table.SelectedRowCount(), deleted ? 0 : int(selected.size()));
        QCOMPARE(session.isModified(), deleted);
        QCOMPARE(session.history().undoIndex(), deleted ? 3 : 2);

        // A later edit must add its own step, 4 after a deletion. The two undos then must bring
        // back the names shown before.
        table.SetValue(0, GridViewLogo, u"l.png"_s);
        QCOMPARE(session.history().undoIndex(), deleted ? 4 : 3);
        session.undo();
        session.undo();
        QCOMPARE(shownNames(table), before);
    }

    void sendToGroup_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QStringList>("shownAfter");
        QTest::addColumn<QStringList>("selectedAfter");
        QTest::newRow("a group") << u"Новости"_s << false
                                 << QStringList { u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s }
                                 << QStringList { u"B"_s, u"D"_s, u"E"_s };
        // An empty text stands for the <Без групп> choice and writes an empty group.
        QTest::newRow("<Без групп> empties the group")
            << QString() << false << QStringList { u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s }
            << QStringList { u"B"_s, u"D"_s, u"E"_s };
        // Each selected row is written once, although every write moves it in the sorted view.
        QTest::newRow("rows moving in the sort")
            << u"Ю"_s << true << QStringList { u"C"_s, u"A"_s, u"B"_s, u"D"_s, u"E"_s }
            << QStringList { u"B"_s, u"D"_s, u"E"_s };
    }

    // The selected rows take the group in one undo step; selection and focus stay, the choices too.
    void sendToGroup()
    {
        QFETCH(QString, group);
        QFETCH(bool, sorted);
        QFETCH(QStringList, shownAfter);
        QFETCH(QStringList, selectedAfter);
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        open(session);
        TChannelTable &table = session.table();
        if (sorted)
            table.setSortOrder(GridViewGroup, SortOrder::Ascending);
        // Taken in record order, so the expected list can be patched at B, D and E's records, 1, 3
        // and 4.
        const QStringList groupsBefore = columnTexts(table, GridViewGroup);
        // The group choices must be the same after sending, even when a new group was written.
        const QStringList choices = session.groupChoices();
        select(table, { u"B"_s, u"D"_s, u"E"_s });
        focus(table, u"D"_s);

        session.sendToGroup(group);
        QStringList expected = groupsBefore;
        for (const int record : { 1, 3, 4 })
            expected[record] = group;
        QCOMPARE(columnTexts(table, GridViewGroup), expected);
        QCOMPARE(shownNames(table), shownAfter);
        QCOMPARE(selectedNames(table), selectedAfter);
        QCOMPARE(focusedName(table), u"D"_s);
        QCOMPARE(session.groupChoices(), choices);
        // One undo step on top of the two from opening, and a single undo restores every group.
        QCOMPARE(session.history().undoIndex(), 3);
        session.undo();
        QCOMPARE(columnTexts(table, GridViewGroup), groupsBefore);
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));
    }

    // Rows hidden by the filter are neither written nor kept in the selection once the value hides them.
    void sendToGroupOutOfTheFilter()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        open(session);
        TChannelTable &table = session.table();
        table.setFilterRoot(FilterNode::group(FilterGroupOperator::And,
            { FilterNode::condition(GridViewGroup, FilterOperator::NotEqual, { u"Новости"_s }),
                FilterNode::condition(GridViewName, FilterOperator::NotEqual, { u"A"_s }) }));
        table.setFilterActive(true);
        // B, C and D are visible and selected; A stays hidden and untouched. After the write all
        // three match the Новости condition and hide, leaving only E shown and nothing selected.
        select(table, { u"B"_s, u"C"_s, u"D"_s });
        focus(table, u"E"_s);
        session.sendToGroup(u"Новости"_s);
        QCOMPARE(columnTexts(table, GridViewGroup),
            (QStringList { u"Спорт"_s, u"Новости"_s, u"Новости"_s, u"Новости"_s, u"Кино"_s }));
        QCOMPARE(shownNames(table), QStringList { u"E"_s });
        QCOMPARE(table.SelectedRowCount(), 0);
        QCOMPARE(focusedName(table), u"E"_s);
    }

    void setColumnOfSelection_data()
    {
        QTest::addColumn<ColumnId>("column");
        QTest::addColumn<int>("columnIndex");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<std::optional<QString>>("typed");
        // The offered value is the focused row's current one, such as A's tvg-shift 3. A typed 99
        // is written as given.
        QTest::newRow("the focused row's value is offered; no editor limit")
            << GridViewTVGShift << -1 << u"A"_s << u"3"_s << std::optional<QString>(u"99"_s);
        QTest::newRow("an empty text is written too")
            << GridViewTVGShift << -1 << u"E"_s << u"5"_s << std::optional<QString>(QString());
        QTest::newRow("Cancel writes nothing")
            << GridViewTVGShift << -1 << u"A"_s << u"3"_s << std::optional<QString>();
        QTest::newRow("no focused row offers nothing")
            << GridViewGroup << -1 << QString() << QString() << std::optional<QString>(u"Кино"_s);
        // With Группа moved to index 0, nothing is offered, though A is focused and holds Спорт.
        QTest::newRow("the column at index 0 offers nothing")
            << GridViewGroup << 0 << u"A"_s << QString() << std::optional<QString>(u"Спорт"_s);
    }

    void setColumnOfSelection()
    {
        QFETCH(ColumnId, column);
        QFETCH(int, columnIndex);
        QFETCH(QString, focused);
        QFETCH(QString, offered);
        QFETCH(std::optional<QString>, typed);
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        open(session);
        TChannelTable &table = session.table();
        if (columnIndex >= 0)
            table.moveColumn(column, columnIndex);
        const QStringList before = columnTexts(table, column);
        const QStringList choices = session.groupChoices();
        select(table, { u"B"_s, u"C"_s, u"D"_s });
        focus(table, focused);
        session.setModified(false);
        const int steps = session.history().undoIndex();

        // The caption followed by " = " labels the input. An empty optional answers as Cancel.
        prompts.expectInput(columnCaption(column) + u" = "_s, typed);
        session.setColumnOfSelection(column);
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));
        // The recorded prompt joins the title, the label and the offered value with bars.
        QCOMPARE(prompts.questions().constLast().text,
            u"Назначение атрибута группе...|"_s + columnCaption(column) + u" = |"_s + offered);
        QStringList expected = before;
        if (typed) {
            // Records 1, 2 and 3 are B, C and D, the selected rows.
            for (const int record : { 1, 2, 3 })
                expected[record] = *typed;
        }
        QCOMPARE(columnTexts(table, column), expected);
        // One undo step and the modified flag come only when something was typed, even an empty
        // text.
        QCOMPARE(session.history().undoIndex(), steps + (typed ? 1 : 0));
        QCOMPARE(session.isModified(), typed.has_value());
        QCOMPARE(selectedNames(table), (QStringList { u"B"_s, u"C"_s, u"D"_s }));
        QCOMPARE(focusedName(table), focused);
        QCOMPARE(session.groupChoices(), choices);
    }

    // Only visible rows change their selection; the focus stays and nothing is recorded.
    void invertSelection()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        open(session);
        TChannelTable &table = session.table();
        // E is hidden. Inverting A and C among the visible rows A to D selects B and D.
        table.setFilterRoot(hideNames({ u"E"_s }));
        table.setFilterActive(true);
        select(table, { u"A"_s, u"C"_s });
        focus(table, u"C"_s);
        const int steps = session.history().undoIndex();
        session.setModified(false);
        session.invertSelection();
        QCOMPARE(selectedNames(table), (QStringList { u"B"_s, u"D"_s }));
        QCOMPARE(focusedName(table), u"C"_s);
        // With the filter off, E is still unselected, showing that the hidden row was left alone.
        table.setFilterActive(false);
        QCOMPARE(selectedNames(table), (QStringList { u"B"_s, u"D"_s }));
        QCOMPARE(session.history().undoIndex(), steps);
        QVERIFY(!session.isModified());
    }
};

QTEST_GUILESS_MAIN(TestRowCommands)
#include "tst_rowcommands.moc"
