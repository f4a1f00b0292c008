#pragma once

#include <QStringView>

namespace kanaleya {

// Blanks, wherever the program trims: every character up to U+0020, control characters included
// (and U+00A0 not, unlike QString::trimmed).
inline bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

inline QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace kanaleya
