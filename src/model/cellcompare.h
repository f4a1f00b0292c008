#pragma once

#include "model/columns.h"

#include <QString>

namespace kanaleya {

// The sort key of a stream address: an IPv4 host with a port after the last "/" or "@" is rewritten with
// zero-padded numbers so that addresses order numerically; any other address is its own key.
QString AddressSortKey(const QString &address);
// Appends the key of an address that has one of its own and returns true; returns false and appends
// nothing when the address is its own key.
bool appendAddressSortKey(QStringView address, QString &out);

// The text a column sorts and compares by: the address key for GridViewAddr, the cell text otherwise.
QString cellSortKey(ColumnId column, const QString &text);

// Orders two texts by UTF-16 code units with only the Latin letters a-z folded to A-Z (Cyrillic capitals
// and small letters stay distinct). Negative, zero or positive.
int compareSortTexts(QStringView a, QStringView b);

// The one comparison of two cells of a column that sorting and the filter use.
int compareCells(ColumnId column, QStringView a, QStringView b);

// Latin-only upper-casing, the folding compareSortTexts applies.
inline char16_t foldLatinChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}
QString foldLatin(QStringView text);

// Reads text as a whole number: leading spaces, an optional sign, decimal digits or a hexadecimal number
// introduced by "$", "x", "X", "0x" or "0X". It must fit in 32 signed bits; -1 counts as not reading.
bool readWholeNumber(QStringView text, qint32 *value);

} // namespace kanaleya
