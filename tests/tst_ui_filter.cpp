/*
 * Drives the main window's filtering through its widgets, then checks the table's filter text, the
 * rows left visible, the status bar and the undo history. Each test opens a fresh window from the
 * ui test data with openedWindow and acts as a user would. openDropDown hovers a header section
 * and clicks its filter button, clickEntry finds a drop-down entry by its exact text and clicks
 * it, and filterTextOf reads the table's filter back as text. Callbacks for modal dialogs are
 * registered with whenModal or whenModalShows before the action that opens the dialog. Expected
 * prompts and file dialogs are declared on the fixture first and checked with isSatisfied at the
 * end.
 */
#include "app/filterdropdown.h"
#include "app/filterpanel.h"
#include "app/gridfilter.h"
#include "app/gridheader.h"
#include "dialogs/customfilterdialog.h"
#include "dialogs/filterbuilderdialog.h"
#include "dialogs/gridtexts.h"
#include "edit/filterbuildermodel.h"
#include "edit/filterfile.h"
#include "edit/filtertext.h"
#include "support/mainwindowfixture.h"
#include "support/modaldialogs.h"
#include "support/testfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

GridHeader *headerOf(GridView &grid)
{
    // The cast is unchecked, so the grid's horizontal header must be a GridHeader;
    // filterButtonRect and filterText are called on the result.
    return static_cast<GridHeader *>(grid.horizontalHeader());
}

// The user points at the column's header and presses its drop-down button.
FilterDropDown *openDropDown(GridView &grid, ColumnId column)
{
    GridHeader *header = headerOf(grid);
    // This point is four pixels right of the section's left edge, halfway down the header, in the
    // header viewport's coordinates, so it lies inside the column's section.
    const QPoint inside(header->sectionViewportPosition(column) + 4, header->height() / 2);
    // Two moves: a move to where the mouse already is reports nothing.
    QTest::mouseMove(header->viewport(), inside + QPoint(1, 0));
    QTest::mouseMove(header->viewport(), inside);
    const QRect button = header->filterButtonRect(column);
    // An empty rectangle means the header shows no button for this column, so nullptr is returned;
    // callers check it with QVERIFY, directly or through clickEntry.
    if (button.isEmpty())
        return nullptr;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, button.center());
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, button.center());
    // The drop-down is read from the grid's filter rather than the header, so a null result means
    // the click opened nothing.
    return grid.gridFilter()->dropDown();
}

QStringList entries(const FilterDropDown &dropDown)
{
    // Reads column 0 of every row as display text, in model order. The four fixed entries come
    // first, at indexes 0 to 3, so tests use mid(4) or value(4) to reach the column's values.
    QStringList texts;
    const QAbstractItemModel *model = dropDown.list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, 0).data().toString());
    return texts;
}

void clickEntry(FilterDropDown *dropDown, const QString &text, Qt::KeyboardModifiers modifiers = {})
{
    // A failed QVERIFY ends only this helper; QtTest still records the failure for the calling
    // test.
    QVERIFY(dropDown);
    QTableView *list = dropDown->list();
    // match searches from row 0 for entries whose display text equals text exactly and returns at
    // most one index.
    const QModelIndexList found
        = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // The list is scrolled first so the entry's visualRect lies inside the viewport; in a long
    // list the click would otherwise miss the row.
    list->scrollTo(found.front());
    // The modifiers go with the click, which gives dropDownEntries its Ctrl+click that adds a
    // value.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(found.front()).center());
}

QString filterTextOf(const TChannelTable &table)
{
    // Returns the table's filter tree in the text form that is compared with the header's
    // filterText in dropDownPicksAValue.
    return filterText(table.filter().root());
}

} // namespace

// Filtering through the window: the header drop-downs, the custom filter dialog, the filter panel and the
// filter builder, wired to the table's filter and its history.
class TestUiFilter : public QObject
{
    Q_OBJECT

private:
    // Every test opens its window from these files, so each one starts from the same three rows.
    const UiFixtureFiles m_files { QFINDTESTDATA("data/ui") };
    // It is installed as the application's translator for the whole run, and the Russian texts
    // compared below depend on it.
    GridTexts m_texts;
    // Holds the filter files that the builder test saves and reads.
    TestFiles m_testFiles;

private Q_SLOTS:
    // Installed once, before any test, so every window opened later is already translated.
    void initTestCase() { QApplication::installTranslator(&m_texts); }

