/*
 * Reads a text file into lines, taking the encoding from the caller or from a byte-order mark,
 * with UTF-8 when neither gives one. readDecodedText reads the file, checks that the converters
 * are present and passes the bytes to decodeFileContent. That function decodes with the chosen
 * encoding and, if this fails or comes out empty, once more with a fallback. DecodedText keeps
 * UTF-8 as the original bytes with a range and decodes other encodings to text at once; either way
 * the content stops at the first NUL. LoadTextFile splits the result into lines;
 * openDialogEncodingCaptions and openDialogEncoding map the same list positions, one to captions
 * and the other to encodings.
 */
#include "textfile.h"

#include "inputfile.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace kanaleya {

std::optional<TextEncoding> DetectBOMEncoding(QByteArrayView bytes)
{
    // UTF-32LE is tested before UTF-16LE because its mark starts with the UTF-16LE mark; in the
    // other order a UTF-32LE file would be read as UTF-16LE.
    if (bytes.startsWith(byteOrderMark(TextEncoding::Utf32LE)))
        return TextEncoding::Utf32LE;
    if (bytes.startsWith(byteOrderMark(TextEncoding::Utf32BE)))
        return TextEncoding::Utf32BE;
    if (bytes.startsWith(byteOrderMark(TextEncoding::Utf16LE)))
        return TextEncoding::Utf16LE;
    if (bytes.startsWith(byteOrderMark(TextEncoding::Utf16BE)))
        return TextEncoding::Utf16BE;
    if (bytes.startsWith(byteOrderMark(TextEncoding::Utf8)))
        return TextEncoding::Utf8;
    // UTF-7 is told by a leading "+/v", which byteOrderMark does not give for it.
    if (bytes.startsWith("+/v"))
        return TextEncoding::Utf7;
    return std::nullopt;
}

QStringList openDialogEncodingCaptions()
{
    return { u"Автоопределение"_s, u"UTF-8"_s, u"ANSI"_s, u"ASCII"_s, u"Unicode"_s, u"Big Endian Unicode"_s,
        u"UTF-7"_s };
}

// Position 0, the automatic entry, and any position outside the list give nullopt, which means
// detect.
std::optional<TextEncoding> openDialogEncoding(int position)
{
    switch (position) {
    case 1:
        return TextEncoding::Utf8;
    case 2:
        return TextEncoding::Ansi;
    case 3:
        return TextEncoding::Ascii;
    case 4:
        return TextEncoding::Utf16LE;
    case 5:
        return TextEncoding::Utf16BE;
    case 6:
        return TextEncoding::Utf7;
    default:
        return std::nullopt;
    }
}

// Decodes with the encoding, skipping its own mark; false when strict UTF-8 rejects the bytes.
bool DecodedText::decode(const QByteArray &bytes, TextEncoding encoding)
{
    const QByteArrayView mark = byteOrderMark(encoding);
    // The mark is skipped only when it belongs to the chosen encoding; any other mark stays in as
    // text.
    const qsizetype begin = (!mark.isEmpty() && bytes.startsWith(mark)) ? mark.size() : 0;
    const QByteArrayView content = QByteArrayView(bytes).sliced(begin);
    m_text.clear();
    m_bytes.clear();
    m_begin = m_end = 0;
    m_isUtf8 = encoding == TextEncoding::Utf8;
    if (m_isUtf8) {
        if (!content.isValidUtf8())
            return false;
        // For UTF-8 no text is built: the range runs from after the mark to the first NUL, or to
        // the end of the bytes.
        const void *nul
            = content.isEmpty() ? nullptr : std::memchr(content.data(), 0, size_t(content.size()));
        m_bytes = bytes;
        m_begin = begin;
        m_end = nul ? begin + (static_cast<const char *>(nul) - content.data()) : bytes.size();
        return true;
    }
    // decodeText gives nullopt only for UTF-8, which returned above, so the optional holds a value
    // here.
    m_text = *decodeText(content, encoding);
    const qsizetype nul = m_text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        m_text.truncate(nul);
    return true;
}

std::optional<FileError> readDecodedText(
    const QString &fileName, std::optional<TextEncoding> encoding, DecodedText *text)
{
    InputFile input = readInputFile(fileName, maxInputFileBytes, true);
    if (input.error)
        return input.error;
    if (const QString problem = codecProblem(); !problem.isEmpty())
        return FileError { fileName, problem };
    decodeFileContent(input.bytes, encoding, text);
    return std::nullopt;
}

void decodeFileContent(const QByteArray &bytes, std::optional<TextEncoding> encoding, DecodedText *text)
{
    // Example: with no encoding given and no mark in the bytes, UTF-8 is tried first.
    const TextEncoding chosen = encoding ? *encoding : DetectBOMEncoding(bytes).value_or(TextEncoding::Utf8);
    if (text->decode(bytes, chosen) && !text->isEmpty())
        return;

    // The fallback keeps a recognised UTF-16 or UTF-8 mark and otherwise turns to Windows-1251,
    // which decodes any bytes; its result stands whether it is empty or not.
    TextEncoding fallback = TextEncoding::Ansi;
    if (bytes.startsWith(byteOrderMark(TextEncoding::Utf16LE)))
        fallback = TextEncoding::Utf16LE;
    else if (bytes.startsWith(byteOrderMark(TextEncoding::Utf16BE)))
        fallback = TextEncoding::Utf16BE;
    else if (bytes.startsWith(byteOrderMark(TextEncoding::Utf8)))
        fallback = TextEncoding::Utf8;
    text->decode(bytes, fallback);
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    const QChar *begin = text.data();
    forEachLine(begin, begin + text.size(),
        [&lines](const QChar *b, const QChar *e) { lines.append(QString(b, e - b)); });
    return lines;
}

std::optional<FileError> LoadTextFile(
    const QString &fileName, QStringList *lines, std::optional<TextEncoding> encoding)
{
    // lines is cleared first, so on an error the caller gets no lines.
    lines->clear();
    DecodedText text;
    if (auto error = readDecodedText(fileName, encoding, &text))
        return error;
    *lines = text.isUtf8() ? splitLines(textFromUtf8(text.utf8())) : splitLines(text.utf16());
    return std::nullopt;
}

} // namespace kanaleya
