#include "m3uwriter.h"

#include "blanks.h"
#include "channeltable.h"

#include <QFileInfo>
#include <QSaveFile>
#include <vector>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

constexpr QStringView lineEnd = u"\r\n";

// Appends the lines of rows; the export options are resolved once, not per row.
class LineBuilder
{
public:
    explicit LineBuilder(const TExportOptions &options)
        : m_writeEmpty(options.expEmpty)
    {
        const QString groupName = exportAttributeName(options, ExportAttribute::Group);
        m_groupLine = options.expGroup && groupName == u"#EXTGRP";
        m_vlcOptLine = options.expVlcOpt;
        if (options.expGroup && !m_groupLine)
            addAttribute(GridViewGroup, groupName);
        const struct
        {
            bool on;
            ColumnId column;
            ExportAttribute attribute;
        } named[] = {
            { options.expLogo, GridViewLogo, ExportAttribute::Logo },
            { options.expEPG, GridViewTVG, ExportAttribute::EPG },
            { options.expEPGshift, GridViewTVGShift, ExportAttribute::EPGshift },
            { options.expAspect, GridViewAspect, ExportAttribute::Aspect },
            { options.expLang, GridViewLang, ExportAttribute::Lang },
            { options.expLangIdx, GridViewLangIdx, ExportAttribute::LangIdx },
            { options.expPin, GridViewPin, ExportAttribute::Pin },
        };
        for (const auto &slot : named) {
            if (slot.on)
                addAttribute(slot.column, exportAttributeName(options, slot.attribute));
        }
        if (options.expVolume)
            addAttribute(GridViewVolume, u"volume"_s);
        if (options.expMono)
            addAttribute(GridViewMono, u"mono"_s);
        if (options.expTvNum)
            addAttribute(GridViewTvNum, u"tv-number"_s);
    }

    static void appendHeader(QString &out)
    {
        out += u"#EXTM3U";
        out += lineEnd;
    }

    void appendRow(QString &out, const TChannelTable &table, int record) const
    {
        out += u"#EXTINF:-1";
        for (const Attribute &attribute : m_attributes) {
            const QStringView value = trimBlanks(table.GetValue(record, attribute.column));
            if (value.isEmpty() && !m_writeEmpty)
                continue;
            out += attribute.opening;
            out += value;
            out += u'"';
        }
        out += u',';
        out += table.GetValue(record, GridViewName);
        out += lineEnd;
        if (m_groupLine)
            appendOptionalLine(out, u"#EXTGRP:", table.GetValue(record, GridViewGroup));
        if (m_vlcOptLine)
            appendOptionalLine(out, u"#EXTVLCOPT:", table.GetValue(record, GridViewVlcOpt));
        out += table.GetValue(record, GridViewAddr);
        out += lineEnd;
    }

private:
    struct Attribute
    {
        ColumnId column;
        QString opening; // ` name="`: the separating space belongs to each attribute
    };

    void addAttribute(ColumnId column, const QString &name)
    {
        m_attributes.push_back({ column, u' ' + name + u"=\""_s });
    }

    void appendOptionalLine(QString &out, QStringView tag, const QString &cell) const
    {
        const QStringView value = trimBlanks(cell);
        if (value.isEmpty() && !m_writeEmpty)
            return;
        out += tag;
        out += value;
        out += lineEnd;
    }

    std::vector<Attribute> m_attributes;
    bool m_groupLine = false;
    bool m_vlcOptLine = false;
    bool m_writeEmpty = false;
};

// The playlist's text in blocks of whole rows, the header at the start of the first; one text buffer is
// reused for every block.
class BlockBuilder
{
public:
    BlockBuilder(const TChannelTable &table, const TExportOptions &options)
        : m_table(table)
        , m_lines(options)
        , m_rowCount(table.ViewRowCount())
    {
        m_text.reserve(playlistBlockChars + playlistBlockChars / 4);
    }

