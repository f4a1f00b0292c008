#pragma once

#include <QList>
#include <QStringList>

namespace kanaleya {

class TChannelTable;

// Records whose address repeats an earlier record's, in increasing order. The key of an address is the
// text without leading and trailing blanks and control characters, in lower case; an empty key is never
// a duplicate. Hidden rows count.
QList<int> findDuplicateRecords(const TChannelTable &table);

// The distinct group texts of all records (hidden ones included), letter case telling them apart, without
// texts that are empty or blank, in list order.
QStringList collectGroups(const TChannelTable &table);

// The duplicate check's question.
QString duplicatesQuestion();
// The report after deleting duplicates.
QString duplicatesDeletedMessage(int count);

} // namespace kanaleya
