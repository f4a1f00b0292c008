// The M3U reader with any choice of the import switches, keeping or counting the other content, adding to
// rows read before, and the view the table then computes.
#include "fuzzinput.h"
#include "model/channeltable.h"
#include "model/m3ureader.h"
#include "model/textfile.h"

using namespace kanaleya;

namespace {

// Two input bytes make a 16-bit value: bit i sets the i-th of the twelve switches in the array,
// and bit 12 sets impOther. For example, the value 0x1005 turns on impGroup, impEPG and impOther
// and leaves the rest off.
TImportOptions importOptions(FuzzInput &input)
{
    TImportOptions options;
    bool *switches[] = { &options.impGroup, &options.impLogo, &options.impEPG, &options.impEPGShift,
        &options.impRation, &options.impLang, &options.impLangIdx, &options.impPin, &options.impVolume,
        &options.impMono, &options.impTvNum, &options.impVlcOpt };
    const int bits = input.byte() | input.byte() << 8;
    for (size_t i = 0; i < std::size(switches); ++i)
        *switches[i] = bits & (1 << i);
    options.impOther = bits & (1 << 12);
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const TImportOptions options = importOptions(input);
    // Bit 0 of this byte imports the same text a second time, with the third argument true; bit 1
    // passes a report so that the other content is counted.
    const int flags = input.byte();
    const bool twice = flags & 1;
    ImportReport report;
    ImportReport *counting = flags & 2 ? &report : nullptr;
    DecodedText text;
    decodeFileContent(input.rest().toByteArray(), std::nullopt, &text);
    TChannelTable table;
    ImportPlaylistText(table, text, false, options, nullptr, counting);
    if (twice)
        ImportPlaylistText(table, text, true, options, nullptr, counting);
    // The entries counted into the report may not outnumber the records in the table.
    if (report.entries > table.RecordCount())
        __builtin_trap();
    // Sorting by two columns must neither drop nor add rows, so the view keeps exactly one row per
    // record.
    table.setSortOrder(GridViewAddr, SortOrder::Ascending);
    table.setSortOrder(GridViewName, SortOrder::Descending);
    if (table.ViewRowCount() != table.RecordCount())
        __builtin_trap();
    // Every view row must map to a record whose address can be read.
    for (int row = 0; row < table.ViewRowCount(); ++row)
        (void)table.GetValue(table.ViewRecordIndex(row), GridViewAddr);
    return 0;
}