    // Builds the next block; false when every row has been given.
    bool next()
    {
        if (m_headerDone && m_row >= m_rowCount)
            return false;
        m_text.resize(0);
        m_rowStarts.clear();
        if (!m_headerDone) {
            LineBuilder::appendHeader(m_text);
            m_headerDone = true;
        }
        while (m_row < m_rowCount && m_text.size() < playlistBlockChars) {
            m_rowStarts.push_back(m_text.size());
            m_lines.appendRow(m_text, m_table, m_table.ViewRecordIndex(m_row++));
        }
        return true;
    }

    QStringView text() const { return m_text; }
    qsizetype rowsInBlock() const { return qsizetype(m_rowStarts.size()); }
    QStringView rowText(qsizetype n) const
    {
        const qsizetype begin = m_rowStarts[size_t(n)];
        const qsizetype end = n + 1 < rowsInBlock() ? m_rowStarts[size_t(n + 1)] : m_text.size();
        return QStringView(m_text).sliced(begin, end - begin);
    }

private:
    const TChannelTable &m_table;
    LineBuilder m_lines;
    int m_rowCount;
    int m_row = 0;
    bool m_headerDone = false;
    QString m_text;
    std::vector<qsizetype> m_rowStarts;
};

// Writing through the folder would replace a write-protected file; refuse it as writing in place does.
std::optional<FileError> refuseProtectedFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile() || info.isWritable())
        return std::nullopt;
    QFile file(fileName);
    if (file.open(QIODevice::Append))
        return std::nullopt;
    return FileError { fileName, file.errorString() };
}

} // namespace

QStringList saveDialogEncodingCaptions()
{
    return { u"Default (UTF-8)"_s, u"ANSI"_s, u"ASCII"_s, u"Unicode"_s, u"Big Endian Unicode"_s, u"UTF-7"_s };
}

TextEncoding saveDialogEncoding(int position)
{
    switch (position) {
    case 1:
        return TextEncoding::Ansi;
    case 2:
        return TextEncoding::Ascii;
    case 3:
        return TextEncoding::Utf16LE;
    case 4:
        return TextEncoding::Utf16BE;
    case 5:
        return TextEncoding::Utf7;
    default:
        return TextEncoding::Utf8;
    }
}

QString BuildPlaylistText(const TChannelTable &table, const TExportOptions &options)
{
    const LineBuilder lines(options);
    QString text;
    LineBuilder::appendHeader(text);
    const int rowCount = table.ViewRowCount();
    for (int row = 0; row < rowCount; ++row)
        lines.appendRow(text, table, table.ViewRecordIndex(row));
    return text;
}

QByteArray BuildPlaylist(const TChannelTable &table, const TExportOptions &options, TextEncoding encoding)
{
    return byteOrderMark(encoding).toByteArray() + encodeText(BuildPlaylistText(table, options), encoding);
}

EncodingLoss countEncodingLoss(
    const TChannelTable &table, const TExportOptions &options, TextEncoding encoding)
{
    EncodingLoss loss;
    if (encoding != TextEncoding::Ansi && encoding != TextEncoding::Ascii)
        return loss;
    BlockBuilder blocks(table, options);
    while (blocks.next()) {
        const qsizetype missing = countUnencodable(blocks.text(), encoding);
        if (missing == 0)
            continue;
        loss.characters += missing;
        for (qsizetype n = 0; n < blocks.rowsInBlock(); ++n) {
            if (countUnencodable(blocks.rowText(n), encoding) > 0)
                ++loss.rows;
        }
    }
    return loss;
}

std::optional<FileError> WritePlaylist(
    const QString &fileName, const TChannelTable &table, const TExportOptions &options, TextEncoding encoding)
{
    if (auto refused = refuseProtectedFile(fileName))
        return refused;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return FileError { fileName, file.errorString() };
    const QByteArrayView mark = byteOrderMark(encoding);
    bool written = file.write(mark.data(), mark.size()) == mark.size();
    // Every block ends with a whole line, so blocks encode alone, UTF-7 included.
    BlockBuilder blocks(table, options);
    while (written && blocks.next()) {
        const QByteArray bytes = encodeText(blocks.text(), encoding);
        written = file.write(bytes) == bytes.size();
    }
    if (!written || !file.commit())
        return FileError { fileName, file.errorString() };
    return std::nullopt;
}

} // namespace kanaleya
