/*
 * Drives ListCommands against a PlaylistSession whose questions and dialogs are answered by
 * ScriptedPrompts. Each test queues the answers the commands are expected to ask for, runs a
 * command, and then checks the table's names, the session's file name, its modified flag and undo
 * history. Each test ends by checking that the script was met, and prints problems() when it was
 * not. The cases cover opening from the command line or the open dialog, dropping files, New,
 * closing, and Save or Save As with their warnings about hidden rows, characters the encoding
 * cannot hold, and quotes. Shared input files are written once; a test that saves over a file
 * first makes its own copy, so m_ab stays as written for the other tests.
 */
#include "edit/listcommands.h"
#include "edit/playlistsession.h"
#include "support/scriptedprompts.h"
#include "support/testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

using Answer = Prompts::Answer;

// A session with its commands and the prompts that answer them.
struct Shell
{
    // Members are initialised in declaration order, so prompts exists before session and commands
    // take references to it, and session exists before commands.
    ScriptedPrompts prompts;
    PlaylistSession session { prompts };
    ListCommands commands { session, prompts };
};

} // namespace

class TestListCommands : public QObject
{
    Q_OBJECT

private:
    TestFiles m_files;
    // m_ab holds two entries, the second in group G. m_c holds one entry and has an upper-case
    // extension. m_text has valid playlist content but a .txt name; the expected name lists, which
    // never contain T, show that it is skipped.
    QString m_ab, m_c, m_text;

    QString writeFile(const QString &name, const QByteArray &bytes) { return m_files.write(bytes, name); }

    // Opens ab.m3u through the open command.
    void open(Shell &shell, const QString &file)
    {
        // The open dialog returns the file with encoding index 0, and default import options
        // follow.
        shell.prompts.expectOpenFile(Prompts::FileChoice { file, 0 });
        shell.prompts.expectImportOptions(TImportOptions());
        shell.commands.openList(false);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_ab = writeFile(
            u"ab.m3u"_s, "#EXTINF:-1,A\nhttp://x/a\n#EXTINF:-1 group-title=\"G\",B\nhttp://x/b\n");
        m_c = writeFile(u"c.M3U"_s, "#EXTINF:-1,C\nhttp://x/c\n");
        m_text = writeFile(u"notes.txt"_s, "#EXTINF:-1,T\nhttp://x/t\n");
    }

