/*
 * Tests PlaylistSession as a whole: opening, adding and saving playlists, the undo history,
 * duplicate removal, the reference list, list attributes and the "прочее" column, group choices
 * and filter undo. Each case builds a session on ScriptedPrompts and scripts the questions and
 * messages it expects. Where checked, it verifies at the end that they were met. Playlists are
 * written as files through m_files. kinds renders the whole history as a string of letters, so one
 * comparison checks the shape of the history and the position of the undo index.
 */
#include "edit/filterediting.h"
#include "edit/filtertext.h"
#include "edit/listcommands.h"
#include "edit/playlistsession.h"
#include "edit/rowcommands.h"
#include "support/scriptedprompts.h"
#include "support/testfiles.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// Writes one letter per undo state, taken from "-DVF" at the state's kind, and a star after the
// state at the undo index; "DVF*" means three states with the index on the third.
QString kinds(const UndoHistory &history)
{
    QString text;
    for (qsizetype i = 0; i < history.undoStates().size(); ++i) {
        const char *letters = "-DVF";
        text += QLatin1Char(letters[history.undoStates()[i].kind]);
        if (i == history.undoIndex())
            text += u'*';
    }
    return text;
}

// Import options with the duplicate check turned off, so duplicate addresses do not trigger a
// question while reading.
TImportOptions withoutDuplicateCheck()
{
    TImportOptions options;
    options.impChkDup = false;
    return options;
}

// Also sets impOther, so attributes and directive lines without a column of their own are kept in
// the "прочее" column and in the list attributes.
TImportOptions keepingOther()
{
    TImportOptions options = withoutDuplicateCheck();
    options.impOther = true;
    return options;
}

