/*
 * Drives the channel grid of a freshly opened main window through its in-place editors. Each check
 * goes through the fixture's table and undo index: what each editor offers, when an edit reaches
 * the table, how many undo steps it costs, and where the current cell and keyboard focus end up.
 * Every test builds its own window from the shared UI data, so no state carries from one test to
 * the next. Data-driven tests pair a _data slot that declares columns and rows with the slot that
 * fetches them. An untouched window's undo index is taken as 2, and each stored edit is counted
 * from that base.
 */
#include "support/mainwindowfixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <limits>

using namespace Qt::StringLiterals;
using namespace kanaleya;

// The grid's in-place editors: what they offer, when they store, and where Enter and Tab lead.
class TestUiEditors : public QObject
{
    Q_OBJECT

private:
    // One data location shared by all tests; each test opens a new window from it instead of
    // reusing one.
    const UiFixtureFiles m_files { QFINDTESTDATA("data/ui") };

private Q_SLOTS:
    void dropDownEditors_data()
    {
        QTest::addColumn<ColumnId>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("picks");
        // The expected group list begins with an empty item ahead of the named groups.
        QTest::newRow("group: the list's groups")
            << GridViewGroup << 1 << QStringList { QString(), u"Кино"_s, u"Новости"_s }
            << QStringList { u"Новости"_s };
        // Names are expected in sorted order, so the Down presses in picks walk that order from
        // row 1's current name.
        QTest::newRow("name: canonical names, sorted")
            << GridViewName << 1 << QStringList { u"Вести"_s, u"Культура"_s, u"Первый"_s }
            << QStringList { u"Вести"_s, u"Культура"_s };
        QTest::newRow("aspect: fixed items")
            << GridViewAspect << 1 << QStringList { u"fit"_s, u"big"_s, u"opt"_s, u"exp"_s }
            << QStringList { u"opt"_s, u"exp"_s };
    }

    // Each pick from a drop-down list is stored at once and is one undo step; the list starts at the
    // cell's value.
    void dropDownEditors()
    {
        QFETCH(ColumnId, column);
        QFETCH(int, row);
        QFETCH(QStringList, items);
        QFETCH(QStringList, picks);
        auto fixture = openedWindow(m_files);
        auto *box = openEditor<QComboBox>(fixture->grid(), row, column);
        QVERIFY(box);
        QVERIFY(box->isEditable());
        QCOMPARE(box->maxVisibleItems(), 20);
        QStringList offered;
        for (int i = 0; i < box->count(); ++i)
            offered.append(box->itemText(i));
        QCOMPARE(offered, items);
        // The box must open on the cell's stored value, or the first Down would land on the wrong
        // item.
        QCOMPARE(box->currentText(), fixture->table().GetValue(row, column));
        // Each Down stores at once and adds one undo step: the first pick makes the index 3, the
        // second 4.
        for (qsizetype pick = 0; pick < picks.size(); ++pick) {
            type(Qt::Key_Down);
            QCOMPARE(fixture->table().GetValue(row, column), picks[pick]);
            QCOMPARE(fixture->undoIndex(), 3 + int(pick));
        }
        // Escape closes the editor without undoing earlier picks. With the aspect row's two picks,
        // the value stays "exp" and the index stays at 2 + 2 = 4.
        type(Qt::Key_Escape);
        QTRY_VERIFY(!fixture->grid().indexWidget(fixture->grid().model()->index(row, column)));
        QCOMPARE(fixture->table().GetValue(row, column), picks.last());
        QCOMPARE(fixture->undoIndex(), 2 + int(picks.size()));
    }

    void dropDownListFitsItsItems_data()
    {
        QTest::addColumn<ColumnId>("column");
        QTest::newRow("group") << GridViewGroup;
        QTest::newRow("name") << GridViewName;
    }

