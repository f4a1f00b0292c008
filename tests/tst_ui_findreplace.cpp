/*
 * Checks the main window's find and replace dialogs through their controls. The tests cover how
 * the tool buttons and Ctrl keys open them, which controls each has and when they are enabled, and
 * Find Next moving the grid's current cell. They also cover the found-cell highlight, Replace and
 * Replace All with undo, and the reporting of regular-expression errors. Each test opens a window
 * from the ui data and reaches the controls by object name through child, which stops the run when
 * a control is missing. The highlight is read back from the grid model's background role and
 * FoundCellRole, and from a grab of the painted grid.
 */
#include "app/channelitemmodel.h"
#include "dialogs/findreplacedialog.h"
#include "support/mainwindowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// The background a found cell gets, compared both with the model's data and with painted pixels.
const QColor foundColour(0xFF, 0xFF, 0x80);

// Finds a child of the given type by name. qFatal stops the whole run when it is missing, so
// callers can use the result directly.
template<class Widget> Widget *child(QWidget *dialog, const QString &name)
{
    auto *found = dialog->findChild<Widget *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QLineEdit *findField(QWidget *dialog)
{
    return child<QLineEdit>(dialog, u"findText"_s);
}

QPushButton *button(QWidget *dialog, const QString &name)
{
    return child<QPushButton>(dialog, name);
}

void pressCtrl(MainWindowFixture &fixture, Qt::Key key)
{
    // The keys go to the main window's QWindow, as a user's keys would, so the window itself must
    // react to Ctrl+F and Ctrl+R.
    QTest::keyPress(fixture.main().windowHandle(), key, Qt::ControlModifier);
    QTest::keyRelease(fixture.main().windowHandle(), key, Qt::ControlModifier);
}

QColor background(const MainWindowFixture &fixture, int row, ColumnId column)
{
    // The model's Qt::BackgroundRole for the cell; the result is an invalid QColor when the model
    // gives none, as closingEitherDialogStopsTheHighlight checks.
    return fixture.grid().model()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
}

// Opens the dialog through its tool button and searches for the text.
FindReplaceDialog *findThroughDialog(MainWindowFixture &fixture, const QString &text)
{
    fixture.action(u"btnFind"_s)->trigger();
    FindReplaceDialog *dialog = fixture.main().findDialog();
    // The dialog takes the keyboard: the grid shows no focus frame.
    if (!QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }))
        qFatal("the dialog did not become active");
    findField(dialog)->setText(text);
    // The click runs one search, so the caller finds the hit already made.
    button(dialog, u"btnFindNext"_s)->click();
    return dialog;
}

} // namespace