    // The button shows where the mouse is, the list holds the fixed entries and the column's values, the
    // search narrows them, a pick filters and closes the list.
    void dropDownPicksAValue()
    {
        const auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        // Before the mouse points at a column, its header shows no button, unless a filter fills
        // it, as checked further down.
        QVERIFY(headerOf(grid)->filterButtonRect(GridViewName).isEmpty());
        FilterDropDown *dropDown = openDropDown(grid, GridViewGroup);
        QVERIFY(dropDown);
        QVERIFY(dropDown->isVisible());
        // The four fixed entries, followed by the group column's two distinct values.
        QCOMPARE(entries(*dropDown),
            (QStringList {
                u"(Все)"_s, u"(Условие)"_s, u"(Пустые)"_s, u"(Не пустые)"_s, u"Кино"_s, u"Новости"_s }));

        dropDown->searchField()->insert(u"НОВ"_s); // keyClicks types ASCII only
        // The upper-case search НОВ still finds Новости, and only the values are narrowed; the
        // four fixed entries stay.
        QCOMPARE(entries(*dropDown).mid(4), QStringList { u"Новости"_s });
        clickEntry(dropDown, u"Новости"_s);
        // QTRY_ waits, as the list may close only after the click has been processed.
        QTRY_VERIFY(!grid.gridFilter()->dropDown());
        QCOMPARE(filterTextOf(fixture->table()), u"Группа = \"Новости\""_s);
        QVERIFY(fixture->table().isFilterActive());
        QCOMPARE(names(fixture->table()), (QStringList { u"Первый"_s, u"культура hd"_s }));
        // The status bar's second text counts the rows that are shown.
        QCOMPARE(fixture->main().statusTexts().value(1), u"Отображено: 2"_s);
        QCOMPARE(headerOf(grid)->filterText(GridViewGroup), u"Группа = \"Новости\""_s);
        QVERIFY(!headerOf(grid)->filterButtonRect(GridViewGroup).isEmpty()); // filled, without the mouse
        // Undo is enabled because the filter change is an undo step.
        QVERIFY(fixture->enabled(u"btnUndo"_s));

        // The other columns' values are those of the rows the group lets through.
        dropDown = openDropDown(grid, GridViewName);
        QVERIFY(dropDown);
        QCOMPARE(entries(*dropDown).mid(4), (QStringList { u"Первый"_s, u"культура hd"_s }));
        // Escape in the search field closes the list and leaves the filter as it was.
        QTest::keyClick(dropDown->searchField(), Qt::Key_Escape);
        QTRY_VERIFY(!grid.gridFilter()->dropDown());
        // No prompt was expected, so none may have been shown.
        QVERIFY(fixture->prompts.isSatisfied());
    }

    // The drop-down stays on the screen as Qt's own pop-ups do: under a section at the screen's right edge
    // it opens leftwards, under one at the bottom upwards, and it is never larger than the screen.
    void dropDownStaysOnTheScreen_data()
    {
        // The rows are built against the primary screen's available area, so the expectations hold
        // at any resolution.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::addColumn<QRect>("section");
        QTest::addColumn<int>("width"); // of a section wider than the screen, else 0
        QTest::addColumn<bool>("leftwards");
        QTest::addColumn<bool>("upwards");
        // This section is 120×20, placed 10 px in from and 40 px below the screen's top-left
        // corner.
        const QRect left(screen.topLeft() + QPoint(10, 40), QSize(120, 20));
        QTest::newRow("room below and to the right") << left << 0 << false << false;
        // Shifted by width − 140, the section spans x + W − 130 to x + W − 11. On a 1920-wide
        // screen at x 0 that is 1790 to 1909, which leaves 10 px before the screen's right edge at
        // 1919.
        QTest::newRow("at the right edge") << left.translated(screen.width() - 140, 0) << 0 << true << false;
        // Shifted by width − 20, the section starts 10 px inside the right edge and ends 109 px
        // past it, so the list's right edge is clamped to the screen's.
        QTest::newRow("beyond the right edge")
            << left.translated(screen.width() - 20, 0) << 0 << true << false;
        // Shifted down by height − 70, the section's bottom is 11 px above the screen's end, which
        // leaves no room for the list below it.
        QTest::newRow("at the bottom") << left.translated(0, screen.height() - 70) << 0 << false << true;
        QTest::newRow("at the bottom right")
            << left.translated(screen.width() - 140, screen.height() - 70) << 0 << true << true;
        // A section 300 px wider than the screen: the list takes exactly the screen's width, with
        // its right edge on the screen's right.
        QTest::newRow("wider than the screen")
            << QRect(left.topLeft(), QSize(screen.width() + 300, 20)) << screen.width() << true << false;
    }

