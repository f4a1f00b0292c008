#pragma once

#include "textfile.h"

#include <string_view>
#include <type_traits>

namespace kanaleya {

// One attribute of an attribute text as written: name="value", name=value, or a word without "=".
template<typename Ch> struct AttributeToken
{
    const Ch *begin;
    const Ch *nameEnd; // the "=" after the name; the end for a word
    const Ch *end;
};

template<typename Ch> inline bool isBlankUnit(Ch c)
{
    return std::make_unsigned_t<Ch>(c) <= 0x20;
}

// Only the Latin letters change case: the format's tags and attribute names are ASCII, and positions stay
// those of the text as read.
template<typename Ch> inline Ch lowerLatin(Ch c)
{
    return (c >= Ch('A') && c <= Ch('Z')) ? Ch(c + ('a' - 'A')) : c;
}

// Whether [p, p + lit.size()) equals the lower-case literal, Latin letters of the text folded.
template<typename Ch> inline bool equalsFolded(const Ch *p, std::string_view lit)
{
    for (size_t k = 0; k < lit.size(); ++k) {
        if (lowerLatin(p[k]) != Ch(lit[k]))
            return false;
    }
    return true;
}

// Whether the text contains the lower-case literal, which starts with "#", without regard to case.
template<typename Ch> bool containsFolded(const Ch *b, const Ch *e, std::string_view lit)
{
    for (const Ch *p = findUnit(b, e, lit[0]); p != e; p = findUnit(p + 1, e, lit[0])) {
        if (e - p >= qsizetype(lit.size()) && equalsFolded(p, lit))
            return true;
    }
    return false;
}

// Calls f(token) for the attributes of [b, e) in their order, until f returns false. Blanks (up to U+0020)
// separate attributes; a value that starts with a double quote runs to the next double quote, blanks
// included (to the end when it is never closed), any other value to the next blank. Code units as in the
// reader: char for UTF-8 bytes, char16_t for UTF-16.
template<typename Ch, typename F> void forEachAttributeToken(const Ch *b, const Ch *e, F &&f)
{
    const Ch *p = b;
    for (;;) {
        while (p < e && isBlankUnit(*p))
            ++p;
        if (p == e)
            return;
        AttributeToken<Ch> token { p, nullptr, nullptr };
        while (p < e && !isBlankUnit(*p) && *p != Ch('='))
            ++p;
        token.nameEnd = p;
        if (p < e && *p == Ch('=')) {
            ++p;
            if (p < e && *p == Ch('"')) {
                const Ch *quote = findUnit(p + 1, e, '"');
                p = quote == e ? e : quote + 1;
            } else {
                while (p < e && !isBlankUnit(*p))
                    ++p;
            }
        }
        token.end = p;
        if (!f(token))
            return;
    }
}

// Whether reading would take a column's value from the attributes [b, e) by one of the names: the reader
// looks for a name just before any =", also at the end of a longer name or inside a value, and takes what
// follows up to the next double quote unless that is blank; with no double quote left in [b, e), the
// value runs on into whatever follows.
template<typename Ch, typename Names> bool givesValueFor(const Ch *b, const Ch *e, const Names &names)
{
    for (const Ch *p = findUnit(b, e, '='); p != e; p = findUnit(p + 1, e, '=')) {
        if (p + 1 == e || p[1] != Ch('"'))
            continue;
        for (const std::string_view name : names) {
            if (p - b < qsizetype(name.size()) || !equalsFolded(p - name.size(), name))
                continue;
            const Ch *value = p + 2;
            const Ch *close = findUnit(value, e, '"');
            if (close == e)
                return true;
            while (value < close && isBlankUnit(*value))
                ++value;
            if (value != close)
                return true;
        }
    }
    return false;
}

// A number, as after "#EXTINF: ": read as the duration when it is the first word of the attribute text.
template<typename Ch> bool looksLikeDuration(const Ch *b, const Ch *e)
{
    const Ch *p = b;
    if (p < e && (*p == Ch('-') || *p == Ch('+')))
        ++p;
    const Ch *digits = p;
    while (p < e && ((*p >= Ch('0') && *p <= Ch('9')) || *p == Ch('.')))
        ++p;
    return p == e && p > digits;
}

// Whether the token's name is the lower-case ASCII name, Latin letters compared without case, as the
// reader compares attribute names.
template<typename Ch> bool hasAttributeName(const AttributeToken<Ch> &token, std::string_view name)
{
    return token.nameEnd - token.begin == qsizetype(name.size()) && equalsFolded(token.begin, name);
}

} // namespace kanaleya
