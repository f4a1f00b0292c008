/*
 * Qt Test cases drive the main window through MainWindowFixture and check that GridView and its
 * ChannelItemModel mirror TChannelTable in both directions: row order, sorting from header clicks,
 * selection, focus, column layout and rows added from the buttons under the grid. Most tests open
 * the fixture's channel list with openedWindow, act with mouse clicks, keys or direct table calls,
 * then compare what the view shows with the table's own state, the status bar texts and the undo
 * index. Painting is checked by grabbing the viewport and reading pixels. A GridTexts translator
 * is installed once so captions and messages match the Russian strings.
 */
#include "app/channelitemmodel.h"
#include "app/statecolours.h"
#include "dialogs/gridtexts.h"
#include "support/mainwindowfixture.h"

#include <QAbstractItemModelTester>
#include <QHelpEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// One click on a header section with its modifiers; a list of them is a data column of
// headerSorting, which needs the metatype declared below.
struct HeaderClick
{
    ColumnId column;
    Qt::KeyboardModifiers modifiers;
};
using HeaderClicks = QList<HeaderClick>;

// Rows the view reports as selected, sorted so they compare with ascending lists;
// QItemSelectionModel::selectedRows counts only rows whose every column is selected.
QList<int> selectedRows(const GridView &grid)
{
    QList<int> rows;
    for (const QModelIndex &index : grid.selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The table's own selection by record index, in the table's order; the tests expect it ascending.
QList<int> selectedRecords(const TChannelTable &table)
{
    QList<int> records;
    for (int n = 0; n < table.SelectedRowCount(); ++n)
        records.append(table.SelectedRecordIndex(n));
    return records;
}

// The names as the grid shows them.
QStringList modelNames(const GridView &grid)
{
    QStringList shown;
    // Reads the model row by row, so comparing with names(table) checks that the view shows the
    // table's current order.
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        shown.append(grid.model()->index(row, GridViewName).data().toString());
    return shown;
}

QString headerText(const GridView &grid, ColumnId column)
{
    // The caption includes the sort marks, e.g. "Название ▼2" for the second sort key, descending.
    return grid.model()->headerData(column, Qt::Horizontal).toString();
}

// Background of a name the reference list does not know; stateColours expects black text on it.
const QColor notInList(0xFF, 0xA8, 0xA8);

} // namespace

Q_DECLARE_METATYPE(HeaderClicks)

// The grid as a view of the table: rows, sorting, selection, focus, columns and the rows added under it.
class TestUiGrid : public QObject
{
    Q_OBJECT

private:
    const UiFixtureFiles m_files { QFINDTESTDATA("data/ui") };
    GridTexts m_texts;

private Q_SLOTS:
    // Installed once for the whole run so captions, tooltips and status texts are the Russian
    // strings compared below.
    void initTestCase() { QApplication::installTranslator(&m_texts); }

    // The item model keeps Qt's rules through everything that changes the rows it shows.
    void modelContract()
    {
        MainWindowFixture fixture(m_files.channels);
        // Created before anything changes, it reports each breach of the model rules as a QtTest
        // failure during all the steps that follow.
        QAbstractItemModelTester tester(
            fixture.grid().channelModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(fixture.showAndActivate());
        fixture.open(m_files.first);
        QCOMPARE(modelNames(fixture.grid()), names(fixture.table()));
        TChannelTable &table = fixture.table();
        // Group equal to Новости leaves two of the list's rows.
        table.setFilterRoot(FilterNode::condition(GridViewGroup, FilterOperator::Equal, { u"Новости"_s }));
        table.setFilterActive(true);
        QCOMPARE(fixture.grid().model()->rowCount(), 2);
        clickHeader(fixture.grid(), GridViewName);
        QCOMPARE(modelNames(fixture.grid()), names(fixture.table()));
        ChannelItemModel *model = fixture.grid().channelModel();
        // Sorted by name, the renamed row may move; the names are compared again.
        QVERIFY(model->setData(model->index(0, GridViewName), u"Я последний"_s));
        QCOMPARE(modelNames(fixture.grid()), names(fixture.table()));
        QVERIFY(model->setData(model->index(0, GridViewGroup), u"Кино"_s));
        QCOMPARE(model->rowCount(), 1); // the filter hides the edited row now
        // Two undos revert the group edit and the rename, bringing the hidden row back.
        fixture.action(u"btnUndo"_s)->trigger();
        fixture.action(u"btnUndo"_s)->trigger();
        QCOMPARE(modelNames(fixture.grid()), names(fixture.table()));
        QCOMPARE(model->rowCount(), 2);
        // Prompts are queued before the action: the file chooser answers with the second file and
        // plain import options, which adds rows for five in all once the filter is off.
        fixture.prompts.expectOpenFile(Prompts::FileChoice { m_files.second, 0 });
        fixture.prompts.expectImportOptions(MainWindowFixture::plainImport());
        fixture.action(u"btnAddList"_s)->trigger();
        table.setFilterActive(false);
        QCOMPARE(modelNames(fixture.grid()), names(fixture.table()));
        QCOMPARE(model->rowCount(), 5);
        // Declining to save discards the changes, and the new empty list leaves the model with no
        // rows.
        fixture.prompts.expect(u"Имеются несохранённые изменения, сохранить?"_s, Prompts::Answer::No);
        fixture.action(u"btnNew"_s)->trigger();
        QCOMPARE(model->rowCount(), 0);
        QVERIFY2(fixture.prompts.isSatisfied(), qPrintable(fixture.prompts.problems()));
    }

    void headerSorting_data()
    {
        QTest::addColumn<HeaderClicks>("clicks");
        QTest::addColumn<QString>("nameHeader");
        QTest::addColumn<QString>("groupHeader");
        QTest::addColumn<QStringList>("order");
        // Default-constructed flags mean no modifier.
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        QTest::newRow("click sorts ascending")
            << HeaderClicks { { GridViewName, none } } << u"Название ▲"_s << u"Группа"_s
            << QStringList { u"Незнакомый"_s, u"Первый"_s, u"культура hd"_s };
        QTest::newRow("second click turns it")
            << HeaderClicks { { GridViewName, none }, { GridViewName, none } } << u"Название ▼"_s
            << u"Группа"_s << QStringList { u"культура hd"_s, u"Первый"_s, u"Незнакомый"_s };
        QTest::newRow("click on another column sorts by it alone")
            << HeaderClicks { { GridViewName, none }, { GridViewGroup, none } } << u"Название"_s
            << u"Группа ▲"_s << QStringList { u"Незнакомый"_s, u"Первый"_s, u"культура hd"_s };
        // Shift adds Name as second key ascending, the second shift+click turns it descending; the
        // digit after the arrow is the key's rank.
        QTest::newRow("shift+click adds a second column")
            << HeaderClicks { { GridViewGroup, none }, { GridViewName, shift }, { GridViewName, shift } }
            << u"Название ▼2"_s << u"Группа ▲1"_s
            << QStringList { u"Незнакомый"_s, u"культура hd"_s, u"Первый"_s };
        QTest::newRow("ctrl+click takes a column out")
            << HeaderClicks { { GridViewGroup, none }, { GridViewName, shift }, { GridViewGroup, ctrl } }
            << u"Название ▲"_s << u"Группа"_s
            << QStringList { u"Незнакомый"_s, u"Первый"_s, u"культура hd"_s };
        // Removing the only key brings back record order, which is Первый, Незнакомый, культура
        // hd.
        QTest::newRow("ctrl+click on the last one shows record order")
            << HeaderClicks { { GridViewName, none }, { GridViewName, ctrl } } << u"Название"_s << u"Группа"_s
            << QStringList { u"Первый"_s, u"Незнакомый"_s, u"культура hd"_s };
    }

    // Sorting marks the list modified and is no undo step of its own.
    void headerSorting()
    {
        QFETCH(HeaderClicks, clicks);
        QFETCH(QString, nameHeader);
        QFETCH(QString, groupHeader);
        QFETCH(QStringList, order);
        auto fixture = openedWindow(m_files);
        for (const HeaderClick &click : clicks)
            clickHeader(fixture->grid(), click.column, click.modifiers);
        QCOMPARE(headerText(fixture->grid(), GridViewName), nameHeader);
        QCOMPARE(headerText(fixture->grid(), GridViewGroup), groupHeader);
        QCOMPARE(names(fixture->table()), order);
        QCOMPARE(modelNames(fixture->grid()), names(fixture->table()));
        // The undo index stays at 2, where openedWindow leaves it (one added row takes
        // navigatorAddsRows to 3), so sorting adds no undo step but does enable saving.
        QVERIFY(fixture->enabled(u"btnSave"_s));
        QCOMPARE(fixture->undoIndex(), 2);
        QVERIFY(!fixture->enabled(u"btnUndo"_s));
    }

    // Rows selected in the view are the table's selection, and the table's selection shows in the view.
    void selectionBothWays()
    {
        auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        TChannelTable &table = fixture->table();
        clickCell(grid, 0, GridViewName);
        // Ctrl+click adds record 2; the status bar's third pane counts the selection.
        clickCell(grid, 2, GridViewName, Qt::ControlModifier);
        QCOMPARE(selectedRecords(table), (QList<int> { 0, 2 }));
        QCOMPARE(fixture->main().statusTexts().value(2), u"Выделено: 2"_s);
        // Shift+click on row 1 after the ctrl+click on row 2 gives rows 0 to 2.
        clickCell(grid, 1, GridViewName, Qt::ShiftModifier);
        QCOMPARE(selectedRecords(table), (QList<int> { 0, 1, 2 }));
        QCOMPARE(fixture->main().statusTexts().value(2), u"Выделено: 3"_s);

        // Changes made on the table side show in the view.
        table.clearSelection();
        table.selectRow(1);
        QCOMPARE(selectedRows(grid), (QList<int> { 1 }));
        QCOMPARE(fixture->main().statusTexts().value(2), u"Выделено: 1"_s);

        // An appended row is focused and selected; its undo takes it out of the selection in both.
        grid.parentWidget()->findChild<QToolButton *>(u"append"_s)->click();
        // The append replaces the selection of row 1, so ctrl+click on row 0 gives records 0 and
        // 3.
        clickCell(grid, 0, GridViewName, Qt::ControlModifier);
        QCOMPARE(selectedRecords(table), (QList<int> { 0, 3 }));
        fixture->action(u"btnUndo"_s)->trigger();
        QCOMPARE(selectedRecords(table), (QList<int> { 0 }));
        QCOMPARE(selectedRows(grid), (QList<int> { 0 }));
        QCOMPARE(fixture->main().statusTexts().value(2), u"Выделено: 1"_s);
    }

    // A selection of many separate rows reaches the grid as one range over them; what the grid reports
    // and what the user's clicks and keys do are the same as for a selection of a few runs.
    void spreadSelection_data()
    {
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("row");
        // Twenty runs and 1500 runs of alternate rows; each row name shows the run count, the
        // action and the row.
        for (const int runs : { 20, 1500 }) {
            const auto add = [&](const char *action, int row) {
                QTest::addRow("%d runs, %s %d", runs, action, row)
                    << runs << QString::fromLatin1(action) << row;
            };
            add("nothing", 0);
            // Row 3 is odd and outside the spread, row 2 even and inside it, so clicks hit both
            // cases.
            add("click", 3);
            add("click", 2);
            add("ctrl+click", 3);
            add("ctrl+click", 2);
            add("shift+click", 3);
            add("down", 0);
            add("shift+down", 0);
            add("ctrl+space", 0);
            add("ctrl+a", 0);
        }
    }

    void spreadSelection()
    {
        QFETCH(int, runs);
        QFETCH(QString, action);
        QFETCH(int, row);
        auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        TChannelTable &table = fixture->table();
        QList<int> spread;
        {
            const TChannelTable::Batch batch(&table);
            // 3010 records, enough for even rows up to 2998 in the largest case plus spare rows
            // past it; the batch groups the appends.
            while (table.RecordCount() < 2 * 1500 + 10)
                table.AppendRecord();
        }
        {
            const TChannelTable::Batch batch(&table);
            table.clearSelection();
            // Selects every even row 0, 2, ..., 2*runs-2 and puts the focus on row 0, Name column,
            // all within one batch.
            for (int n = 0; n < runs; ++n) {
                table.selectRow(2 * n);
                spread.append(2 * n);
            }
            table.setFocusedRow(0);
            table.setFocusedColumn(GridViewName);
        }
        QList<int> expected = spread;
        if (action == u"click"_s) {
            clickCell(grid, row, GridViewName);
            expected = { row };
        } else if (action == u"ctrl+click"_s) {
            clickCell(grid, row, GridViewName, Qt::ControlModifier);
            // Ctrl+click toggles: row 2 leaves the spread, row 3 is inserted in order between 2
            // and 4.
            if (spread.contains(row))
                expected.removeOne(row);
            else
                expected.insert(std::lower_bound(expected.begin(), expected.end(), row), row);
        } else if (action == u"shift+click"_s) {
            clickCell(grid, row, GridViewName, Qt::ShiftModifier);
            // Shift+click replaces the spread with the range from the focused row 0 to row 3.
            expected = { 0, 1, 2, 3 };
        } else if (action == u"down"_s) {
            QTest::keyClick(&grid, Qt::Key_Down);
            expected = { 1 };
        } else if (action == u"shift+down"_s) {
            QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
            expected = { 0, 1 };
        } else if (action == u"ctrl+space"_s) {
            QTest::keyClick(&grid, Qt::Key_Space, Qt::ControlModifier);
            // Ctrl+space takes the focused row 0 out and keeps the rest.
            expected.removeOne(0);
        } else if (action == u"ctrl+a"_s) {
            QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
            expected.clear();
            for (int r = 0; r < table.ViewRowCount(); ++r)
                expected.append(r);
        }
        QCOMPARE(selectedRecords(table), expected);
        QCOMPARE(selectedRows(grid), expected);
        // Probes the spread's edges: for 20 runs rows 38 and 39 (last selected and the odd row
        // after it) and 40, the first even row past the spread.
        for (const int r : { 0, 1, 2, 3, 2 * runs - 2, 2 * runs - 1, 2 * runs })
            QCOMPARE(grid.selectionModel()->isSelected(grid.model()->index(r, GridViewName)),
                expected.contains(r));
    }

    // The current cell is the table's focus both ways, and stays on its record when the rows are sorted.
    void focusBothWays()
    {
        auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        TChannelTable &table = fixture->table();
        // A click sets the table's focused row and column.
        clickCell(grid, 1, GridViewAddr);
        QCOMPARE(table.FocusedRowIndex(), 1);
        QCOMPARE(table.FocusedColumn(), int(GridViewAddr));

        table.setFocusedRow(0);
        table.setFocusedColumn(GridViewLogo);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, GridViewLogo));
        // The vertical header marks the focused row with an arrow.
        QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toString(), u"▶"_s);

        // Sorting by name moves record 0, Первый, to row 1; focus follows the record and keeps the
        // column.
        clickHeader(grid, GridViewName);
        QCOMPARE(table.focusedRecordIndex(), 0);
        QCOMPARE(table.FocusedRowIndex(), 1);
        QCOMPARE(grid.currentIndex(), grid.model()->index(1, GridViewLogo));
        QCOMPARE(grid.currentIndex().siblingAtColumn(GridViewName).data().toString(), u"Первый"_s);
        QCOMPARE(grid.model()->headerData(1, Qt::Vertical).toString(), u"▶"_s);
    }

    void nameBackground_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("marked");
        // Only a name matching the list ignoring letter case is unmarked; an alias, an unknown
        // name, a leading space and an empty name are marked.
        QTest::newRow("canonical name") << u"Первый"_s << false;
        QTest::newRow("letter case ignored") << u"ПЕРВЫЙ"_s << false;
        QTest::newRow("alias only") << u"первый канал"_s << true;
        QTest::newRow("unknown") << u"Незнакомый"_s << true;
        QTest::newRow("untrimmed") << u" Первый"_s << true;
        QTest::newRow("empty") << QString() << true;
    }

    // Names the reference list does not know are drawn on a red background; other cells are not.
    void nameBackground()
    {
        QFETCH(QString, name);
        QFETCH(bool, marked);
        auto fixture = openedWindow(m_files);
        fixture->table().SetValue(1, GridViewName, name);
        GridView &grid = fixture->grid();
        const QModelIndex cell = grid.model()->index(1, GridViewName);
        // Unmarked cells report an invalid QColor; the address cell has no background role at all.
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), marked ? notInList : QColor());
        QVERIFY(!cell.siblingAtColumn(GridViewAddr).data(Qt::BackgroundRole).isValid());

        // The current cell moves to row 0 so row 1 is painted without it; the pixel 3 px left of
        // the cell's right edge at mid-height shows the background.
        grid.setCurrentIndex(grid.model()->index(0, GridViewAddr));
        const QRect rect = grid.visualRect(cell);
        const QImage image = grid.viewport()->grab().toImage();
        const QColor painted = image.pixelColor(rect.right() - 3, rect.center().y());
        QCOMPARE(painted == notInList, marked);
    }

    void stateColours_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::newRow("name not in the list") << notInList << QColor(Qt::black);
        QTest::newRow("found cell") << QColor(0xFF, 0xFF, 0x80) << QColor(Qt::black);
        QTest::newRow("mid grey") << QColor(0x80, 0x80, 0x80) << QColor(Qt::black);
        QTest::newRow("dark blue") << QColor(0x20, 0x30, 0x60) << QColor(Qt::white);
    }

    // Dark text on light state backgrounds, light text on dark ones.
    void stateColours()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        // The background comes back unchanged; only the text colour is chosen, black on mid grey
        // 0x80 as on lighter ones.
        const StateColours colours = kanaleya::stateColours(background);
        QCOMPARE(colours.background, background);
        QCOMPARE(colours.text, text);
    }

    void notInListText_data()
    {
        QTest::addColumn<bool>("darkPalette");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }

    // A dark desktop theme draws light text, which would vanish on the light pink: the name stays dark.
    void notInListText()
    {
        QFETCH(bool, darkPalette);
        auto fixture = openedWindow(m_files);
        fixture->table().SetValue(1, GridViewName, u"Незнакомый"_s);
        GridView &grid = fixture->grid();
        if (darkPalette) {
            // A dark base with light text, as a dark desktop theme sets it.
            QPalette dark = grid.palette();
            dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
            dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
            dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
            dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
            grid.setPalette(dark);
        }
        grid.setCurrentIndex(grid.model()->index(0, GridViewAddr));

        const QModelIndex cell = grid.model()->index(1, GridViewName);
        const QRect inside = grid.visualRect(cell).adjusted(2, 2, -2, -2);
        const QImage image = grid.viewport()->grab().toImage();
        // The lowest gray level, 0 to 255, over the cell inset by 2 px; below 80 means some dark
        // text was drawn on the pink.
        int darkest = 255;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
        QVERIFY2(darkest < 80, qPrintable(QString::number(darkest)));
    }

    void navigatorAddsRows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("newRow");
        // Focus on row 1: insert puts the new row at 1, append after the three rows at 3.
        QTest::newRow("insert before the focused row") << u"insert"_s << 1;
        QTest::newRow("append after the last row") << u"append"_s << 3;
    }

    // A row added under the grid is one undo step and becomes the current row.
    void navigatorAddsRows()
    {
        QFETCH(QString, button);
        QFETCH(int, newRow);
        auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        clickCell(grid, 1, GridViewName);
        auto *add = grid.parentWidget()->findChild<QToolButton *>(button);
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(fixture->table().RecordCount(), 4);
        QCOMPARE(fixture->table().FocusedRowIndex(), newRow);
        QCOMPARE(grid.currentIndex().row(), newRow);
        // The new row is empty, counted in the first status pane, one undo step from 2 to 3, and
        // the delete button is disabled.
        QCOMPARE(grid.currentIndex().siblingAtColumn(GridViewAddr).data().toString(), QString());
        QCOMPARE(fixture->main().statusTexts().value(0), u"Всего записей: 4"_s);
        QCOMPARE(fixture->undoIndex(), 3);
        QVERIFY(!grid.parentWidget()->findChild<QToolButton *>(u"delete"_s)->isEnabled());
        fixture->action(u"btnUndo"_s)->trigger();
        QCOMPARE(fixture->table().RecordCount(), 3);
    }

    // The chooser's check marks are the columns' visible flags; moving an entry moves the column.
    void columnChooser()
    {
        auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        // The first direct child tool button of the grid is the chooser button.
        auto *button = grid.findChild<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), u"Кликните для настройки показа/скрытия колонок"_s);
        button->click();
        auto *list = grid.findChild<QListWidget *>();
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        // One column fewer than ColumnCount is listed.
        QCOMPARE(list->count(), ColumnCount - 1);
        // A titled tool window beside the button, just the size of its list.
        QWidget *chooser = list->window();
        QCOMPARE(chooser->windowTitle(), u"Колонки"_s);
        QCOMPARE(chooser->windowType(), Qt::Tool);
        // The window's top left is one pixel below and right of the button's bottom-right corner,
        // in global coordinates.
        QCOMPARE(chooser->pos(), button->mapToGlobal(button->rect().bottomRight() + QPoint(1, 1)));
        QCOMPARE(chooser->size(), list->size());
        // Every entry fits: no vertical scroll bar, the last item above the viewport's bottom,
        // each caption's full width inside the viewport.
        QVERIFY(!list->verticalScrollBar()->isVisible());
        QVERIFY(list->visualItemRect(list->item(list->count() - 1)).bottom() < list->viewport()->height());
        for (int row = 0; row < list->count(); ++row) {
            const QString caption = list->item(row)->text();
            QVERIFY2(list->visualItemRect(list->item(row)).right() < list->viewport()->width()
                    && list->visualItemRect(list->item(row)).left()
                            + list->fontMetrics().horizontalAdvance(caption)
                        < list->viewport()->width(),
                qPrintable(caption));
        }
        const QList<QListWidgetItem *> logo = list->findItems(u"Лого"_s, Qt::MatchExactly);
        QCOMPARE(logo.size(), 1);
        logo.first()->setCheckState(Qt::Unchecked);
        QVERIFY(!fixture->table().column(GridViewLogo).visible);
        QVERIFY(grid.horizontalHeader()->isSectionHidden(GridViewLogo));
        logo.first()->setCheckState(Qt::Checked);
        QVERIFY(fixture->table().column(GridViewLogo).visible);
        QVERIFY(!grid.horizontalHeader()->isSectionHidden(GridViewLogo));
        // Hiding and showing again leave the undo index at 2.
        QCOMPARE(fixture->undoIndex(), 2);

        // Moving the entry to list row 0 puts the column at index 1 and adds one view-kind undo
        // step.
        QVERIFY(list->model()->moveRow(QModelIndex(), list->row(logo.first()), QModelIndex(), 0));
        QCOMPARE(fixture->table().column(GridViewLogo).index, 1);
        QCOMPARE(grid.horizontalHeader()->visualIndex(GridViewLogo), 1);
        QCOMPARE(fixture->undoIndex(), 3);
        QCOMPARE(fixture->main().session().history().undoStates().at(3).kind, ukView);

        // While open it follows the table: an undo shows in it.
        fixture->action(u"btnUndo"_s)->trigger();
        // The undo puts Лого back at list row 3 with Группа first.
        QCOMPARE(list->item(0)->text(), u"Группа"_s);
        QCOMPARE(list->item(3)->text(), u"Лого"_s);
        QCOMPARE(list->count(), ColumnCount - 1);
    }

    void headerTooltips_data()
    {
        QTest::addColumn<ColumnId>("column");
        QTest::addColumn<bool>("clipped");
        QTest::newRow("Адрес: fits") << GridViewAddr << false;
        QTest::newRow("aspect-ratio: clipped") << GridViewAspect << true;
        QTest::newRow("tv-number: clipped") << GridViewTvNum << true;
    }

    // A caption cut off by its column's width shows its whole text as a tooltip; one that fits shows none.
    void headerTooltips()
    {
        QFETCH(ColumnId, column);
        QFETCH(bool, clipped);
        auto fixture = openedWindow(m_files);
        QHeaderView *header = fixture->grid().horizontalHeader();
        // Waits until no tooltip from an earlier step is showing, so the check below sees only
        // this one.
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint at = sectionPoint(header, column, header->sectionSize(column) / 2);
        // A ToolTip help event at the section's middle, sent to the header viewport as hovering
        // would.
        QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
        QApplication::sendEvent(header->viewport(), &help);
        QCOMPARE(QToolTip::isVisible(), clipped);
        if (clipped)
            QCOMPARE(QToolTip::text(), columnCaption(column));
        QToolTip::hideText();
    }

    // Dragging a header moves its column, one view step, and sorts nothing.
    void headerDragMovesColumn()
    {
        auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        QHeaderView *header = grid.horizontalHeader();
        QWidget *area = header->viewport();
        // Press 10 px inside the Лого section, move left in 20 px steps, release at x 5: the
        // column lands at visual index 1.
        QTest::mousePress(area, Qt::LeftButton, {}, sectionPoint(header, GridViewLogo, 10));
        for (int x = header->sectionViewportPosition(GridViewLogo); x > 5; x -= 20)
            QTest::mouseMove(area, QPoint(x, header->height() / 2));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(5, header->height() / 2));
        QCOMPARE(fixture->table().column(GridViewLogo).index, header->visualIndex(GridViewLogo));
        QCOMPARE(header->visualIndex(GridViewLogo), 1);
        QVERIFY(!fixture->table().isSorted());
        QCOMPARE(fixture->undoIndex(), 3);
        fixture->action(u"btnUndo"_s)->trigger();
        // The undo returns it to the index equal to its ColumnId.
        QCOMPARE(fixture->table().column(GridViewLogo).index, int(GridViewLogo));
        QCOMPARE(header->visualIndex(GridViewLogo), int(GridViewLogo));
    }

    // A column's edge dragged in several steps is one change of its width: one view step.
    void resizeByDrag()
    {
        auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        QHeaderView *header = grid.horizontalHeader();
        QWidget *area = header->viewport();
        const int width = fixture->table().column(GridViewName).width;
        const int size = header->sectionSize(GridViewName);
        // One pixel inside the section's right edge; four moves of 10 px then a release at 40 px.
        const QPoint edge = sectionPoint(header, GridViewName, size - 1);
        QSignalSpy resized(&fixture->table(), &TChannelTable::columnResized);
        QTest::mousePress(area, Qt::LeftButton, {}, edge);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(area, edge + QPoint(10 * step, 0));
        QVERIFY(header->sectionSize(GridViewName) > size + 20); // the grid follows the drag
        // The header follows during the drag, but the table emits columnResized only once, at
        // release.
        QCOMPARE(resized.size(), 0);
        QTest::mouseRelease(area, Qt::LeftButton, {}, edge + QPoint(40, 0));
        QCOMPARE(resized.size(), 1);
        QVERIFY(fixture->table().column(GridViewName).width > width);
        QVERIFY(header->sectionSize(GridViewName) > size + 20);
        QVERIFY(!fixture->table().isSorted());
        QCOMPARE(fixture->undoIndex(), 3);
        // The undo restores both the table width and the section size.
        fixture->action(u"btnUndo"_s)->trigger();
        QCOMPARE(fixture->table().column(GridViewName).width, width);
        QCOMPARE(header->sectionSize(GridViewName), size);
    }

    // An empty grid says so, in the grid's Russian text, centred at its top.
    void emptyGridText()
    {
        // No list opened: the grid is empty.
        MainWindowFixture fixture(m_files.channels);
        QVERIFY(fixture.showAndActivate());
        QWidget *viewport = fixture.grid().viewport();
        const QImage image = viewport->grab().toImage();
        // The colour 2 px in from the bottom-right corner is taken as the empty background.
        const QColor base = image.pixelColor(image.width() - 2, image.height() - 2);
        int left = image.width(), right = -1;
        // Scans the top three text lines for pixels unlike the background and keeps the leftmost
        // and rightmost.
        for (int y = 0; y < std::min(image.height(), 3 * fixture.grid().fontMetrics().height()); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != base) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        QVERIFY(right >= 0);
        const int textWidth = fixture.grid().fontMetrics().horizontalAdvance(u"<нет данных>"_s);
        // The marked span must be within 3 px of the text's width and its middle within 3 px of
        // the viewport's middle.
        QVERIFY2(std::abs(right - left + 1 - textWidth) <= 3, qPrintable(u"%1 px"_s.arg(right - left + 1)));
        QVERIFY(std::abs((left + right) / 2 - image.width() / 2) <= 3);
    }
};

QTEST_MAIN(TestUiGrid)
#include "tst_ui_grid.moc"
