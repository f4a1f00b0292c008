// Find and replace on a generated playlist sorted by name, as the dialogs run them: Find Next through every
// row without a hit, and Replace All of a text that every name holds (the name column being the sorted one,
// so the time includes the re-sort and the undo snapshot), in plain text and as a regular expression, and
// the plain one again on the list without a sorted column.
// Measured in the same run for comparison: reading every character of every cell once, and sorting the
// rows by name. Prints the median elapsed and CPU time of five runs (the machine is shared: CPU time is the
// steadier figure), and the heap that the undo step of a Replace All keeps, per changed row, when it
// changes every row and when it changes one row in a hundred.
#include "cli/cliprompts.h"
#include "edit/playlistsession.h"

#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

constexpr int runs = 5;

struct Timing
{
    double elapsedMs;
    double cpuMs;
};

// The medians of the runs; `after` puts the list back between runs, untimed.
Timing median(const std::function<void()> &work, const std::function<void()> &after = {})
{
    std::vector<double> elapsed;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::clock_t c0 = std::clock();
        work();
        cpu.push_back(double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC);
        elapsed.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (after)
            after();
    }
    std::sort(elapsed.begin(), elapsed.end());
    std::sort(cpu.begin(), cpu.end());
    return { elapsed[runs / 2], cpu[runs / 2] };
}

double heapBytes()
{
    return double(mallinfo2().uordblks);
}

FindParameters parameters(const QString &find, const QString &replace = {})
{
    FindParameters p;
    p.findText = find;
    p.replaceText = replace;
    return p;
}

void print(const char *name, const Timing &timing)
{
    std::printf("%s_ms=%.1f %s_cpu_ms=%.1f ", name, timing.elapsedMs, name, timing.cpuMs);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    // Every name gets a suffix that Replace All then changes, and one name in a hundred a mark: written
    // into a copy of the playlist, so that the rows lie in memory as a freshly opened list's do.
    QFile source(QString::fromLocal8Bit(argv[1]));
    QTemporaryFile marked;
    if (!source.open(QIODevice::ReadOnly) || !marked.open()) {
        std::fprintf(stderr, "cannot read %s or write a temporary file\n", argv[1]);
        return 1;
    }
    int entries = 0;
    while (!source.atEnd()) {
        QByteArray line = source.readLine();
        if (line.startsWith("#EXTINF")) {
            const qsizetype end = line.size() - (line.endsWith("\r\n") ? 2 : line.endsWith('\n') ? 1 : 0);
            line.insert(end, entries++ % 100 == 0 ? " [m] TV" : " TV");
        }
        marked.write(line);
    }
    marked.flush();

    CliPrompts prompts([](const QString &) {});
    PlaylistSession session(prompts);
    TImportOptions import;
    import.impReformat = false;
    import.impChkDup = false;
    if (const auto error = session.openPlaylist(marked.fileName(), std::nullopt, import)) {
        std::fprintf(stderr, "%s\n", qPrintable(error->readMessage()));
        return 1;
    }
    TChannelTable &table = session.table();
    table.setSortOrder(GridViewName, SortOrder::Ascending);
    session.recordBase();
    // Back to the list as it was, and to a history without the step undone: a new step would first free
    // the step it can no longer redo, which is not the cost of Replace All.
    const auto undo = [&session] {
        session.undo();
        session.recordBase();
    };

    long long characters = 0;
    const Timing readAll = median([&] {
        characters = 0;
        for (int record = 0; record < table.RecordCount(); ++record) {
            const Row &row = table.record(record);
            for (int column = 0; column < ColumnCount; ++column) {
                for (const QChar c : row.value(ColumnId(column)))
                    characters += c.unicode() != 0;
            }
        }
    });
    const Timing sortByName = median([&] { table.setSortOrder(GridViewName, SortOrder::Ascending); },
        [&] { table.setSortOrder(GridViewName, SortOrder::None); });
    table.setSortOrder(GridViewName, SortOrder::Ascending);
    session.recordBase();

    const auto findNone = [&](const FindParameters &p) {
        return median([&] {
            table.setFocusedRow(-1);
            if (session.findNext(p))
                std::fprintf(stderr, "unexpected hit\n");
        });
    };
    FindParameters matchCase = parameters(u"zqxj"_s);
    matchCase.matchCase = true;
    FindParameters wholeCell = parameters(u"zqxj"_s);
    wholeCell.wholeCell = true;
    FindParameters expression = parameters(u"zq+xj"_s);
    expression.regularExpression = true;
    const Timing findPlain = findNone(parameters(u"zqxj"_s));
    const Timing findCase = findNone(matchCase);
    const Timing findWhole = findNone(wholeCell);
    const Timing findExpression = findNone(expression);

    double before = heapBytes();
    const int fewRows = session.replaceAll(parameters(u"[m]"_s, u"[M]"_s));
    const double fewBytes = heapBytes() - before;
    undo();
    before = heapBytes();
    const int allCells = session.replaceAll(parameters(u"TV"_s, u"ТВ"_s));
    const double allBytes = heapBytes() - before;
    undo();

    const Timing replacePlain = median([&] { session.replaceAll(parameters(u"TV"_s, u"ТВ"_s)); }, undo);
    FindParameters suffix = parameters(u" ?(HD|FHD|4K|TV)$"_s);
    suffix.regularExpression = true;
    const Timing replaceExpression = median([&] { session.replaceAll(suffix); }, undo);
    // The same change with no sorted column: what Replace All costs apart from the re-sort.
    table.setSortOrder(GridViewName, SortOrder::None);
    session.recordBase();
    const Timing replaceUnsorted = median([&] { session.replaceAll(parameters(u"TV"_s, u"ТВ"_s)); }, undo);

    const int rows = table.RecordCount();
    std::printf("rows=%d characters=%lld ", rows, characters);
    print("read_all_cells", readAll);
    print("sort_by_name", sortByName);
    print("find_none", findPlain);
    print("find_none_match_case", findCase);
    print("find_none_whole_cell", findWhole);
    print("find_none_regex", findExpression);
    print("replace_all", replacePlain);
    print("replace_all_regex", replaceExpression);
    print("replace_all_unsorted", replaceUnsorted);
    std::printf("undo_step_all_rows_mb=%.1f (%d cells, %.0f bytes per row) "
                "undo_step_1pct_rows_mb=%.1f (%d cells, %.0f bytes per row)\n",
        allBytes / 1048576.0, allCells, allBytes / rows, fewBytes / 1048576.0, fewRows, fewBytes / fewRows);
    return 0;
}
