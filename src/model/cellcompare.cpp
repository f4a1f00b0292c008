#include "cellcompare.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

constexpr qsizetype addressPartLimit = 255;
// A piece of an address being scanned that is not plain decimal digits.
constexpr quint32 notDecimal = ~quint32(0);

// The units value takes in decimal with at least `digits` digits, its sign included.
qsizetype paddedSize(qint32 value, int digits)
{
    auto magnitude = quint32(value < 0 ? -qint64(value) : qint64(value));
    int n = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++n;
    }
    return std::max(n, digits) + (value < 0 ? 1 : 0);
}

// Writes value as paddedSize counts it, the sign before the zeros (-5 gives -005); returns the end.
char16_t *writePadded(char16_t *out, qint32 value, int digits)
{
    const qsizetype size = paddedSize(value, digits);
    char16_t *end = out + size;
    if (value < 0)
        *out++ = u'-';
    auto magnitude = quint32(value < 0 ? -qint64(value) : qint64(value));
    for (char16_t *digit = end; digit != out;) {
        *--digit = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    return end;
}

} // namespace

bool readWholeNumber(QStringView text, qint32 *value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return false;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > qint64(1) << 31)
            return false;
    }
    const qint64 result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<qint32>::max() || result == -1)
        return false;
    *value = qint32(result);
    return true;
}

bool appendAddressSortKey(QStringView address, QString &out)
{
    // The last '/' or '@', found in one pass from the end.
    qsizetype cut = address.size() - 1;
    while (cut >= 0 && address[cut] != u'/' && address[cut] != u'@')
        --cut;
    if (cut < 0)
        return false;
    const QStringView prefix = address.first(cut);
    const QStringView tail = address.sliced(cut + 1).left(addressPartLimit);
    // The host's four pieces up to the first ":", then the port. The units are scanned in place, and a
    // piece of plain decimal digits is read as it is scanned, as it almost always is.
    qint32 numbers[5];
    int pieces = 0;
    qsizetype pieceStart = 0;
    quint32 decimal = 0;
    const auto readPiece = [&](qsizetype end) {
        const qsizetype length = end - pieceStart;
        // Nine digits or fewer cannot overflow; anything else (signs, spaces, hexadecimal) goes the long way.
        if (decimal != notDecimal && length > 0 && length <= 9) {
            numbers[pieces] = qint32(decimal);
            return true;
        }
        return readWholeNumber(tail.sliced(pieceStart, length), &numbers[pieces]);
    };
    for (qsizetype at = 0;; ++at) {
        if (at == tail.size())
            return false;
        const char16_t c = tail[at].unicode();
        if (c >= u'0' && c <= u'9') {
            if (decimal != notDecimal)
                decimal = decimal * 10 + (c - u'0');
        } else if (c == u'.' || c == u':') {
            if (pieces == 3 && c == u'.')
                return false;
            if (!readPiece(at))
                return false;
            ++pieces;
            pieceStart = at + 1;
            decimal = 0;
            if (c == u':')
                break;
        } else {
            decimal = notDecimal;
        }
    }
    if (pieces != 4)
        return false;
    for (const QChar c : tail.sliced(pieceStart)) {
        if (c >= u'0' && c <= u'9' && decimal != notDecimal)
            decimal = decimal * 10 + (c.unicode() - u'0');
        else
            decimal = notDecimal;
    }
    if (!readPiece(tail.size()))
        return false;

    // The key's size is counted first and the key written in place: appending it piece by piece took
    // most of the time of keying a million addresses.
    qsizetype size = prefix.size() + 1 + 4 + paddedSize(numbers[4], 5);
    for (int piece = 0; piece < 4; ++piece)
        size += paddedSize(numbers[piece], 3);
    const qsizetype start = out.size();
    out.resize(start + size);
    char16_t *key = reinterpret_cast<char16_t *>(out.data()) + start;
    key = std::copy(prefix.utf16(), prefix.utf16() + prefix.size(), key);
    *key++ = u'/';
    for (int piece = 0; piece < 4; ++piece) {
        key = writePadded(key, numbers[piece], 3);
        *key++ = piece < 3 ? u'.' : u':';
    }
    writePadded(key, numbers[4], 5);
    return true;
}

QString AddressSortKey(const QString &address)
{
    QString key;
    return appendAddressSortKey(address, key) ? key : address;
}

QString cellSortKey(ColumnId column, const QString &text)
{
    return column == GridViewAddr ? AddressSortKey(text) : text;
}

int compareSortTexts(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    // Sorted texts often share long beginnings ("udp:///239.", "http://iptv"): skip equal units four
    // at a time before folding anything.
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 wa, wb;
        std::memcpy(&wa, pa + i, sizeof wa);
        std::memcpy(&wb, pb + i, sizeof wb);
        if (wa != wb)
            break;
    }
    for (; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t ua = foldLatinChar(pa[i]);
        const char16_t ub = foldLatinChar(pb[i]);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareCells(ColumnId column, QStringView a, QStringView b)
{
    if (column != GridViewAddr)
        return compareSortTexts(a, b);
    QString keyA;
    QString keyB;
    return compareSortTexts(appendAddressSortKey(a, keyA) ? QStringView(keyA) : a,
        appendAddressSortKey(b, keyB) ? QStringView(keyB) : b);
}

QString foldLatin(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = foldLatinChar(text[i].unicode());
    return folded;
}

} // namespace kanaleya
