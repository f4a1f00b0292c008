/*
 * Drives the main window through MainWindowFixture: each slot builds its own fixture, usually
 * shows and activates it, opens playlists from UiFixtureFiles, then acts through tool actions,
 * keys, mouse clicks, drops or closing. Questions go through the fixture's prompts object: a test
 * queues each expected question, options dialog or save dialog with its answer, and isSatisfied
 * with problems then reports any queued item not asked or anything asked but not queued. Some
 * slots build a QtPrompts on a settings file in a QTemporaryDir, use whenModal to act on the
 * dialog it opens, and make a second QtPrompts on the same file to see what a restart keeps.
 * Results are read from the table, the status texts, the enabled state of actions and the undo
 * index.
 */
#include "app/channelitemmodel.h"
#include "app/filenamepanel.h"
#include "app/qtprompts.h"
#include "dialogs/tfrmexportset.h"
#include "dialogs/tfrmimportset.h"
#include "support/mainwindowfixture.h"
#include "support/modaldialogs.h"
#include "support/testfiles.h"
#include "version.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <QXmlStreamReader>
#include <array>

using namespace Qt::StringLiterals;
using namespace kanaleya;

using Answer = Prompts::Answer;

class TestUiMainWindow : public QObject
{
    Q_OBJECT

private:
    // Shared test files under data/ui and only read: first gives three rows, second two, and text
    // is not a playlist and is skipped, which is how the command line reaches 5 records.
    const UiFixtureFiles m_files { QFINDTESTDATA("data/ui") };

    // The first row's name edited through the model, as the grid's editors store it.
    static void editName(MainWindowFixture &fixture, const QString &text)
    {
        // Goes through setData as a committed editor does, so each call is one undo step;
        // undoRedoKeys relies on three calls making three steps. A failing QVERIFY here returns
        // only from this helper, and the test is marked failed.
        ChannelItemModel *model = fixture.grid().channelModel();
        QVERIFY(model->setData(model->index(0, GridViewName), text));
    }