    void dropDownStaysOnTheScreen()
    {
        QFETCH(QRect, section);
        QFETCH(int, width);
        QFETCH(bool, leftwards);
        QFETCH(bool, upwards);
        const auto fixture = openedWindow(m_files);
        GridFilter *filter = fixture->grid().gridFilter();
        // The list is shown for an explicit section rectangle rather than through a header click,
        // so any position on the screen can be tried.
        filter->showDropDown(GridViewName, section);
        FilterDropDown *dropDown = filter->dropDown();
        QVERIFY(dropDown && dropDown->isVisible());
        const QRect placed = dropDown->geometry();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // On failure the message prints the rectangle where the list was placed.
        QVERIFY2(screen.contains(placed),
            qPrintable(
                u"%1,%2 %3x%4"_s.arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
        // When the list opens leftwards the right edges line up, but never past the screen's right
        // edge; otherwise the left edges line up.
        if (leftwards)
            QCOMPARE(placed.right(), std::min(section.right(), screen.right()));
        else
            QCOMPARE(placed.left(), section.left());
        // Upwards, the list's bottom touches the section's top; downwards, its top is one pixel
        // under the section's bottom.
        if (upwards)
            QCOMPARE(placed.bottom(), section.top() - 1);
        else
            QCOMPARE(placed.top(), section.bottom() + 1);
        // A width of 0 in the row means no clamping is expected, so the list must be at least as
        // wide as its section.
        if (width)
            QCOMPARE(placed.width(), width);
        else
            QVERIFY(placed.width() >= section.width());
    }

    // Home and End go to the first and the last entry of the list.
    void dropDownHomeAndEnd()
    {
        const auto fixture = openedWindow(m_files);
        FilterDropDown *dropDown = openDropDown(fixture->grid(), GridViewName);
        QVERIFY(dropDown);
        // Down in the search field moves the focus into the list.
        QTest::keyClick(dropDown->searchField(), Qt::Key_Down);
        QTableView *list = dropDown->list();
        QVERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_End);
        // The last row comes after the fixed entries and every value. Home returns to row 0, the
        // (Все) entry.
        QCOMPARE(list->currentIndex().row(), list->model()->rowCount() - 1);
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(list->currentIndex().row(), 0);
    }

    // The last column of a window as wide as the screen, scrolled into view: its button opens the
    // drop-down within the screen.
    void dropDownOfTheLastColumn()
    {
        const auto fixture = openedWindow(m_files);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // With the window as wide as the screen's available area, the last column's section sits
        // near the screen's right edge.
        fixture->main().setGeometry(screen);
        GridView &grid = fixture->grid();
        QHeaderView *header = grid.horizontalHeader();
        // Walks visual positions from the right past hidden sections to the rightmost column that
        // is shown; logicalIndex maps a visual position back to the column.
        int visual = header->count() - 1;
        while (header->isSectionHidden(header->logicalIndex(visual)))
            --visual;
        const auto last = ColumnId(header->logicalIndex(visual));
        // Scrolls fully right so that the whole section lies inside the header's viewport, which
        // the next check confirms; only then can the hover point and the button be reached.
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        QCOMPARE(
            header->sectionViewportPosition(last) + header->sectionSize(last) <= header->viewport()->width(),
            true);
        FilterDropDown *dropDown = openDropDown(grid, last);
        QVERIFY(dropDown);
        QVERIFY(screen.contains(dropDown->geometry()));
        // The list ends within 20 px of the screen's right edge, so it opened at the last section
        // and not somewhere further left.
        QVERIFY(dropDown->geometry().right() > screen.right() - 20);
    }

    // A long list scrolled down and then narrowed by the search shows the top of what is left.
    void dropDownSearchStartsAtTheTop()
    {
        const auto fixture = openedWindow(m_files);
        TChannelTable &table = fixture->table();
        // Adds 500 rows with logos from logo 000 to logo 499. arg pads n to three digits with '0',
        // so 7 gives logo 007.
        for (int n = 0; n < 500; ++n)
            table.SetValue(table.AppendRecord(), GridViewLogo, u"logo %1"_s.arg(n, 3, 10, QChar(u'0')));
        FilterDropDown *dropDown = openDropDown(fixture->grid(), GridViewLogo);
        QVERIFY(dropDown);
        QTableView *list = dropDown->list();
        list->scrollToBottom();
        // This guard makes sure the list really scrolled, so the reset checked below cannot pass
        // by default.
        QVERIFY(list->verticalScrollBar()->value() > 0);
        dropDown->searchField()->insert(u"4"_s);
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        // value(4) is the first value after the four fixed entries, and it must be logo 004.
        QCOMPARE(entries(*dropDown).value(4), u"logo 004"_s);
    }

    // Ctrl+click adds values to the column's list and keeps the drop-down open; "(Все)" removes the
    // column's conditions, "(Пустые)" and "(Не пустые)" test for an empty cell.
    void dropDownEntries()
    {
        const auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        TChannelTable &table = fixture->table();
        FilterDropDown *dropDown = openDropDown(grid, GridViewName);
        QVERIFY(dropDown);
        // Ctrl+click adds the value to the column's list condition instead of replacing it, and it
        // keeps the list open for the next pick.
        clickEntry(dropDown, u"Первый"_s, Qt::ControlModifier);
        QVERIFY(dropDown->isVisible());
        clickEntry(dropDown, u"культура hd"_s, Qt::ControlModifier);
        QCOMPARE(filterTextOf(table), u"Название в списке (\"Первый\", \"культура hd\")"_s);
        QCOMPARE(table.ViewRowCount(), 2);
        // A plain click on (Все) removes every condition of the column and closes the list.
        clickEntry(dropDown, u"(Все)"_s);
        QTRY_VERIFY(!grid.gridFilter()->dropDown());
        QVERIFY(table.filter().isEmpty());
        QCOMPARE(table.ViewRowCount(), 3);

        // Each call opens a new drop-down, since the previous pick closed the last one; only one
        // row has an aspect value.
        clickEntry(openDropDown(grid, GridViewAspect), u"(Не пустые)"_s);
        QCOMPARE(names(table), QStringList { u"Незнакомый"_s });
        // A plain pick replaces the column's earlier condition, so the filter then holds only the
        // emptiness test, which matches the other two rows.
        clickEntry(openDropDown(grid, GridViewAspect), u"(Пустые)"_s);
        QCOMPARE(filterTextOf(table), u"aspect-ratio пусто"_s);
        QCOMPARE(table.ViewRowCount(), 2);
        QVERIFY(fixture->prompts.isSatisfied());
    }

    // "(Условие)" opens the custom filter dialog on the column's conditions; a chosen operator without its
    // value keeps the dialog open.
    void customFilterFromTheDropDown()
    {
        const auto fixture = openedWindow(m_files);
        GridView &grid = fixture->grid();
        // Declared before the dialog opens: the first accept, with the second bound of между
        // missing, must raise this message.
        fixture->prompts.expect(u"Недопустимое значение"_s);
        bool shown = false;
        // The callback is registered before the click that shows the dialog, and shown confirms
        // afterwards that it ran.
        whenModalShows<CustomFilterDialog>([&shown](CustomFilterDialog &dialog) {
            shown = true;
            QCOMPARE(dialog.windowTitle(), u"Пользовательский фильтр"_s);
            QVERIFY(dialog.findChild<QLabel *>() != nullptr);
            QStringList labels;
            for (const QLabel *label : dialog.findChildren<QLabel *>())
                labels.append(label->text());
            QVERIFY(labels.contains(u"Показать строки, для которых:"_s));
            QVERIFY(labels.contains(u" _ вместо одиночного символа"_s));
            QVERIFY(labels.contains(u" % вместо последовательности символов"_s));
            auto *first = dialog.findChild<QComboBox *>(u"firstOperator"_s);
            auto *second = dialog.findChild<QComboBox *>(u"secondOperator"_s);
            // Operators are chosen by their Russian text. If the text were missing, findText would
            // give −1 and the choice would be cleared.
            first->setCurrentIndex(first->findText(u"по шаблону"_s));
            dialog.findChild<QLineEdit *>(u"firstValue"_s)->setText(u"%hd"_s);
            second->setCurrentIndex(second->findText(u"между"_s));
            dialog.findChild<QLineEdit *>(u"secondValue"_s)->setText(u"Н"_s);
            // Choosing между shows the field for its second bound.
            QVERIFY(dialog.findChild<QLineEdit *>(u"secondSecondValue"_s)->isVisible());
            // Or joins the two conditions, so rows matching either one are kept.
            dialog.findChild<QRadioButton *>(u"joinOr"_s)->click();
            dialog.accept(); // the second value of "между" is missing
            // The refused accept leaves the dialog open so the missing value can be given.
            QVERIFY(dialog.isVisible());
            dialog.findChild<QLineEdit *>(u"secondSecondValue"_s)->setText(u"П"_s);
            dialog.accept();
        });
        clickEntry(openDropDown(grid, GridViewName), u"(Условие)"_s);
        QVERIFY(shown);
        // Per the dialog's own hint, % stands for any run of characters, so %hd matches names
        // ending in hd; между Н and П takes Незнакомый.
        QCOMPARE(filterTextOf(fixture->table()),
            u"Название по шаблону \"%hd\" ИЛИ Название между \"Н\" и \"П\""_s);
        QCOMPARE(names(fixture->table()), (QStringList { u"Незнакомый"_s, u"культура hd"_s }));

        // Opened again, the dialog shows the column's two conditions.
        whenModal<CustomFilterDialog>([](CustomFilterDialog &dialog) {
            QCOMPARE(dialog.findChild<QComboBox *>(u"firstOperator"_s)->currentText(), u"по шаблону"_s);
            QCOMPARE(dialog.findChild<QLineEdit *>(u"secondSecondValue"_s)->text(), u"П"_s);
            QVERIFY(dialog.findChild<QRadioButton *>(u"joinOr"_s)->isChecked());
            dialog.reject();
        });
        // The dialog is opened directly from the grid's filter, not through the drop-down, and
        // must still show the same conditions.
        grid.gridFilter()->showCustomFilter(GridViewName);
        QVERIFY(fixture->prompts.isSatisfied());
    }

    // The panel shows while there is a filter; its check box and its cross are one step each for Undo.
    void panel()
    {
        const auto fixture = openedWindow(m_files);
        TChannelTable &table = fixture->table();
        FilterPanel *panel = fixture->main().filterPanel();
        // The panel is hidden while the table has no filter.
        QVERIFY(!panel->isVisible());
        clickEntry(openDropDown(fixture->grid(), GridViewGroup), u"Кино"_s);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->text(), u"Группа = \"Кино\""_s);
        QVERIFY(panel->activeBox()->isChecked());

        // The undo position before the check box is clicked, used to count the steps that the
        // click adds.
        const int before = fixture->undoIndex();
        // Unchecking keeps the filter but turns it off: all three rows show, and the panel stays
        // with its text.
        panel->activeBox()->click();
        QVERIFY(!table.isFilterActive());
        QCOMPARE(fixture->main().statusTexts().value(1), u"Отображено: 3"_s);
        QCOMPARE(fixture->undoIndex(), before + 1);
        QVERIFY(panel->isVisible());
        // Undo turns the filter back on and Redo turns it off again, one step each.
        fixture->action(u"btnUndo"_s)->trigger();
        QVERIFY(panel->activeBox()->isChecked());
        QCOMPARE(names(table), QStringList { u"Незнакомый"_s });
        fixture->action(u"btnRedo"_s)->trigger();
        QVERIFY(!panel->activeBox()->isChecked());
        QCOMPARE(panel->text(), u"Группа = \"Кино\""_s);

        // No filter is the state of the base, which the history already holds.
        panel->findChild<QToolButton *>(u"clearfilter"_s)->click();
        QVERIFY(table.filter().isEmpty());
        QVERIFY(!panel->isVisible());
        // Clearing adds no undo step: the index is still where the uncheck left it.
        QCOMPARE(fixture->undoIndex(), before + 1);
        QVERIFY(fixture->prompts.isSatisfied());
    }

