#pragma once

#include "fileerror.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kanaleya {

// The largest playlist or channels.dat the program reads: the whole file is held in memory, and decoded.
inline constexpr qint64 maxInputFileBytes = qint64(2) << 30;

// A whole file as read, or why it was not.
struct InputFile
{
    QByteArray bytes;
    std::optional<FileError> error;
    // The file was not read at all, or not to its end, because of what it is: a device, a socket, a
    // pipe where none is accepted, or larger than the limit. error says which.
    bool refused = false;
};

// Reads a regular file, or a pipe when acceptPipes (standard input as /dev/stdin, a named pipe), up to
// limit bytes. Anything else is refused before it is opened, so that reading never blocks on a device
// or runs until memory is exhausted.
InputFile readInputFile(const QString &fileName, qint64 limit, bool acceptPipes);

} // namespace kanaleya