    // However narrow the column, the list that drops down is as wide as its longest entry.
    void dropDownListFitsItsItems()
    {
        QFETCH(ColumnId, column);
        auto fixture = openedWindow(m_files);
        // A one-pixel column guarantees the closed box is narrower than any of its items.
        fixture->table().setColumnWidth(column, 1);
        auto *box = openEditor<QComboBox>(fixture->grid(), 0, column);
        QVERIFY(box);
        int widest = 0;
        for (int i = 0; i < box->count(); ++i)
            widest = std::max(widest, box->view()->fontMetrics().horizontalAdvance(box->itemText(i)));
        // This precondition keeps the popup check below from passing trivially.
        QVERIFY(box->width() < widest);
        box->showPopup();
        // The item view sits inside a separate popup window, and it is that window that must
        // become visible.
        QWidget *popup = box->view()->window();
        QTRY_VERIFY(popup->isVisible());
        // The viewport width is compared, not the popup's outer width, so frame and scroll bar
        // cannot make up the difference.
        QVERIFY2(box->view()->viewport()->width() >= widest,
            qPrintable(u"%1 < %2"_s.arg(box->view()->viewport()->width()).arg(widest)));
        box->hidePopup();
    }

    void spinEditorShowsItsValue_data()
    {
        QTest::addColumn<ColumnId>("column");
        QTest::addColumn<bool>("last");
        QTest::newRow("tvg-shift") << GridViewTVGShift << false;
        QTest::newRow("tv-number") << GridViewTvNum << false;
        QTest::newRow("tv-number at the right edge") << GridViewTvNum << true;
    }

    // A spin box in a column narrower than its digits and arrows grows past the column, inside the grid.
    void spinEditorShowsItsValue()
    {
        QFETCH(ColumnId, column);
        QFETCH(bool, last);
        auto fixture = openedWindow(m_files);
        // The right-edge row moves the column to the last visual position, where growing the
        // editor rightward would leave the viewport.
        if (last)
            fixture->table().moveColumn(column, ColumnCount - 1);
        fixture->table().setColumnWidth(column, 1);
        GridView &grid = fixture->grid();
        auto *spin = openEditor<QSpinBox>(grid, 0, column);
        QVERIFY(spin);
        // This precondition makes sure the column really is too narrow for the spin box's own size
        // hint.
        QVERIFY(grid.horizontalHeader()->sectionSize(column) < spin->sizeHint().width());
        QVERIFY(spin->width() >= spin->sizeHint().width());
        // The editor may widen past its column but must stay within the viewport on both sides.
        QVERIFY(spin->geometry().left() >= 0);
        QVERIFY(spin->geometry().right() < grid.viewport()->width());
        // However it is shifted, the editor must still overlap its own cell.
        QVERIFY(spin->geometry().intersects(grid.visualRect(grid.model()->index(0, column))));
    }

