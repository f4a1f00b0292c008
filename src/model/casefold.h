#pragma once

#include <QString>

namespace kanaleya {

// Unicode simple case folding: every code point is replaced by its folded form, one for one, so that "Спорт",
// "СПОРТ" and "спорт" fold alike in every script (ß stays ß; there is no folding into two letters).
QString foldCase(QStringView text);

// The folded text, in buffer when folding changes anything, else the text itself: the many cells a filter
// tests cost no allocation.
QStringView foldCaseInto(QStringView text, QString &buffer);

// Whether text matches pattern, both folded by the caller: "_" stands for one character (a surrogate pair
// counts as one) and "%" for any series, also an empty one; every other character stands for itself.
bool matchesFoldedLikePattern(QStringView text, QStringView pattern);

} // namespace kanaleya
