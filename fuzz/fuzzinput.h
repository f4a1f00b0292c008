#pragma once

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

// The front of a fuzzer's input chooses options; what is left is the content.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size)
        : m_data(reinterpret_cast<const char *>(data), qsizetype(size))
    { }

    // The next byte, or 0 when none is left.
    uint8_t byte()
    {
        if (m_data.isEmpty())
            return 0;
        const auto b = uint8_t(m_data.front());
        m_data = m_data.sliced(1);
        return b;
    }
    int choice(int count) { return byte() % count; }
    QByteArrayView rest() const { return m_data; }

private:
    QByteArrayView m_data;
};
