#include "cellcompare.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

constexpr qsizetype addressPartLimit = 255;

// Appends value in decimal with at least `digits` digits, the sign before the zeros (-5 gives -005).
void appendPadded(QString &out, qint32 value, int digits)
{
    char16_t buffer[12];
    int n = 0;
    auto magnitude = quint32(value < 0 ? -qint64(value) : qint64(value));
    do {
        buffer[11 - n++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    while (n < digits)
        buffer[11 - n++] = u'0';
    if (value < 0)
        out += u'-';
    out.append(reinterpret_cast<const QChar *>(buffer + 12 - n), n);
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
    const qsizetype colon = tail.indexOf(u':');
    if (colon < 0)
        return false;
    QStringView host = tail.first(colon);
    const QStringView portText = tail.sliced(colon + 1).left(addressPartLimit);
    qint32 port;
    if (!readWholeNumber(portText, &port))
        return false;

    const qsizetype start = out.size();
    out.reserve(start + address.size() + 12);
    out += prefix;
    out += u'/';
    int pieces = 0;
    for (qsizetype dot = host.indexOf(u'.'); dot >= 0; dot = host.indexOf(u'.')) {
        qint32 piece;
        if (!readWholeNumber(host.first(dot), &piece)) {
            out.truncate(start);
            return false;
        }
        appendPadded(out, piece, 3);
        out += u'.';
        host = host.sliced(dot + 1);
        ++pieces;
    }
    qint32 last;
    if (pieces != 3 || !readWholeNumber(host, &last)) {
        out.truncate(start);
        return false;
    }
    appendPadded(out, last, 3);
    out += u':';
    appendPadded(out, port, 5);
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
