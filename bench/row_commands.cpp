// The grid's row commands on a large list: deleting, sending to a group, inverting the selection, a drop,
// the duplicate check, and opening the pop-up menu with many groups; with the memory each command's undo
// step holds. Run with QT_QPA_PLATFORM=offscreen: build/bench/row_commands FILE [RUNS]
#include "app/popupmenu.h"
#include "edit/playlistsession.h"
#include "edit/prompts.h"
#include "edit/rowcommands.h"
#include "model/channeltable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// Yes to every question; the input box answers 99.
class BenchPrompts : public Prompts
{
public:
    Answer ask(Icon, const QString &, Buttons) override { return Answer::Yes; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return QStringLiteral("99");
    }
    std::optional<FileChoice> chooseFileToOpen(const QString &, int) override { return std::nullopt; }
    SaveChoice chooseFileToSave(const QString &, int encoding) override { return { std::nullopt, encoding }; }
    std::optional<TImportOptions> chooseImportOptions() override { return std::nullopt; }
    TExportOptions chooseExportOptions(bool) override { return TExportOptions(); }
};

double heapMegabytes()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void selectEvery(TChannelTable &table, int step, int offset = 0)
{
    const TChannelTable::Batch batch(&table);
    table.clearSelection();
    for (int row = offset; row < table.ViewRowCount(); row += step)
        table.selectRow(row);
}

void selectBlock(TChannelTable &table, int first, int count)
{
    const TChannelTable::Batch batch(&table);
    table.clearSelection();
    for (int row = first; row < first + count; ++row)
        table.selectRow(row);
}

struct Figures
{
    double medianMs;
    double stepMegabytes; // heap held by the command's undo step, from its first run
};

// Times command() over runs, each after prepare() on a history that holds just the list as it is, and
// followed by an undo of what it did; the heap growth of the first run, with the step in the history, is
// what the step costs.
Figures measure(PlaylistSession &session, int runs, const std::function<void()> &prepare,
    const std::function<void()> &command, bool undoAfter = true)
{
    std::vector<double> times;
    double step = 0;
    for (int run = 0; run < runs; ++run) {
        prepare();
        session.recordBase();
        malloc_trim(0);
        const double before = heapMegabytes();
        QElapsedTimer timer;
        timer.start();
        command();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (run == 0)
            step = heapMegabytes() - before;
        if (undoAfter)
            session.undo();
    }
    return { median(times), step };
}

void print(const char *name, const Figures &figures)
{
    std::printf(
        "%-52s median %8.1f ms   undo step %7.1f MB\n", name, figures.medianMs, figures.stepMegabytes);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    BenchPrompts prompts;
    PlaylistSession session(prompts);
    TImportOptions options;
    options.impChkDup = false;
    options.impReformat = false;
    if (const auto error = session.openPlaylist(QString::fromLocal8Bit(argv[1]), std::nullopt, options)) {
        std::fprintf(stderr, "%s\n", qPrintable(error->readMessage()));
        return 1;
    }
    TChannelTable &table = session.table();
    const int rows = table.RecordCount();

    // The generator repeats about 3% of the addresses; the check below runs over a list without repeats.
    {
        const UndoHistory::InternalChangeScope internal(session.history());
        const TChannelTable::Batch batch(&table);
        for (const int record : findDuplicateRecords(table))
            table.SetValue(record, GridViewAddr,
                table.GetValue(record, GridViewAddr) + u"#"_s + QString::number(record));
    }
    session.recordBase();
    malloc_trim(0);
    std::printf("rows=%d runs=%d heap after opening %.1f MB\n", rows, runs, heapMegabytes());

    print("delete 100,000 selected rows (every 10th)",
        measure(
            session, runs, [&] { selectEvery(table, 10); }, [&] { session.deleteRows(); }));
    print("delete 100,000 selected rows (one block)",
        measure(
            session, runs, [&] { selectBlock(table, rows / 3, 100000); }, [&] { session.deleteRows(); }));
    print("send 100,000 selected rows to a group (every 10th)",
        measure(
            session, runs, [&] { selectEvery(table, 10); }, [&] { session.sendToGroup(u"Новая группа"_s); }));
    print("set a column of 100,000 selected rows (every 10th)",
        measure(
            session, runs, [&] { selectEvery(table, 10); },
            [&] { session.setColumnOfSelection(GridViewTVGShift); }));
    print("invert the selection of all rows (every 10th selected)",
        measure(
            session, runs, [&] { selectEvery(table, 10); }, [&] { session.invertSelection(); }, false));
    print("drop 10,000 selected rows (every 100th) near the top",
        measure(
            session, runs,
            [&] {
                selectEvery(table, 100, 1);
                table.setFocusedRow(1);
            },
            [&] { session.dropRows(5); }));
    print("drop 10,000 selected rows (one block) near the top",
        measure(
            session, runs,
            [&] {
                selectBlock(table, rows / 2, 10000);
                table.setFocusedRow(rows / 2);
            },
            [&] { session.dropRows(5); }));
    print("Alt+Down with 10,000 selected rows (every 100th)",
        measure(
            session, runs,
            [&] {
                selectEvery(table, 100, 1);
                table.setFocusedRow(1);
            },
            [&] { session.moveRowsOnePlace(false); }));
    print("duplicate check, no duplicates",
        measure(
            session, runs, [] {}, [&] { session.DeleteDuplicates(true); }, false));

    // 10,000 distinct groups for the menu.
    {
        const UndoHistory::InternalChangeScope internal(session.history());
        const TChannelTable::Batch batch(&table);
        for (int record = 0; record < rows; ++record)
            table.SetValue(record, GridViewGroup, u"Группа "_s + QString::number(record % 10000));
    }
    session.recordBase();
    selectEvery(table, 1000);
    table.setFocusedRow(0);
    // Any change of the data makes the next opening collect the groups again.
    print("menu contents, 10,000 groups, after a change (core)",
        measure(
            session, runs, [&] { table.SetValue(1, GridViewLogo, table.GetValue(1, GridViewLogo) + u'x'); },
            [&] { session.PopupMenuPopup(); }, false));
    PopupMenu menu(session);
    QMenu *groups = menu.findChild<QMenu *>(u"pmnuSendToMenu"_s);
    std::vector<double> opened;
    std::vector<double> reopened;
    std::vector<double> submenu;
    for (int run = 0; run < runs; ++run) {
        // A new group each time: the list is scanned, and the submenu's items are made anew.
        table.SetValue(0, GridViewGroup, u"Группа новая "_s + QString::number(run));
        QElapsedTimer timer;
        timer.start();
        Q_EMIT menu.aboutToShow();
        opened.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        Q_EMIT menu.aboutToShow();
        reopened.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        groups->popup(QPoint(0, 0));
        QApplication::processEvents();
        submenu.push_back(double(timer.nsecsElapsed()) / 1e6);
        groups->hide();
        QApplication::processEvents();
    }
    std::printf("%-52s median %8.1f ms\n", "open the menu, 10,000 groups, after a change", median(opened));
    std::printf("%-52s median %8.1f ms\n", "open the menu again, no change", median(reopened));
    std::printf("%-52s median %8.1f ms\n", "show the submenu of 10,000 new groups", median(submenu));
    return 0;
}
