#pragma once

#include <QString>

namespace kanaleya {

// A file that could not be read or written: which one, and the system's reason.
struct FileError
{
    QString fileName;
    QString reason;

    QString readMessage() const;
    QString writeMessage() const;
};

} // namespace kanaleya
