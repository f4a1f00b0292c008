// The table's view operations on 100,000 rows: sorting by address and by name, a contains-filter, and
// recording and comparing one data snapshot. Run by hand: build/bench/bench_table --benchmark_repetitions=5
#include "model/channeltable.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

constexpr int rowCount = 100000;

// Rows shaped like real playlists: mixed Cyrillic and Latin names, multicast and HTTP addresses.
TChannelTable &sampleTable()
{
    static TChannelTable *table = [] {
        auto *t = new TChannelTable;
        QRandomGenerator random(20240601);
        const QStringList names{u"Первый канал"_s, u"Россия 24"_s, u"Discovery Channel"_s, u"Матч! Арена"_s,
                                u"National Geographic"_s, u"Кино, сериалы"_s, u"Eurosport 1"_s, u"ТНТ"_s};
        const QStringList suffixes{QString(), u" HD"_s, u" +2"_s, u" (резерв)"_s, u" orig"_s};
        t->BeginUpdate();
        for (int i = 0; i < rowCount; ++i) {
            Row row;
            row.setValue(GridViewName, names[random.bounded(names.size())] + suffixes[random.bounded(suffixes.size())]
                                           + u' ' + QString::number(random.bounded(1000)));
            row.setValue(GridViewGroup, u"Группа %1"_s.arg(random.bounded(30)));
            if (random.bounded(2) == 0) {
                row.setValue(GridViewAddr, u"udp://@239.%1.%2.%3:%4"_s.arg(random.bounded(256))
                                               .arg(random.bounded(256))
                                               .arg(random.bounded(256))
                                               .arg(1234 + random.bounded(5000)));
            } else {
                row.setValue(GridViewAddr, u"http://iptv%1.example.net:8080/live/u%2/%3.ts"_s.arg(random.bounded(9))
                                               .arg(random.bounded(100))
                                               .arg(random.bounded(100000)));
            }
            row.setValue(GridViewLogo, u"http://logo.example.net/%1.png"_s.arg(i));
            t->appendRow(std::move(row));
        }
        t->EndUpdate();
        return t;
    }();
    return *table;
}

// Each iteration flips the direction, so that every one sorts all rows anew.
void sortBy(benchmark::State &state, ColumnId column)
{
    TChannelTable &table = sampleTable();
    table.clearSorting();
    bool ascending = false;
    for (auto _ : state) {
        ascending = !ascending;
        table.setSortOrder(column, ascending ? SortOrder::Ascending : SortOrder::Descending);
        benchmark::DoNotOptimize(table.ViewRecordIndex(0));
    }
    table.clearSorting();
}

void BM_SortByAddress(benchmark::State &state)
{
    sortBy(state, GridViewAddr);
}
BENCHMARK(BM_SortByAddress)->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State &state)
{
    sortBy(state, GridViewName);
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

void BM_ContainsFilter(benchmark::State &state)
{
    TChannelTable &table = sampleTable();
    table.setFilterActive(true);
    int flip = 0;
    for (auto _ : state) {
        const QString needle = (++flip % 2) ? u"hd"_s : u"канал"_s;
        table.setFilterRoot(FilterNode::condition(GridViewName, FilterOperator::Contains, {needle}));
        benchmark::DoNotOptimize(table.ViewRowCount());
    }
    table.clearFilter();
    table.setFilterActive(false);
}
BENCHMARK(BM_ContainsFilter)->Unit(benchmark::kMillisecond);

// One edit, then what the undo history does with it: take a snapshot and compare it with the last one.
void BM_RecordDataSnapshot(benchmark::State &state)
{
    TChannelTable &table = sampleTable();
    DataSnapshot last = table.SaveData();
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        table.SetValue(edit % rowCount, GridViewGroup, u"edited %1"_s.arg(edit));
        ++edit;
        state.ResumeTiming();
        DataSnapshot next = table.SaveData();
        benchmark::DoNotOptimize(next == last);
        last = std::move(next);
    }
}
BENCHMARK(BM_RecordDataSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
