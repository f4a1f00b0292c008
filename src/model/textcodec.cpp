/*
 * Converts between bytes and text for the playlist encodings. UTF-8, UTF-16 and UTF-32 use Qt's
 * built-in converters and UTF-7 uses Qt's converter found by name. Windows-1251 and US-ASCII go
 * through SingleByteCodec, whose lookup tables ansiCodec and asciiCodec fill once, on first use,
 * from Qt's converters. The same tables let countUnencodable count what cannot be written, by
 * running the very encode that encodeText uses. decodeValidUtf8 is a hand-written fast path for
 * UTF-8 that has already passed validation. codecProblem reports which named converters this Qt
 * build lacks; for a missing single-byte one, every byte would otherwise decode to U+FFFD.
 */
#include "textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Every byte that does not decode to exactly one UTF-16 unit decodes to this, and such bytes get
// no entry in the reverse table.
constexpr char16_t replacementChar = 0xFFFD;

// An 8-bit code page as two tables, built once from Qt's converter of that name. The tables make
// reading fast and let the writer count, before writing, what the code page cannot hold.
class SingleByteCodec
{
public:
    explicit SingleByteCodec(const char *name)
    {
        // Stateless, so each of the 256 bytes is decoded alone, with no state carried from one
        // call to the next.
        QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
        m_valid = decoder.isValid();
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString decoded = m_valid ? decoder.decode(QByteArrayView(&byte, 1)) : QString();
            // A byte that decodes to nothing or to several units maps to U+FFFD, and so does every
            // byte when the decoder is invalid.
            m_toUnicode[size_t(b)] = decoded.size() == 1 ? decoded[0].unicode() : replacementChar;
        }
        m_fromUnicode.fill(noByte);
        // The reverse table is filled from byte 255 down, so when several bytes decode to the same
        // character the lowest one, written last, wins.
        for (int b = 255; b >= 0; --b) {
            const char16_t c = m_toUnicode[size_t(b)];
            // U+FFFD never gets a byte, so encoding turns it into "?" as well.
            if (c != replacementChar)
                m_fromUnicode[c] = quint16(b);
        }
    }

    bool isValid() const { return m_valid; }

    QString decode(QByteArrayView bytes) const
    {
        // One byte gives one unit, so the text has exactly bytes.size() units and is filled in
        // place.
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = m_toUnicode[uchar(bytes[i])];
        return text;
    }

    // Each character that has no byte, a surrogate pair counting as one, becomes "?".
    QByteArray encode(QStringView text, qsizetype *unencodable) const
    {
        QByteArray bytes;
        bytes.reserve(text.size());
        qsizetype missing = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (const quint16 byte = m_fromUnicode[c]; byte != noByte) {
                bytes.append(char(byte));
                continue;
            }
            // A lone surrogate, high or low, counts as one character of its own and gets its own
            // "?".
            if (QChar::isHighSurrogate(c) && i + 1 < text.size()
                && QChar::isLowSurrogate(text[i + 1].unicode()))
                ++i;
            bytes.append('?');
            ++missing;
        }
        // unencodable may be null when only the bytes are wanted.
        if (unencodable)
            *unencodable = missing;
        return bytes;
    }

private:
    static constexpr quint16 noByte = 0xFFFF;
    std::array<char16_t, 256> m_toUnicode {};
    // Indexed directly by any UTF-16 unit, so encoding a unit is one lookup with no search.
    std::array<quint16, 65536> m_fromUnicode {}; // a UTF-16 unit's byte, or noByte
    bool m_valid = false;
};

// Built on first call and shared afterwards; C++ guarantees that a function-local static is
// constructed once, even with threads.
const SingleByteCodec &ansiCodec()
{
    static const SingleByteCodec codec("windows-1251");
    return codec;
}

const SingleByteCodec &asciiCodec()
{
    static const SingleByteCodec codec("US-ASCII");
    return codec;
}

constexpr char utf7Name[] = "UTF-7";

// Only the UTF-16 and UTF-32 cases reach this; any other value gives UTF-8.
QStringConverter::Encoding builtinEncoding(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE:
        return QStringConverter::Utf16BE;
    case TextEncoding::Utf32LE:
        return QStringConverter::Utf32LE;
    case TextEncoding::Utf32BE:
        return QStringConverter::Utf32BE;
    default:
        return QStringConverter::Utf8;
    }
}

} // namespace

