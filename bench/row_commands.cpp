// The grid's row commands on a large list: deleting, sending to a group, inverting the selection, a drop,
// the duplicate check, and opening the pop-up menu with many groups; with the memory each command's undo
// step holds. Run with QT_QPA_PLATFORM=offscreen: build/bench/row_commands FILE [RUNS]
#include "app/popupmenu.h"
#include "benchsupport.h"
#include "edit/playlistsession.h"
#include "edit/rowcommands.h"
#include "model/channeltable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

double heapMegabytes()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Elapsed and CPU time of the one thread that does the work: on the shared machine, other programs take
// turns on the cores, and the elapsed time grows with them while the CPU time stays nearly as it is.
class Timing
{
public:
    void run(const std::function<void()> &work)
    {
        QElapsedTimer timer;
        const double cpu = threadCpuMs();
        timer.start();
        work();
        m_elapsed.push_back(double(timer.nsecsElapsed()) / 1e6);
        m_cpu.push_back(threadCpuMs() - cpu);
    }
    QString medians() const
    {
        return QString::asprintf("%8.1f ms elapsed %8.1f ms CPU", median(m_elapsed), median(m_cpu));
    }

private:
    std::vector<double> m_elapsed;
    std::vector<double> m_cpu;
};

void print(const char *name, const Timing &timing, const QString &more = {})
{
    std::printf("%-52s %s%s\n", name, qPrintable(timing.medians()), qPrintable(more));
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

// Times command() over runs, each after prepare() on a history that holds just the list as it is, and
// followed by an undo of what it did; the heap growth of the first run, with the step in the history, is
// what the step costs.
void measure(const char *name, PlaylistSession &session, int runs, const std::function<void()> &prepare,
    const std::function<void()> &command, bool undoAfter = true)
{
    Timing timing;
    double step = 0;
    for (int run = 0; run < runs; ++run) {
        prepare();
        session.recordBase();
        malloc_trim(0);
        const double before = heapMegabytes();
        timing.run(command);
        if (run == 0)
            step = heapMegabytes() - before;
        if (undoAfter)
            session.undo();
    }
    print(name, timing, QString::asprintf("   undo step %7.1f MB", step));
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
    YesPrompts prompts;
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

    measure(
        "delete 100,000 selected rows (every 10th)", session, runs, [&] { selectEvery(table, 10); },
        [&] { session.deleteRows(); });
    measure(
        "delete 100,000 selected rows (one block)", session, runs,
        [&] { selectBlock(table, rows / 3, 100000); }, [&] { session.deleteRows(); });
    measure(
        "send 100,000 selected rows to a group (every 10th)", session, runs, [&] { selectEvery(table, 10); },
        [&] { session.sendToGroup(u"Новая группа"_s); });
    measure(
        "set a column of 100,000 selected rows (every 10th)", session, runs, [&] { selectEvery(table, 10); },
        [&] { session.setColumnOfSelection(GridViewTVGShift); });
    measure(
        "invert the selection of all rows (every 10th selected)", session, runs,
        [&] { selectEvery(table, 10); }, [&] { session.invertSelection(); }, false);
    const auto selectSpread = [&] {
        selectEvery(table, 100, 1);
        table.setFocusedRow(1);
    };
    measure("drop 10,000 selected rows (every 100th) near the top", session, runs, selectSpread,
        [&] { session.dropRows(5); });
    measure(
        "drop 10,000 selected rows (one block) near the top", session, runs,
        [&] {
            selectBlock(table, rows / 2, 10000);
            table.setFocusedRow(rows / 2);
        },
        [&] { session.dropRows(5); });
    measure("Alt+Down with 10,000 selected rows (every 100th)", session, runs, selectSpread,
        [&] { session.moveRowsOnePlace(false); });
    measure(
        "duplicate check, no duplicates", session, runs, [] {}, [&] { session.DeleteDuplicates(true); },
        false);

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
    measure(
        "menu contents, 10,000 groups, after a change (core)", session, runs,
        [&] { table.SetValue(1, GridViewLogo, table.GetValue(1, GridViewLogo) + u'x'); },
        [&] { session.PopupMenuPopup(); }, false);
    // A change in every chunk of rows leaves no group counts to keep: every row's group is read again.
    measure(
        "menu contents, 10,000 groups, every chunk changed", session, runs,
        [&] {
            const TChannelTable::Batch batch(&table);
            for (int record = 0; record < rows; record += 1000)
                table.SetValue(record, GridViewLogo, table.GetValue(record, GridViewLogo) + u'x');
        },
        [&] { session.PopupMenuPopup(); }, false);
    PopupMenu menu(session);
    QMenu *groups = menu.findChild<QMenu *>(u"pmnuSendToMenu"_s);
    Timing opened;
    Timing reopened;
    Timing submenu;
    for (int run = 0; run < runs; ++run) {
        // A new group each time: the list is scanned, and the submenu's items are made anew.
        table.SetValue(0, GridViewGroup, u"Группа новая "_s + QString::number(run));
        opened.run([&] { Q_EMIT menu.aboutToShow(); });
        reopened.run([&] { Q_EMIT menu.aboutToShow(); });
        submenu.run([&] {
            groups->popup(QPoint(0, 0));
            QApplication::processEvents();
        });
        groups->hide();
        QApplication::processEvents();
    }
    print("open the menu, 10,000 groups, after a change", opened);
    print("open the menu again, no change", reopened);
    print("show the submenu of 10,000 new groups", submenu);
    return 0;
}
