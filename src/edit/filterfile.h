#pragma once

#include "model/fileerror.h"
#include "model/tablefilter.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kanaleya {

// A filter file (.flt): UTF-8 XML, the root element "kanaleya-filter" with the format's version, then the
// tree as nested "group" elements (operator "and", "or", "not-and", "not-or") and "condition" elements
// (the column by its identity name, e.g. "GridViewName", and the operator, e.g. "contains"), each value
// of a condition a "value" element with the value as its "text" attribute:
//
//   <kanaleya-filter version="1">
//       <group operator="and">
//           <condition column="GridViewGroup" operator="equals">
//               <value text="Спорт"/>
//           </condition>
//       </group>
//   </kanaleya-filter>
//
// An empty filter is the root element alone.

inline constexpr qint64 maxFilterFileBytes = 4 << 20;

struct FilterFileResult
{
    FilterNode root; // in normal form
    std::optional<FileError> error; // the file and why no filter could be made from it
};

// Reads a filter file; the file is untrusted: beyond its size, the XML reader's limits or maxFilterDepth
// it is refused, and it is read without recursion.
FilterFileResult readFilterFile(const QString &fileName);
// The same for a file's bytes; the error then names no file.
FilterFileResult parseFilterFile(QByteArrayView bytes);

// The file's bytes, or why the filter cannot be written so that it reads back: a value holds a character
// XML cannot carry, or the tree is too deep or too large.
struct FilterFileBytes
{
    QByteArray bytes;
    QString problem; // empty when the bytes are good
};
FilterFileBytes filterFileBytes(const FilterNode &root);
// Writes the file safely (a failure leaves the old one as it was).
std::optional<FileError> writeFilterFile(const QString &fileName, const FilterNode &root);

} // namespace kanaleya