// The list's attributes and every cell but the identity, row by row in display order.
QStringList contentOf(const TChannelTable &table)
{
    // The first entry is the list attributes; each further entry joins a shown row's cells from
    // GridViewGroup to the last column, in view order.
    QStringList content { table.listAttributes() };
    for (int row = 0; row < table.ViewRowCount(); ++row) {
        QStringList cells;
        for (int c = GridViewGroup; c < ColumnCount; ++c)
            cells.append(table.GetValue(table.ViewRecordIndex(row), ColumnId(c)));
        content.append(cells.join(u'|'));
    }
    return content;
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private:
    TestFiles m_files;

    QString writeFile(const QByteArray &bytes, const QString &suffix = u".m3u"_s)
    {
        return m_files.write(bytes, {}, suffix);
    }

    // Catch-up attributes, directive lines and programme-guide addresses, as modern players read them.
    const QByteArray modernAbc = "#EXTM3U url-tvg=\"http://e/g.xml\"\n"
                                 "#EXTINF:-1 tvg-id=\"a\" catchup=\"default\" catchup-days=\"7\",A\n"
                                 "#KODIPROP:k\nhttp://x/a\n"
                                 "#EXTINF:-1,B\n#EXTHTTP:{\"User-Agent\":\"X\"}\nhttp://x/b\n"
                                 "#EXTINF:-1 catchup=\"default\",C\nhttp://x/c\n";

    // A has group G, B has none and C has g, which differs from G only in case; the cases use this
    // to show that both spellings are kept as choices and that filters match them alike.
    const QByteArray abc = "#EXTINF:-1 group-title=\"G\",A\nhttp://x/a\n#EXTINF:-1,B\nhttp://x/b\n"
                           "#EXTINF:-1 group-title=\"g\",C\nhttp://x/c\n";

private Q_SLOTS:
    void openRecordsTheBase()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        const QString file = writeFile(abc);
        // openPlaylist returns an error value that is empty on success, hence the negation.
        QVERIFY(!session.openPlaylist(file, std::nullopt, TImportOptions()));
        QCOMPARE(shownNames(session.table()), (QStringList { u"A"_s, u"B"_s, u"C"_s }));
        QCOMPARE(session.fileName(), file);
        QVERIFY(!session.isModified());
        // Opening records three base states with the index on the last one, so the loaded list
        // itself cannot be undone.
        QCOMPARE(kinds(session.history()), u"DVF*"_s);
        QVERIFY(!session.history().canUndo());
        // The blank group of B comes first, and G and g are kept as two choices.
        QCOMPARE(session.groupChoices(), (QStringList { QString(), u"G"_s, u"g"_s }));
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));
    }

    // One edit after opening is one undo step; adding is another, and marks the list modified.
    void editAddUndoRedo()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        QVERIFY(!session.openPlaylist(writeFile(abc), std::nullopt, TImportOptions()));
        // A plain SetValue on the table records a data step and marks the list modified without
        // any session command.
        session.table().SetValue(0, GridViewName, u"A2"_s);
        QVERIFY(session.isModified());
        QVERIFY(
            !session.addPlaylist(writeFile("#EXTINF:-1,D\nhttp://x/d\n"), std::nullopt, TImportOptions()));
        QCOMPARE(shownNames(session.table()), (QStringList { u"A2"_s, u"B"_s, u"C"_s, u"D"_s }));
        // The edit and the addition are one data step each above the base.
        QCOMPARE(kinds(session.history()), u"DVFDD*"_s);
        session.undo();
        QCOMPARE(shownNames(session.table()), (QStringList { u"A2"_s, u"B"_s, u"C"_s }));
        session.undo();
        QCOMPARE(shownNames(session.table()), (QStringList { u"A"_s, u"B"_s, u"C"_s }));
        QVERIFY(!session.history().canUndo());
        session.redo();
        session.redo();
        QCOMPARE(shownNames(session.table()).size(), 4);
        QVERIFY(!session.history().canRedo());
    }

    // Open empties the table before reading; when the file cannot be read nothing else changes.
    void openFailure()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        const QString file = writeFile(abc);
        QVERIFY(!session.openPlaylist(file, std::nullopt, TImportOptions()));
        // A path inside the test folder that was never written, so reading it fails.
        const auto error = session.openPlaylist(m_files.path(u"gone.m3u"_s), std::nullopt, TImportOptions());
        QVERIFY(error);
        // The table stays emptied after the failure, while the file name and the history still
        // refer to the previous open, and the list counts as modified.
        QCOMPARE(session.table().RecordCount(), 0);
        QCOMPARE(session.fileName(), file);
        QVERIFY(session.isModified());
        QCOMPARE(kinds(session.history()), u"DVF*"_s);
    }

    void duplicatesAfterImport_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("names");
        // Yes removes B and D: B's address differs from A's only in letter case and D's is equal
        // to it, so the first of the three, A, is kept.
        QTest::newRow("yes") << true << QStringList { u"A"_s, u"C"_s };
        QTest::newRow("no") << false << QStringList { u"A"_s, u"B"_s, u"C"_s, u"D"_s };
    }

    // The import form asks, reports, and leaves the history to the import: the base is the result.
    void duplicatesAfterImport()
    {
        QFETCH(bool, confirm);
        QFETCH(QStringList, names);
        ScriptedPrompts prompts;
        prompts.expect(u"Обнаружены каналы с совпадающими адресами."_s,
            confirm ? Prompts::Answer::Yes : Prompts::Answer::No);
        if (confirm)
            prompts.expect(u"Удалено дублей: 2"_s);
        PlaylistSession session(prompts);
        const QByteArray playlist = "#EXTINF:-1,A\nhttp://x/1\n#EXTINF:-1,B\nHTTP://X/1\n"
                                    "#EXTINF:-1,C\nhttp://x/3\n#EXTINF:-1,D\nhttp://x/1\n";
        QVERIFY(!session.openPlaylist(writeFile(playlist), std::nullopt, TImportOptions()));
        QCOMPARE(shownNames(session.table()), names);
        // The duplicate removal during import becomes part of the base: no step is added and the
        // list is not modified.
        QCOMPARE(kinds(session.history()), u"DVF*"_s);
        QVERIFY(!session.isModified());
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));
    }

    // The menu form is one undo step; blanks and letter case only form the key, and empty addresses
    // never repeat.
    void duplicatesFromTheMenu()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        QVERIFY(!session.openPlaylist(writeFile(abc), std::nullopt, withoutDuplicateCheck()));
        TChannelTable &table = session.table();
        // BeginUpdate and EndUpdate gather the five edits into one data step.
        table.BeginUpdate();
        // The first three addresses differ only in blanks and case and form one key. The fourth
        // address is all blanks and the appended record has none, so those two are kept: 5 records
        // minus 2 leave 3.
        table.SetValue(0, GridViewAddr, u" rtp://239.0.0.1:1234 "_s);
        table.SetValue(1, GridViewAddr, u"RTP://239.0.0.1:1234"_s);
        table.SetValue(2, GridViewAddr, u"rtp://239.0.0.1:1234"_s);
        table.SetValue(table.AppendRecord(), GridViewAddr, u"  "_s);
        table.AppendRecord();
        table.EndUpdate();
        QCOMPARE(kinds(session.history()), u"DVFD*"_s);

        prompts.expect(u"Хотите удалить дубликаты?"_s, Prompts::Answer::Yes);
        prompts.expect(u"Удалено дублей: 2"_s);
        QCOMPARE(session.DeleteDuplicates(true), 2);
        QCOMPARE(table.RecordCount(), 3);
        // The kept record is the first, and its address keeps its original blanks.
        QCOMPARE(table.GetValue(0, GridViewAddr), u" rtp://239.0.0.1:1234 "_s);
        QCOMPARE(kinds(session.history()), u"DVFDD*"_s);

        QCOMPARE(session.DeleteDuplicates(true), 0); // none left: no question, nothing recorded
        QCOMPARE(kinds(session.history()), u"DVFDD*"_s);
        session.undo();
        QCOMPARE(table.RecordCount(), 5);
        // After the undo, this edit drops the redo state and records its own, so the history has
        // the same shape as before with a new last state.
        table.SetValue(0, GridViewName, u"edited"_s); // the flag was lowered again
        QCOMPARE(kinds(session.history()), u"DVFDD*"_s);
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));
    }

    // Malformed lines of the reference list are reported one by one; the list rewrites what is read.
    void referenceList()
    {
        ScriptedPrompts prompts;
        // The first line has no separator and is reported as malformed. The third line is reported
        // too, so only the middle line makes a channel set.
        prompts.expect(u"Строка настроек каналов:\r\nбез черты\r\nимеет некорректный формат"_s);
        prompts.expect(u"Строка настроек каналов:\r\nодна|черта\r\n"_s);
        PlaylistSession session(prompts);
        session.loadReferenceList(
            writeFile("без черты\nПервый канал|первый,1tv|Эфир|l.png|perviy|1\nодна|черта\n"_ba, u".dat"_s));
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));
        QCOMPARE(session.channelSets().chSets().size(), 1);

        QVERIFY(
            !session.openPlaylist(writeFile("#EXTINF:-1,1TV\nhttp://x/1\n"), std::nullopt, TImportOptions()));
        const TChannelTable &table = session.table();
        QCOMPARE(table.GetValue(0, GridViewName), u"Первый канал"_s);
        QCOMPARE(table.GetValue(0, GridViewGroup), u"Эфир"_s);
        QCOMPARE(table.GetValue(0, GridViewTvNum), u"1"_s);
    }

    void newListKeepsSortingAndCountsAsAChange_data()
    {
        QTest::addColumn<bool>("hadRows");
        QTest::newRow("with rows") << true;
        QTest::newRow("empty") << false;
    }

    void newListKeepsSortingAndCountsAsAChange()
    {
        QFETCH(bool, hadRows);
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        QVERIFY(
            !session.openPlaylist(writeFile(hadRows ? abc : QByteArray()), std::nullopt, TImportOptions()));
        // The sorting, the active filter and a cleared flag are set up before newList to show what
        // it resets and what it keeps.
        session.table().setSortOrder(GridViewName, SortOrder::Descending);
        session.table().setFilterActive(true);
        session.setModified(false);
        session.newList();
        QCOMPARE(session.table().RecordCount(), 0);
        QVERIFY(!session.table().isFilterActive());
        QVERIFY(session.table().isSorted());
        QCOMPARE(session.fileName(), QString());
        // New marks the list modified only when it actually dropped rows, and it empties the
        // history to index -1.
        QCOMPARE(session.isModified(), hadRows);
        QCOMPARE(session.history().undoIndex(), -1);
    }

    // The list's attributes are data: their edit is one undo step and marks the list modified; moved and
    // copied rows keep their other content; New clears the attributes.
    void otherContentUndoAndMoves()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        TImportOptions keeping = withoutDuplicateCheck();
        keeping.impOther = true;
        QVERIFY(
            !session.openPlaylist(writeFile("#EXTM3U url-tvg=\"u\"\n#EXTINF:-1 catchup=\"c\",A\nhttp://x/a\n"
                                            "#EXTINF:-1,B\n#KODIPROP:k\nhttp://x/b\n"),
                std::nullopt, keeping));
        TChannelTable &table = session.table();
        QCOMPARE(table.listAttributes(), u"url-tvg=\"u\""_s);
        QVERIFY(!session.isModified());

        // Line breaks and runs of blanks collapse to single spaces, and the ends are trimmed.
        session.setListAttributes(u"url-tvg=\"v\"\n  tvg-shift=2 "_s);
        QCOMPARE(table.listAttributes(), u"url-tvg=\"v\" tvg-shift=2"_s);
        QVERIFY(session.isModified());
        QCOMPARE(kinds(session.history()), u"DVFD*"_s);
        // Text equal to the stored attributes once normalized records no step.
        session.setListAttributes(u"url-tvg=\"v\" tvg-shift=2"_s);
        QCOMPARE(kinds(session.history()), u"DVFD*"_s);
        session.undo();
        QCOMPARE(table.listAttributes(), u"url-tvg=\"u\""_s);
        session.redo();
        QCOMPARE(table.listAttributes(), u"url-tvg=\"v\" tvg-shift=2"_s);

        table.selectRow(1);
        QVERIFY(session.moveRowsOnePlace(true));
        QCOMPARE(shownNames(table), (QStringList { u"B"_s, u"A"_s }));
        // A directive line is stored after a leading line break, and attributes are stored without
        // one; each value moves with its row.
        QCOMPARE(table.GetValue(0, GridViewOther), u"\n#KODIPROP:k"_s);
        QCOMPARE(table.GetValue(1, GridViewOther), u"catchup=\"c\""_s);
        session.undo();
        QCOMPARE(table.GetValue(1, GridViewOther), u"\n#KODIPROP:k"_s);

        session.newList();
        QCOMPARE(table.listAttributes(), QString());
    }

    // What a reading with the switch off left out is announced once per command, adding up the files of a
    // drop; a reading that kept it, or found none, announces nothing.
    void notKeptAnnounced()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        // Counts emissions of notKept and keeps their ImportReport arguments.
        QSignalSpy announced(&session, &PlaylistSession::notKept);
        const QString other = writeFile("#EXTM3U url-tvg=\"u\"\n#EXTINF:-1 catchup=\"c\",A\nhttp://x/a\n"
                                        "#EXTINF:-1,B\n#KODIPROP:k\nhttp://x/b\n#EXTINF:-1,C\nhttp://x/c\n");
        QVERIFY(!session.openPlaylist(writeFile(abc), std::nullopt, withoutDuplicateCheck()));
        QCOMPARE(announced.size(), 0);
        // With impOther off, A and B lose content and C has none, so the report gives 2 entries
        // and the #EXTM3U line.
        QVERIFY(!session.addPlaylist(other, std::nullopt, withoutDuplicateCheck()));
        QCOMPARE(announced.size(), 1);
        const auto report = announced.takeFirst().first().value<ImportReport>();
        QCOMPARE(report.entries, 2);
        QVERIFY(report.listAttributes);

        // With true as the second argument the readings only add up. reportNotKept then announces
        // their total once: 2 + 2 = 4 entries.
        QVERIFY(!session.readPlaylist(other, true, std::nullopt, withoutDuplicateCheck()));
        QVERIFY(!session.readPlaylist(other, true, std::nullopt, withoutDuplicateCheck()));
        session.reportNotKept();
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.takeFirst().first().value<ImportReport>().entries, 4);

        TImportOptions keeping = withoutDuplicateCheck();
        keeping.impOther = true;
        QVERIFY(!session.openPlaylist(other, std::nullopt, keeping));
        QCOMPARE(announced.size(), 0);
        // The hint names the entry count, the #EXTM3U line, or both, leaving out whichever part
        // the report lacks.
        QCOMPARE(notKeptHint(report),
            u"Прочие атрибуты и директивы не будут сохранены (записей: 2, и строка #EXTM3U): включите их при "
            u"импорте."_s);
        QCOMPARE(notKeptHint(ImportReport { 0, true }),
            u"Прочие атрибуты и директивы не будут сохранены (строка #EXTM3U): включите их при импорте."_s);
        QCOMPARE(notKeptHint(ImportReport { 5, false }),
            u"Прочие атрибуты и директивы не будут сохранены (записей: 5): включите их при импорте."_s);
    }

    // An edit of the column "прочее" is one undo step like any other; Find and Replace search it only while
    // it is shown, like any column, and a filter selects by it.
    void otherColumnEditedSearchedFiltered()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        QVERIFY(!session.openPlaylist(writeFile(modernAbc), std::nullopt, keepingOther()));
        TChannelTable &table = session.table();
        // A's tvg-id does not appear here; only attributes without a column of their own are kept,
        // then the directive line after a line break.
        QCOMPARE(table.GetValue(0, GridViewOther), u"catchup=\"default\" catchup-days=\"7\"\n#KODIPROP:k"_s);
        const QString headers = u"\n#EXTHTTP:{\"User-Agent\":\"X\"}"_s;
        QCOMPARE(table.GetValue(1, GridViewOther), headers);

        table.SetValue(1, GridViewOther, u"catchup=\"shift\""_s + headers);
        QCOMPARE(kinds(session.history()), u"DVFD*"_s);
        session.undo();
        QCOMPARE(table.GetValue(1, GridViewOther), headers);
        // Undoing back to the base leaves the list marked modified.
        QVERIFY(session.isModified());
        session.redo();
        QCOMPARE(table.GetValue(1, GridViewOther), u"catchup=\"shift\""_s + headers);

        const FindParameters defaultCatchUp { u"catchup=\"default\""_s, u"catchup=\"flussonic\""_s };
        QVERIFY(!table.column(GridViewOther).visible);
        // While the column is hidden, Find and Replace skip it entirely.
        QVERIFY(!session.findNext(defaultCatchUp));
        QCOMPARE(session.replaceAll(defaultCatchUp), 0);
        table.setColumnVisible(GridViewOther, true);
        QVERIFY(session.findNext(defaultCatchUp));
        // The match position is given as a view row and a visible column index.
        QCOMPARE(session.find().findRowIndex(), 0);
        QCOMPARE(session.find().findColIndex(), table.visibleIndexOf(GridViewOther));
        // A and C still hold catchup="default"; B was changed to "shift" above. The replacement of
        // both is one data step.
        QCOMPARE(session.replaceAll(defaultCatchUp), 2);
        QCOMPARE(table.GetValue(2, GridViewOther), u"catchup=\"flussonic\""_s);
        QCOMPARE(kinds(session.history()), u"DVFDD*"_s);
        session.undo();
        QCOMPARE(table.GetValue(2, GridViewOther), u"catchup=\"default\""_s);

        const FilterTextResult filter = parseFilterText(u"прочее содержит \"catchup\""_s);
        QVERIFY(!filter.error);
        // The parsed text filters on the column "прочее" containing "catchup", which matches all
        // three rows at first.
        applyFilter(table, filter.root);
        QCOMPARE(shownNames(table), (QStringList { u"A"_s, u"B"_s, u"C"_s }));
        // The filter is applied again on the edit, so B is hidden as soon as it no longer matches.
        table.SetValue(1, GridViewOther, u"\n#EXTHTTP:{}"_s);
        QCOMPARE(shownNames(table), (QStringList { u"A"_s, u"C"_s }));
    }

    // Adding a file joins the #EXTM3U attributes whose names the list lacks; undoing the addition gives the
    // list's own back, and opening a file replaces them.
    void addMergesListAttributes()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        const QString second = writeFile("#EXTM3U URL-TVG=\"http://e/other.xml\" catchup=\"append\"\n"
                                         "#EXTINF:-1 catchup-days=\"3\",D\nhttp://x/d\n");
        QVERIFY(!session.openPlaylist(writeFile(modernAbc), std::nullopt, keepingOther()));
        TChannelTable &table = session.table();
        const QStringList opened = contentOf(table);

        QVERIFY(!session.addPlaylist(second, std::nullopt, keepingOther()));
        // URL-TVG matches url-tvg regardless of case, so the list keeps its own name and value;
        // only catchup is new and is appended.
        QCOMPARE(table.listAttributes(), u"url-tvg=\"http://e/g.xml\" catchup=\"append\""_s);
        QCOMPARE(table.GetValue(3, GridViewOther), u"catchup-days=\"3\""_s);
        const QStringList added = contentOf(table);
        QCOMPARE(kinds(session.history()), u"DVFD*"_s);
        session.undo();
        QCOMPARE(contentOf(table), opened);
        session.redo();
        QCOMPARE(contentOf(table), added);

        QVERIFY(!session.openPlaylist(second, std::nullopt, keepingOther()));
        // Opening replaces the attributes wholesale, keeping the new file's spelling.
        QCOMPARE(table.listAttributes(), u"URL-TVG=\"http://e/other.xml\" catchup=\"append\""_s);
    }

    // A modern playlist survives open, edit and save with its catch-up and programme-guide data: reading
    // the saved file gives every row left its cells, "прочее" included, and the list its attributes.
    void modernPlaylistSurvivesEditing()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        QVERIFY(!session.openPlaylist(QFINDTESTDATA("data/other/modern.m3u"), std::nullopt, keepingOther()));
        TChannelTable &table = session.table();
        QVERIFY(!table.listAttributes().isEmpty());
        const int recordsRead = table.RecordCount();
        int withOther = 0;
        for (int record = 0; record < recordsRead; ++record)
            withOther += !table.GetValue(record, GridViewOther).isEmpty();
        // More than half the records carry "прочее" content, so the round trip below really
        // exercises it.
        QVERIFY(withOther > recordsRead / 2);

        table.SetValue(0, GridViewName, u"Переименованный"_s);
        table.SetValue(4, GridViewTVG, u"new.id"_s);
        table.selectRow(2);
        table.selectRow(7);
        // Deleting the two selected rows asks first; the scripted Yes lets it proceed.
        prompts.expect(deleteRowsQuestion(), Prompts::Answer::Yes);
        session.deleteRows();
        table.clearSelection();
        table.selectRow(5);
        session.sendToGroup(u"Архив"_s);
        QVERIFY(session.moveRowsOnePlace(true));
        table.setSortOrder(GridViewName, SortOrder::Ascending);
        QCOMPARE(table.RecordCount(), recordsRead - 2);

        const QString saved = m_files.path(u"modern-edited.m3u"_s);
        // The saved file, read back with impOther, must give the same attributes and the same
        // rows, cell for cell, as the edited and sorted table.
        QVERIFY(!session.save(saved, TExportOptions(), TextEncoding::Utf8));
        PlaylistSession reopened(prompts);
        QVERIFY(!reopened.openPlaylist(saved, std::nullopt, keepingOther()));
        QCOMPARE(contentOf(reopened.table()), contentOf(table));
        QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems()));
    }

    void groupChoices()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        QVERIFY(!session.openPlaylist(writeFile(abc), std::nullopt, TImportOptions()));
        session.addGroupChoice(u"Ёлки"_s);
        session.addGroupChoice(u"ёлки"_s); // equal without regard to case
        session.addGroupChoice(u"Абв"_s);
        // Added choices are listed next to the table's groups, with the blank choice first.
        QCOMPARE(session.groupChoices(), (QStringList { QString(), u"Абв"_s, u"Ёлки"_s, u"G"_s, u"g"_s }));
        session.UpdateGroupList();
        // UpdateGroupList rebuilds the choices from the table's groups alone, dropping the added
        // ones.
        QCOMPARE(session.groupChoices(), (QStringList { QString(), u"G"_s, u"g"_s }));
    }

    // Each change of the filter is one filter snapshot; undo and redo give back filters and data exactly,
    // across the data edits between them.
    void filterUndoAcrossDataEdits()
    {
        ScriptedPrompts prompts;
        PlaylistSession session(prompts);
        QVERIFY(!session.openPlaylist(writeFile(abc), std::nullopt, TImportOptions()));
        TChannelTable &table = session.table();
        // Applies the filter root that afterHeaderPick derives from the current one for a header
        // pick on the given column.
        const auto pick = [&table](ColumnId column, HeaderPick::Kind kind, const QString &value) {
            applyFilter(table, *afterHeaderPick(table.filter().root(), column, { kind, value }));
        };

        pick(GridViewGroup, HeaderPick::Kind::Value, u"g"_s); // G and g alike
        QCOMPARE(shownNames(table), (QStringList { u"A"_s, u"C"_s }));
        table.SetValue(2, GridViewName, u"C2"_s);
        // AddValue adds a name-list condition to the group condition; "c2" matches the renamed C2
        // regardless of case.
        pick(GridViewName, HeaderPick::Kind::AddValue, u"c2"_s);
        QCOMPARE(shownNames(table), (QStringList { u"C2"_s }));
        table.setFilterActive(false);
        // After the base come the first pick, the rename, the second pick and the switch-off, one
        // state each.
        QCOMPARE(kinds(session.history()), u"DVFFDFF*"_s);

        // The history's own rules: a filter slot goes back to the filter before it, a data slot to the slot
        // below it, and the first step above the base to the base of its kind.
        const QString both = u"Группа = \"g\" И Название в списке (\"c2\")"_s;
        session.undo();
        QVERIFY(table.isFilterActive());
        QCOMPARE(filterText(table.filter().root()), both);
        QCOMPARE(shownNames(table), (QStringList { u"C2"_s }));
        session.undo(); // the emptied slot: the data slot below it is loaded
        QCOMPARE(filterText(table.filter().root()), both);
        session.undo();
        QCOMPARE(filterText(table.filter().root()), u"Группа = \"g\""_s);
        // C2 stays while the filters are undone, down to the base: stepping back to the base loads
        // only the base of the filter kind.
        QCOMPARE(shownNames(table), (QStringList { u"A"_s, u"C2"_s }));
        session.undo();
        QVERIFY(!table.isFilterActive());
        QVERIFY(table.filter().isEmpty());
        QCOMPARE(shownNames(table), (QStringList { u"A"_s, u"B"_s, u"C2"_s }));
        QVERIFY(!session.history().canUndo());

        session.redo();
        QCOMPARE(shownNames(table), (QStringList { u"A"_s, u"C2"_s }));
        session.redo();
        session.redo();
        QVERIFY(!session.history().canRedo());
        QCOMPARE(filterText(table.filter().root()), both);
        QVERIFY(!table.isFilterActive());
        // After redoing, the filter text is back to both conditions but is switched off, so all
        // three rows are shown with the rename kept.
        QCOMPARE(shownNames(table).size(), 3);
        QCOMPARE(table.GetValue(2, GridViewName), u"C2"_s);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