    // The first existing .m3u file is opened, the others added, each through the import dialog and none
    // through the open dialog; the history's base is recorded at the end.
    void commandLine()
    {
        Shell shell;
        shell.prompts.expectImportOptions(TImportOptions());
        shell.prompts.expectImportOptions(TImportOptions());
        // From these arguments the text file, the missing file and the folder are skipped. m_ab is
        // opened as the first existing playlist and m_c is added, which gives the two import
        // dialogs queued above and the names A, B, C.
        shell.commands.openCommandLine(
            { m_text, m_files.path(u"missing.m3u"_s), m_ab, QFileInfo(m_ab).path(), m_c });
        QCOMPARE(shownNames(shell.session.table()), (QStringList { u"A"_s, u"B"_s, u"C"_s }));
        QCOMPARE(shell.session.fileName(), m_ab);
        QVERIFY(shell.prompts.openDialogEncodings().isEmpty());
        // An undo index of 2 with a view state at the bottom, and nothing left to undo, shows that
        // the loading itself cannot be undone.
        QCOMPARE(shell.session.history().undoIndex(), 2);
        QCOMPARE(shell.session.history().undoStates()[0].kind, ukView);
        QVERIFY(!shell.session.history().canUndo());
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    void cancelledDialogsChangeNothing()
    {
        Shell shell;
        open(shell, m_ab);
        // A cancelled open dialog.
        shell.prompts.expectOpenFile(std::nullopt);
        shell.commands.openList(true);
        // Here a file and encoding index 3 are chosen, but the import dialog is cancelled.
        shell.prompts.expectOpenFile(Prompts::FileChoice { m_c, 3 });
        shell.prompts.expectImportOptions(std::nullopt);
        shell.commands.openList(true);
        QCOMPARE(shownNames(shell.session.table()), (QStringList { u"A"_s, u"B"_s }));
        QVERIFY(!shell.session.isModified());
        // The encoding chosen in the dialog is offered again next time, also when the command went no
        // further.
        shell.prompts.expectOpenFile(std::nullopt);
        shell.commands.openList(false);
        // Traced: the first dialog and both dialogs of openList(true) were offered index 0, and
        // the last dialog is offered the 3 picked before the import dialog was cancelled.
        QCOMPARE(shell.prompts.openDialogEncodings(), (QList<int> { 0, 0, 0, 3 }));
        // Each open dialog starts in the folder of the list's file.
        QCOMPARE(shell.prompts.openDialogCurrentFiles(), (QStringList { QString(), m_ab, m_ab, m_ab }));
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    void unreadableFile()
    {
        Shell shell;
        // The path is never written, so the read fails once the import options have been given;
        // the scripted message naming the file answers the error.
        shell.prompts.expectOpenFile(Prompts::FileChoice { m_files.path(u"gone.m3u"_s), 0 });
        shell.prompts.expectImportOptions(TImportOptions());
        shell.prompts.expect(u"gone.m3u"_s);
        shell.commands.openList(false);
        // A failed open leaves the session without a file name.
        QCOMPARE(shell.session.fileName(), QString());
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    void openWhileModified_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("cancel keeps the list") << Answer::Cancel << QStringList { u"A"_s, u"edited"_s };
        QTest::newRow("no replaces it") << Answer::No << QStringList { u"C"_s };
        QTest::newRow("yes saves, then replaces it") << Answer::Yes << QStringList { u"C"_s };
    }

    void openWhileModified()
    {
        QFETCH(Answer, answer);
        QFETCH(QStringList, names);
        // A copy is used because the Yes row saves the list back to its own file, and m_ab must
        // stay unchanged.
        const QString copy = writeFile(u"copy.m3u"_s, TestFiles::read(m_ab));
        Shell shell;
        open(shell, copy);
        // Renaming row 1 marks the list as modified, so Open must ask about saving first.
        shell.session.table().SetValue(1, GridViewName, u"edited"_s);
        shell.prompts.expect(u"Имеются несохранённые изменения, сохранить?"_s, answer);
        // Yes saves through the plain Save path, which asks for export options before the list is
        // replaced.
        if (answer == Answer::Yes)
            shell.prompts.expectExportOptions(false);
        if (answer != Answer::Cancel) {
            shell.prompts.expectOpenFile(Prompts::FileChoice { m_c, 0 });
            shell.prompts.expectImportOptions(TImportOptions());
        }
        shell.commands.openList(false);
        QCOMPARE(shownNames(shell.session.table()), names);
        // The edit reaches the file only when the user chose to save it.
        QCOMPARE(TestFiles::read(copy).contains("edited"), answer == Answer::Yes);
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    // Into an empty table a drop reads every file, asks nothing, and makes the first the current file;
    // the list counts as modified.
    void dropOnEmptyTable()
    {
        Shell shell;
        // The base is recorded before the drop; canUndo() stays false afterwards, so the dropped
        // rows are not offered as an undo step.
        shell.session.recordBase();
        // Only one import dialog is queued, although m_ab and m_c are both read: the whole drop
        // asks once.
        shell.prompts.expectImportOptions(TImportOptions());
        shell.commands.dropFiles({ m_text, m_ab, m_c });
        QCOMPARE(shownNames(shell.session.table()), (QStringList { u"A"_s, u"B"_s, u"C"_s }));
        QCOMPARE(shell.session.fileName(), m_ab);
        QVERIFY(shell.session.isModified());
        QVERIFY(!shell.session.history().canUndo());
        // An empty choice, then G, which came from B's group-title.
        QCOMPARE(shell.session.groupChoices(), (QStringList { QString(), u"G"_s }));
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    void dropOnFullTable_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("renamed");
        QTest::newRow("no adds") << Answer::No << QStringList { u"A"_s, u"B"_s, u"C"_s } << false;
        QTest::newRow("yes opens") << Answer::Yes << QStringList { u"C"_s } << true;
    }

    void dropOnFullTable()
    {
        QFETCH(Answer, answer);
        QFETCH(QStringList, names);
        QFETCH(bool, renamed);
        Shell shell;
        open(shell, m_ab);
        // The question comes only because the table already holds A and B. Yes replaces the list
        // with m_c and takes its name; No appends C and keeps m_ab as the file.
        shell.prompts.expect(u"Хотите открыть лист вместо добавления к текущему?"_s, answer);
        shell.prompts.expectImportOptions(TImportOptions());
        shell.commands.dropFiles({ m_c });
        QCOMPARE(shownNames(shell.session.table()), names);
        QCOMPARE(shell.session.fileName(), renamed ? m_c : m_ab);
        QVERIFY(shell.session.isModified());
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    void replacingAnEmptyListAsksNothing_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("drop") << true;
        QTest::newRow("open") << false;
    }

    // After New the empty list counts as modified, but there is nothing to lose: neither a drop nor Open
    // asks to save it.
    void replacingAnEmptyListAsksNothing()
    {
        QFETCH(bool, drop);
        Shell shell;
        open(shell, m_ab);
        // New right after an unmodified open queues no question, so none may be asked.
        shell.commands.newList();
        QVERIFY(shell.session.isModified());
        if (drop) {
            shell.prompts.expectImportOptions(TImportOptions());
            shell.commands.dropFiles({ m_c });
        } else {
            open(shell, m_c);
        }
        QCOMPARE(shownNames(shell.session.table()), QStringList { u"C"_s });
        QCOMPARE(shell.session.fileName(), m_c);
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    // A dropped file that cannot be read ends the reading; the steps of the end still run (the duplicate
    // check first), and the error comes last.
    void dropWithAnUnreadableFile()
    {
        // twin shares A's address under another name, so the duplicate check removes it and leaves
        // a count of 1.
        const QString twin = writeFile(u"twin.m3u"_s, "#EXTINF:-1,A2\nhttp://x/a\n");
        const QString missing = m_files.path(u"missing.m3u"_s);
        Shell shell;
        TImportOptions options;
        options.impReformat = false;
        shell.prompts.expectImportOptions(options);
        shell.prompts.expect(u"Хотите удалить дубликаты?"_s, Answer::Yes);
        shell.prompts.expect(u"Удалено дублей: 1"_s);
        shell.prompts.expect(u"missing.m3u"_s);
        // The missing file stops the reading, so m_c is never read and C is absent from the
        // result.
        shell.commands.dropFiles({ m_ab, twin, missing, m_c });
        QCOMPARE(shownNames(shell.session.table()), (QStringList { u"A"_s, u"B"_s }));
        QCOMPARE(shell.session.fileName(), m_ab);
        QVERIFY(shell.session.isModified());
        // The table has left its updating state even though the reading ended with an error.
        QVERIFY(!shell.session.table().isUpdating());
        QVERIFY(!shell.session.history().canUndo());
        QCOMPARE(shell.session.groupChoices(), (QStringList { QString(), u"G"_s }));
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    void dropCancelledAtTheImportDialog()
    {
        Shell shell;
        shell.prompts.expectImportOptions(std::nullopt);
        shell.commands.dropFiles({ m_ab });
        QCOMPARE(shell.session.table().RecordCount(), 0);
        QCOMPARE(shell.session.fileName(), QString());
        // No import dialog is queued, so a drop holding only the .txt file must not ask for one.
        shell.commands.dropFiles({ m_text });
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    // New forgets the file: the next Save asks for a name.
    void newAfterOpen()
    {
        Shell shell;
        open(shell, m_ab);
        shell.commands.newList();
        QCOMPARE(shell.session.table().RecordCount(), 0);
        QCOMPARE(shell.session.fileName(), QString());
        QVERIFY(shell.session.isModified());
        // With no file name, Save opens the save dialog; it is cancelled, so save() returns false.
        shell.prompts.expectSaveFile({ std::nullopt, 0 });
        QVERIFY(!shell.commands.save(false));
        QCOMPARE(shell.prompts.saveDialogs(), (QList<std::pair<QString, int>> { { QString(), 0 } }));
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    void newWithUnsavedChanges_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("cancel (or closing the box) keeps the list") << Answer::Cancel << 1;
        QTest::newRow("no clears it") << Answer::No << 0;
        QTest::newRow("yes, save not completed, keeps it") << Answer::Yes << 1;
    }

    // A modified list is cleared only when the user declines to save it or the save completed.
    void newWithUnsavedChanges()
    {
        QFETCH(Answer, answer);
        QFETCH(int, rowsLeft);
        Shell shell;
        // One appended row makes the list modified without giving it a file.
        shell.session.table().AppendRecord();
        // Kept to show that a list which is not cleared also keeps its undo position.
        const int undoIndex = shell.session.history().undoIndex();
        shell.prompts.expect(u"Имеются несохранённые изменения, сохранить?"_s, answer);
        if (answer == Answer::Yes)
            shell.prompts.expectSaveFile({ std::nullopt, 0 });
        shell.commands.newList();
        QCOMPARE(shell.prompts.questions().constFirst().buttons, Prompts::Buttons::YesNoCancel);
        QCOMPARE(shell.session.table().RecordCount(), rowsLeft);
        if (rowsLeft > 0)
            QCOMPARE(shell.session.history().undoIndex(), undoIndex);
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    void closing_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<bool>("closes");
        QTest::newRow("cancel") << Answer::Cancel << false << false;
        QTest::newRow("no") << Answer::No << false << true;
        QTest::newRow("yes, saved") << Answer::Yes << true << true;
        QTest::newRow("yes, save failed") << Answer::Yes << false << false;
    }

    void closing()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, saveSucceeds);
        QFETCH(bool, closes);
        Shell shell;
        // A fresh, unmodified session closes without asking anything.
        QVERIFY(shell.commands.mayClose());
        shell.session.table().AppendRecord();
        shell.prompts.expect(u"Имеются несохранённые изменения!\r\nХотите сохранить?"_s, answer);
        if (answer == Answer::Yes) {
            // A folder that does not exist makes the write fail, so the failure message is
            // scripted instead of the count.
            const QString target = saveSucceeds ? m_files.path(u"closing.m3u"_s) : u"/nonexistent/x.m3u"_s;
            shell.prompts.expectSaveFile({ target, 0 });
            shell.prompts.expectExportOptions(true);
            shell.prompts.expect(saveSucceeds ? u"Выгружено записей: 1"_s : u"Не удалось записать файл"_s);
        }
        QCOMPARE(shell.commands.mayClose(), closes);
        // Only a completed save clears the modified flag.
        QCOMPARE(shell.session.isModified(), !(answer == Answer::Yes && saveSucceeds));
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    // Save writes to the opened file with no dialog and no count; Save As asks, shows the export dialog
    // and counts, and its encoding stays chosen for the following Saves.
    void saveAndSaveAs()
    {
        const QString copy = writeFile(u"saved.m3u"_s, TestFiles::read(m_ab));
        Shell shell;
        open(shell, copy);
        shell.session.table().SetValue(0, GridViewName, u"Я"_s);
        shell.prompts.expectExportOptions(false);
        QVERIFY(shell.commands.save(false));
        QVERIFY(!shell.session.isModified());
        // The plain Save rewrites the LF input as a file with an #EXTM3U header and CR LF line
        // endings, with the new name in row 0.
        QCOMPARE(TestFiles::read(copy),
            "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,\xD0\xAF\r\nhttp://x/a\r\n"
            "#EXTINF:-1 group-title=\"G\",B\r\nhttp://x/b\r\n");

        const QString other = m_files.path(u"other.m3u"_s);
        TExportOptions noGroup;
        noGroup.expGroup = false;
        // Save As picks the new file with encoding index 3, and the export dialog returns options
        // without groups.
        shell.prompts.expectSaveFile({ other, 3 });
        shell.prompts.expectExportOptions(true, noGroup);
        shell.prompts.expect(u"Выгружено записей: 2"_s);
        QVERIFY(shell.commands.save(true));
        QCOMPARE(shell.session.fileName(), other);
        QVERIFY(TestFiles::read(other).startsWith("\xFF\xFE#\0E\0X\0T\0M\0"
                                                  "3\0U\0\r\0\n\0"_ba));

        shell.session.table().SetValue(1, GridViewName, u"Б"_s);
        // The following plain Save is scripted with the same options and still writes the encoding
        // picked in Save As, as the check below shows.
        shell.prompts.expectExportOptions(false, noGroup);
        QVERIFY(shell.commands.save(false));
        QVERIFY(TestFiles::read(other).contains("\x11\x04\r\0\n\0"_ba)); // Б in UTF-16LE, then CR LF
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    // The encoding picked in a cancelled save dialog is kept; it is offered again next time.
    void cancelledSaveDialogKeepsItsEncoding()
    {
        Shell shell;
        // The first dialog is cancelled after index 5 was picked; the second dialog, recorded
        // last, is offered that 5 again.
        shell.prompts.expectSaveFile({ std::nullopt, 5 });
        QVERIFY(!shell.commands.save(true));
        shell.prompts.expectSaveFile({ std::nullopt, 5 });
        QVERIFY(!shell.commands.save(true));
        QCOMPARE(shell.prompts.saveDialogs().last().second, 5);
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    void filterWarning_data()
    {
        QTest::addColumn<bool>("hides");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("hides rows, cancel") << true << Answer::Cancel << false;
        QTest::newRow("hides rows, yes") << true << Answer::Yes << true;
        QTest::newRow("hides nothing: no question") << false << Answer::Yes << true;
    }

    void filterWarning()
    {
        QFETCH(bool, hides);
        QFETCH(Answer, answer);
        QFETCH(bool, written);
        const QString copy = writeFile(u"filtered.m3u"_s, TestFiles::read(m_ab));
        Shell shell;
        open(shell, copy);
        TChannelTable &table = shell.session.table();
        // Equal B hides A. Like % matches every name, so that filter is active but hides nothing,
        // and no question may be asked.
        table.setFilterRoot(FilterNode::condition(
            GridViewName, hides ? FilterOperator::Equal : FilterOperator::Like, { hides ? u"B"_s : u"%"_s }));
        table.setFilterActive(true);
        if (hides)
            shell.prompts.expect(u"Только видимые записи будут сохранены в файл.\r\nПродолжить?"_s, answer);
        if (written)
            shell.prompts.expectExportOptions(false);
        QCOMPARE(shell.commands.save(false), written);
        // A's address vanishes from the file only when a filtered save was written.
        QCOMPARE(TestFiles::read(copy).contains("http://x/a"), !(hides && written));
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    void lossWarning_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("cancel writes nothing") << Answer::Cancel;
        QTest::newRow("yes writes question marks") << Answer::Yes;
    }

    void lossWarning()
    {
        QFETCH(Answer, answer);
        // The answer's number goes into the file name, so the two rows write to separate targets.
        const QString target = m_files.path(u"ascii-%1.m3u"_s.arg(int(answer)));
        Shell shell;
        open(shell, m_ab);
        // The six Cyrillic letters in one record are what the scripted warning counts once
        // encoding index 2 is chosen: 6 characters in 1 record.
        shell.session.table().SetValue(0, GridViewName, u"Первый"_s);
        shell.prompts.expectSaveFile({ target, 2 });
        shell.prompts.expectExportOptions(true);
        shell.prompts.expect(
            u"Выбранная кодировка не может передать\r\nсимволов:\u00A06 (записей:\u00A01).\r\nОни будут "
            u"заменены знаком «?».\r\nПродолжить?"_s,
            answer);
        if (answer == Answer::Yes)
            shell.prompts.expect(u"Выгружено записей: 2"_s);
        QCOMPARE(shell.commands.save(true), answer == Answer::Yes);
        // On Cancel the target file is never created.
        QCOMPARE(QFile::exists(target), answer == Answer::Yes);
        // Cancelled before anything was written: Save goes on writing to the list's own file.
        QCOMPARE(shell.session.fileName(), answer == Answer::Yes ? target : m_ab);
        if (answer == Answer::Yes)
            QVERIFY(TestFiles::read(target).contains("#EXTINF:-1,??????\r\n"));
        // Only the completed save clears the modified flag.
        QCOMPARE(shell.session.isModified(), answer != Answer::Yes);
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }

    void quoteWarning_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("cancel writes nothing") << Answer::Cancel;
        QTest::newRow("yes writes apostrophes") << Answer::Yes;
    }

    void quoteWarning()
    {
        QFETCH(Answer, answer);
        const QString target = m_files.path(u"quotes-%1.m3u"_s.arg(int(answer)));
        Shell shell;
        // The group value contains double quotes, and the export writes it as a quoted group-title
        // attribute; the warning counts 1 such value, and on Yes the quotes become apostrophes.
        open(shell, writeFile(u"quotes.m3u"_s, "#EXTINF:-1,A\n#EXTGRP:a \"b\"\nhttp://x/a\n"));
        shell.prompts.expectSaveFile({ target, 0 });
        shell.prompts.expectExportOptions(true);
        shell.prompts.expect(
            u"Значений атрибутов с двойными кавычками: 1. Кавычки будут заменены апострофами. Продолжить?"_s,
            answer);
        if (answer == Answer::Yes)
            shell.prompts.expect(u"Выгружено записей: 1"_s);
        QCOMPARE(shell.commands.save(true), answer == Answer::Yes);
        QCOMPARE(QFile::exists(target), answer == Answer::Yes);
        if (answer == Answer::Yes)
            QVERIFY(TestFiles::read(target).contains("#EXTINF:-1 group-title=\"a 'b'\",A\r\n"));
        QVERIFY2(shell.prompts.isSatisfied(), qPrintable(shell.prompts.problems()));
    }
};

QTEST_GUILESS_MAIN(TestListCommands)
#include "tst_listcommands.moc"
