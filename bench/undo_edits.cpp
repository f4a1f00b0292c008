// 100 single-cell edits of a 100,000-row list, each recorded by the undo history with its skip rule,
// as the program records a cell edit. Prints the median and worst time per edit and how much the process
// grew over the 100 edits.
#include "edit/undohistory.h"
#include "model/channeltable.h"
#include "sampletable.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

double residentMegabytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

int main()
{
    constexpr int rows = 100000;
    constexpr int edits = 100;
    TChannelTable table;
    UndoHistory history(table);
    QObject::connect(
        &table, &TChannelTable::dataChanged, &history, [&history] { history.SaveUndoState(ukData); });
    fillSampleTable(table, rows);
    history.ClearUndoStates();
    history.SaveUndoState(ukView);
    history.SaveUndoState(ukFilter);
    history.SaveUndoState(ukData);

    const double before = residentMegabytes();
    std::vector<double> times;
    for (int i = 0; i < edits; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        table.SetValue((i * 997) % rows, GridViewName, u"Правка %1"_s.arg(i));
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const double after = residentMegabytes();
    std::sort(times.begin(), times.end());
    std::printf("rows=%d edits=%d slots=%lld median_ms=%.3f max_ms=%.3f rss_growth_mb=%.1f\n", rows, edits,
        qlonglong(history.undoStates().size()), times[times.size() / 2], times.back(), after - before);
    return 0;
}
