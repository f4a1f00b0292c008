#include "casefold.h"

#include <algorithm>
#include <array>

namespace kanaleya {

namespace {

// Folding keeps every character in its plane, so a text keeps its length in UTF-16 units and a pair
// stays a pair.
inline bool isPairAt(QStringView text, qsizetype i)
{
    return QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size()
        && QChar::isLowSurrogate(text[i + 1].unicode());
}

// The folded form of every unit of the first plane, looked up in one step: Qt's own lookup per character
// costs several times the rest of a filter's pass over a million cells. Surrogates stand for themselves.
const std::array<char16_t, 0x10000> &foldTable()
{
    static const std::array<char16_t, 0x10000> table = [] {
        std::array<char16_t, 0x10000> folded {};
        for (char32_t unit = 0; unit < 0x10000; ++unit)
            folded[unit] = QChar::isSurrogate(unit) ? char16_t(unit) : char16_t(QChar::toCaseFolded(unit));
        return folded;
    }();
    return table;
}

inline char16_t foldUnit(const std::array<char16_t, 0x10000> &table, char16_t unit)
{
    return table[unit];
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
    const std::array<char16_t, 0x10000> &table = foldTable();
    const qsizetype size = text.size();
    qsizetype first = 0;
    for (; first < size; ++first) {
        if (isPairAt(text, first)) {
            if (foldPair(text, first) != QChar::surrogateToUcs4(text[first], text[first + 1]))
                break;
            ++first;
        } else if (foldUnit(table, text[first].unicode()) != text[first].unicode()) {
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
            out[i] = foldUnit(table, text[i].unicode());
        }
    }
    return buffer;
}

QString foldCase(QStringView text)
{
    QString buffer;
    return foldCaseInto(text, buffer).utf16() == text.utf16() ? text.toString() : buffer;
}

namespace {

// Maps a unit of a text to its folded form, or leaves it (for a text folded before).
struct ByTable
{
    const std::array<char16_t, 0x10000> &table;
    char16_t operator()(QChar c) const { return table[c.unicode()]; }
};

struct AsItIs
{
    char16_t operator()(QChar c) const { return c.unicode(); }
};

template<typename Fold> bool matchesAt(QStringView text, qsizetype at, QStringView needle, Fold fold)
{
    for (qsizetype k = 0; k < needle.size(); ++k) {
        if (fold(text[at + k]) != needle[k].unicode())
            return false;
    }
    return true;
}

template<typename Fold> bool contains(QStringView text, QStringView needle, Fold fold)
{
    if (needle.isEmpty())
        return true;
    const char16_t first = needle[0].unicode();
    const qsizetype last = text.size() - needle.size();
    for (qsizetype at = 0; at <= last; ++at) {
        if (fold(text[at]) == first && matchesAt(text, at + 1, needle.sliced(1), fold))
            return true;
    }
    return false;
}

// One backtracking point, the last "%": the next try moves what that "%" takes on by one character, so no
// text and no pattern costs more than length × length steps.
template<typename Fold> bool likeMatches(QStringView text, QStringView pattern, Fold fold)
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
        } else if (p < pattern.size() && pattern[p].unicode() == fold(text[t])) {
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

} // namespace

// A needle without surrogates never matches a surrogate of the text, so the text's pairs need no folding
// and its other units fold one by one.
FoldedNeedle::FoldedNeedle(QStringView needle)
    : m_folded(foldCase(needle))
    , m_byUnit(std::none_of(m_folded.cbegin(), m_folded.cend(), [](QChar c) { return c.isSurrogate(); }))
{ }

QStringView FoldedNeedle::foldedWhole(QStringView text) const
{
    return foldCaseInto(text, m_buffer);
}

bool FoldedNeedle::equals(QStringView text) const
{
    if (text.size() != m_folded.size())
        return false;
    return m_byUnit ? matchesAt(text, 0, m_folded, ByTable { foldTable() }) : foldedWhole(text) == m_folded;
}

bool FoldedNeedle::beginsWith(QStringView text) const
{
    if (text.size() < m_folded.size())
        return false;
    return m_byUnit ? matchesAt(text, 0, m_folded, ByTable { foldTable() })
                    : foldedWhole(text).startsWith(m_folded);
}

bool FoldedNeedle::endsWith(QStringView text) const
{
    if (text.size() < m_folded.size())
        return false;
    return m_byUnit ? matchesAt(text, text.size() - m_folded.size(), m_folded, ByTable { foldTable() })
                    : foldedWhole(text).endsWith(m_folded);
}

bool FoldedNeedle::isIn(QStringView text) const
{
    return m_byUnit ? contains(text, m_folded, ByTable { foldTable() })
                    : contains(foldedWhole(text), m_folded, AsItIs());
}

bool FoldedNeedle::likeMatches(QStringView text) const
{
    return m_byUnit ? kanaleya::likeMatches(text, m_folded, ByTable { foldTable() })
                    : kanaleya::likeMatches(foldedWhole(text), m_folded, AsItIs());
}

} // namespace kanaleya
