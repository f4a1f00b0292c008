// The table's view operations on 100,000 rows: sorting by address and by name, a contains-filter, and
// recording and comparing one data snapshot. Run by hand: build/bench/bench_table --benchmark_repetitions=5
#include "model/channeltable.h"
#include "sampletable.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

constexpr int rowCount = 100000;

TChannelTable &sampleTable()
{
    static TChannelTable *table = [] {
        auto *t = new TChannelTable;
        fillSampleTable(*t, rowCount);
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
        table.setFilterRoot(FilterNode::condition(GridViewName, FilterOperator::Contains, { needle }));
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
