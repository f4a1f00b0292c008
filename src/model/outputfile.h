#pragma once

#include "fileerror.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace kanaleya {

// Writes a whole file so that a failure never costs the old content, and a success keeps what the file
// was beside its content. A symbolic link is followed to the file it names. Then:
// - a regular file with one name, or no file yet: the content goes to a new file in the same folder,
//   which takes the old file's permission bits (and its owner and group where the process may set
//   them), is synced and renamed over the old one;
// - a regular file with several names (hard links): a backup copy is made beside it, the file is written
//   in place, so that every name sees the new content, and the backup is removed, or copied back when
//   the write fails;
// - anything else that exists (a named pipe, a terminal, a device): written in place as a stream.
// A regular file the process may not write is refused, although it could be replaced through its folder.
// Errors give the system's reason.
class OutputFile
{
public:
    explicit OutputFile(QString fileName);
    ~OutputFile(); // what was not committed is discarded
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    std::optional<FileError> open();
    // Writes everything or fails; after a failure further writes do nothing.
    bool write(QByteArrayView bytes);
    // Completes the file; the first error of open, write or commit.
    std::optional<FileError> commit();

private:
    enum class Mode { Replace, InPlace, Stream };

    std::optional<FileError> fail(int error);
    std::optional<FileError> fail(const QString &reason);
    std::optional<FileError> openInPlace();
    bool restoreBackup();
    void discard();

    QString m_fileName; // as given, for messages
    QByteArray m_target; // the file itself, links followed
    QByteArray m_temporary; // the new file, or the backup copy
    Mode m_mode = Mode::Replace;
    int m_fd = -1;
    qint64 m_written = 0;
    std::optional<FileError> m_error;
};

} // namespace kanaleya
