// Opens a playlist the way the program does (read, decode, parse with the default import options, fill
// the table, compute the view) and prints the figures that ../shared/bench's baselines print. With
// --keep-other the import keeps the other attributes and directives as well; with --count-other it counts
// them without keeping them, as the window reads with its import switch off.
#include "model/channeltable.h"
#include "model/m3ureader.h"

#include <QString>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace kanaleya;

int main(int argc, char *argv[])
{
    TImportOptions options;
    options.impOther = argc == 3 && std::strcmp(argv[1], "--keep-other") == 0;
    const bool count = argc == 3 && std::strcmp(argv[1], "--count-other") == 0;
    if (argc != 2 && !options.impOther && !count) {
        std::fprintf(stderr, "usage: %s [--keep-other|--count-other] FILE\n", argv[0]);
        return 2;
    }
    ImportReport report;
    const QString fileName = QString::fromLocal8Bit(argv[argc - 1]);
    const auto t0 = std::chrono::steady_clock::now();
    TChannelTable table;
    table.BeginUpdate();
    const auto error
        = ImportPlaylist(table, fileName, false, std::nullopt, options, nullptr, count ? &report : nullptr);
    table.EndUpdate();
    const int rows = table.ViewRowCount();
    const auto t1 = std::chrono::steady_clock::now();
    if (error) {
        std::fprintf(stderr, "%s\n", qPrintable(error->readMessage()));
        return 1;
    }
    long long nameUnits = 0;
    long long namesWithComma = 0;
    for (int r = 0; r < rows; ++r) {
        const QString &name = table.GetValue(table.ViewRecordIndex(r), GridViewName);
        nameUnits += name.size();
        namesWithComma += name.contains(u',');
    }
    // Reading and parsing are one pass here, so all of the time is reported as parse time.
    std::printf("peer=kanaleya entries=%d name_u16=%lld names_with_comma=%lld read_ms=0.0 parse_ms=%.1f\n",
        rows, nameUnits, namesWithComma, std::chrono::duration<double, std::milli>(t1 - t0).count());
    std::fflush(stdout);
    _exit(0); // like the baselines: the table is not torn down inside the timing
}
