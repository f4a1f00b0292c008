#include "outputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Where a name leads after its symbolic links; std::nullopt when it leads through a process's open
// descriptors (/dev/stdout, /dev/fd/1, /proc/self/fd/1), which only the descriptor itself can reach.
std::optional<QString> followLinks(const QString &fileName)
{
    QString path = QFileInfo(fileName).absoluteFilePath();
    for (int step = 0; step < 40; ++step) {
        const QFileInfo info(path);
        if (QFileInfo(info.absolutePath()).canonicalFilePath().startsWith(u"/proc/"))
            return std::nullopt;
        if (!info.isSymLink())
            break;
        path = info.symLinkTarget();
    }
    return path;
}

// Creates a new, empty file beside target, readable and writable as the process's umask allows.
int createBeside(const QByteArray &target, QByteArray *created)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.first(slash + 1);
    const QByteArray name = target.sliced(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *created = folder + '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(created->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The old file's owner and group where the process may set them, else its group alone; otherwise the
// new file stays the process's.
bool keepOwner(int fd, const struct stat &existing)
{
    return ::fchown(fd, existing.st_uid, existing.st_gid) == 0
        || ::fchown(fd, uid_t(-1), existing.st_gid) == 0;
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Copies the whole of one open file into another from their starts.
bool copyContent(int from, int to)
{
    char buffer[64 * 1024];
    off_t offset = 0;
    while (true) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return ::ftruncate(to, offset) == 0;
        if (::lseek(to, offset, SEEK_SET) < 0 || !writeAll(to, buffer, n))
            return false;
        offset += n;
    }
}

} // namespace

OutputFile::OutputFile(QString fileName)
    : m_fileName(std::move(fileName))
{ }

OutputFile::~OutputFile()
{
    discard();
}

std::optional<FileError> OutputFile::fail(int error)
{
    return fail(qt_error_string(error));
}

std::optional<FileError> OutputFile::fail(const QString &reason)
{
    if (!m_error)
        m_error = FileError { m_fileName, reason };
    discard();
    return m_error;
}

std::optional<FileError> OutputFile::open()
{
    const std::optional<QString> followed = followLinks(m_fileName);
    struct stat existing = {};
    const bool exists = ::stat(QFile::encodeName(m_fileName).constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno);
    if (exists && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    if (!followed || (exists && !S_ISREG(existing.st_mode))) {
        m_mode = Mode::Stream;
        m_target = QFile::encodeName(m_fileName);
        // Appending keeps what a descriptor opened for appending (>>) already holds.
        m_fd = ::open(m_target.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
        return m_fd < 0 ? fail(errno) : std::nullopt;
    }
    m_target = QFile::encodeName(*followed);
    if (exists && ::access(m_target.constData(), W_OK) != 0)
        return fail(errno);
    if (exists && existing.st_nlink > 1)
        return openInPlace();

    m_mode = Mode::Replace;
    m_fd = createBeside(m_target, &m_temporary);
    if (m_fd < 0)
        return fail(errno);
    if (exists) {
        // Owner and group first: changing them clears the set-user and set-group bits.
        keepOwner(m_fd, existing);
        if (::fchmod(m_fd, existing.st_mode & 07777) != 0)
            return fail(errno);
    }
    return std::nullopt;
}

std::optional<FileError> OutputFile::openInPlace()
{
    m_mode = Mode::InPlace;
    const int original = ::open(m_target.constData(), O_RDWR | O_CLOEXEC);
    if (original < 0)
        return fail(errno);
    m_fd = original;
    const int backup = createBeside(m_target, &m_temporary);
    if (backup < 0) {
        const int error = errno;
        m_temporary.clear();
        return fail(error);
    }
    const bool copied = copyContent(original, backup) && ::fsync(backup) == 0;
    const int error = errno;
    ::close(backup);
    if (!copied) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
        return fail(error);
    }
    return std::nullopt;
}

bool OutputFile::write(QByteArrayView bytes)
{
    if (m_error || m_fd < 0)
        return false;
    const bool written = m_mode == Mode::InPlace
        ? ::lseek(m_fd, m_written, SEEK_SET) >= 0 && writeAll(m_fd, bytes.data(), bytes.size())
        : writeAll(m_fd, bytes.data(), bytes.size());
    if (!written) {
        fail(errno);
        return false;
    }
    m_written += bytes.size();
    return true;
}

std::optional<FileError> OutputFile::commit()
{
    if (m_error || m_fd < 0)
        return m_error;
    if (m_mode == Mode::InPlace && ::ftruncate(m_fd, m_written) != 0)
        return fail(errno);
    // A pipe or a terminal cannot be synced; a file must be on the disk before it counts as saved.
    if (m_mode != Mode::Stream && ::fsync(m_fd) != 0)
        return fail(errno);
    const bool closed = ::close(std::exchange(m_fd, -1)) == 0;
    if (!closed && m_mode == Mode::Replace)
        return fail(errno);
    if (m_mode == Mode::Replace && ::rename(m_temporary.constData(), m_target.constData()) != 0)
        return fail(errno);
    if (m_mode == Mode::InPlace)
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    return std::nullopt;
}

// Puts the old content back after a failed write in place; the backup stays when that fails too.
bool OutputFile::restoreBackup()
{
    const int backup = ::open(m_temporary.constData(), O_RDONLY | O_CLOEXEC);
    if (backup < 0)
        return false;
    const bool restored = copyContent(backup, m_fd) && ::fsync(m_fd) == 0;
    ::close(backup);
    return restored;
}

void OutputFile::discard()
{
    if (m_mode == Mode::InPlace && !m_temporary.isEmpty() && m_fd >= 0) {
        if (restoreBackup()) {
            ::unlink(m_temporary.constData());
        } else if (m_error) {
            m_error->reason += u"\nПрежнее содержимое сохранено в «%1»"_s.arg(QFile::decodeName(m_temporary));
        }
        m_temporary.clear();
    }
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (m_mode == Mode::Replace && !m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

} // namespace kanaleya
