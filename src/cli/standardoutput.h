#pragma once

#include <QByteArrayView>
#include <QString>

namespace kanaleya {

// Standard output without a buffer of its own: every write is checked, so that a full disk, a full
// device or a closed output ends the program with a message instead of success.
class StandardOutput
{
public:
    // Writes everything or fails; after a failure further writes do nothing.
    bool write(QByteArrayView bytes);
    // The system's reason for the first failure; empty while every write succeeded.
    QString error() const;

private:
    int m_errno = 0;
};

// Keeps descriptors 0, 1 and 2 taken: a closed one gets /dev/null opened for reading, so that no file
// the program opens later becomes its standard output, and writing there fails as it should.
void reserveStandardDescriptors();

} // namespace kanaleya
