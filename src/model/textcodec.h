#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace kanaleya {

// The encodings that playlists are read and written in. "ANSI" is Windows-1251.
enum class TextEncoding { Utf8, Ansi, Ascii, Utf16LE, Utf16BE, Utf7, Utf32LE, Utf32BE };

// The byte-order mark that belongs to an encoding (empty for ANSI, ASCII and UTF-7).
QByteArrayView byteOrderMark(TextEncoding encoding);

// Converts bytes to text. UTF-8 is strict (no overlong forms, surrogates, values above U+10FFFF or cut
// sequences): invalid input gives std::nullopt. Other encodings never fail;
// bytes they cannot map come out as U+FFFD. A leading U+FEFF is kept as a character.
// Throws nothing; a converter missing from this build of Qt is reported by codecProblem().
std::optional<QString> decodeText(QByteArrayView bytes, TextEncoding encoding);

// Valid UTF-8 as text. Unlike QString::fromUtf8, a leading byte-order mark is kept as the character
// U+FEFF: inside a file it is text like any other, as the other decoders keep it.
QString textFromUtf8(QByteArrayView bytes);

// Decodes UTF-8 known to be valid (as strict decoding accepts it) into out, which has room for as many
// units as there are bytes; returns the units written. The same text as textFromUtf8 gives.
qsizetype decodeValidUtf8(QByteArrayView bytes, char16_t *out);

// Converts text to bytes. ANSI and ASCII write "?" for each character they cannot hold.
QByteArray encodeText(QStringView text, TextEncoding encoding);

// How many characters of text the encoding cannot hold (always 0 but for ANSI and ASCII).
qsizetype countUnencodable(QStringView text, TextEncoding encoding);

// Empty when every converter the program needs is present; otherwise a message naming the missing ones.
QString codecProblem();

} // namespace kanaleya
