/*
 * Writes straight to descriptor 1, retrying short and interrupted writes and keeping the first
 * errno, which stops every later write and becomes the message error() returns. It also gives
 * closed standard descriptors /dev/null at startup.
 */
#include "standardoutput.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kanaleya {

bool StandardOutput::write(QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (m_errno == 0 && left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size_t(left));
        if (n < 0 && errno != EINTR)
            m_errno = errno;
        if (n > 0) {
            data += n;
            left -= n;
        }
    }
    return m_errno == 0;
}

QString StandardOutput::error() const
{
    return m_errno == 0 ? QString() : qt_error_string(m_errno);
}

void reserveStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // F_GETFD fails with EBADF only when the descriptor is not open.
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // open() takes the lowest free descriptor, which is this one.
            ::open("/dev/null", O_RDONLY);
        }
    }
}

} // namespace kanaleya