class TestUiFindReplace : public QObject
{
    Q_OBJECT

private:
    // Each test opens its own window from this data.
    const UiFixtureFiles m_files { QFINDTESTDATA("data/ui") };

private Q_SLOTS:
    void opening_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Find button") << false << false;
        QTest::newRow("Replace button") << true << false;
        QTest::newRow("Ctrl+F") << false << true;
        QTest::newRow("Ctrl+R") << true << true;
    }

    // The buttons and keys open the dialog, or bring it forward, with the find text selected; the dialog
    // keeps its texts and options between openings.
    void opening()
    {
        QFETCH(bool, replace);
        QFETCH(bool, byKey);
        auto fixture = openedWindow(m_files);
        // Opens by key or by tool button, as the row says, and returns the dialog the window then
        // holds for that kind.
        const auto open = [&] {
            if (byKey)
                pressCtrl(*fixture, replace ? Qt::Key_R : Qt::Key_F);
            else
                fixture->action(replace ? u"btnReplace"_s : u"btnFind"_s)->trigger();
            return replace ? fixture->main().replaceDialog() : fixture->main().findDialog();
        };
        FindReplaceDialog *dialog = open();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), replace ? u"Заменить"_s : u"Найти"_s);
        // Only the dialog that was asked for is created; the other one stays null.
        QCOMPARE(replace ? fixture->main().findDialog() : fixture->main().replaceDialog(), nullptr);
        QCOMPARE(findField(dialog)->maxLength(), 255);
        findField(dialog)->setText(u"Кино"_s);
        child<QCheckBox>(dialog, u"matchCase"_s)->setChecked(true);
        // Escape hides the dialog without destroying it, so the same pointer comes back on the
        // next opening.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());

        // The main window is activated again so that the keys reach it after the dialog held the
        // focus.
        QVERIFY(fixture->showAndActivate());
        QCOMPARE(open(), dialog);
        QVERIFY(dialog->isVisible());
        // On reopening, the kept text is selected in full, so typing replaces it.
        QCOMPARE(findField(dialog)->selectedText(), u"Кино"_s);
        QVERIFY(dialog->parameters().matchCase);
        // QTRY_ waits for the focus, which arrives only once the window system activates the
        // dialog.
        QTRY_COMPARE(QApplication::focusWidget(), findField(dialog));
        // Open again while shown: the same dialog comes forward.
        QCOMPARE(open(), dialog);
    }

    // With no row visible the keys open nothing, as the buttons are disabled.
    void keysNeedRows()
    {
        MainWindowFixture fixture;
        QVERIFY(fixture.showAndActivate());
        // Neither key creates a dialog, as both pointers stay null.
        pressCtrl(fixture, Qt::Key_F);
        pressCtrl(fixture, Qt::Key_R);
        QCOMPARE(fixture.main().findDialog(), nullptr);
        QCOMPARE(fixture.main().replaceDialog(), nullptr);
    }

    // The dialogs' controls: Find has a direction (down at first), Replace has none but its replace text.
    void controls()
    {
        auto fixture = openedWindow(m_files);
        fixture->action(u"btnFind"_s)->trigger();
        FindReplaceDialog *find = fixture->main().findDialog();
        QVERIFY(child<QRadioButton>(find, u"down"_s)->isChecked());
        QVERIFY(!find->findChild<QLineEdit *>(u"replaceText"_s));
        // Find Next is disabled while the find text is empty.
        QVERIFY(!button(find, u"btnFindNext"_s)->isEnabled());
        child<QRadioButton>(find, u"up"_s)->setChecked(true);
        // The radio buttons set parameters().direction directly.
        QCOMPARE(find->parameters().direction, SearchDirection::Up);

        fixture->action(u"btnReplace"_s)->trigger();
        FindReplaceDialog *replace = fixture->main().replaceDialog();
        QVERIFY(!replace->findChild<QRadioButton *>());
        QCOMPARE(child<QLineEdit>(replace, u"replaceText"_s)->maxLength(), 255);
        // The replace dialog has no direction buttons, yet its direction reads Down.
        QCOMPARE(replace->parameters().direction, SearchDirection::Down);
        for (const QString &name : { u"btnFindNext"_s, u"btnReplaceOne"_s, u"btnReplaceAll"_s })
            QVERIFY(!button(replace, name)->isEnabled());
        // A single character enables all three buttons.
        findField(replace)->setText(u"x"_s);
        for (const QString &name : { u"btnFindNext"_s, u"btnReplaceOne"_s, u"btnReplaceAll"_s })
            QVERIFY(button(replace, name)->isEnabled());
    }

    // Enter runs Find Next; the hit becomes the grid's current cell and shows the found colour, over the
    // not-in-list colour of the name column, only while a dialog is open.
    void findNextAndTheHighlight()
    {
        auto fixture = openedWindow(m_files);
        fixture->action(u"btnFind"_s)->trigger();
        FindReplaceDialog *dialog = fixture->main().findDialog();
        // The lower-case text finds row 1's name, Незнакомый, without matchCase.
        findField(dialog)->insert(u"незнаком"_s);
        QTest::keyClick(findField(dialog), Qt::Key_Return);
        const QModelIndex hit = fixture->grid().model()->index(1, GridViewName);
        QCOMPARE(fixture->grid().currentIndex(), hit);
        QVERIFY(fixture->grid().selectionModel()->isRowSelected(1));
        // The model's background and FoundCellRole mark only that cell; the group cell of the same
        // row is not marked.
        QCOMPARE(background(*fixture, 1, GridViewName), foundColour);
        QVERIFY(hit.data(ChannelItemModel::FoundCellRole).toBool());
        QVERIFY(!hit.siblingAtColumn(GridViewGroup).data(ChannelItemModel::FoundCellRole).toBool());

        dialog->close();
        // With the dialog closed, the cell falls back to the colour the name column gives this row
        // when its name is not in the list.
        QCOMPARE(background(*fixture, 1, GridViewName), QColor(255, 168, 168));
        // Reopening the dialog brings the highlight back on the same hit.
        fixture->action(u"btnFind"_s)->trigger();
        QCOMPARE(background(*fixture, 1, GridViewName), foundColour);

        // Nothing more to find: no hit, no highlight, the focus stays.
        QTest::keyClick(findField(dialog), Qt::Key_Return);
        // A second Find Next finds nothing further down: the colour drops back, the current cell
        // stays and no row remains selected.
        QCOMPARE(background(*fixture, 1, GridViewName), QColor(255, 168, 168));
        QCOMPARE(fixture->grid().currentIndex(), hit);
        QCOMPARE(fixture->table().SelectedRowCount(), 0);
    }

    // The flag is shared: closing one dialog stops the highlight while the other stays open, until a
    // dialog is shown again.
    void closingEitherDialogStopsTheHighlight()
    {
        auto fixture = openedWindow(m_files);
        FindReplaceDialog *find = findThroughDialog(*fixture, u"кино"_s);
        // The hit for кино is row 1's group cell.
        QCOMPARE(background(*fixture, 1, GridViewGroup), foundColour);
        fixture->action(u"btnReplace"_s)->trigger();
        // Opening and closing the replace dialog turns the shared flag off, although the find
        // dialog stays visible.
        fixture->main().replaceDialog()->close();
        QVERIFY(find->isVisible());
        QVERIFY(!background(*fixture, 1, GridViewGroup).isValid());
        // Showing a dialog again turns the flag back on.
        fixture->action(u"btnReplace"_s)->trigger();
        QCOMPARE(background(*fixture, 1, GridViewGroup), foundColour);
    }

    // On its selected row the found cell keeps its colour inside a frame of the selection's colour.
    void highlightOnTheSelectedRow()
    {
        auto fixture = openedWindow(m_files);
        findThroughDialog(*fixture, u"кино"_s);
        GridView &grid = fixture->grid();
        const QRect found = grid.visualRect(grid.model()->index(1, GridViewGroup));
        // A cell on the same selected row with no hit, used to sample the selection colour.
        const QRect neighbour = grid.visualRect(grid.model()->index(1, GridViewAddr));
        // The painted pixels are checked here, not the model's data.
        const QImage image = grid.viewport()->grab().toImage();
        // Sampled 4 px inside the cell's right edge at mid-height. Either palette group may apply,
        // since the dialog holds the focus.
        const QColor selection = image.pixelColor(neighbour.right() - 4, neighbour.center().y());
        QVERIFY(selection == grid.palette().color(QPalette::Active, QPalette::Highlight)
            || selection == grid.palette().color(QPalette::Inactive, QPalette::Highlight));
        // Inside the cell the found colour shows; one pixel in from its left edge, the selection
        // colour forms the frame.
        QCOMPARE(image.pixelColor(found.right() - 4, found.center().y()), foundColour);
        QCOMPARE(image.pixelColor(found.left() + 1, found.center().y()), selection);
    }

    // Replace All in one undo step, with its report; Replace changes the focused cell.
    void replaceThroughTheDialog()
    {
        auto fixture = openedWindow(m_files);
        fixture->action(u"btnReplace"_s)->trigger();
        FindReplaceDialog *dialog = fixture->main().replaceDialog();
        findField(dialog)->setText(u"новости"_s);
        child<QLineEdit>(dialog, u"replaceText"_s)->setText(u"Вести"_s);
        // Replace All reports its count through a prompt, so the prompt is expected before the
        // click.
        fixture->prompts.expect(u"Произведено замен: 2"_s);
        button(dialog, u"btnReplaceAll"_s)->click();
        // Rows 0 and 2 held Новости; the lower-case find text still matched them.
        QCOMPARE(fixture->table().GetValue(0, GridViewGroup), u"Вести"_s);
        QCOMPARE(fixture->table().GetValue(2, GridViewGroup), u"Вести"_s);
        // Replace All leaves no current cell.
        QVERIFY(!fixture->grid().currentIndex().isValid());
        QVERIFY(fixture->enabled(u"btnSave"_s));

        // A single Undo restores both rows.
        fixture->action(u"btnUndo"_s)->trigger();
        QCOMPARE(fixture->table().GetValue(2, GridViewGroup), u"Новости"_s);
        // Replace acts on the focused cell: row 2's group is replaced and row 0's stays.
        clickCell(fixture->grid(), 2, GridViewGroup);
        button(dialog, u"btnReplaceOne"_s)->click();
        QCOMPARE(fixture->table().GetValue(0, GridViewGroup), u"Новости"_s);
        QCOMPARE(fixture->table().GetValue(2, GridViewGroup), u"Вести"_s);
        QVERIFY2(fixture->prompts.isSatisfied(), qPrintable(fixture->prompts.problems()));
    }

    // A broken expression is explained under its field and disables what it would break.
    void brokenExpression()
    {
        auto fixture = openedWindow(m_files);
        fixture->action(u"btnReplace"_s)->trigger();
        FindReplaceDialog *dialog = fixture->main().replaceDialog();
        // The labels are collected once, before any error shows, so the error labels must already
        // exist and are only filled and shown later.
        const QList<QLabel *> problems = dialog->findChildren<QLabel *>();
        const auto shownProblem = [&problems] {
            QStringList shown;
            for (QLabel *label : problems) {
                // Only visible labels whose text begins with Ошибка count; several are joined with
                // '|'.
                if (label->isVisible() && label->text().startsWith(u"Ошибка"_s))
                    shown.append(label->text());
            }
            return shown.join(u'|');
        };
        child<QCheckBox>(dialog, u"regularExpression"_s)->setChecked(true);
        // An unclosed group. The message names position 5, one past the text's 4 characters.
        findField(dialog)->setText(u"(Нов"_s);
        QVERIFY(shownProblem().startsWith(u"Ошибка в регулярном выражении (позиция 5): "_s));
        // A broken find expression disables all three buttons.
        for (const QString &name : { u"btnFindNext"_s, u"btnReplaceOne"_s, u"btnReplaceAll"_s })
            QVERIFY(!button(dialog, name)->isEnabled());

        findField(dialog)->setText(u"(Нов)"_s);
        // The C++ literal is a backslash and 2, a reference to group 2, while the expression has
        // only one group.
        child<QLineEdit>(dialog, u"replaceText"_s)->setText(u"\\2"_s);
        QCOMPARE(shownProblem(), u"Ошибка в тексте замены (позиция 1): в выражении нет группы 2"_s);
        // Only the replacing buttons are disabled; Find Next still works.
        QVERIFY(button(dialog, u"btnFindNext"_s)->isEnabled());
        QVERIFY(!button(dialog, u"btnReplaceAll"_s)->isEnabled());

        // In plain-text mode there is no expression syntax to break, so the error goes away and
        // Replace All is enabled again.
        child<QCheckBox>(dialog, u"regularExpression"_s)->setChecked(false);
        QCOMPARE(shownProblem(), QString());
        QVERIFY(button(dialog, u"btnReplaceAll"_s)->isEnabled());
    }
};

QTEST_MAIN(TestUiFindReplace)
#include "tst_ui_findreplace.moc"
