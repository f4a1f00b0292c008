#include "m3uwriter.h"

#include "attributetokens.h"
#include "blanks.h"
#include "channeltable.h"
#include "othercontent.h"
#include "outputfile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

constexpr QStringView lineEnd = u"\r\n";

// The names of an attribute as reading tries them; "#EXTGRP" stands for a line, not an attribute.
std::vector<std::string> attributeNamesRead(ExportAttribute attribute)
{
    std::vector<std::string> names;
    for (const QString &name : exportAttributeNames(attribute)) {
        if (!name.startsWith(u'#'))
            names.push_back(name.toStdString());
    }
    return names;
}

// Text assembled with plain copies: room for a whole row is made once, then each piece is copied
// without the size check and growth logic of QString::append, which dominated saving large lists.
class TextBuffer
{
public:
    void clear() { m_size = 0; }
    qsizetype size() const { return m_size; }
    QStringView view() const { return QStringView(m_text).first(m_size); }
    QString take()
    {
        m_text.truncate(m_size);
        return std::exchange(m_text, QString());
    }

    void makeRoom(qsizetype chars)
    {
        if (m_size + chars > m_text.size())
            m_text.resize(std::max(m_text.size() * 2, m_size + chars));
        m_data = reinterpret_cast<char16_t *>(m_text.data());
    }
    void put(QStringView text)
    {
        if (text.isEmpty())
            return; // an empty view may have no data to copy from
        std::memcpy(m_data + m_size, text.utf16(), size_t(text.size()) * sizeof(char16_t));
        m_size += text.size();
    }
    // A double quote would end the value and let the rest read back as attributes of its own; so would
    // an equals sign just before the closing quote, read as the start of an attribute named by the
    // value's end. A blank put between them is trimmed away when the value is read.
    void putAttributeValue(QStringView value)
    {
        const qsizetype start = m_size;
        put(value);
        std::replace(m_data + start, m_data + m_size, u'"', u'\'');
        if (m_size > start && m_data[m_size - 1] == u'=')
            put(u' ');
    }
    void put(char16_t c) { m_data[m_size++] = c; }

private:
    QString m_text;
    char16_t *m_data = nullptr;
    qsizetype m_size = 0;
};

// Appends the lines of rows; the export options are resolved once, not per row.
class LineBuilder
{
public:
    explicit LineBuilder(const TExportOptions &options)
        : m_writeEmpty(options.expEmpty)
        , m_writeOther(options.expOther)
    {
        const QString groupName = exportAttributeName(options, ExportAttribute::Group);
        m_groupLine = options.expGroup && groupName == u"#EXTGRP";
        m_vlcOptLine = options.expVlcOpt;
        if (options.expGroup && !m_groupLine) {
            m_groupAttribute = 0;
            addAttribute(GridViewGroup, options, ExportAttribute::Group);
        }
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
                addAttribute(slot.column, options, slot.attribute);
        }
        if (options.expVolume)
            addAttribute(GridViewVolume, u"volume"_s);
        if (options.expMono)
            addAttribute(GridViewMono, u"mono"_s);
        if (options.expTvNum)
            addAttribute(GridViewTvNum, u"tv-number"_s);
        m_fixedChars = 64;
        for (const Attribute &attribute : m_attributes)
            m_fixedChars += attribute.opening.size() + 2; // a blank and the closing quote
    }

    void appendHeader(TextBuffer &out, const QString &listAttributes) const
    {
        const QString attributes = m_writeOther ? joinedAttributes(listAttributes) : QString();
        out.makeRoom(16 + attributes.size());
        out.put(u"#EXTM3U");
        if (!attributes.isEmpty()) {
            out.put(u' ');
            out.put(attributes);
        }
        out.put(lineEnd);
    }

    void appendRow(TextBuffer &out, const Row &row) const
    {
        const QStringView otherCell = row.value(GridViewOther);
        const OtherCellParts other
            = m_writeOther && !otherCell.isEmpty() ? splitOtherCell(otherCell) : OtherCellParts();
        qsizetype room = m_fixedChars + row.textSize();
        // Blanks between the attributes and line ends after the directives.
        room += other.attributes.size() + 2 * other.directives.size();
        out.makeRoom(room);

        out.put(u"#EXTINF:-1");
        quint32 written = 0; // bit a: m_attributes[a]
        for (size_t a = 0; a < m_attributes.size(); ++a) {
            const Attribute &attribute = m_attributes[a];
            const QStringView value = trimBlanks(row.value(attribute.column));
            if (value.isEmpty() && !m_writeEmpty)
                continue;
            out.put(attribute.opening);
            out.putAttributeValue(value);
            out.put(u'"');
            written |= 1u << a;
        }
        // An attribute that a column wrote is not written twice, nor one that reading would take for the
        // column before the name written: the column's value wins.
        bool lineHasAttributes = written != 0;
        for (const QStringView token : other.attributes) {
            const QStringView name = attributeTokenName(token);
            const auto *units = reinterpret_cast<const char16_t *>(token.utf16());
            // A number first on the line would read back as the duration.
            bool taken = !lineHasAttributes && looksLikeDuration(units, units + token.size());
            for (size_t a = 0; a < m_attributes.size() && !taken; ++a) {
                const Attribute &attribute = m_attributes[a];
                taken = (written & (1u << a))
                    && (sameAttributeName(attribute.name, name)
                        || givesValueFor(units, units + token.size(), attribute.readBefore));
            }
            if (!taken) {
                out.put(u' ');
                out.put(token);
                lineHasAttributes = true;
            }
        }
        out.put(u',');
        out.put(row.value(GridViewName));
        out.put(lineEnd);
        // The other directive lines go before the columns' own, so that reading the file back finds the
        // columns' lines last, as the ones that count; a group line would override the group column.
        const bool groupWritten = m_groupLine ? isWritten(row.value(GridViewGroup))
                                              : m_groupAttribute >= 0 && (written & (1u << m_groupAttribute));
        bool otherOptionLine = false;
        for (const QStringView directive : other.directives) {
            if (!(groupWritten && isGroupLine(directive))) {
                out.put(directive);
                out.put(lineEnd);
                otherOptionLine = otherOptionLine || isOptionLine(directive);
            }
        }
        if (m_groupLine)
            appendOptionalLine(out, u"#EXTGRP:", row.value(GridViewGroup));
        if (m_vlcOptLine) {
            // Read back, the last option line is the column's: an empty column keeps that place with an
            // empty line rather than hand it to an earlier one.
            const QStringView option = row.value(GridViewVlcOpt);
            if (otherOptionLine && !isWritten(option)) {
                out.put(u"#EXTVLCOPT:");
                out.put(lineEnd);
            } else {
                appendOptionalLine(out, u"#EXTVLCOPT:", option);
            }
        }
        out.put(row.value(GridViewAddr));
        out.put(lineEnd);
    }

    // How many of the row's written attribute values hold a double quote.
    int quotedValues(const Row &row) const
    {
        return int(std::count_if(m_attributes.begin(), m_attributes.end(),
            [&row](const Attribute &attribute) { return row.value(attribute.column).contains(u'"'); }));
    }

