#pragma once

#include <QByteArrayView>
#include <functional>

namespace kanaleya {

class TChannelTable;

// Writes the visible rows in display order as UTF-8 tab-separated text: a header line with the captions
// of the columns from GridViewGroup to GridViewVlcOpt, and GridViewOther after them when withOther is
// true, then one line per row. Backslash, tab, CR and LF inside a cell are written as \\, \t, \r and \n;
// lines end with LF. Output arrives in pieces of about a megabyte; it stops, and false is returned, as
// soon as sink() returns false.
bool writeTsv(const TChannelTable &table, bool withOther, const std::function<bool(QByteArrayView)> &sink);

} // namespace kanaleya
