#include "app/popupmenu.h"
#include "support/mainwindowfixture.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>

using namespace Qt::StringLiterals;
using namespace kanaleya;

using Answer = Prompts::Answer;

namespace {

const QString deleteQuestion = u"Вы уверены, что хотите удалить выделенные записи?"_s;

// A shown window with five rows: first.m3u opened and second.m3u added.
std::unique_ptr<MainWindowFixture> fiveRows(const UiFixtureFiles &files)
{
    auto fixture = openedWindow(files);
    fixture->prompts.expectOpenFile(Prompts::FileChoice { files.second, 0 });
    fixture->prompts.expectImportOptions(MainWindowFixture::plainImport());
    fixture->action(u"btnAddList"_s)->trigger();
    fixture->grid().setFocus();
    return fixture;
}

// Selects the rows with clicks, Ctrl held from the second on; the last one clicked has the focus.
void selectRows(GridView &grid, const QList<int> &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        clickCell(grid, rows[i], GridViewName, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
}

QPoint cellCentre(const GridView &grid, int row, ColumnId column = GridViewName)
{
    return grid.visualRect(grid.model()->index(row, column)).center();
}

// The right mouse button over the rows, as the window system reports it.
void rightClick(GridView &grid, const QPoint &at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &event);
}

// The items of a menu: captions, "-" for separators, "(off)" after a disabled one.
QStringList items(const QMenu *menu)
{
    QStringList shown;
    for (const QAction *action : menu->actions()) {
        shown.append(action->isSeparator() ? u"-"_s : action->text());
        if (!action->isEnabled())
            shown.last() += u" (off)"_s;
    }
    return shown;
}

QAction *itemNamed(const QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == caption)
            return action;
    }
    qFatal("no item %s", qPrintable(caption));
}

// A submenu shown beside the menu, as hovering its item shows it.
QMenu *shownSubmenu(QMenu *menu, const QString &caption)
{
    QMenu *submenu = itemNamed(menu, caption)->menu();
    submenu->popup(menu->geometry().topRight());
    if (!QTest::qWaitFor([submenu] { return submenu->isVisible(); }))
        qFatal("the submenu %s did not show", qPrintable(caption));
    return submenu;
}

void pressDelete(MainWindowFixture &fixture, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyPress(fixture.main().windowHandle(), Qt::Key_Delete, modifiers);
    QTest::keyRelease(fixture.main().windowHandle(), Qt::Key_Delete, modifiers);
}

// A drag of rows from this grid, or of files from elsewhere, moved over a point of the rows.
bool dragOver(GridView &grid, QMimeData &data, const QPoint &at)
{
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    return move.isAccepted();
}

bool drop(GridView &grid, QMimeData &data, const QPoint &at)
{
    QDropEvent event(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &event);
    return event.isAccepted();
}

} // namespace

// The grid's pop-up menu and the Delete key, moving rows with the mouse and with Alt+Up and Alt+Down,
// and the double click, as the user does them.
class TestUiRows : public QObject
{
    Q_OBJECT

private:
    const UiFixtureFiles m_files { QFINDTESTDATA("data/ui") };

private Q_SLOTS:
    void cleanup()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The right button over a row opens the menu there, with its items as fixed and their states from
    // the selection; the submenus list the groups and the columns.
    void menuOnTheRightButton()
    {
        auto fixture = fiveRows(m_files);
        GridView &grid = fixture->grid();
        fixture->table().SetValue(4, GridViewGroup, u"R&B"_s);
        selectRows(grid, { 1, 3 });
        const QPoint at = cellCentre(grid, 3);
        rightClick(grid, at);
        PopupMenu *menu = fixture->main().popupMenu();
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->pos(), grid.viewport()->mapToGlobal(at));
        QCOMPARE(items(menu),
            (QStringList { u"Удалить"_s, u"-"_s, u"Отправить в группу"_s, u"-"_s, u"Установить выделенному"_s,
                u"-"_s, u"Инвертировать выделение"_s, u"-"_s, u"Удалить дубликаты"_s }));
        QMenu *groups = shownSubmenu(menu, u"Отправить в группу"_s);
        QCOMPARE(items(groups),
            (QStringList { u"<Без групп>"_s, u"-"_s, u"Кино"_s, u"Новости"_s, u"Спорт"_s, u"R&&B"_s }));
        groups->close();
        const QMenu *columns = shownSubmenu(menu, u"Установить выделенному"_s);
        QCOMPARE(items(columns).mid(0, 3), (QStringList { u"Группа"_s, u"tvg-name"_s, u"tvg-shift"_s }));
        // No caption, generated or fixed, gives its item an accelerator.
        for (const QMenu *shown : std::initializer_list<const QMenu *> { menu, groups, columns }) {
            for (const QAction *action : shown->actions())
                QVERIFY2(QKeySequence::mnemonic(action->text()).isEmpty(), qPrintable(action->text()));
        }
        menu->close();

