/*
 * Checks, through the shown main window, the grid column that holds what a reading kept beyond the
 * known fields, the dialog for the list's own attributes, and the status-bar hint about content
 * that will not be saved. Each test but two opens the same small playlist through a fixture whose
 * prompts are scripted beforehand, with the keep switch on or off. The tests then read the grid
 * model, the table, the undo index and the status bar to see what the window did with that
 * content.
 */
#include "app/channelitemmodel.h"
#include "app/filterdropdown.h"
#include "app/qtprompts.h"
#include "dialogs/listpropertiesdialog.h"
#include "dialogs/tfrmimportset.h"
#include "edit/listcommands.h"
#include "support/mainwindowfixture.h"
#include "support/modaldialogs.h"
#include "support/testfiles.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// The header carries two list attributes. A has an extra attribute and a KODIPROP line, B has
// nothing extra, and C has tvg-chno and an EXTHTTP line; the tests expect these to land in the
// other column.
const QByteArray modern = "#EXTM3U url-tvg=\"http://e/g.xml\" m3uautoload=1\n"
                          "#EXTINF:-1 tvg-id=\"a\" catchup=\"default\",A\n#KODIPROP:k\nhttp://x/a\n"
                          "#EXTINF:-1,B\nhttp://x/b\n"
                          "#EXTINF:-1 tvg-chno=3,C\n#EXTHTTP:{}\nhttp://x/c\n";

// Differs from the fixture's plain import only in whether the extra content is kept.
TImportOptions keeping(bool keep)
{
    TImportOptions options = MainWindowFixture::plainImport();
    options.impOther = keep;
    return options;
}

} // namespace

// The column "прочее", the list's attributes and the hint of what a reading did not keep, in the window.
class TestUiOtherContent : public QObject
{
    Q_OBJECT

private:
    TestFiles m_files;