private:
    struct Attribute
    {
        ColumnId column;
        QString name;
        QString opening; // ` name="`: the separating space belongs to each attribute
        std::vector<std::string> readBefore; // the names reading tries for the column before `name`
    };

    void addAttribute(ColumnId column, const QString &name)
    {
        m_attributes.push_back({ column, name, u' ' + name + u"=\""_s, {} });
    }
    void addAttribute(ColumnId column, const TExportOptions &options, ExportAttribute attribute)
    {
        const QString name = exportAttributeName(options, attribute);
        std::vector<std::string> names = attributeNamesRead(attribute);
        names.erase(std::find(names.begin(), names.end(), name.toStdString()), names.end());
        m_attributes.push_back({ column, name, u' ' + name + u"=\""_s, std::move(names) });
    }

    bool isWritten(QStringView cell) const { return m_writeEmpty || !trimBlanks(cell).isEmpty(); }

    void appendOptionalLine(TextBuffer &out, QStringView tag, QStringView cell) const
    {
        if (!isWritten(cell))
            return;
        out.put(tag);
        out.put(trimBlanks(cell));
        out.put(lineEnd);
    }

    std::vector<Attribute> m_attributes;
    qsizetype m_fixedChars = 0; // room for the tags, openings and line ends of one row
    bool m_groupLine = false;
    bool m_vlcOptLine = false;
    bool m_writeEmpty = false;
    bool m_writeOther = false;
    int m_groupAttribute = -1; // the group's place in m_attributes, when written as an attribute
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
    { }

    // Builds the next block; false when every row has been given.
    bool next()
    {
        if (m_headerDone && m_row >= m_rowCount)
            return false;
        m_text.clear();
        m_rowStarts.clear();
        if (!m_headerDone) {
            m_lines.appendHeader(m_text, m_table.listAttributes());
            m_headerDone = true;
        }
        while (m_row < m_rowCount && m_text.size() < playlistBlockChars) {
            m_rowStarts.push_back(m_text.size());
            m_lines.appendRow(m_text, m_table.record(m_table.ViewRecordIndex(m_row++)));
        }
        return true;
    }

    QStringView text() const { return m_text.view(); }
    qsizetype rowsInBlock() const { return qsizetype(m_rowStarts.size()); }
    QStringView rowText(qsizetype n) const
    {
        const qsizetype begin = m_rowStarts[size_t(n)];
        const qsizetype end = n + 1 < rowsInBlock() ? m_rowStarts[size_t(n + 1)] : m_text.size();
        return text().sliced(begin, end - begin);
    }

private:
    const TChannelTable &m_table;
    LineBuilder m_lines;
    int m_rowCount;
    int m_row = 0;
    bool m_headerDone = false;
    TextBuffer m_text;
    std::vector<qsizetype> m_rowStarts;
};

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
    TextBuffer text;
    lines.appendHeader(text, table.listAttributes());
    const int rowCount = table.ViewRowCount();
    for (int row = 0; row < rowCount; ++row)
        lines.appendRow(text, table.record(table.ViewRecordIndex(row)));
    return text.take();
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

int countQuotedValues(const TChannelTable &table, const TExportOptions &options)
{
    const LineBuilder lines(options);
    int count = 0;
    const int rowCount = table.ViewRowCount();
    for (int row = 0; row < rowCount; ++row)
        count += lines.quotedValues(table.record(table.ViewRecordIndex(row)));
    return count;
}

bool writePlaylistBytes(const TChannelTable &table, const TExportOptions &options, TextEncoding encoding,
    const std::function<bool(QByteArrayView)> &write)
{
    if (!write(byteOrderMark(encoding)))
        return false;
    // Every block ends with a whole line, so blocks encode alone, UTF-7 included.
    BlockBuilder blocks(table, options);
    while (blocks.next()) {
        if (!write(encodeText(blocks.text(), encoding)))
            return false;
    }
    return true;
}

std::optional<FileError> WritePlaylist(
    const QString &fileName, const TChannelTable &table, const TExportOptions &options, TextEncoding encoding)
{
    OutputFile file(fileName);
    if (auto error = file.open())
        return error;
    writePlaylistBytes(table, options, encoding, [&file](QByteArrayView bytes) { return file.write(bytes); });
    return file.commit();
}

} // namespace kanaleya