    // The builder opens from the panel on the filter's tree; Применить sets the filter, files are written
    // and read through the file dialogs, and a broken file changes nothing.
    void builder()
    {
        const auto fixture = openedWindow(m_files);
        TChannelTable &table = fixture->table();
        clickEntry(openDropDown(fixture->grid(), GridViewGroup), u"Новости"_s);
        // The path the builder saves to; nothing is written to it until the Save click.
        const QString saved = m_testFiles.path(u"saved.flt"_s);
        // A filter file in format version 7, which reading refuses; its error message is expected
        // below.
        const QString broken = m_testFiles.write("<kanaleya-filter version=\"7\"/>", {}, u".flt"_s);
        // Answers for the three file dialogs, in the order the builder opens them (save to saved,
        // open broken, open saved), with the broken file's error between them.
        fixture->prompts.expectFilterFile(true, saved);
        fixture->prompts.expectFilterFile(false, broken);
        fixture->prompts.expect(
            u"Не удаётся создать фильтр из источника\n«%1»:\nверсия формата «7»"_s.arg(broken));
        fixture->prompts.expectFilterFile(false, saved);

        bool shown = false;
        whenModal<FilterBuilderDialog>([&](FilterBuilderDialog &dialog) {
            shown = true;
            QCOMPARE(dialog.windowTitle(), u"Редактор фильтров"_s);
            FilterBuilderModel *model = dialog.model();
            QTreeView *tree = dialog.tree();
            // The root row shows the group with its operator И, and column 1 describes it.
            QCOMPARE(tree->model()->index(0, 0).data().toString(), u"<корень>  И"_s);
            QCOMPARE(tree->model()->index(0, 1).data().toString(), u"применяется к следующим условиям"_s);
            // The root is made current so that addCondition adds the new condition under it.
            tree->setCurrentIndex(tree->model()->index(0, 0));
            dialog.findChild<QPushButton *>(u"addCondition"_s)->click();
            // The new condition is the root's second child, after the group condition made by the
            // drop-down pick.
            const QModelIndex added = model->index(1, 0, model->rootIndex());
            // The condition's column, operator and values are set through the model's roles, not
            // through its editors.
            QVERIFY(model->setData(added, int(GridViewName), FilterBuilderModel::ColumnRole));
            QVERIFY(model->setData(added, int(FilterOperator::Contains), FilterBuilderModel::OperatorRole));
            QVERIFY(model->setData(added, QStringList { u"HD"_s }, FilterBuilderModel::ValuesRole));
            QCOMPARE(tree->model()->index(1, 1, tree->model()->index(0, 0)).data().toString(), u"содержит"_s);
            // Применить sets the table's filter and leaves the dialog open.
            dialog.findChild<QPushButton *>(u"apply"_s)->click();
            QCOMPARE(filterTextOf(table), u"Группа = \"Новости\" И Название содержит \"HD\""_s);
            QVERIFY(dialog.isVisible());

            // Save writes the current tree to saved, through the first expected file dialog.
            dialog.findChild<QPushButton *>(u"saveFile"_s)->click();
            dialog.findChild<QPushButton *>(u"clearAll"_s)->click();
            // Clear All leaves an empty tree, equal to a default FilterNode.
            QCOMPARE(model->tree(), FilterNode());
            dialog.findChild<QPushButton *>(u"openFile"_s)->click(); // the broken file
            // The broken file is refused, so the tree stays empty.
            QCOMPARE(model->tree(), FilterNode());
            dialog.findChild<QPushButton *>(u"openFile"_s)->click();
            QCOMPARE(filterText(normalizedFilter(model->tree())),
                u"Группа = \"Новости\" И Название содержит \"HD\""_s);
            // Switches the root's operator to Or; the accept below applies it, as the later filter
            // text shows.
            QVERIFY(model->setData(
                model->rootIndex(), int(FilterGroupOperator::Or), FilterBuilderModel::GroupOperatorRole));
            dialog.accept();
        });
        // The panel's filter button opens the builder. The panel is visible because the drop-down
        // pick set a filter.
        fixture->main().filterPanel()->findChild<QToolButton *>(u"filter"_s)->click();
        QVERIFY(shown);
        QCOMPARE(filterTextOf(table), u"Группа = \"Новости\" ИЛИ Название содержит \"HD\""_s);
        QCOMPARE(names(table), (QStringList { u"Первый"_s, u"культура hd"_s }));
        // The file holds the И form that was saved before the switch to ИЛИ.
        QCOMPARE(readFilterFile(saved).root,
            parseFilterText(u"Группа = \"Новости\" И Название содержит \"HD\""_s).root);
        const QList<Prompts::FilterFileDialog> &dialogs = fixture->prompts.filterFileDialogs();
        // There is one entry for each file dialog shown: the save, the broken open and the good
        // open.
        QCOMPARE(dialogs.size(), 3);
        QCOMPARE(dialogs[0].title, u"Сохранить фильтр в файл"_s);
        // The save dialog proposes untitled.flt under the .flt name filter.
        QCOMPARE(dialogs[0].fileName, u"untitled.flt"_s);
        QCOMPARE(dialogs[0].nameFilter, u"Фильтры (*.flt)"_s);
        QCOMPARE(dialogs[1].title, u"Открыть существующий фильтр"_s);
        // problems() describes whatever was expected but did not happen.
        QVERIFY2(fixture->prompts.isSatisfied(), qPrintable(fixture->prompts.problems()));
    }
};

QTEST_MAIN(TestUiFilter)
#include "tst_ui_filter.moc"
