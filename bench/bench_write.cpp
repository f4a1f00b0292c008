// Saving a playlist against the floor of saving it: the same text, already built, encoded to UTF-8 and
// written, plainly and as safely as the program writes (temporary file, sync, rename). Run by hand:
// build/bench/bench_write --benchmark_repetitions=5
#include "model/channeltable.h"
#include "model/m3uwriter.h"
#include "sampletable.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <benchmark/benchmark.h>
#include <map>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

TChannelTable &tableOf(int rows)
{
    static std::map<int, TChannelTable *> tables;
    TChannelTable *&table = tables[rows];
    if (!table) {
        table = new TChannelTable;
        fillSampleTable(*table, rows);
    }
    return *table;
}

const QString target = QDir::temp().filePath(u"kanaleya-bench-write.m3u"_s);

void BM_WritePlaylist(benchmark::State &state)
{
    const TChannelTable &table = tableOf(int(state.range(0)));
    for (auto _ : state) {
        const auto error = WritePlaylist(target, table, TExportOptions(), TextEncoding::Utf8);
        if (error)
            state.SkipWithError("write failed");
    }
    QFile::remove(target);
}
BENCHMARK(BM_WritePlaylist)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_EncodeAndWriteText(benchmark::State &state)
{
    const QString text = BuildPlaylistText(tableOf(int(state.range(0))), TExportOptions());
    for (auto _ : state) {
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("open failed");
        file.write("\xEF\xBB\xBF");
        const QByteArray bytes = text.toUtf8();
        file.write(bytes);
        file.close();
    }
    QFile::remove(target);
}
BENCHMARK(BM_EncodeAndWriteText)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same floor with the guarantees of a safe save: a temporary file, synced to disk, then renamed.
void BM_EncodeAndWriteTextSafely(benchmark::State &state)
{
    const QString text = BuildPlaylistText(tableOf(int(state.range(0))), TExportOptions());
    for (auto _ : state) {
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("open failed");
        file.write("\xEF\xBB\xBF");
        file.write(text.toUtf8());
        if (!file.commit())
            state.SkipWithError("commit failed");
    }
    QFile::remove(target);
}
BENCHMARK(BM_EncodeAndWriteTextSafely)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