    // The answers must be queued before the action fires, because opening asks for the file first
    // and then for the import options. A window that is not active would not receive the key
    // presses later tests send.
    std::unique_ptr<MainWindowFixture> opened(bool keep)
    {
        auto fixture = std::make_unique<MainWindowFixture>();
        if (!fixture->showAndActivate())
            qFatal("the window did not become active");
        fixture->prompts.expectOpenFile(Prompts::FileChoice { m_files.write(modern), 0 });
        fixture->prompts.expectImportOptions(keeping(keep));
        fixture->action(u"btnOpenList"_s)->trigger();
        return fixture;
    }

private Q_SLOTS:
    // Hidden at first and offered, unticked, by the column chooser, which shows it.
    void columnHiddenAndOffered()
    {
        auto fixture = opened(true);
        GridView &grid = fixture->grid();
        QVERIFY(grid.horizontalHeader()->isSectionHidden(GridViewOther));
        QCOMPARE(grid.model()->headerData(GridViewOther, Qt::Horizontal).toString(), u"прочее"_s);
        // The first tool button that is a direct child of the grid is taken as the column chooser.
        grid.findChild<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)->click();
        auto *list = grid.findChild<QListWidget *>();
        QTRY_VERIFY(list->isVisible());
        const QList<QListWidgetItem *> other = list->findItems(u"прочее"_s, Qt::MatchExactly);
        QCOMPARE(other.size(), 1);
        QCOMPARE(other.first()->checkState(), Qt::Unchecked);
        // Ticking the item shows the column at once, with a real width rather than a collapsed
        // section.
        other.first()->setCheckState(Qt::Checked);
        QVERIFY(!grid.horizontalHeader()->isSectionHidden(GridViewOther));
        QVERIFY(grid.horizontalHeader()->sectionSize(GridViewOther) > 0);
    }

    // One line in the grid, several in the editor: Enter starts a line, Tab stores the text as one step.
    void cellShownAndEdited()
    {
        auto fixture = opened(true);
        GridView &grid = fixture->grid();
        fixture->table().setColumnVisible(GridViewOther, true);
        const QModelIndex cell = grid.model()->index(0, GridViewOther);
        // The display role joins the lines with " ↵ " to fit one grid line, while the edit role
        // keeps the real newlines.
        QCOMPARE(cell.data().toString(), u"catchup=\"default\" ↵ #KODIPROP:k"_s);
        QCOMPARE(cell.data(Qt::EditRole).toString(), u"catchup=\"default\"\n#KODIPROP:k"_s);
        QCOMPARE(grid.model()->index(2, GridViewOther).data().toString(), u"tvg-chno=3 ↵ #EXTHTTP:{}"_s);
        // B kept nothing extra, so its cell is empty.
        QCOMPARE(grid.model()->index(1, GridViewOther).data().toString(), QString());

        grid.scrollTo(cell);
        auto *editor = openEditor<QPlainTextEdit>(grid, 0, GridViewOther);
        QVERIFY(editor);
        // The editor opens with all of its text selected, so the typing below replaces the old
        // value.
        QCOMPARE(editor->textCursor().selectedText().size(), editor->toPlainText().size());
        QVERIFY(editor->height() >= 4 * editor->fontMetrics().lineSpacing());
        QVERIFY(grid.viewport()->rect().contains(editor->geometry()));
        const int undoIndex = fixture->undoIndex();
        QTest::keyClicks(editor, u"catchup=\"shift\""_s);
        type(Qt::Key_Return);
        QTest::keyClicks(editor, u"#EXTHTTP:{}"_s);
        // Return only starts a new line inside the editor; nothing reaches the table before the
        // editor commits.
        QCOMPARE(fixture->table().GetValue(0, GridViewOther), u"catchup=\"default\"\n#KODIPROP:k"_s);
        type(Qt::Key_Tab);
        QTRY_COMPARE(fixture->table().GetValue(0, GridViewOther), u"catchup=\"shift\"\n#EXTHTTP:{}"_s);
        // The whole edit counts as a single undo step, which the undo below then reverts
        // completely.
        QCOMPARE(fixture->undoIndex(), undoIndex + 1);
        fixture->action(u"btnUndo"_s)->trigger();
        QCOMPARE(fixture->table().GetValue(0, GridViewOther), u"catchup=\"default\"\n#KODIPROP:k"_s);
    }

    // The header's drop-down shows the column's values on one line, as the grid does, and picks the value
    // itself.
    void dropDownShowsValuesOnOneLine()
    {
        auto fixture = opened(true);
        FilterDropDown dropDown(fixture->table(), GridViewOther);
        const QAbstractItemModel *model = dropDown.list()->model();
        QStringList values;
        // Rows before 4 are left out; the remaining rows are the two distinct non-empty values in
        // display form.
        for (int row = 4; row < model->rowCount(); ++row)
            values.append(model->index(row, 0).data().toString());
        QCOMPARE(
            values, (QStringList { u"catchup=\"default\" ↵ #KODIPROP:k"_s, u"tvg-chno=3 ↵ #EXTHTTP:{}"_s }));

        QString pickedValue;
        connect(&dropDown, &FilterDropDown::picked, this,
            [&pickedValue](ColumnId, const HeaderPick &pick) { pickedValue = pick.value; });
        // Row 5 is C's value, and the pick carries the stored text with its newline, not the " ↵ "
        // form.
        dropDown.list()->setCurrentIndex(model->index(5, 0));
        QTest::keyClick(dropDown.list(), Qt::Key_Return);
        QCOMPARE(pickedValue, u"tvg-chno=3\n#EXTHTTP:{}"_s);
    }

    // "Свойства листа" shows the #EXTM3U attributes one on a line; OK keeps an edit as one undo step,
    // Cancel keeps nothing.
    void listProperties()
    {
        auto fixture = opened(true);
        QAction *button = fixture->action(u"btnListProperties"_s);
        QVERIFY(button->isEnabled());
        QString shown;
        whenModal<ListPropertiesDialog>([&shown](ListPropertiesDialog &dialog) {
            shown = dialog.editor()->toPlainText();
            // The blank line and the trailing spaces are dropped; the remaining lines are joined
            // with single spaces, as the comparison below shows.
            dialog.editor()->setPlainText(u"url-tvg=\"http://e/new.xml\"\n\ntvg-shift=\"+3\"  "_s);
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        button->trigger();
        QCOMPARE(shown, u"url-tvg=\"http://e/g.xml\"\nm3uautoload=1"_s);
        QCOMPARE(fixture->table().listAttributes(), u"url-tvg=\"http://e/new.xml\" tvg-shift=\"+3\""_s);
        // A changed attribute line marks the list as modified, so saving becomes possible.
        QVERIFY(fixture->enabled(u"btnSave"_s));

        whenModal<ListPropertiesDialog>([](ListPropertiesDialog &dialog) {
            dialog.editor()->setPlainText(u"x=1"_s);
            // Rejecting the dialog leaves the attributes as they were.
            dialog.reject();
        });
        button->trigger();
        QCOMPARE(fixture->table().listAttributes(), u"url-tvg=\"http://e/new.xml\" tvg-shift=\"+3\""_s);
        // One undo brings back the header's original text, so OK made exactly one step and Cancel
        // made none.
        fixture->action(u"btnUndo"_s)->trigger();
        QCOMPARE(fixture->table().listAttributes(), u"url-tvg=\"http://e/g.xml\" m3uautoload=1"_s);
    }

    // A long programme-guide address shows whole, without scrolling.
    void listPropertiesShowLongAddresses()
    {
        const QString address = u"url-tvg=\"http://epg.example.net/"_s + QString(60, u'a') + u".xml.gz\""_s;
        ListPropertiesDialog dialog(address + u" m3uautoload=1"_s);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPlainTextEdit *editor = dialog.editor();
        // The viewport must be wider than the address, so the address needs no horizontal
        // scrolling.
        QVERIFY(editor->viewport()->width() > editor->fontMetrics().horizontalAdvance(address));
    }

    // With the switch off the status bar says what the file held that will not be saved, whole in a window
    // of the first size, also for a million entries.
    void notKeptHintInTheStatusBar()
    {
        auto fixture = opened(false);
        const QStatusBar *bar = fixture->main().statusBar();
        // The count 2 matches the two entries, A and C, that carried extra content.
        QCOMPARE(bar->currentMessage(), notKeptHint(ImportReport { 2, true }));
        QCOMPARE(fixture->main().size(), QSize(907, 309));
        // The longest likely hint, for a million entries, must fit the bar minus the size grip and
        // an 8-pixel margin.
        QVERIFY(bar->fontMetrics().horizontalAdvance(notKeptHint(ImportReport { 1000000, true }))
            < bar->width() - bar->style()->pixelMetric(QStyle::PM_SizeGripSize) - 8);
        // With the switch off, nothing is stored in the column.
        QCOMPARE(fixture->table().GetValue(0, GridViewOther), QString());
        auto kept = opened(true);
        // Keeping the content leaves nothing to warn about.
        QCOMPARE(kept->main().statusBar()->currentMessage(), QString());
    }

    // A state file written before the column and the switches existed restores without a word: the
    // column hidden after the others, the import switch off, the export switch on.
    void stateFileOfAnEarlierVersion()
    {
        MainWindowFixture fixture;
        // The first window is dropped so that the saved state can be replaced before create()
        // builds a new window that reads it.
        fixture.window.reset();
        QFile::remove(fixture.settingsFile());
        QVERIFY(QFile::copy(QFINDTESTDATA("data/formstate/before-other.cfg"), fixture.settingsFile()));
        fixture.create();
        QVERIFY(fixture.showAndActivate());
        QVERIFY(fixture.grid().horizontalHeader()->isSectionHidden(GridViewOther));
        // The column is absent from the old state, so it is placed last and hidden.
        QCOMPARE(fixture.table().column(GridViewOther).index, ColumnCount - 1);
        QCOMPARE(fixture.table().column(GridViewAddr).index, 1);

        QtPrompts prompts(fixture.settingsFile());
        // Absent switches take their defaults: the other-content export is on and the logo export
        // is off.
        QVERIFY(prompts.chooseExportOptions(false).expOther);
        QVERIFY(!prompts.chooseExportOptions(false).expLogo);
        whenModal<TfrmImportSet>([](TfrmImportSet &dialog) {
            QVERIFY(!dialog.findChild<QCheckBox *>(u"impOther"_s)->isChecked());
            QVERIFY(!dialog.findChild<QCheckBox *>(u"impLogo"_s)->isChecked());
            // Clicking the dialog's first push button closes it, and the options it returns are
            // then checked.
            dialog.findChild<QPushButton *>()->click();
        });
        const std::optional<TImportOptions> options = prompts.chooseImportOptions();
        QVERIFY(options);
        QVERIFY(!options->impOther);
        // No question was asked that the fixture did not expect, so the old state loads without
        // any message.
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
    }
};

QTEST_MAIN(TestUiOtherContent)
#include "tst_ui_othercontent.moc"
