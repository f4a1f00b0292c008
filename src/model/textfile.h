#pragma once

#include "fileerror.h"
#include "textcodec.h"

#include <QByteArray>
#include <QStringList>
#include <cstring>
#include <optional>

namespace kanaleya {

// The encoding a file's first bytes announce by their byte-order mark, if any.
std::optional<TextEncoding> DetectBOMEncoding(QByteArrayView bytes);

// The open dialog's encoding list: position 0 is automatic detection (std::nullopt).
QStringList openDialogEncodingCaptions();
std::optional<TextEncoding> openDialogEncoding(int position);

// A text file's content after decoding: the mark skipped, cut at the first NUL. UTF-8 content stays as
// the validated bytes, so that a parser looking for ASCII characters can work without a UTF-16 copy.
class DecodedText
{
public:
    bool isUtf8() const { return m_isUtf8; }
    QByteArrayView utf8() const { return QByteArrayView(m_bytes).sliced(m_begin, m_end - m_begin); }
    QStringView utf16() const { return m_text; }
    bool isEmpty() const { return m_isUtf8 ? m_begin == m_end : m_text.isEmpty(); }

private:
    friend void decodeFileContent(const QByteArray &, std::optional<TextEncoding>, DecodedText *);
    bool decode(const QByteArray &bytes, TextEncoding encoding);

    QByteArray m_bytes;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
    QString m_text;
    bool m_isUtf8 = false;
};

// Reads and decodes a whole file with the given encoding, or by its mark (else UTF-8) when none is given.
// When that yields no text, the file is decoded again by the fallback rule: FF FE UTF-16LE, FE FF UTF-16BE,
// EF BB BF strict UTF-8, anything else ANSI.
std::optional<FileError> readDecodedText(
    const QString &fileName, std::optional<TextEncoding> encoding, DecodedText *text);
// The same for a file's content already read.
void decodeFileContent(const QByteArray &bytes, std::optional<TextEncoding> encoding, DecodedText *text);

// The file's lines, as readDecodedText decodes it; the list's previous content is replaced.
std::optional<FileError> LoadTextFile(
    const QString &fileName, QStringList *lines, std::optional<TextEncoding> encoding);

// The first occurrence of c in [begin, end), or end.
template<typename Ch> inline const Ch *findUnit(const Ch *begin, const Ch *end, char c)
{
    if (begin == end)
        return end; // an empty range may have no data to search
    if constexpr (sizeof(Ch) == 1) {
        const void *hit = std::memchr(begin, c, size_t(end - begin));
        return hit ? static_cast<const Ch *>(hit) : end;
    } else {
        const qsizetype at = QStringView(begin, end - begin).indexOf(QChar(char16_t(c)));
        return at < 0 ? end : begin + at;
    }
}

// Calls f(begin, end) for every line of [begin, end): CR LF, LF and CR each end a line, a final line
// without a break counts, a break at the very end adds no empty line.
template<typename Ch, typename F> void forEachLine(const Ch *begin, const Ch *end, F &&f)
{
    const Ch *line = begin;
    const Ch *lf = nullptr; // kept across lines, so a file of CR breaks is not rescanned for LF each time
    while (line < end) {
        if (!lf || lf < line)
            lf = findUnit(line, end, '\n');
        const Ch *cr = findUnit(line, lf, '\r');
        if (cr < lf) {
            f(line, cr);
            line = cr + 1 == lf ? lf + 1 : cr + 1;
        } else {
            f(line, lf);
            line = lf + 1;
        }
    }
}

QStringList splitLines(QStringView text);

} // namespace kanaleya