// The views point at string literals, so they stay valid for the whole run.
QByteArrayView byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QByteArrayView("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE:
        return QByteArrayView("\xFF\xFE", 2);
    case TextEncoding::Utf16BE:
        return QByteArrayView("\xFE\xFF", 2);
    case TextEncoding::Utf32LE:
        return QByteArrayView("\xFF\xFE\x00\x00", 4);
    case TextEncoding::Utf32BE:
        return QByteArrayView("\x00\x00\xFE\xFF", 4);
    case TextEncoding::Ansi:
    case TextEncoding::Ascii:
    case TextEncoding::Utf7:
        break;
    }
    return {};
}

std::optional<QString> decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        // The strict check comes first because QString::fromUtf8 would replace bad sequences
        // rather than fail.
        if (!bytes.isValidUtf8())
            return std::nullopt;
        return textFromUtf8(bytes);
    case TextEncoding::Ansi:
        return ansiCodec().decode(bytes);
    case TextEncoding::Ascii:
        return asciiCodec().decode(bytes);
    case TextEncoding::Utf7: {
        // ConvertInitialBom turns a leading mark into U+FEFF instead of skipping it, as
        // textFromUtf8 does for UTF-8.
        QStringDecoder decoder(utf7Name, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf32LE:
    case TextEncoding::Utf32BE: {
        QStringDecoder decoder(builtinEncoding(encoding), QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    }
    return std::nullopt;
}

QString textFromUtf8(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text.prepend(QChar(0xFEFF));
    return text;
}

// Text from playlists is mostly ASCII, which goes eight bytes at a time; a character of several bytes
// needs no checks, the text being valid.
qsizetype decodeValidUtf8(QByteArrayView bytes, char16_t *out)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    char16_t *o = out;
    while (p < end) {
        // Eight bytes are copied into one word: if none of them has its top bit set, all eight are
        // ASCII and widen one to one; memcpy avoids an unaligned read.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            for (int k = 0; k < 8; ++k)
                o[k] = p[k];
            p += 8;
            o += 8;
        }
        // p can reach end here when the input ends in a run of ASCII.
        if (p == end)
            break;
        const uchar c = *p;
        // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
        // else four; continuation bytes are neither checked nor bounded, since the input is valid.
        // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        if (c < 0x80) {
            *o++ = c;
            p += 1;
        } else if (c < 0xE0) {
            *o++ = char16_t((c & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (c < 0xF0) {
            *o++ = char16_t((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            p += 3;
        } else {
            // Four-byte forms lie above U+FFFF and become a surrogate pair, so four bytes give two
            // units and out never needs more units than there are bytes.
            const char32_t u = char32_t(c & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12
                | char32_t(p[2] & 0x3F) << 6 | char32_t(p[3] & 0x3F);
            *o++ = QChar::highSurrogate(u);
            *o++ = QChar::lowSurrogate(u);
            p += 4;
        }
    }
    return o - out;
}

QByteArray encodeText(QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Ansi:
        return ansiCodec().encode(text, nullptr);
    case TextEncoding::Ascii:
        return asciiCodec().encode(text, nullptr);
    case TextEncoding::Utf7: {
        // Qt does not flush the converter at the end of a stateless call, so text ending inside a
        // base64 run would lose its last bits; a final LF closes the run and is dropped again.
        QStringEncoder encoder(utf7Name);
        QByteArray bytes = encoder.encode(text.toString() + u'\n');
        // The LF is written as one plain byte, so dropping one byte removes exactly that LF.
        bytes.chop(1);
        return bytes;
    }
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf32LE:
    case TextEncoding::Utf32BE: {
        // No WriteBom flag is set, so the bytes carry no mark; byteOrderMark gives it separately.
        QStringEncoder encoder(builtinEncoding(encoding), QStringConverter::Flag::Stateless);
        return encoder.encode(text);
    }
    }
    return {};
}

// Runs the full encode and throws the bytes away, keeping only the count.
qsizetype countUnencodable(QStringView text, TextEncoding encoding)
{
    qsizetype missing = 0;
    if (encoding == TextEncoding::Ansi)
        ansiCodec().encode(text, &missing);
    else if (encoding == TextEncoding::Ascii)
        asciiCodec().encode(text, &missing);
    return missing;
}

QString codecProblem()
{
    QStringList missing;
    if (!ansiCodec().isValid())
        missing.append(u"Windows-1251"_s);
    if (!asciiCodec().isValid())
        missing.append(u"US-ASCII"_s);
    // UTF-7 needs both directions, so a converter of each kind is made by name and checked.
    if (!QStringDecoder(utf7Name).isValid() || !QStringEncoder(utf7Name).isValid())
        missing.append(u"UTF-7"_s);
    if (missing.isEmpty())
        return {};
    return u"В этой сборке Qt нет преобразователей кодировок: %1"_s.arg(missing.join(u", "_s));
}

} // namespace kanaleya
