// The main window on a large list: sorting from the header by address and by name, one cell edit on a
// list sorted by that column, its undo and redo, and the undo and redo of a command that changed 100,000
// rows (every 10th of 1,000,000), and a click and a Ctrl+click on the grid after that undo. Each is timed
// from the action to the grid's first paint after it; medians of RUNS rounds, elapsed and CPU time of the
// whole process (every thread), beside the shared baseline (c) opening the same file in a process of its own
// between the rounds. Run with QT_QPA_PLATFORM=offscreen:
//   build/bench/large_list BASELINE FILE [RUNS]
#include "app/gridheader.h"
#include "app/gridview.h"
#include "app/tfrmmain.h"
#include "benchsupport.h"
#include "model/channeltable.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

double processCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Samples
{
    std::vector<double> elapsed;
    std::vector<double> cpu;
};

class Bench
{
public:
    explicit Bench(PaintCounter &counter)
        : m_counter(counter)
    { }

    // Runs the action and waits for the grid's next paint; the time until that paint is the figure.
    void time(const char *name, const std::function<void()> &action)
    {
        QApplication::processEvents();
        m_counter.paints = 0;
        QElapsedTimer timer;
        const double cpu = processCpuMs();
        timer.start();
        action();
        while (m_counter.paints == 0 && timer.elapsed() < 60000)
            QApplication::processEvents();
        Samples &samples = m_samples[name];
        samples.elapsed.push_back(double(timer.nsecsElapsed()) / 1e6);
        samples.cpu.push_back(processCpuMs() - cpu);
        if (m_counter.paints == 0)
            std::fprintf(stderr, "%s: the grid was not painted\n", name);
        if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
            m_names.push_back(name);
    }

    void print(double baselineMs) const
    {
        std::printf("%-58s %10s %10s %8s\n", "median of the rounds", "elapsed", "CPU", "/ (c)");
        for (const char *name : m_names) {
            const Samples &samples = m_samples.at(name);
            const double elapsed = median(samples.elapsed);
            std::printf(
                "%-58s %7.1f ms %7.1f ms %8.3f\n", name, elapsed, median(samples.cpu), elapsed / baselineMs);
        }
    }

private:
    PaintCounter &m_counter;
    std::map<std::string, Samples> m_samples;
    std::vector<const char *> m_names;
};

// Opens the file with baseline (c) in a process of its own: read + parse time as it reports them.
double runBaseline(const QString &baseline, const QString &file)
{
    QProcess process;
    process.start(baseline, { u"parse"_s, file });
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        std::fprintf(stderr, "the baseline failed\n");
        std::exit(1);
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    double ms = 0;
    for (const QString &key : { u"read_ms"_s, u"parse_ms"_s })
        ms += QRegularExpression(key + u"=([0-9.]+)"_s).match(out).captured(1).toDouble();
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BASELINE FILE [RUNS]\n", argv[0]);
        return 2;
    }
    const QString baseline = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    QTemporaryDir dir;
    YesPrompts prompts;
    TfrmMain window(prompts, dir.filePath(u"kanaleya.cfg"_s), dir.filePath(u"channels.dat"_s));
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    PlaylistSession &session = window.session();
    TChannelTable &table = session.table();
    TImportOptions options;
    options.impChkDup = false;
    if (const auto error = session.openPlaylist(file, std::nullopt, options)) {
        std::fprintf(stderr, "%s\n", qPrintable(error->readMessage()));
        return 1;
    }
    PaintCounter counter;
    window.grid()->viewport()->installEventFilter(&counter);
    auto *header = qobject_cast<GridHeader *>(window.grid()->horizontalHeader());
    QAction *undo = window.findChild<QAction *>(u"btnUndo"_s);
    QAction *redo = window.findChild<QAction *>(u"btnRedo"_s);
    QAbstractItemModel *model = window.grid()->model();
    const int rows = table.RecordCount();

    Bench bench(counter);
    std::vector<double> baselineMs;
    for (int run = 0; run < runs; ++run) {
        baselineMs.push_back(runBaseline(baseline, file));

        bench.time("sort by address (header click)",
            [&] { Q_EMIT header->sortClicked(GridViewAddr, SortClick::Alone); });
        bench.time("sort by name (header click)",
            [&] { Q_EMIT header->sortClicked(GridViewName, SortClick::Alone); });

        // The first row's name becomes one that sorts into the middle of the list.
        table.setFocusedRow(0);
        table.setFocusedColumn(GridViewName);
        const QString middle = table.GetValue(table.ViewRecordIndex(rows / 2), GridViewName);
        const QModelIndex first = model->index(0, GridViewName);
        bench.time("edit one name, list sorted by name",
            [&] { model->setData(first, middle + u" правка %1"_s.arg(run), Qt::EditRole); });
        bench.time("undo of that edit", [&] { undo->trigger(); });
        bench.time("redo of that edit", [&] { redo->trigger(); });
        undo->trigger();
        session.recordBase();

        // The names of a tenth of the rows set to one text, from the pop-up menu's "Установить выделенному":
        // rows selected in one block of the view (as Shift+click or a filter and Ctrl+A select them), and
        // every 10th row, which the grid holds as 100,000 separate ranges of its selection.
        const auto selectTenth = [&](int first, int step) {
            const TChannelTable::Batch batch(&table);
            table.clearSelection();
            for (int row = first, n = 0; n < rows / 10; row += step, ++n)
                table.selectRow(row);
        };
        const auto setNames = [&](const char *command, const char *undone, const char *redone, int first,
                                  int step) {
            selectTenth(first, step);
            prompts.inputText = u"Канал %1"_s.arg(run);
            bench.time(command, [&] { session.setColumnOfSelection(GridViewName); });
            bench.time(undone, [&] { undo->trigger(); });
            bench.time(redone, [&] { redo->trigger(); });
            undo->trigger();
            if (step > 1) {
                // The first press on the grid after the undo brought the separate rows back: a click, and
                // (the rows selected again) a Ctrl+click.
                GridView *grid = window.grid();
                const QPoint at = grid->visualRect(model->index(1, GridViewName)).center();
                const auto click = [&](Qt::KeyboardModifiers modifiers) {
                    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
                        QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
                        QApplication::sendEvent(grid->viewport(), &event);
                    }
                };
                bench.time("click on a row after that undo", [&] { click(Qt::NoModifier); });
                selectTenth(first, step);
                bench.time("Ctrl+click on a row after that undo", [&] { click(Qt::ControlModifier); });
            }
            session.recordBase();
        };
        setNames("set the name of a block of a tenth of the rows", "undo of setting those names",
            "redo of setting those names", rows / 3, 1);
        setNames("set the name of every 10th row", "undo of setting those names (every 10th)",
            "redo of setting those names (every 10th)", 0, 10);
        table.clearSelection();
        table.clearSorting();
        session.recordBase();
        QApplication::processEvents();
    }
    std::printf("rows=%d runs=%d baseline (c) open %.1f ms\n", rows, runs, median(baselineMs));
    bench.print(median(baselineMs));
    return 0;
}