        // One selected row: setting a column needs two; nothing selected: only the last two stay.
        selectRows(grid, { 2 });
        rightClick(grid, cellCentre(grid, 2));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(items(menu).join(u','),
            u"Удалить,-,Отправить в группу,-,Установить выделенному (off),-,Инвертировать выделение,-,"
            u"Удалить дубликаты"_s);
        menu->close();
        fixture->table().clearSelection();
        rightClick(grid, cellCentre(grid, 2));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(items(menu).join(u','),
            u"Удалить (off),-,Отправить в группу (off),-,Установить выделенному (off),-,"
            u"Инвертировать выделение,-,Удалить дубликаты"_s);
        QCOMPARE(items(shownSubmenu(menu, u"Отправить в группу"_s)).last(), u"R&&B"_s); // not rebuilt
        menu->close();

        // The header is not the rows.
        QHeaderView *header = grid.horizontalHeader();
        const QPoint onHeader = sectionPoint(header, GridViewName, 10);
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, onHeader, header->viewport()->mapToGlobal(onHeader));
        QApplication::sendEvent(header->viewport(), &event);
        QVERIFY(!menu->isVisible());
    }

    // Hundreds of groups stay within reach: one column that scrolls, not columns past the screen's edge.
    void manyGroupsScroll()
    {
        auto fixture = fiveRows(m_files);
        TChannelTable &table = fixture->table();
        {
            const TChannelTable::Batch batch(&table);
            for (int i = 0; i < 500; ++i)
                table.SetValue(table.AppendRecord(), GridViewGroup, u"Группа %1"_s.arg(i));
        }
        GridView &grid = fixture->grid();
        selectRows(grid, { 0 });
        rightClick(grid, cellCentre(grid, 0));
        PopupMenu *menu = fixture->main().popupMenu();
        QTRY_VERIFY(menu->isVisible());
        QMenu *groups = shownSubmenu(menu, u"Отправить в группу"_s);
        QCOMPARE(groups->actions().size(), 2 + 3 + 500);
        const QRect screen = groups->screen()->availableGeometry();
        QVERIFY2(groups->width() < screen.width() / 2, qPrintable(QString::number(groups->width())));
        QVERIFY(groups->height() <= screen.height());
        groups->close();
    }

    void menuFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }

    // The menu key and Shift+F10 open the menu at the focused cell.
    void menuFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        auto fixture = fiveRows(m_files);
        GridView &grid = fixture->grid();
        clickCell(grid, 2, GridViewAddr);
        QTest::keyClick(fixture->main().windowHandle(), Qt::Key(key), modifiers);
        PopupMenu *menu = fixture->main().popupMenu();
        QTRY_VERIFY(menu->isVisible());
        const QRect cell(grid.viewport()->mapToGlobal(grid.visualRect(grid.currentIndex()).topLeft()),
            grid.visualRect(grid.currentIndex()).size());
        QVERIFY2(cell.contains(menu->pos()),
            qPrintable(u"menu at %1,%2"_s.arg(menu->pos().x()).arg(menu->pos().y())));
        QVERIFY(fixture->main().popupMenu()->deleteAction()->isEnabled());
    }

    // The items run their commands on the selection.
    void menuCommands()
    {
        auto fixture = fiveRows(m_files);
        GridView &grid = fixture->grid();
        TChannelTable &table = fixture->table();
        PopupMenu *menu = fixture->main().popupMenu();
        const auto choose = [&](const QString &caption) {
            rightClick(grid, cellCentre(grid, table.FocusedRowIndex()));
            QTRY_VERIFY(menu->isVisible());
            QAction *action = itemNamed(menu, caption);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            QTRY_VERIFY(!menu->isVisible());
        };

        selectRows(grid, { 0, 4 });
        choose(u"Инвертировать выделение"_s);
        QCOMPARE(fixture->main().statusTexts().value(2), u"Выделено: 3"_s);

        rightClick(grid, cellCentre(grid, 4));
        QTRY_VERIFY(menu->isVisible());
        itemNamed(shownSubmenu(menu, u"Отправить в группу"_s), u"Кино"_s)->trigger();
        QCOMPARE(table.GetValue(1, GridViewGroup), u"Кино"_s);
        QCOMPARE(table.GetValue(3, GridViewGroup), u"Кино"_s);
        menu->close();

        rightClick(grid, cellCentre(grid, 4));
        QTRY_VERIFY(menu->isVisible());
        fixture->prompts.expectInput(u"lang = "_s, u"rus"_s);
        itemNamed(shownSubmenu(menu, u"Установить выделенному"_s), u"lang"_s)->trigger();
        QCOMPARE(table.GetValue(2, GridViewLang), u"rus"_s);
        menu->close();

        table.SetValue(0, GridViewAddr, u"HTTP://X/5"_s);
        fixture->prompts.expect(u"Хотите удалить дубликаты?"_s, Answer::Yes);
        fixture->prompts.expect(u"Удалено дублей: 1"_s);
        choose(u"Удалить дубликаты"_s);
        QCOMPARE(table.RecordCount(), 4);

        fixture->prompts.expect(deleteQuestion, Answer::Yes);
        choose(u"Удалить"_s);
        QCOMPARE(table.RecordCount(), 1);
        QCOMPARE(fixture->main().statusTexts().value(0), u"Всего записей: 1"_s);
        QVERIFY2(fixture->prompts.isSatisfied(), qPrintable(fixture->prompts.problems()));
    }

    void deleteKey_data()
    {
        QTest::addColumn<QList<int>>("selectedWhenOpened"); // empty: the menu never opened
        QTest::addColumn<bool>("openMenu");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("remaining");
        const QStringList all { u"Первый"_s, u"Незнакомый"_s, u"культура hd"_s, u"Вести"_s, u"Матч"_s };
        QTest::newRow("before the menu ever opened")
            << QList<int>() << false << QList<int> { 1, 2 } << Qt::KeyboardModifiers()
            << QStringList { u"Первый"_s, u"Вести"_s, u"Матч"_s };
        QTest::newRow("with a modifier")
            << QList<int>() << false << QList<int> { 1, 2 } << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << QStringList { u"Первый"_s, u"Вести"_s, u"Матч"_s };
        QTest::newRow("the menu last opened without a selection")
            << QList<int>() << true << QList<int> { 1, 2 } << Qt::KeyboardModifiers() << all;
        // The menu's state decides, not the selection now: the focused row goes.
        QTest::newRow("the menu last opened with a selection, none now")
            << QList<int> { 3 } << true << QList<int>() << Qt::KeyboardModifiers()
            << QStringList { u"Первый"_s, u"Незнакомый"_s, u"Вести"_s, u"Матч"_s };
    }

    // Delete runs "Удалить" when the menu left it enabled, as it is before the menu first opens.
    void deleteKey()
    {
        QFETCH(QList<int>, selectedWhenOpened);
        QFETCH(bool, openMenu);
        QFETCH(QList<int>, selected);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, remaining);
        auto fixture = fiveRows(m_files);
        GridView &grid = fixture->grid();
        if (openMenu) {
            fixture->table().clearSelection();
            selectRows(grid, selectedWhenOpened);
            if (selectedWhenOpened.isEmpty())
                fixture->table().clearSelection();
            rightClick(grid, cellCentre(grid, 0));
            QTRY_VERIFY(fixture->main().popupMenu()->isVisible());
            fixture->main().popupMenu()->close();
        }
        clickCell(grid, 2, GridViewName);
        if (selected.isEmpty())
            fixture->table().clearSelection();
        else
            selectRows(grid, selected);
        const bool asks = remaining.size() < 5;
        if (asks)
            fixture->prompts.expect(deleteQuestion, Answer::Yes);
        pressDelete(*fixture, modifiers);
        QVERIFY2(fixture->prompts.isSatisfied(), qPrintable(fixture->prompts.problems()));
        QCOMPARE(names(fixture->table()), remaining);
        QCOMPARE(fixture->undoIndex(), asks ? 4 : 3);
    }

    // Delete in an open editor edits the cell; the confirmation's No keeps the rows.
    void deleteKeyInAnEditorAndNo()
    {
        auto fixture = fiveRows(m_files);
        GridView &grid = fixture->grid();
        selectRows(grid, { 1 });
        auto *editor = openEditor<QLineEdit>(grid, 1, GridViewAddr);
        QVERIFY(editor);
        editor->setCursorPosition(0);
        pressDelete(*fixture);
        QCOMPARE(editor->text(), u"ttp://x/2"_s);
        QCOMPARE(fixture->table().RecordCount(), 5);
        QTest::keyClick(editor, Qt::Key_Escape);

        fixture->prompts.expect(deleteQuestion, Answer::No);
        pressDelete(*fixture);
        QVERIFY2(fixture->prompts.isSatisfied(), qPrintable(fixture->prompts.problems()));
        QCOMPARE(fixture->table().RecordCount(), 5);
        QCOMPARE(grid.model()->index(1, GridViewAddr).data().toString(), u"http://x/2"_s);
    }

    // A drag of rows may land on any row but the focused one, with a line where they will go; the drop
    // moves them in one undo step, and the grid removes nothing itself.
    void dropRows()
    {
        auto fixture = fiveRows(m_files);
        GridView &grid = fixture->grid();
        selectRows(grid, { 3, 1 });
        std::unique_ptr<QMimeData> rows(grid.createRowDragData());
        grid.viewport()->setAcceptDrops(true); // as while rows are dragged
        QVERIFY(!dragOver(grid, *rows, cellCentre(grid, 1)));
        QVERIFY(!dragOver(grid, *rows, QPoint(5, grid.viewport()->height() - 2))); // below the rows
        QVERIFY(dragOver(grid, *rows, cellCentre(grid, 4, GridViewAddr)));
        auto *line = grid.viewport()->findChild<QWidget *>(u"dropLine"_s);
        QVERIFY(line && line->isVisible());
        QCOMPARE(line->geometry().bottom(), grid.rowViewportPosition(4));
        QVERIFY(dragOver(grid, *rows, cellCentre(grid, 0, GridViewAddr)));

        QVERIFY(drop(grid, *rows, cellCentre(grid, 0, GridViewAddr)));
        QVERIFY(!line->isVisible());
        QCOMPARE(names(fixture->table()),
            (QStringList { u"Незнакомый"_s, u"Вести"_s, u"Первый"_s, u"культура hd"_s, u"Матч"_s }));
        QCOMPARE(grid.model()->rowCount(), 5);
        QCOMPARE(grid.model()->index(1, GridViewName).data().toString(), u"Вести"_s);
        QCOMPARE(fixture->table().SelectedRowCount(), 0);
        QCOMPARE(fixture->undoIndex(), 4);
        fixture->action(u"btnUndo"_s)->trigger();
        QCOMPARE(names(fixture->table()),
            (QStringList { u"Первый"_s, u"Незнакомый"_s, u"культура hd"_s, u"Вести"_s, u"Матч"_s }));
    }

    // Qt hands a drag to the innermost widget under the mouse that takes drops: outside a drag of rows
    // that is the window, which opens dropped files.
    void filesDroppedOnTheRowsReachTheWindow()
    {
        auto fixture = fiveRows(m_files);
        QWidget *target = fixture->grid().viewport()->childAt(cellCentre(fixture->grid(), 2));
        if (!target)
            target = fixture->grid().viewport();
        while (!target->acceptDrops() && !target->isWindow())
            target = target->parentWidget();
        QCOMPARE(target, &fixture->main());
    }

    void dragStart_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("sortedAfter");
        QTest::newRow("unsorted: no question") << false << Answer::Yes << false;
        QTest::newRow("sorted, Yes") << true << Answer::Yes << false;
        QTest::newRow("sorted, No") << true << Answer::No << true;
    }

    // Pressing a selected row and moving the mouse starts a drag; a sorted table asks first.
    void dragStart()
    {
        QFETCH(bool, sorted);
        QFETCH(Answer, answer);
        QFETCH(bool, sortedAfter);
        auto fixture = fiveRows(m_files);
        GridView &grid = fixture->grid();
        if (sorted)
            clickHeader(grid, GridViewName);
        selectRows(grid, { 1, 2 });
        fixture->main().session().setModified(false);
        const QStringList order = names(fixture->table());
        if (sorted) {
            fixture->prompts.expect(
                u"Нельзя менять порядок записей в отсортированной таблице!\r\nХотите снять сортировку?"_s,
                answer);
        }
        const QPoint from = cellCentre(grid, 2);
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(grid.viewport(), from + QPoint(0, 4 * step));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, from + QPoint(0, 20));
        QVERIFY2(fixture->prompts.isSatisfied(), qPrintable(fixture->prompts.problems()));
        QCOMPARE(fixture->table().SelectedRowCount(), 2); // a drag, not a selection of the rows passed over
        QCOMPARE(fixture->table().isSorted(), sortedAfter);
        QCOMPARE(fixture->enabled(u"btnSave"_s), sorted && !sortedAfter);
        if (sortedAfter)
            QCOMPARE(names(fixture->table()), order);
        QCOMPARE(fixture->undoIndex(), 3);
    }

    // Pressing a row that is not selected and moving the mouse selects the rows passed over.
    void pressOnAnotherRowSelects()
    {
        auto fixture = fiveRows(m_files);
        GridView &grid = fixture->grid();
        selectRows(grid, { 0 });
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 1));
        QTest::mouseMove(grid.viewport(), cellCentre(grid, 2));
        QTest::mouseMove(grid.viewport(), cellCentre(grid, 3));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 3));
        QCOMPARE(fixture->table().SelectedRowCount(), 3);
        QCOMPARE(fixture->undoIndex(), 3);
    }

    void altUpDown_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("focusedRow");
        QTest::newRow("Alt+Up") << QList<int> { 2, 3 } << int(Qt::Key_Up)
                                << QStringList { u"Первый"_s, u"культура hd"_s, u"Вести"_s, u"Незнакомый"_s,
                                       u"Матч"_s }
                                << 2;
        QTest::newRow("Alt+Down") << QList<int> { 0 } << int(Qt::Key_Down)
                                  << QStringList { u"Незнакомый"_s, u"Первый"_s, u"культура hd"_s, u"Вести"_s,
                                         u"Матч"_s }
                                  << 1;
        QTest::newRow("Alt+Up at the top")
            << QList<int> { 0 } << int(Qt::Key_Up)
            << QStringList { u"Первый"_s, u"Незнакомый"_s, u"культура hd"_s, u"Вести"_s, u"Матч"_s } << 0;
    }

    // Alt+Up and Alt+Down move the selected rows one place; selection and focus go with them.
    void altUpDown()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, key);
        QFETCH(QStringList, order);
        QFETCH(int, focusedRow);
        auto fixture = fiveRows(m_files);
        GridView &grid = fixture->grid();
        selectRows(grid, selected);
        const bool moves = order != names(fixture->table());
        QTest::keyClick(fixture->main().windowHandle(), Qt::Key(key), Qt::AltModifier);
        QCOMPARE(names(fixture->table()), order);
        QCOMPARE(grid.currentIndex().row(), focusedRow);
        QCOMPARE(int(grid.selectionModel()->selectedRows().size()), int(selected.size()));
        QCOMPARE(fixture->undoIndex(), moves ? 4 : 3);
    }

    void doubleClick_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("onCell");
        QTest::addColumn<bool>("opens");
        QTest::newRow("left button on a cell") << Qt::LeftButton << true << true;
        QTest::newRow("right button on a cell") << Qt::RightButton << true << false;
        QTest::newRow("left button below the rows") << Qt::LeftButton << false << false;
    }

    // A double click with the left button opens the cell's editor; nothing else does.
    void doubleClick()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, onCell);
        QFETCH(bool, opens);
        auto fixture = fiveRows(m_files);
        GridView &grid = fixture->grid();
        clickCell(grid, 1, GridViewAddr);
        const QPoint at
            = onCell ? cellCentre(grid, 1, GridViewAddr) : QPoint(20, grid.viewport()->height() - 3);
        QTest::mouseDClick(grid.viewport(), button, {}, at);
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QCOMPARE(fixture->table().IsEditing(), opens);
        QCOMPARE(qobject_cast<QLineEdit *>(grid.indexWidget(grid.model()->index(1, GridViewAddr))) != nullptr,
            opens);
    }
};

QTEST_MAIN(TestUiRows)
#include "tst_ui_rows.moc"
