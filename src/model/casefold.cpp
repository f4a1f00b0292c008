#include "casefold.h"

#include <algorithm>

namespace kanaleya {

namespace {

// Folding keeps every character in its plane, so a text keeps its length in UTF-16 units and a pair
// stays a pair.
inline bool isPairAt(QStringView text, qsizetype i)
{
    return QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size()
        && QChar::isLowSurrogate(text[i + 1].unicode());
}

inline char16_t foldUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
    return char16_t(QChar::toCaseFolded(char32_t(unit)));
}

inline char32_t foldPair(QStringView text, qsizetype i)
{
    return QChar::toCaseFolded(QChar::surrogateToUcs4(text[i], text[i + 1]));
}

// The length of the character at i: 2 for a surrogate pair, else 1.
inline qsizetype characterLength(QStringView text, qsizetype i)
{
    return isPairAt(text, i) ? 2 : 1;
}

} // namespace

QStringView foldCaseInto(QStringView text, QString &buffer)
{
    const qsizetype size = text.size();
    qsizetype first = 0;
    for (; first < size; ++first) {
        if (isPairAt(text, first)) {
            if (foldPair(text, first) != QChar::surrogateToUcs4(text[first], text[first + 1]))
                break;
            ++first;
        } else if (foldUnit(text[first].unicode()) != text[first].unicode()) {
            break;
        }
    }
    if (first == size)
        return text;

    buffer.resize(size);
    char16_t *out = reinterpret_cast<char16_t *>(buffer.data());
    std::copy(text.utf16(), text.utf16() + first, out);
    for (qsizetype i = first; i < size; ++i) {
        if (isPairAt(text, i)) {
            const char32_t folded = foldPair(text, i);
            out[i] = QChar::highSurrogate(folded);
            out[i + 1] = QChar::lowSurrogate(folded);
            ++i;
        } else {
            out[i] = foldUnit(text[i].unicode());
        }
    }
    return buffer;
}

QString foldCase(QStringView text)
{
    QString buffer;
    return foldCaseInto(text, buffer).utf16() == text.utf16() ? text.toString() : buffer;
}

// One backtracking point, the last "%": the next try moves what that "%" takes on by one character, so no
// text and no pattern costs more than length × length steps.
bool matchesFoldedLikePattern(QStringView text, QStringView pattern)
{
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starAt = -1;
    qsizetype resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'%') {
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() && pattern[p] == u'_') {
            t += characterLength(text, t);
            ++p;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++t;
            ++p;
        } else if (starAt >= 0) {
            p = starAt + 1;
            resumeAt += characterLength(text, resumeAt);
            t = resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

} // namespace kanaleya