    // Text typed into the group box is stored when editing ends and joins the box's list.
    void typedGroupJoinsTheList()
    {
        auto fixture = openedWindow(m_files);
        auto *box = openEditor<QComboBox>(fixture->grid(), 0, GridViewGroup);
        QVERIFY(box);
        box->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), u"Sport 2"_s);
        // Typing alone stores nothing; the cell keeps its old group until editing ends.
        QCOMPARE(fixture->table().GetValue(0, GridViewGroup), u"Новости"_s);
        type(Qt::Key_Return);
        QTRY_COMPARE(fixture->table().GetValue(0, GridViewGroup), u"Sport 2"_s);
        // The typed group is one undo step, taking the index from 2 to 3.
        QCOMPARE(fixture->undoIndex(), 3);
        // Opening the editor of another row checks that the new group now appears in the list.
        box = openEditor<QComboBox>(fixture->grid(), 1, GridViewGroup);
        QVERIFY(box);
        QVERIFY(box->findText(u"Sport 2"_s) >= 0);
    }

    void spinEditors_data()
    {
        QTest::addColumn<ColumnId>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("eachStep");
        QTest::addColumn<QString>("result");
        QTest::newRow("tvg-shift, every step") << GridViewTVGShift << 0 << -12 << 12 << true << u"4"_s;
        QTest::newRow("lang-idx, when editing ends") << GridViewLangIdx << 0 << 0 << 16 << false << u"5"_s;
        QTest::newRow("volume, when editing ends") << GridViewVolume << 1 << 0 << 100 << false << u"52"_s;
        QTest::newRow("tv-number, when editing ends")
            << GridViewTvNum << 0 << 0 << std::numeric_limits<int>::max() << false << u"9"_s;
    }

    void spinEditors()
    {
        QFETCH(ColumnId, column);
        QFETCH(int, row);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(bool, eachStep);
        QFETCH(QString, result);
        auto fixture = openedWindow(m_files);
        const QString before = fixture->table().GetValue(row, column);
        auto *spin = openEditor<QSpinBox>(fixture->grid(), row, column);
        QVERIFY(spin);
        QCOMPARE(spin->minimum(), minimum);
        QCOMPARE(spin->maximum(), maximum);
        type(Qt::Key_Up);
        QCOMPARE(
            fixture->table().GetValue(row, column), eachStep ? QString::number(before.toInt() + 1) : before);
        type(Qt::Key_Up);
        // Two per-step stores take the index from 2 to 4; the other columns have stored nothing
        // yet.
        QCOMPARE(fixture->undoIndex(), eachStep ? 4 : 2);
        type(Qt::Key_Return);
        QTRY_VERIFY(!fixture->grid().indexWidget(fixture->grid().model()->index(row, column)));
        QCOMPARE(fixture->table().GetValue(row, column), result);
        // Return adds no step for tvg-shift, because both steps were already stored; for the
        // others it stores once, 2 to 3.
        QCOMPARE(fixture->undoIndex(), eachStep ? 4 : 3);
    }

    void untouchedEditors_data()
    {
        QTest::addColumn<ColumnId>("column");
        QTest::addColumn<int>("row");
        // These rows cover cells whose values an editor may not be able to show: text in number
        // columns, empty numbers, an index beyond the range and a name not in the list. Confirming
        // them with Enter must still leave the cell as it was.
        QTest::newRow("text") << GridViewAddr << 0;
        QTest::newRow("group") << GridViewGroup << 0;
        QTest::newRow("name not in the list") << GridViewName << 1;
        QTest::newRow("empty aspect") << GridViewAspect << 0;
        QTest::newRow("tvg-shift holding text") << GridViewTVGShift << 1;
        QTest::newRow("empty tvg-shift") << GridViewTVGShift << 2;
        QTest::newRow("volume holding text") << GridViewVolume << 0;
        QTest::newRow("lang-idx out of range") << GridViewLangIdx << 2;
        QTest::newRow("empty tv-number") << GridViewTvNum << 1;
    }

    // Opening an editor and leaving it unchanged stores nothing: the list stays unmodified.
    void untouchedEditors()
    {
        QFETCH(ColumnId, column);
        QFETCH(int, row);
        auto fixture = openedWindow(m_files);
        const QString before = fixture->table().GetValue(row, column);
        QWidget *editor = openEditor<QWidget>(fixture->grid(), row, column);
        QVERIFY(editor);
        type(Qt::Key_Return);
        QTRY_VERIFY(!fixture->grid().indexWidget(fixture->grid().model()->index(row, column)));
        QCOMPARE(fixture->table().GetValue(row, column), before);
        // A disabled Save button shows that the list was not marked modified.
        QVERIFY(!fixture->enabled(u"btnSave"_s));
        QCOMPARE(fixture->undoIndex(), 2);
    }

    void typingStartsTheEditor_data()
    {
        QTest::addColumn<ColumnId>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("text") << GridViewAddr << u"Z"_s;
        QTest::newRow("group") << GridViewGroup << u"Z"_s;
        QTest::newRow("name") << GridViewName << u"Z"_s;
        QTest::newRow("aspect") << GridViewAspect << u"Z"_s;
        QTest::newRow("tvg-shift") << GridViewTVGShift << u"5"_s;
        QTest::newRow("lang-idx") << GridViewLangIdx << u"5"_s;
    }

    // A key typed in a cell that is not being edited opens its editor with the typed text in place of
    // the cell's, in every kind of editor.
    void typingStartsTheEditor()
    {
        QFETCH(ColumnId, column);
        QFETCH(QString, typed);
        auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        // Clicking selects the cell without opening an editor, as the next check confirms.
        clickCell(grid, 1, column);
        QVERIFY(!grid.indexWidget(grid.currentIndex()));
        // Keys go to the grid itself, not to an editor, since none is open yet.
        QTest::keyClicks(&grid, typed);
        QVERIFY(grid.indexWidget(grid.model()->index(1, column)));
        type(Qt::Key_Return);
        QTRY_VERIFY(!grid.indexWidget(grid.model()->index(1, column)));
        // The typed text replaces the cell's value rather than being added to it.
        QCOMPARE(fixture->table().GetValue(1, column), typed);
    }

    // Enter goes on to the next cell, while editing too; Tab in the last column goes on to the next row.
    void enterAndTab()
    {
        auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        clickCell(grid, 0, GridViewGroup);
        // With no editor open, Enter moves from the group column to the name column.
        type(Qt::Key_Return);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, GridViewName));

        auto *editor = openEditor<QLineEdit>(grid, 0, GridViewAddr);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, u"http://y/1"_s);
        // Enter both stores the text and moves on to the logo column without opening an editor
        // there.
        type(Qt::Key_Return);
        QTRY_COMPARE(fixture->table().GetValue(0, GridViewAddr), u"http://y/1"_s);
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, GridViewLogo));
        QVERIFY(!grid.indexWidget(grid.currentIndex()));

        // The vlc-opt column is the last one, so Tab leaves the row and goes to where the next row
        // begins.
        clickCell(grid, 0, GridViewVlcOpt);
        type(Qt::Key_Tab);
        QCOMPARE(grid.currentIndex(), grid.model()->index(1, GridViewGroup));
    }

    void editMovesTheRow_data()
    {
        QTest::addColumn<ColumnId>("column");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<ColumnId>("currentColumn");
        QTest::addColumn<bool>("editorStays");
        QTest::newRow("text stored by Enter")
            << GridViewAddr << Qt::Key_Return << u"zzz"_s << GridViewLogo << false;
        QTest::newRow("spin step stored at once")
            << GridViewTVGShift << Qt::Key_Down << u"1"_s << GridViewTVGShift << true;
        QTest::newRow("pick stored at once")
            << GridViewGroup << Qt::Key_Up << u"Кино"_s << GridViewGroup << true;
    }

    // A stored value that moves its row in a sorted grid: the focus stays with the record. An editor that
    // stores each step stays open and goes with its row, so the next step goes on from there; the one
    // closed by Enter gives the keyboard back to the grid.
    void editMovesTheRow()
    {
        QFETCH(ColumnId, column);
        QFETCH(Qt::Key, key);
        QFETCH(QString, value);
        QFETCH(ColumnId, currentColumn);
        QFETCH(bool, editorStays);
        auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        TChannelTable &table = fixture->table();
        table.SetValue(1, GridViewTVGShift, u"1"_s); // a number for record 0's shift to move past
        // Sorting by the edited column makes the stored value change record 0's position in the
        // grid.
        clickHeader(grid, column);
        // Record 0's row is looked up after sorting, because its visible row no longer matches its
        // record index.
        const int row = table.rowIndexOfRecord(0);
        QWidget *editor = openEditor<QWidget>(grid, row, column);
        QVERIFY(editor);
        // Only the text editor needs typed text; spin and combo editors change by the key alone.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->selectAll();
            QTest::keyClicks(line, value);
        }
        type(key);
        // The table is read by record, so this holds no matter where the row moved.
        QTRY_COMPARE(table.GetValue(0, column), value);
        QVERIFY(table.rowIndexOfRecord(0) != row);
        // Focus follows the record, not the visible row it used to occupy.
        QCOMPARE(table.focusedRecordIndex(), 0);
        const QModelIndex moved = grid.model()->index(table.rowIndexOfRecord(0), currentColumn);
        QCOMPARE(grid.currentIndex(), moved);
        QCOMPARE(table.IsEditing(), editorStays);
        // An editor closed by Enter must return the keyboard to the grid itself, not leave it on a
        // closed widget.
        if (!editorStays) {
            QCOMPARE(QApplication::focusWidget(), &grid);
            return;
        }
        // The same editor widget now sits at the record's new row and keeps focus.
        QCOMPARE(grid.indexWidget(moved), editor);
        QCOMPARE(QApplication::focusWidget(), editor);
        const QString before = table.GetValue(0, column);
        // A second step goes on from the new value and is stored again, and the editor stays with
        // the record wherever it moves.
        type(key);
        QTRY_VERIFY(table.GetValue(0, column) != before);
        QCOMPARE(grid.indexWidget(grid.model()->index(table.rowIndexOfRecord(0), column)), editor);
    }
};

// Creates the application object the widget tests need and runs every private slot, with each
// _data slot feeding its test.
QTEST_MAIN(TestUiEditors)
#include "tst_ui_editors.moc"