    static QString nameAt(const MainWindowFixture &fixture, int row)
    {
        // Reads the record that view row points at, via ViewRecordIndex, not the record with the
        // same number.
        return fixture.table().GetValue(fixture.table().ViewRecordIndex(row), GridViewName);
    }

private Q_SLOTS:
    // Only New, Open, List properties and About start enabled: each of the others needs rows or a
    // change.
    void toolButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("new") << u"btnNew"_s << u"Создать новый лист"_s << true;
        QTest::newRow("open") << u"btnOpenList"_s << u"Открыть лист"_s << true;
        QTest::newRow("add") << u"btnAddList"_s << u"Добавить лист"_s << false;
        QTest::newRow("save") << u"btnSave"_s << u"Сохранить лист"_s << false;
        QTest::newRow("save as") << u"btnSaveAs"_s << u"Сохранить лист как..."_s << false;
        QTest::newRow("find") << u"btnFind"_s << u"Найти"_s << false;
        QTest::newRow("replace") << u"btnReplace"_s << u"Заменить"_s << false;
        QTest::newRow("undo") << u"btnUndo"_s << u"Отменить"_s << false;
        QTest::newRow("redo") << u"btnRedo"_s << u"Вернуть"_s << false;
        QTest::newRow("list properties") << u"btnListProperties"_s << u"Свойства листа"_s << true;
        QTest::newRow("about") << u"btnAbout"_s << u"О программе"_s << true;
    }

    // Each tool button shows its icon and its hint; at start only the commands that need no rows work.
    void toolButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, hint);
        QFETCH(bool, enabled);
        MainWindowFixture fixture;
        // An empty command line puts the window in its start state without showing it.
        fixture.main().processCommandLine({});
        QAction *action = fixture.action(button);
        QCOMPARE(action->isEnabled(), enabled);
        auto *toolButton
            = qobject_cast<QToolButton *>(fixture.main().findChild<QToolBar *>()->widgetForAction(action));
        QVERIFY(toolButton);
        QCOMPARE(toolButton->toolTip(), hint);
        QVERIFY(!toolButton->icon().isNull());
    }

    // No arguments: an empty list, every count at 0, no question; the buttons in their groups.
    void startUp()
    {
        MainWindowFixture fixture;
        fixture.main().processCommandLine({});
        // An empty appVersion would let the title comparison pass on the bare prefix alone; this
        // rules that out.
        QVERIFY(QByteArrayView(appVersion).size() > 0);
        QCOMPARE(fixture.main().windowTitle(), u"Каналея, вер. "_s + QString::fromLatin1(appVersion));
        QCOMPARE(fixture.main().statusTexts(),
            (QStringList { u"Всего записей: 0"_s, u"Отображено: 0"_s, u"Выделено: 0"_s, QString() }));
        QCOMPARE(fixture.grid().model()->rowCount(), 0);
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
        // Separators are written as "|", so the expected string also fixes the separator before
        // btnNew and where each group ends.
        QStringList layout;
        for (const QAction *action : fixture.main().findChild<QToolBar *>()->actions())
            layout.append(action->isSeparator() ? u"|"_s : action->objectName());
        QCOMPARE(layout.join(u' '),
            u"| btnNew | btnOpenList | btnAddList | btnSave btnSaveAs | btnFind btnReplace "
            u"| btnUndo btnRedo | btnListProperties | btnAbout"_s);
    }

    void commandLine()
    {
        MainWindowFixture fixture;
        QVERIFY(fixture.showAndActivate());
        // Two import-options answers for three paths: the text file is skipped without a question,
        // the two playlists each take one.
        fixture.prompts.expectImportOptions(TImportOptions());
        fixture.prompts.expectImportOptions(TImportOptions());
        fixture.main().processCommandLine({ m_files.first, m_files.text, m_files.second });
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
        // Command-line files are opened without asking for an encoding.
        QVERIFY(fixture.prompts.openDialogEncodings().isEmpty());
        QCOMPARE(fixture.table().RecordCount(), 5);
        QCOMPARE(fixture.main().statusTexts(),
            (QStringList { u"Всего записей: 5"_s, u"Отображено: 5"_s, u"Выделено: 0"_s,
                QDir::toNativeSeparators(m_files.first) }));
        auto *panel = fixture.main().findChild<FileNamePanel *>();
        QVERIFY(panel);
        QCOMPARE(panel->shownText(), QDir::toNativeSeparators(m_files.first));
        // The added playlist is a change of data: the list counts as modified, with nothing to undo.
        for (const QString &on :
            { u"btnAddList"_s, u"btnSave"_s, u"btnSaveAs"_s, u"btnFind"_s, u"btnReplace"_s })
            QVERIFY2(fixture.enabled(on), qPrintable(on));
        for (const QString &off : { u"btnUndo"_s, u"btnRedo"_s })
            QVERIFY2(!fixture.enabled(off), qPrintable(off));
    }

    // The command line waits until the window is on the screen: its import dialogs are centred over it.
    void commandLineWaitsForTheWindow()
    {
        MainWindowFixture fixture;
        fixture.main().processCommandLineWhenPlaced({ m_files.first });
        // One event-loop pass while the window is still hidden imports nothing: the file waits for
        // the window to be placed.
        QCoreApplication::processEvents();
        QCOMPARE(fixture.table().RecordCount(), 0);
        fixture.prompts.expectImportOptions(MainWindowFixture::plainImport());
        QVERIFY(fixture.showAndActivate());
        // The import runs from the event loop after the window appears, so the count is polled
        // rather than read once.
        QTRY_COMPARE(fixture.table().RecordCount(), 3);
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
        // The import leaves the history at index 2; editUndoRedo reaches 3 from the same state
        // with one edit.
        QCOMPARE(fixture.undoIndex(), 2);
    }

    // A cell edited in its editor is one undo step; the tool buttons take it back and bring it again.
    void editUndoRedo()
    {
        MainWindowFixture fixture;
        QVERIFY(fixture.showAndActivate());
        fixture.open(m_files.first);
        GridView &grid = fixture.grid();
        const QModelIndex cell = grid.model()->index(1, GridViewAddr);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        // A single click only makes the cell current; the double click next opens the QLineEdit
        // editor.
        QVERIFY(!grid.indexWidget(cell)); // the click that makes a cell current opens no editor
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(cell));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, u"http://y/2"_s);
        // Typing changes only the editor; the table keeps its old value until Return commits it.
        QCOMPARE(fixture.table().GetValue(1, GridViewAddr), u"http://x/2"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(fixture.table().GetValue(1, GridViewAddr), u"http://y/2"_s);
        // One committed edit moves the undo index from 2 to 3.
        QCOMPARE(fixture.undoIndex(), 3);
        QVERIFY(fixture.enabled(u"btnSave"_s));
        QVERIFY(fixture.enabled(u"btnUndo"_s));
        QVERIFY(!fixture.enabled(u"btnRedo"_s));

        auto *bar = fixture.main().findChild<QToolBar *>();
        // Clicks the tool bar's widget for the action rather than calling trigger, so the button
        // path itself is tested.
        QTest::mouseClick(bar->widgetForAction(fixture.action(u"btnUndo"_s)), Qt::LeftButton);
        QCOMPARE(fixture.table().GetValue(1, GridViewAddr), u"http://x/2"_s);
        // After one undo there is nothing left to undo, since the opened file is not an undo step,
        // yet Save stays enabled: the list still counts as changed.
        QVERIFY(!fixture.enabled(u"btnUndo"_s));
        QVERIFY(fixture.enabled(u"btnRedo"_s));
        QVERIFY(fixture.enabled(u"btnSave"_s));
        // The model shows the undone value too, not only the table.
        QCOMPARE(grid.model()->index(1, GridViewAddr).data().toString(), u"http://x/2"_s);

        QTest::mouseClick(bar->widgetForAction(fixture.action(u"btnRedo"_s)), Qt::LeftButton);
        QCOMPARE(fixture.table().GetValue(1, GridViewAddr), u"http://y/2"_s);
        QVERIFY(fixture.enabled(u"btnUndo"_s));
        QVERIFY(!fixture.enabled(u"btnRedo"_s));
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
    }

    // A window destroyed while a cell is edited stores the edit the way closing does, and frees the grid
    // before the list it shows.
    void destroyedWhileEditing()
    {
        MainWindowFixture fixture;
        QVERIFY(fixture.showAndActivate());
        fixture.open(m_files.first);
        GridView &grid = fixture.grid();
        const QModelIndex cell = grid.model()->index(0, GridViewLogo);
        grid.setFocus();
        // Focus, current cell and edit are set in this order so the editor opens with the keyboard
        // focus, which 404 checks.
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(cell));
        QVERIFY(editor);
        QVERIFY(editor->hasFocus());
        QTest::keyClicks(editor, u"logo.png"_s);
        // The spy is made before the window goes, so the store done while it is destroyed is
        // counted.
        QSignalSpy stored(&fixture.table(), &TChannelTable::dataChanged);
        fixture.window.reset();
        // Exactly one dataChanged: the typed logo is stored once, and the settings file at 409 is
        // written as on close.
        QCOMPARE(stored.size(), 1);
        QVERIFY(QFile::exists(fixture.settingsFile()));
    }

    void undoRedoKeys_data()
    {
        QTest::addColumn<bool>("undoFirst");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("atPress");
        QTest::addColumn<bool>("released");
        QTest::addColumn<Qt::KeyboardModifiers>("atRelease");
        QTest::addColumn<QString>("name");
        // The three edits leave the name at "two"; one undo step gives "one"; undoFirst takes two
        // steps back to "zero", from which one redo gives "one".
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        const int z = Qt::Key_Z;
        const int y = Qt::Key_Y;
        QTest::newRow("Ctrl+Z undoes one step") << false << z << ctrl << true << ctrl << u"one"_s;
        // Only the modifiers at the press decide: Ctrl let go or Shift added before the release
        // still acts, while Shift or Alt at the press, Ctrl only at the release, or no release at
        // all leave the name unchanged.
        QTest::newRow("Ctrl let go before Z") << false << z << ctrl << true << none << u"one"_s;
        QTest::newRow("Shift added before Z is let go")
            << false << z << ctrl << true << ctrlShift << u"one"_s;
        QTest::newRow("Ctrl+Z pressed, not released") << false << z << ctrl << false << none << u"two"_s;
        QTest::newRow("Ctrl+Shift+Z") << false << z << ctrlShift << true << ctrlShift << u"two"_s;
        QTest::newRow("Ctrl+Alt+Z") << false << z << ctrlAlt << true << ctrlAlt << u"two"_s;
        QTest::newRow("Z alone") << false << z << none << true << none << u"two"_s;
        QTest::newRow("Z alone, Ctrl down at the release") << false << z << none << true << ctrl << u"two"_s;
        QTest::newRow("Ctrl+Y redoes one step") << true << y << ctrl << true << ctrl << u"one"_s;
        QTest::newRow("Ctrl let go before Y") << true << y << ctrl << true << none << u"one"_s;
        QTest::newRow("Ctrl+Shift+Y") << true << y << ctrlShift << true << ctrlShift << u"zero"_s;
        QTest::newRow("Ctrl+Y pressed, not released") << true << y << ctrl << false << none << u"zero"_s;
    }

    // The shortcuts act on the letter's release, once, whichever control has the focus, when Ctrl alone
    // was held as the letter went down.
    void undoRedoKeys()
    {
        QFETCH(bool, undoFirst);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, atPress);
        QFETCH(bool, released);
        QFETCH(Qt::KeyboardModifiers, atRelease);
        QFETCH(QString, name);
        MainWindowFixture fixture;
        QVERIFY(fixture.showAndActivate());
        fixture.open(m_files.first);
        editName(fixture, u"zero"_s);
        editName(fixture, u"one"_s);
        editName(fixture, u"two"_s);
        if (undoFirst) {
            fixture.action(u"btnUndo"_s)->trigger();
            fixture.action(u"btnUndo"_s)->trigger();
        }
        fixture.grid().setFocus();
        QCOMPARE(QApplication::focusWidget(), &fixture.grid());
        // Keys go to the window's QWindow, so the application delivers them to the focus widget,
        // here the grid, as real keys are.
        QTest::keyPress(fixture.main().windowHandle(), Qt::Key(key), atPress);
        if (released)
            QTest::keyRelease(fixture.main().windowHandle(), Qt::Key(key), atRelease);
        QCOMPARE(nameAt(fixture, 0), name);
        // Redo is enabled after any step back; only the untouched "two" leaves nothing to redo.
        QCOMPARE(fixture.enabled(u"btnRedo"_s), name != u"two"_s);
    }

    // While a cell editor is open, Ctrl+Z takes back the typing in the editor and leaves the list's
    // history alone.
    void undoKeyInAnEditor_data()
    {
        QTest::addColumn<ColumnId>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("plain") << GridViewAddr << u"http://y"_s;
        QTest::newRow("drop-down") << GridViewGroup << u"Sport"_s;
        QTest::newRow("spin") << GridViewLangIdx << u"5"_s;
    }

    void undoKeyInAnEditor()
    {
        QFETCH(ColumnId, column);
        QFETCH(QString, typed);
        MainWindowFixture fixture;
        QVERIFY(fixture.showAndActivate());
        fixture.open(m_files.first);
        // An edit first gives the list a step that a wrongly routed Ctrl+Z would take back, which
        // 511 and 512 would then show.
        editName(fixture, u"edited"_s);
        const int undoIndex = fixture.undoIndex();
        GridView &grid = fixture.grid();
        const QModelIndex cell = grid.model()->index(0, column);
        const QString before = cell.data().toString();
        grid.setFocus();
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        const QPointer<QWidget> editor = grid.indexWidget(cell);
        QVERIFY(editor);
        // The drop-down and spin editors hold a QLineEdit as a child, while the plain editor is a
        // QLineEdit itself.
        QPointer<QLineEdit> line = editor->findChild<QLineEdit *>();
        if (!line)
            line = qobject_cast<QLineEdit *>(editor);
        QVERIFY(line);
        QVERIFY(editor->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == editor);
        line->selectAll();
        // Typed into whatever has the focus inside the editor, as a user's keys would be.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QCOMPARE(line->text(), typed);
        QTest::keyPress(fixture.main().windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyRelease(fixture.main().windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(line);
        // The same editor is still open, so Ctrl+Z neither closed nor committed it.
        QCOMPARE(grid.indexWidget(cell), editor.data());
        QVERIFY(line->text() != typed);
        QCOMPARE(nameAt(fixture, 0), u"edited"_s);
        QCOMPARE(fixture.undoIndex(), undoIndex);
        QCOMPARE(fixture.table().GetValue(0, column), before);
    }

    // Ctrl+S saves only while Save is enabled: an unchanged list asks and writes nothing.
    void saveKey()
    {
        // Saves go to a copy in a temporary directory, so the shared test file is never
        // overwritten.
        QTemporaryDir dir;
        const QString copy = dir.filePath(u"copy.m3u"_s);
        QVERIFY(QFile::copy(m_files.first, copy));
        MainWindowFixture fixture;
        QVERIFY(fixture.showAndActivate());
        fixture.open(copy);
        fixture.grid().setFocus();
        QWindow *window = fixture.main().windowHandle();
        // With an unchanged list Ctrl+S must ask nothing: any question here would find nothing
        // queued and make isSatisfied fail.
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));

        editName(fixture, u"Сохранён"_s);
        // Ctrl+Shift+S is not the save shortcut: with no save dialog queued, any question it asked
        // would fail the check.
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
        // A save to the current file takes the export options without showing the dialog, hence
        // the false.
        fixture.prompts.expectExportOptions(false);
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
        // The edited name ends its line, written in UTF-8 with CRLF.
        QVERIFY(TestFiles::read(copy).contains(u",Сохранён\r\n"_s.toUtf8()));
        // A completed save clears the changed state, so Save is disabled again.
        QVERIFY(!fixture.enabled(u"btnSave"_s));
    }

    void drops_data()
    {
        QTest::addColumn<bool>("asEvent");
        QTest::addColumn<bool>("full");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("currentIsFirst");
        const QStringList all { u"Первый"_s, u"Незнакомый"_s, u"культура hd"_s, u"Вести"_s, u"Матч"_s };
        // Each case runs twice: as a real drag-enter and drop event pair, and as a direct
        // WMDropFiles call.
        for (const bool asEvent : { false, true }) {
            const char *way = asEvent ? "event" : "call";
            QTest::addRow("%s: empty table, no question", way)
                << asEvent << false << Answer::Yes << all << true;
            QTest::addRow("%s: full table, No adds", way)
                << asEvent << true << Answer::No << QStringList { u"Вести"_s, u"Матч"_s } + all << false;
            QTest::addRow("%s: full table, Yes opens", way) << asEvent << true << Answer::Yes << all << true;
        }
    }

    // Dropped playlists are read in their order, other files skipped; the list counts as modified.
    void drops()
    {
        QFETCH(bool, asEvent);
        QFETCH(bool, full);
        QFETCH(Answer, answer);
        QFETCH(QStringList, names);
        QFETCH(bool, currentIsFirst);
        MainWindowFixture fixture;
        QVERIFY(fixture.showAndActivate());
        fixture.main().processCommandLine({});
        if (full) {
            fixture.open(m_files.second);
            fixture.prompts.expect(u"Хотите открыть лист вместо добавления к текущему?"_s, answer);
        }
        fixture.prompts.expectImportOptions(MainWindowFixture::plainImport());
        const QStringList paths { m_files.text, m_files.first, m_files.second };
        if (asEvent) {
            QMimeData data;
            QList<QUrl> urls;
            for (const QString &path : paths)
                urls.append(QUrl::fromLocalFile(path));
            data.setUrls(urls);
            const QPointF at = QPointF(fixture.grid().mapTo(&fixture.main(), QPoint(20, 40)));
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&fixture.main(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&fixture.main(), &drop);
            QVERIFY(drop.isAccepted());
            // Right after the drop the table is unchanged: the question and the imports run later
            // from the event loop, which QTRY_VERIFY waits for.
            QCOMPARE(fixture.table().RecordCount(), full ? 2 : 0); // nothing is asked before the drag ends
            QTRY_VERIFY(fixture.prompts.isSatisfied());
        } else {
            fixture.main().WMDropFiles(paths);
        }
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
        QCOMPARE(::names(fixture.table()), names);
        const QString current = QDir::toNativeSeparators(currentIsFirst ? m_files.first : m_files.second);
        // Status field 3 is the current file: the first dropped playlist when the list was
        // replaced, the opened second when rows were appended.
        QCOMPARE(fixture.main().statusTexts().value(3), current);
        QVERIFY(fixture.enabled(u"btnSave"_s));
    }

    // New forgets the file: its panel empties and the next Save asks for a name.
    void newAfterOpen()
    {
        MainWindowFixture fixture;
        fixture.open(m_files.first);
        fixture.action(u"btnNew"_s)->trigger();
        QCOMPARE(fixture.main().statusTexts(),
            (QStringList { u"Всего записей: 0"_s, u"Отображено: 0"_s, u"Выделено: 0"_s, QString() }));
        QVERIFY(fixture.enabled(u"btnSave"_s));
        // After New, Save is enabled, but Save As and Add need rows, so they are off.
        QVERIFY(!fixture.enabled(u"btnSaveAs"_s));
        QVERIFY(!fixture.enabled(u"btnAddList"_s));
        QCOMPARE(fixture.grid().model()->rowCount(), 0);
        // The save dialog is answered with no file, so the save ends without writing; what is
        // checked is that Save asks for a name.
        fixture.prompts.expectSaveFile({ std::nullopt, 0 });
        fixture.action(u"btnSave"_s)->trigger();
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
    }

    void fileNamePanelAfterSaveAs_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<Answer>("lossAnswer");
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << 0 << Answer::Yes << true;
        QTest::newRow("ASCII, loss accepted") << 2 << Answer::Yes << true;
        QTest::newRow("ASCII, loss warning cancelled") << 2 << Answer::Cancel << false;
    }

    // The status bar shows the file Save writes to: the new one after Save As wrote it, the old one when
    // the save ended before writing.
    void fileNamePanelAfterSaveAs()
    {
        QFETCH(int, encoding);
        QFETCH(Answer, lossAnswer);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString target = dir.filePath(u"renamed.m3u"_s);
        MainWindowFixture fixture;
        fixture.open(m_files.first);
        fixture.prompts.expectSaveFile({ target, encoding });
        fixture.prompts.expectExportOptions(true);
        // Encoding 2 is the ASCII row, which warns about lost characters; Cancel there ends the
        // save before writing.
        if (encoding == 2)
            fixture.prompts.expect(u"Выбранная кодировка не может передать"_s, lossAnswer);
        // The success message counts the three rows of the first file.
        if (written)
            fixture.prompts.expect(u"Выгружено записей: 3"_s);
        fixture.action(u"btnSaveAs"_s)->trigger();
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
        // The panel and the session's file name both move to the target only when the file was
        // written.
        const QString current = written ? target : m_files.first;
        QCOMPARE(fixture.main().statusTexts().value(3), QDir::toNativeSeparators(current));
        QCOMPARE(fixture.main().session().fileName(), current);
    }

    void closing_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("unchanged: no question") << false << Answer::Cancel << true;
        QTest::newRow("cancel keeps the window") << true << Answer::Cancel << false;
        QTest::newRow("no closes") << true << Answer::No << true;
    }

    void closing()
    {
        QFETCH(bool, modified);
        QFETCH(Answer, answer);
        QFETCH(bool, closes);
        MainWindowFixture fixture;
        QVERIFY(fixture.showAndActivate());
        fixture.open(m_files.first);
        if (modified) {
            editName(fixture, u"изменён"_s);
            fixture.prompts.expect(u"Имеются несохранённые изменения!\r\nХотите сохранить?"_s, answer);
        }
        // close() returns whether the window accepted closing; an unchanged list closes even
        // though Cancel would be the answer, because nothing is asked.
        QCOMPARE(fixture.main().close(), closes);
        QCOMPARE(fixture.main().isVisible(), !closes);
        // Answering No closes without saving but leaves the edited name in the table.
        QCOMPARE(nameAt(fixture, 0), modified ? u"изменён"_s : u"Первый"_s);
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
    }

    void closingAMessageBox_data()
    {
        QTest::addColumn<Prompts::Buttons>("buttons");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes/No: No") << Prompts::Buttons::YesNo << Answer::No;
        QTest::newRow("Yes/No/Cancel: Cancel") << Prompts::Buttons::YesNoCancel << Answer::Cancel;
        QTest::newRow("Yes/Cancel: Cancel") << Prompts::Buttons::YesCancel << Answer::Cancel;
    }

    // Closing a question by its close box or Escape declines: it is never the answer that goes on.
    void closingAMessageBox()
    {
        QFETCH(Prompts::Buttons, buttons);
        QFETCH(Answer, answer);
        QTemporaryDir dir;
        // A real QtPrompts on a throwaway settings file, so actual message boxes are shown.
        QtPrompts prompts(dir.filePath(u"kanaleya.cfg"_s));
        for (const bool escape : { false, true }) {
            whenModal<QMessageBox>([escape](QMessageBox &box) {
                if (escape)
                    QTest::keyClick(&box, Qt::Key_Escape);
                else
                    box.close();
            });
            // Both the close box and Escape must give the declining answer: No where there is no
            // Cancel, otherwise Cancel.
            QCOMPARE(prompts.ask(Prompts::Icon::Warning, u"?"_s, buttons), answer);
        }
    }

    // The export dialog keeps what it showed when it closed, for the next save and the next run; a
    // save to the current file reads the kept choices without showing the dialog.
    void exportChoicesSurviveRestart()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath(u"kanaleya.cfg"_s);
        {
            QtPrompts prompts(settings);
            // Called with false it shows no dialog and returns the kept choices, here the starting
            // ones with expGroup on.
            QVERIFY(prompts.chooseExportOptions(false).expGroup);
            whenModal<TfrmExportSet>([](TfrmExportSet &dialog) {
                dialog.findChild<QCheckBox *>(u"expGroup"_s)->setChecked(false);
                dialog.findChild<QComboBox *>(u"attrEPG"_s)->setCurrentIndex(1);
                dialog.close();
            });
            // Closing by the close box still keeps what the dialog showed, so the unchecked box
            // comes back.
            const TExportOptions shown = prompts.chooseExportOptions(true);
            QVERIFY(!shown.expGroup);
        }
        // The first QtPrompts is gone with its block before this one reads the same file.
        QtPrompts restarted(settings);
        const TExportOptions kept = restarted.chooseExportOptions(false);
        QVERIFY(!kept.expGroup);
        QCOMPARE(kept.attrEPG, 1);
        // A switch the dialog never touched keeps its starting value.
        QVERIFY(kept.expLogo);
    }

    // Closing the import dialog by its close box imports nothing but keeps its switches.
    void importChoicesSurviveCancel()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath(u"kanaleya.cfg"_s);
        {
            QtPrompts prompts(settings);
            whenModal<TfrmImportSet>([](TfrmImportSet &dialog) {
                dialog.findChild<QCheckBox *>(u"impLogo"_s)->setChecked(false);
                dialog.close();
            });
            // The close box gives no options, so nothing would be imported.
            QVERIFY(!prompts.chooseImportOptions());
        }
        QtPrompts restarted(settings);
        whenModal<TfrmImportSet>([](TfrmImportSet &dialog) {
            QVERIFY(!dialog.findChild<QCheckBox *>(u"impLogo"_s)->isChecked());
            // Clicks the first push button found; 749 expects options, so that button accepts the
            // dialog.
            dialog.findChild<QPushButton *>()->click();
        });
        const std::optional<TImportOptions> options = restarted.chooseImportOptions();
        QVERIFY(options);
        QVERIFY(!options->impLogo);
        QVERIFY(options->impGroup);
    }

    // The order and widths the user gave the columns come back with the next window.
    void columnLayoutSurvivesRestart()
    {
        MainWindowFixture fixture;
        fixture.main().resize(700, 300); // narrower than the screen, so that the restart keeps the size
        QVERIFY(fixture.showAndActivate());
        QHeaderView *header = fixture.grid().horizontalHeader();
        // Moves the Logo section to visual position 1; the table's column index follows at once.
        header->moveSection(header->visualIndex(GridViewLogo), 1);
        QCOMPARE(fixture.table().column(GridViewLogo).index, 1);
        const int width = fixture.table().column(GridViewName).width;
        // A wider Name section is stored in the table's width as soon as it is resized.
        header->resizeSection(GridViewName, header->sectionSize(GridViewName) + 60);
        QVERIFY(fixture.table().column(GridViewName).width > width);
        const auto drawn = [&fixture] {
            QList<std::pair<int, int>> layout; // position, width in pixels
            const QHeaderView *shown = fixture.grid().horizontalHeader();
            // Starts at 1, so column 0 is not compared.
            for (int c = 1; c < ColumnCount; ++c)
                layout.append({ fixture.table().column(ColumnId(c)).index, shown->sectionSize(c) });
            return layout;
        };
        const QList<std::pair<int, int>> before = drawn();

        // Destroying the window stores its state; create builds a new one that must read it back.
        fixture.window.reset();
        fixture.create();
        QVERIFY(fixture.showAndActivate());
        QCOMPARE(drawn(), before);
        QCOMPARE(fixture.grid().horizontalHeader()->visualIndex(GridViewLogo), 1);
    }

    // The state file holds the width each column is drawn with, the columns the table gives no width of
    // their own included; a hidden column, the width it would be drawn with.
    void storedWidthsAreDrawnWidths()
    {
        MainWindowFixture fixture;
        QVERIFY(fixture.showAndActivate());
        // TVGShift has no width of its own in the table, which is what the stored file must still
        // fill in.
        QVERIFY(fixture.table().column(GridViewTVGShift).width == 0);
        const QHeaderView *header = fixture.grid().horizontalHeader();
        QMap<QString, QString> drawn;
        for (int c = 1; c < ColumnCount; ++c) {
            // A hidden section reports size 0, so its width comes from drawnWidth instead.
            const int width = header->isSectionHidden(c) ? fixture.grid().drawnWidth(ColumnId(c))
                                                         : header->sectionSize(c);
            drawn.insert(columnName(ColumnId(c)), QString::number(width));
        }
        fixture.window.reset();

        QMap<QString, QString> stored;
        QXmlStreamReader xml(TestFiles::read(fixture.settingsFile()));
        while (!xml.atEnd()) {
            // Collects the name and width attributes of every Column element in the state file.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Column")
                stored.insert(xml.attributes().value(u"name"_s).toString(),
                    xml.attributes().value(u"width"_s).toString());
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(stored, drawn);
        // No stored width is 0, the TVGShift column from 788 included.
        QVERIFY(!stored.values().contains(u"0"_s));
    }

    void optionsDialogsCentredEveryTime_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("import") << true;
        QTest::newRow("export") << false;
    }

    // A fixed-size options dialog opens centred over the main window, also once the state file holds its
    // element.
    void optionsDialogsCentredEveryTime()
    {
        QFETCH(bool, import);
        QTemporaryDir dir;
        QWidget owner;
        // A shown owner at a fixed place gives the dialogs a known centre.
        owner.setGeometry(300, 200, 640, 420);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QtPrompts prompts(dir.filePath(u"kanaleya.cfg"_s));
        prompts.setOwner(&owner);
        for (int use = 1; use <= 2; ++use) {
            // Starts far off, so a dialog that never appears fails the check.
            QPoint offset(-1000, -1000);
            whenModal<QDialog>([&offset, &owner](QDialog &dialog) {
                offset = dialog.frameGeometry().center() - owner.frameGeometry().center();
                dialog.close();
            });
            if (import)
                prompts.chooseImportOptions();
            else
                prompts.chooseExportOptions(true);
            // Allows 2 pixels of rounding; the second pass runs after the state file already holds
            // the dialog's element.
            QVERIFY2(offset.manhattanLength() <= 2,
                qPrintable(u"use %1: %2, %3"_s.arg(use).arg(offset.x()).arg(offset.y())));
        }
    }
};

QTEST_MAIN(TestUiMainWindow)
#include "tst_ui_mainwindow.moc"
