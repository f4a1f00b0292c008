#include "m3ureader.h"

#include "attributetokens.h"
#include "channeltable.h"
#include "othercontent.h"
#include "textfile.h"

#include <QVarLengthArray>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

namespace kanaleya {

namespace {

// An attribute name with its last (up to) eight characters packed one byte each, so that matching it
// before an =" is one masked comparison in most cases.
struct AttributeName
{
    std::string_view text;
    quint64 packedTail = 0;
    quint64 mask = 0;
    quint64 bloomBit = 0; // the bit of the last two characters, see AttributeText

    constexpr AttributeName() = default;
    constexpr AttributeName(const char *name)
        : text(name)
    {
        const size_t n = std::min<size_t>(8, text.size());
        for (size_t k = text.size() - n; k < text.size(); ++k)
            packedTail = (packedTail << 8) | quint8(text[k]);
        mask = n == 8 ? ~quint64(0) : (quint64(1) << (8 * n)) - 1;
        bloomBit = quint64(1) << bloomIndex(packedTail);
    }

    // Of the last two characters: one-character names skip this filter.
    static constexpr int bloomIndex(quint64 packed) { return int(((packed & 0xFFFF) * 0x9E37) >> 10) & 63; }
};

// The attribute names each switch tries, in order; the first non-empty value wins.
struct AttributeSource
{
    bool TImportOptions::*option;
    ColumnId column;
    std::array<AttributeName, 5> names;
};

constexpr std::array<AttributeSource, 11> attributeSources { {
    { &TImportOptions::impGroup, GridViewGroup, { "group-title", "group" } },
    { &TImportOptions::impLogo, GridViewLogo, { "tvg-logo" } },
    { &TImportOptions::impEPG, GridViewTVG, { "tvg-id", "tvg-name", "epg-id", "epg_id", "epgid" } },
    { &TImportOptions::impEPGShift, GridViewTVGShift, { "tzshift", "tvg-shift", "epg-shift", "offset" } },
    { &TImportOptions::impRation, GridViewAspect, { "ratio", "aspect", "aspect-ratio" } },
    { &TImportOptions::impLang, GridViewLang, { "lang", "audiolang" } },
    { &TImportOptions::impLangIdx, GridViewLangIdx, { "lang_idx", "audiotrack", "audio-track" } },
    { &TImportOptions::impPin, GridViewPin, { "pincode", "restrict", "restricted" } },
    { &TImportOptions::impVolume, GridViewVolume, { "volume" } },
    { &TImportOptions::impMono, GridViewMono, { "mono" } },
    { &TImportOptions::impTvNum, GridViewTvNum, { "tv-number" } },
} };

// Code units: char for validated UTF-8 bytes, char16_t for decoded text. Every character the rules look
// for is ASCII, so positions and tests agree between the two.
template<typename Ch> inline void trim(const Ch *&b, const Ch *&e)
{
    while (b < e && isBlankUnit(*b))
        ++b;
    while (e > b && isBlankUnit(e[-1]))
        --e;
}

template<typename Ch> inline QString toQString(const Ch *b, const Ch *e)
{
    if constexpr (sizeof(Ch) == 1)
        return textFromUtf8(QByteArrayView(b, e - b));
    else
        return QString(reinterpret_cast<const QChar *>(b), e - b);
}

template<typename Ch> inline const Ch *findChar(const Ch *b, const Ch *e, char c)
{
    const Ch *hit = findUnit(b, e, c);
    return hit == e ? nullptr : hit;
}

template<typename Ch> inline const Ch *findLastChar(const Ch *b, const Ch *e, char c)
{
    while (e > b) {
        if (*--e == Ch(c))
            return e;
    }
    return nullptr;
}

template<typename Ch> bool containsDoubleSlash(const Ch *b, const Ch *e)
{
    for (const Ch *p = findChar(b, e, '/'); p && p + 1 < e; p = findChar(p + 1, e, '/')) {
        if (p[1] == Ch('/'))
            return true;
    }
    return false;
}

// The attribute text of an #EXTINF line. Every occurrence of name="…" ends in the two characters =",
// so the places of =" are found once and each name is matched just before them: the first such place
// is the first occurrence of the name, as a search of the lower-cased text would find it.
template<typename Ch> class AttributeText
{
public:
    AttributeText(const Ch *b, const Ch *e)
        : m_begin(b)
        , m_end(e)
    {
        for (const Ch *p = findChar(b, e, '='); p; p = findChar(p + 1, e, '=')) {
            if (p + 1 < e && p[1] == Ch('"')) {
                const quint64 packed = packedBefore(p);
                m_places.push_back({ p, packed });
                m_bloom |= quint64(1) << AttributeName::bloomIndex(packed);
            }
        }
    }

    // Where the value of a name lies in the line, and the "=" before it; null pointers when it is empty
    // or missing.
    struct Found
    {
        const Ch *begin = nullptr;
        const Ch *end = nullptr;
        const Ch *place = nullptr;
    };

    QString value(const AttributeName &name) const
    {
        const Found found = range(name);
        return found.begin ? toQString(found.begin, found.end) : QString();
    }

    Found range(const AttributeName &name) const
    {
        // Most names occur in no line; one bit of the last two characters rules them out at once.
        if (name.text.size() >= 2 && !(m_bloom & name.bloomBit))
            return {};
        const auto length = qsizetype(name.text.size());
        for (const Place &place : m_places) {
            if ((place.packedTail & name.mask) != name.packedTail || place.at - m_begin < length)
                continue;
            if (length > 8 && !equalsFolded(place.at - length, name.text.substr(0, size_t(length - 8))))
                continue;
            const Ch *b = place.at + 2;
            while (b < m_end && isBlankUnit(*b))
                ++b;
            const Ch *quote = findChar(b, m_end, '"');
            if (!quote)
                return {};
            const Ch *e = quote;
            trim(b, e);
            return b == e ? Found() : Found { b, e, place.at };
        }
        return {};
    }

private:
    struct Place
    {
        const Ch *at;
        quint64 packedTail;
    };

    // Up to eight characters before p, Latin letters lower-cased; a character outside ASCII packs as
    // 0xFF and a missing one (at the start) as 0, neither of which any name holds.
    quint64 packedBefore(const Ch *p) const
    {
        if constexpr (sizeof(Ch) == 1) {
            if (p - m_begin >= 8)
                return packedBytes(p);
        }
        quint64 packed = 0;
        const qsizetype n = std::min<qsizetype>(8, p - m_begin);
        for (qsizetype k = n; k >= 1; --k) {
            const auto c = std::make_unsigned_t<Ch>(p[-k]);
            packed = (packed << 8) | (c < 0x80 ? quint8(lowerLatin(c)) : quint8(0xFF));
        }
        return packed;
    }

    // The same for the eight bytes before p, all at once: bytes above 0x7F become 0xFF and A-Z become
    // a-z, each byte being tested in its own lane of the word.
    static quint64 packedBytes(const Ch *p)
    {
        constexpr quint64 lanes = 0x0101010101010101ULL;
        const quint64 word
            = qFromBigEndian<quint64>(p - 8); // the byte before p lowest, as packedBefore packs
        const quint64 high = word & (lanes * 0x80);
        const quint64 low7 = word & (lanes * 0x7F);
        const quint64 atLeastA = low7 + lanes * (0x80 - 'A');
        const quint64 aboveZ = low7 + lanes * (0x80 - 'Z' - 1);
        const quint64 upper = atLeastA & ~aboveZ & ~word & (lanes * 0x80);
        return (word | (upper >> 2)) | ((high >> 7) * 0xFF);
    }

    const Ch *m_begin;
    const Ch *m_end;
    QVarLengthArray<Place, 16> m_places;
    quint64 m_bloom = 0;
};

// What an entry holds beyond the columns: its other attributes, built as text at once, and the places of
// its directive lines, kept until the entry ends, since only then is the last option line known.
template<typename Ch> class OtherContent
{
public:
    // The names of the switched-off attributes: what they leave unread is dropped, not kept.
    explicit OtherContent(const TImportOptions &options)
    {
        for (const AttributeSource &source : attributeSources) {
            std::vector<std::string_view> &names
                = options.*source.option ? m_readSources.emplace_back(source.column).names : m_unreadNames;
            for (const AttributeName &name : source.names) {
                if (!name.text.empty())
                    names.push_back(name.text);
            }
        }
    }

    // The attributes of [b, e) that no column took (consumed holds the "=" of each one taken) and no
    // switched-off column names; not the tag and its duration, which the attribute text holds when no
    // blank comes after them. Only tells whether there is one when `collect` is false.
    void takeAttributes(const Ch *b, const Ch *e, const std::array<const Ch *, 11> &consumed, bool collect)
    {
        bool first = true;
        forEachAttributeToken(b, e, [&](const AttributeToken<Ch> &token) {
            const bool leading = std::exchange(first, false);
            if (std::any_of(consumed.begin(), consumed.end(),
                    [&token](const Ch *at) { return at && at >= token.begin && at < token.end; })
                || std::any_of(m_unreadNames.begin(), m_unreadNames.end(),
                    [&token](std::string_view name) { return hasAttributeName(token, name); })
                || containsFolded(token.begin, token.end, "#extinf:")
                || (leading && looksLikeDuration(token.begin, token.end)))
                return true;
            m_hasAttributes = true;
            if (!collect)
                return false;
            if (!m_text.empty())
                m_text.push_back(Ch(' '));
            m_text.append(token.begin, token.end);
            return true;
        });
    }

    // An attribute that reading would take for a column that came out empty stood behind an earlier empty
    // occurrence, or behind a group line that emptied the group: kept, it would fill the column once the
    // file is saved and read again, so it is not kept. Before text(), while only attributes are held.
    template<typename RowCells> void forgetValuesOfEmptyColumns(const RowCells &row)
    {
        if (m_text.find(Ch('"')) == std::basic_string<Ch>::npos)
            return;
        QVarLengthArray<const std::vector<std::string_view> *, 11> empty;
        for (const ReadSource &source : m_readSources) {
            if (row.value(source.column).isEmpty())
                empty.push_back(&source.names);
        }
        if (empty.isEmpty())
            return;
        // Kept attributes move forward in place: the writing never passes the token being read.
        Ch *const start = m_text.data();
        Ch *out = start;
        forEachAttributeToken(start, start + m_text.size(), [&](const AttributeToken<Ch> &token) {
            if (std::any_of(empty.begin(), empty.end(),
                    [&token](const auto *names) { return givesValueFor(token.begin, token.end, *names); }))
                return true;
            if (out != start)
                *out++ = Ch(' ');
            const auto length = token.end - token.begin;
            std::memmove(out, token.begin, size_t(length) * sizeof(Ch));
            out += length;
            return true;
        });
        m_text.resize(size_t(out - start));
        m_hasAttributes = !m_text.empty();
    }

    // A directive line of the entry; `option` when the option column took it.
    void addDirective(const Ch *b, const Ch *e, bool option)
    {
        if (option)
            m_option = qsizetype(m_directives.size());
        m_directives.push_back({ b, e });
    }

    // Whether the entry holds anything beyond the columns: the option column holds only the last option
    // line it took.
    bool isEmpty() const { return !m_hasAttributes && m_directives.size() <= (m_option >= 0 ? 1u : 0u); }

    QString text()
    {
        for (size_t i = 0; i < m_directives.size(); ++i) {
            if (qsizetype(i) == m_option)
                continue;
            m_text.push_back(Ch('\n'));
            m_text.append(m_directives[i].first, m_directives[i].second);
        }
        return toQString(m_text.data(), m_text.data() + m_text.size());
    }

    void clear()
    {
        m_text.clear();
        m_directives.clear();
        m_option = -1;
        m_hasAttributes = false;
    }

private:
    struct ReadSource
    {
        explicit ReadSource(ColumnId c)
            : column(c)
        { }
        ColumnId column;
        std::vector<std::string_view> names;
    };

    std::vector<std::string_view> m_unreadNames;
    std::vector<ReadSource> m_readSources; // the switched-on columns' names
    std::basic_string<Ch> m_text;
    std::vector<std::pair<const Ch *, const Ch *>> m_directives;
    qsizetype m_option = -1;
    bool m_hasAttributes = false;
};

template<typename Ch> class PlaylistParser
{
public:
    PlaylistParser(TChannelTable &table, const TImportOptions &options, const ChannelRewriter *rewriter,
        ImportReport *report)
        : m_table(table)
        , m_options(options)
        , m_rewriter(options.impReformat ? rewriter : nullptr)
        , m_report(options.impOther ? nullptr : report)
        , m_other(options)
        , m_otherWanted(options.impOther || report)
    { }

    void parse(const Ch *begin, const Ch *end)
    {
        forEachLine(begin, end, [this](const Ch *b, const Ch *e) { line(b, e); });
        if (m_hasRow)
            commitRow();
    }

    // The attributes of the file's #EXTM3U lines, on one line; a later #EXTM3U line adds those whose
    // names are new.
    const QString &listAttributes() const { return m_listAttributes; }

private:
    void line(const Ch *b, const Ch *e)
    {
        trim(b, e);
        if (b == e)
            return;
        // A line that starts with "#" is a directive, never an address: an #EXTVLCOPT option or an
        // #EXTINF logo may hold "//", and taking it for the address would lose the real one.
        if (m_pending && *b != Ch('#') && containsDoubleSlash(b, e)) {
            setCell(GridViewAddr, b, e);
            m_pending = false;
            commitRow();
        }
        const bool entryDirective = m_pending && *b == Ch('#');
        bool groupLine = false;
        bool optionLine = false;
        bool optionTaken = false;
        const bool otherDirective = entryDirective && m_otherWanted;
        if (m_pending && (m_options.impGroup || otherDirective) && containsFolded(b, e, "#extgrp")) {
            groupLine = true;
            if (m_options.impGroup)
                storeAfterColon(b, e, GridViewGroup);
        }
        if (m_pending && (m_options.impVlcOpt || otherDirective) && containsFolded(b, e, "#extvlcopt")) {
            optionLine = true;
            if (m_options.impVlcOpt)
                optionTaken = storeAfterColon(b, e, GridViewVlcOpt);
        }
        if (containsFolded(b, e, "#extinf:")) {
            channelLine(b, e);
            return;
        }
        if (!m_otherWanted || *b != Ch('#'))
            return;
        if (e - b >= 7 && equalsFolded(b, "#extm3u")) {
            headerLine(b + 7, e);
            return;
        }
        // Group lines belong to the group column: kept ones would override it when read back. Option
        // lines the option column does not read are dropped with it.
        if (otherDirective && !groupLine && !(optionLine && !m_options.impVlcOpt))
            m_other.addDirective(b, e, optionTaken);
    }

    bool storeAfterColon(const Ch *b, const Ch *e, ColumnId column)
    {
        const Ch *colon = findChar(b, e, ':');
        if (!colon)
            return false;
        const Ch *vb = colon + 1;
        trim(vb, e);
        setCell(column, vb, e);
        return true;
    }

    // The cell is decoded straight into the row being built.
    void setCell(ColumnId column, const Ch *b, const Ch *e)
    {
        if constexpr (sizeof(Ch) == 1)
            m_row.setUtf8Value(column, QByteArrayView(b, e - b));
        else
            m_row.setValue(column, QStringView(b, e - b));
    }

    void channelLine(const Ch *b, const Ch *e)
    {
        if (m_hasRow)
            commitRow();
        const Ch *comma = findLastChar(b, e, ',');
        const Ch *blank = findChar(b, e, ' ');

        m_row.clear();
        const Ch *nameBegin = comma ? comma + 1 : b;
        const Ch *nameEnd = e;
        trim(nameBegin, nameEnd);
        setCell(GridViewName, nameBegin, nameEnd);
        // Attributes only when a blank comes before the last comma (a missing blank counts as position 0).
        if (comma && (!blank || blank < comma)) {
            const Ch *ab = blank ? blank : b;
            const Ch *ae = comma;
            trim(ab, ae);
            const AttributeText<Ch> attributes(ab, ae);
            std::array<const Ch *, 11> consumed {};
            for (size_t s = 0; s < attributeSources.size(); ++s) {
                const AttributeSource &source = attributeSources[s];
                if (!(m_options.*source.option))
                    continue;
                for (const AttributeName &name : source.names) {
                    if (name.text.empty())
                        break;
                    const auto found = attributes.range(name);
                    if (found.begin) {
                        setCell(source.column, found.begin, found.end);
                        consumed[s] = found.place;
                        break;
                    }
                }
            }
            if (m_otherWanted)
                m_other.takeAttributes(ab, ae, consumed, m_options.impOther);
        }

        if (m_rewriter) {
            ImportedChannel channel;
            channel.name = m_row.value(GridViewName).toString();
            channel.group = m_row.value(GridViewGroup).toString();
            channel.logo = m_row.value(GridViewLogo).toString();
            channel.tvg = m_row.value(GridViewTVG).toString();
            channel.chnum = m_row.value(GridViewTvNum).toString();
            m_rewriter->rewrite(channel, m_options);
            m_row.setValue(GridViewName, channel.name);
            m_row.setValue(GridViewGroup, channel.group);
            m_row.setValue(GridViewLogo, channel.logo);
            m_row.setValue(GridViewTVG, channel.tvg);
            m_row.setValue(GridViewTvNum, channel.chnum);
        }
        m_hasRow = true;
        m_pending = true;
    }

    void headerLine(const Ch *b, const Ch *e)
    {
        if (m_report) {
            forEachAttributeToken(b, e, [this](const AttributeToken<Ch> &) {
                m_report->listAttributes = true;
                return false;
            });
            return;
        }
        m_listAttributes = mergedAttributes(m_listAttributes, toQString(b, e));
    }

    void commitRow()
    {
        if (m_options.impOther)
            m_other.forgetValuesOfEmptyColumns(m_row);
        if (m_otherWanted && !m_other.isEmpty()) {
            if (m_report)
                ++m_report->entries;
            else
                m_row.setValue(GridViewOther, m_other.text());
        }
        m_other.clear();
        m_table.appendRow(m_row);
        m_hasRow = false;
    }

    TChannelTable &m_table;
    const TImportOptions &m_options;
    const ChannelRewriter *m_rewriter;
    ImportReport *m_report; // counts what is not kept, while impOther is off
    OtherContent<Ch> m_other;
    bool m_otherWanted; // kept or counted
    QString m_listAttributes;
    RowBuilder m_row; // the entry being read
    bool m_hasRow = false; // an #EXTINF row is built and not yet in the table
    bool m_pending = false; // that row still waits for its address line
};

// Parses the text into the table; returns the attributes of its #EXTM3U lines.
template<typename Ch>
QString parsePlaylist(TChannelTable &table, const Ch *begin, const Ch *end, const TImportOptions &options,
    const ChannelRewriter *rewriter, ImportReport *report)
{
    PlaylistParser<Ch> parser(table, options, rewriter, report);
    parser.parse(begin, end);
    return parser.listAttributes();
}

} // namespace

std::optional<FileError> ImportPlaylist(TChannelTable &table, const QString &fileName, bool add,
    std::optional<TextEncoding> encoding, const TImportOptions &options, const ChannelRewriter *rewriter,
    ImportReport *report)
{
    DecodedText text;
    std::optional<FileError> error = readDecodedText(fileName, encoding, &text);
    // Opening empties the table also when the file cannot be read.
    ImportPlaylistText(table, error ? DecodedText() : text, add, options, rewriter, report);
    return error;
}

void ImportPlaylistText(TChannelTable &table, const DecodedText &text, bool add,
    const TImportOptions &options, const ChannelRewriter *rewriter, ImportReport *report)
{
    table.BeginUpdate();
    if (!add) {
        table.setFilterActive(false);
        table.clearFilter();
        table.ClearRecords();
        table.clearSorting();
    }
    QString listAttributes;
    if (text.isUtf8()) {
        const QByteArrayView bytes = text.utf8();
        listAttributes
            = parsePlaylist(table, bytes.data(), bytes.data() + bytes.size(), options, rewriter, report);
    } else {
        const QStringView chars = text.utf16();
        const auto *units = reinterpret_cast<const char16_t *>(chars.utf16());
        listAttributes = parsePlaylist(table, units, units + chars.size(), options, rewriter, report);
    }
    // An opened file's attributes replace the list's; an added one's join them where their names are new.
    table.setListAttributes(add ? mergedAttributes(table.listAttributes(), listAttributes) : listAttributes);
    table.EndUpdate();
}

QString GetAttrValue(QStringView line, QStringView name)
{
    const QByteArray lower = name.toString().toLower().toLatin1();
    const auto *units = reinterpret_cast<const char16_t *>(line.utf16());
    return AttributeText<char16_t>(units, units + line.size()).value(AttributeName(lower.constData()));
}

} // namespace kanaleya
