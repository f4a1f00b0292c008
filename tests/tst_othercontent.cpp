/*
 * Tests how the playlist reader and writer deal with the "other" content of an M3U list: #EXTINF
 * attributes that no column takes, an entry's directive lines, and the attributes of the #EXTM3U
 * line. The helpers run text through decodeFileContent and ImportPlaylistText as UTF-8 or UTF-16,
 * show each record as "column=value" text, fill a table from maps of column to cell, and write it
 * with BuildPlaylistText. Data-driven slots compare the cells read, the list attributes, the
 * ImportReport counts and exact CRLF output. Round-trip slots read, save and read again, and on
 * generated lists they compare entries through a separate small parser. Saved files are compared
 * with stored expected files when the switch is off.
 */
#include "model/channeltable.h"
#include "model/m3ureader.h"
#include "model/m3uwriter.h"
#include "model/othercontent.h"
#include "model/textfile.h"
#include "support/modernplaylist.h"
#include "support/testfiles.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

using RowCells = QMap<int, QString>; // column -> cell text

// Registers the option and report types so they can be columns of test data and be taken out again
// with QFETCH.
Q_DECLARE_METATYPE(TImportOptions)
Q_DECLARE_METATYPE(TExportOptions)
Q_DECLARE_METATYPE(ImportReport)

namespace {

// Builds import options with impOther on and each listed member pointer switched off; keeping({
// &TImportOptions::impLogo }) gives default options with impOther true and impLogo false.
TImportOptions keeping(std::initializer_list<bool TImportOptions::*> off = {})
{
    TImportOptions options;
    options.impOther = true;
    // Each item points to a bool member, so .* clears that field on this local copy.
    for (const auto member : off)
        options.*member = false;
    return options;
}

// Reads the text as a file's content, from UTF-8 or from UTF-16, the two ways the reader walks.
void readText(TChannelTable &table, const QString &text, bool utf16, bool add, const TImportOptions &options,
    ImportReport *report = nullptr)
{
    QByteArray bytes = text.toUtf8();
    // For UTF-16 the bytes are the mark FF FE followed by the string's UTF-16 code units, two
    // bytes per QChar, so "N" becomes four bytes.
    if (utf16)
        bytes = "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    DecodedText decoded;
    decodeFileContent(bytes, std::nullopt, &decoded);
    ImportPlaylistText(table, decoded, add, options, nullptr, report);
}

// A row as "column=value" of the cells that matter here.
QString describeRow(const TChannelTable &table, int record)
{
    // The name is always shown, even when empty; the other cells follow in this fixed order and
    // only when non-empty, which fixes the order of the expected strings in read_data.
    QStringList parts { u"name="_s + table.GetValue(record, GridViewName) };
    static const QList<std::pair<QString, ColumnId>> shown { { u"group"_s, GridViewGroup },
        { u"logo"_s, GridViewLogo }, { u"tvg"_s, GridViewTVG }, { u"vlcopt"_s, GridViewVlcOpt },
        { u"other"_s, GridViewOther } };
    for (const auto &[key, column] : shown) {
        if (!table.GetValue(record, column).isEmpty())
            parts.append(key + u'=' + table.GetValue(record, column));
    }
    return parts.join(u"; "_s);
}

// One described string per record, in record order.
QStringList describeTable(const TChannelTable &table)
{
    QStringList rows;
    for (int record = 0; record < table.RecordCount(); ++record)
        rows.append(describeRow(table, record));
    return rows;
}

// Appends one record per map and sets each cell; map keys are column numbers cast to ColumnId, and
// QMap visits them in ascending order.
void fill(TChannelTable &table, const QList<RowCells> &rows)
{
    for (const RowCells &cells : rows) {
        const int record = table.AppendRecord();
        for (auto it = cells.begin(); it != cells.end(); ++it)
            table.SetValue(record, ColumnId(it.key()), it.value());
    }
}

// Writes with default export options unless others are given.
QString written(const TChannelTable &table, const TExportOptions &options = {})
{
    return BuildPlaylistText(table, options);
}

// One entry of a playlist as a person would compare two files: the attributes of its #EXTINF line, as
// written, and its directive lines; the list's own attributes come as the entry before the first.
struct Entry
{
    // The attribute tokens of the line, sorted so that order does not count.
    QStringList attributes;
    // The directive lines that follow the #EXTINF line up to its address, sorted as well.
    QStringList directives;
};

// Written independently of the program's reader: an attribute is name="value", name=value or a word.
QStringList attributesOf(QStringView text)
{
    // The first branch takes a name with no blanks or '=' and then either a quoted value (the
    // closing quote may be missing) or a run of non-blanks; the second takes any other word. For
    // a="1 2" b=3 c it finds a="1 2", b=3 and c.
    static const QRegularExpression attribute(u"[^\\s=]*=(\"[^\"]*\"?|\\S*)|\\S+"_s);
    QStringList found;
    for (const QRegularExpressionMatch &match : attribute.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

// Splits on CRLF or LF and skips empty lines, so blank lines written between entries add nothing.
QList<Entry> entriesOf(const QString &playlist)
{
    QList<Entry> entries;
    bool inEntry = false;
    for (const QString &line : playlist.split(QRegularExpression(u"\r\n|\n"_s), Qt::SkipEmptyParts)) {
        // The header becomes an entry of its own, with the attributes after the seven characters
        // of "#EXTM3U"; the match is case-sensitive.
        if (line.startsWith(u"#EXTM3U")) {
            entries.append({ attributesOf(QStringView(line).sliced(7)), {} });
        } else if (line.startsWith(u"#EXTINF:")) {
            // The attribute text runs from the first blank to the last comma; for "#EXTINF:-1,N"
            // there is no blank before the comma and the list stays empty, and the duration before
            // the blank is never taken.
            const qsizetype blank = line.indexOf(u' ');
            const qsizetype comma = line.lastIndexOf(u',');
            entries.append(
                { blank >= 0 && blank < comma ? attributesOf(QStringView(line).sliced(blank, comma - blank))
                                              : QStringList(),
                    {} });
            inEntry = true;
        } else if (inEntry && line.startsWith(u'#')) {
            entries.last().directives.append(line);
        } else {
            inEntry = false;
        }
    }
    // Sorting lets a writer move an entry's directive lines, as write_data expects it to, without
    // failing the comparison.
    for (Entry &entry : entries)
        entry.directives.sort();
    return entries;
}

} // namespace

// Each *_data slot fills a table of rows, and the slot of the same name runs once for each row.
class TestOtherContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("playlist");
        QTest::addColumn<TImportOptions>("options");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("listAttributes");

        // The last #EXTVLCOPT line goes to the vlcopt column; earlier option lines, #KODIPROP,
        // #EXTHTTP and the indented #EXT-X-DISCONTINUITY go to other, trimmed, each after a line
        // break, so a cell without attributes starts with "\n".
        QTest::newRow("each kind of directive, earlier option lines kept")
            << u"#EXTM3U\n#EXTINF:-1 tvg-id=\"a\",N\n#KODIPROP:inputstream=inputstream.adaptive\n"
               u"#EXTVLCOPT:http-referrer=http://r/\n#EXTHTTP:{\"User-Agent\":\"X\"}\n  #EXT-X-DISCONTINUITY "
               u"\n"
               u"\n#EXTVLCOPT:http-user-agent=Y\nhttp://x/1\n"_s
            << keeping()
            << QStringList { u"name=N; tvg=a; vlcopt=http-user-agent=Y; other=\n"
                             u"#KODIPROP:inputstream=inputstream.adaptive\n#EXTVLCOPT:http-referrer=http://r/"
                             u"\n"
                             u"#EXTHTTP:{\"User-Agent\":\"X\"}\n#EXT-X-DISCONTINUITY"_s }
            << QString();
        // tvg-id and group-title go to their columns; catchup, tvg-rec and PROVIDER stay in the
        // order written, and the double blank becomes a single one.
        QTest::newRow("attributes before and after the known ones, as written")
            << u"#EXTINF:-1 catchup=\"default\"  tvg-id=\"a\" tvg-rec=\"3\" group-title=\"G\" "
               u"PROVIDER=\"П\",N\n"
               u"http://x/1"_s
            << keeping()
            << QStringList { u"name=N; group=G; tvg=a; other=catchup=\"default\" tvg-rec=\"3\" PROVIDER=\"П\""_s }
            << QString();
        // Quoted values keep their commas, '=' and blanks, so the title is still only what follows
        // the closing quote.
        QTest::newRow("commas, equals signs and blanks inside values")
            << u"#EXTINF:-1 catchup-source=\"http://a/{utc},{end}.ts?a=1&b=2\" tvg-id=\"a\" "
               u"tvg-name=\"Кино, сериалы\",N\nhttp://x/1"_s
            << keeping()
            << QStringList { u"name=N; tvg=a; other=catchup-source=\"http://a/{utc},{end}.ts?a=1&b=2\" "
                             u"tvg-name=\"Кино, сериалы\""_s }
            << QString();
        // Unquoted values and bare words are kept as written.
        QTest::newRow("unquoted attributes and words")
            << u"#EXTINF:-1 tvg-chno=5 tvg-id=\"a\" radio=true hidden,N\nhttp://x/1"_s << keeping()
            << QStringList { u"name=N; tvg=a; other=tvg-chno=5 radio=true hidden"_s } << QString();
        // The empty tvg-logo leaves the logo column empty and stays in other, and tvg-name stays
        // because tvg-id already filled the tvg column.
        QTest::newRow("a synonym and an empty value that the column did not take")
            << u"#EXTINF:-1 tvg-logo=\"\" tvg-id=\"a\" tvg-name=\"Первый\",N\nhttp://x/1"_s << keeping()
            << QStringList { u"name=N; tvg=a; other=tvg-logo=\"\" tvg-name=\"Первый\""_s } << QString();
        // The expected cells show that tvg and group both end empty here, the group through the
        // empty #EXTGRP: line, and that other keeps only tvg-id="", a lone quote and k="1".
        QTest::newRow("no value for a column that came out empty")
            << u"#EXTINF:-1 tvg-id=\"\" tvg-id=\"a\" x=\"tvg-name=\"\" tvg-name=\"b\" group-title=\"G\" "
               u"group=\"H\" "
               u"k=\"1\",N\n#EXTGRP:\nhttp://x/1"_s
            << keeping() << QStringList { u"name=N; other=tvg-id=\"\" \" k=\"1\""_s } << QString();
        // A switched-off column's attributes are dropped, not moved to other; the upper-case
        // TVG-ID is matched as tvg-id.
        QTest::newRow("a switched-off column's attributes are dropped")
            << u"#EXTINF:-1 tvg-logo=\"l\" catchup=\"c\" TVG-ID=\"a\",N\nhttp://x/1"_s
            << keeping({ &TImportOptions::impLogo, &TImportOptions::impEPG })
            << QStringList { u"name=N; other=catchup=\"c\""_s } << QString();
        // With vlcopt off every #EXTVLCOPT line is dropped while #KODIPROP stays.
        QTest::newRow("a switched-off option column's lines are dropped")
            << u"#EXTINF:-1,N\n#EXTVLCOPT:a\n#KODIPROP:k\n#EXTVLCOPT:b\nhttp://x/1"_s
            << keeping({ &TImportOptions::impVlcOpt }) << QStringList { u"name=N; other=\n#KODIPROP:k"_s }
            << QString();
        // Only the last #EXTGRP line with a colon sets the group, so N gets B; the line without a
        // colon is kept nowhere.
        QTest::newRow("group lines belong to the group column")
            << u"#EXTINF:-1,N\n#EXTGRP:A\n#EXTGRP:B\n#extgrp without colon\nhttp://x/1\n"
               u"#EXTINF:-1,M\n#EXTGRP:C\nhttp://x/2"_s
            << keeping() << QStringList { u"name=N; group=B"_s, u"name=M; group=C"_s } << QString();
        // With group off the #EXTGRP line neither sets the group nor goes to other.
        QTest::newRow("group lines dropped with the group switch off")
            << u"#EXTINF:-1,N\n#EXTGRP:A\nhttp://x/1"_s << keeping({ &TImportOptions::impGroup })
            << QStringList { u"name=N"_s } << QString();
        // An #EXTVLCOPT line without a colon is not taken as an option and stays in other.
        QTest::newRow("an option line without colon stays")
            << u"#EXTINF:-1,N\n#EXTVLCOPT\n#EXTVLCOPT:o\nhttp://x/1"_s << keeping()
            << QStringList { u"name=N; vlcopt=o; other=\n#EXTVLCOPT"_s } << QString();
        // Directives before the first #EXTINF or after an address, and plain text lines, belong to
        // no record, and #PLAYLIST does not reach the list attributes.
        QTest::newRow("lines outside an entry belong to none")
            << u"#EXTVLCOPT:before\n#PLAYLIST:name\n#EXTINF:-1,N\nhttp://x/1\n#KODIPROP:after\nnot a "
               u"directive\n"
               u"#EXTINF:-1,M\nstill no directive\nhttp://x/2"_s
            << keeping() << QStringList { u"name=N"_s, u"name=M"_s } << QString();
        // The last entry has no address and still becomes a record that keeps its directive.
        QTest::newRow("an entry without address keeps its directives")
            << u"#EXTINF:-1,N\n#KODIPROP:k\n#EXTINF:-1,M\n#EXTHTTP:{}"_s << keeping()
            << QStringList { u"name=N; other=\n#KODIPROP:k"_s, u"name=M; other=\n#EXTHTTP:{}"_s }
            << QString();
        QTest::newRow("no attribute text, directives only")
            << u"#EXTINF:-1,N\n#KODIPROP:k\nhttp://x/1"_s << keeping()
            << QStringList { u"name=N; other=\n#KODIPROP:k"_s } << QString();
        // Header attributes are joined with single blanks in the order written, commas inside
        // quotes included.
        QTest::newRow("a header with several attributes")
            << u"#EXTM3U url-tvg=\"http://e/a.xml,http://e/b.xml\"  x-tvg-url=\"http://e/a.xml\" tvg-shift=3 "
               u"catchup=\"append\"\n#EXTINF:-1,N\nhttp://x/1"_s
            << keeping() << QStringList { u"name=N"_s }
            << u"url-tvg=\"http://e/a.xml,http://e/b.xml\" x-tvg-url=\"http://e/a.xml\" tvg-shift=3 "
               u"catchup=\"append\""_s;
        // A lower-case #extm3u is read; the first line keeps both a attributes, and the later line
        // adds only b, since A matches a.
        QTest::newRow("a later #EXTM3U line adds the names that are new")
            << u"#extm3u a=\"1\" a=\"2\"\n#EXTINF:-1,N\nhttp://x/1\n#EXTM3U A=\"3\" b=\"4\""_s << keeping()
            << QStringList { u"name=N"_s } << u"a=\"1\" a=\"2\" b=\"4\""_s;
        // Default options keep nothing of this kind: the header, catchup, #KODIPROP and the
        // earlier option line go, while the columns read as usual.
        QTest::newRow("with the switch off nothing is kept")
            << u"#EXTM3U url-tvg=\"u\"\n#EXTINF:-1 tvg-id=\"a\" catchup=\"c\",N\n#KODIPROP:k\n#EXTVLCOPT:a\n"
               u"#EXTVLCOPT:b\nhttp://x/1"_s
            << TImportOptions() << QStringList { u"name=N; tvg=a; vlcopt=b"_s } << QString();
    }

    // Each row is read twice into a fresh table, once from UTF-8 and once from UTF-16, opened and
    // not added.
    void read()
    {
        QFETCH(QString, playlist);
        QFETCH(TImportOptions, options);
        QFETCH(QStringList, rows);
        QFETCH(QString, listAttributes);
        for (const bool utf16 : { false, true }) {
            TChannelTable table;
            readText(table, playlist, utf16, false, options);
            QCOMPARE(describeTable(table), rows);
            QCOMPARE(table.listAttributes(), listAttributes);
        }
    }

    // An opened file's attributes replace the list's; an added file's join them where their names are new.
    void openAndAddMergeHeaders()
    {
        TChannelTable table;
        // Opening sets the list attributes from the file's header.
        readText(table, u"#EXTM3U url-tvg=\"a\" tvg-shift=\"2\"\n"_s, false, false, keeping());
        // Adding compares names ignoring case, so TVG-SHIFT is not added and only catchup joins.
        readText(table, u"#EXTM3U TVG-SHIFT=\"5\" catchup=\"append\"\n"_s, false, true, keeping());
        QCOMPARE(table.listAttributes(), u"url-tvg=\"a\" tvg-shift=\"2\" catchup=\"append\""_s);
        // An added file read with the switch off leaves the list's attributes as they were.
        readText(table, u"#EXTM3U x=\"1\"\n"_s, false, true, TImportOptions());
        QCOMPARE(table.listAttributes(), u"url-tvg=\"a\" tvg-shift=\"2\" catchup=\"append\""_s);
        // Opening a file whose header has no attributes clears them.
        readText(table, u"#EXTM3U\n"_s, false, false, keeping());
        QCOMPARE(table.listAttributes(), QString());
        readText(table, u"#EXTM3U x=\"1\"\n"_s, false, false, keeping());
        // Opening with the switch off clears them too, whatever the earlier file held.
        readText(table, u"#EXTM3U y=\"2\"\n"_s, false, false, TImportOptions());
        QCOMPARE(table.listAttributes(), QString());
    }

    // With the switch off, the reading counts what it does not keep: entries and the #EXTM3U line.
    void notKeptReport_data()
    {
        QTest::addColumn<QString>("playlist");
        QTest::addColumn<TImportOptions>("options");
        QTest::addColumn<ImportReport>("report");
        const TImportOptions defaults;
        // Everything here goes to columns, and the #KODIPROP after the last address belongs to no
        // entry, so nothing is counted.
        QTest::newRow("nothing beyond the columns")
            << u"#EXTM3U\n#EXTINF:-1 tvg-id=\"a\" group-title=\"g\",N\n#EXTGRP:h\n#EXTVLCOPT:o\nhttp://x/1\n"
               u"#EXTINF:-1,M\nhttp://x/2\n#KODIPROP:after the address"_s
            << defaults << ImportReport {};
        // Entries A to D each lose something (an attribute, a directive, an earlier option line,
        // an attribute) and E loses nothing, so four entries are counted, however many items each
        // loses.
        QTest::newRow("attributes, directives, earlier option lines")
            << u"#EXTINF:-1 catchup=\"c\",A\nhttp://x/1\n#EXTINF:-1,B\n#KODIPROP:k\nhttp://x/2\n"
               u"#EXTINF:-1,C\n#EXTVLCOPT:o\n#EXTVLCOPT:p\nhttp://x/3\n#EXTINF:-1 tvg-chno=5,D\nhttp://x/4\n"
               u"#EXTINF:-1,E\nhttp://x/5"_s
            << defaults << ImportReport { 4, false };
        // Only the header's attributes are lost, so the flag is set and no entry is counted.
        QTest::newRow("the #EXTM3U line's attributes")
            << u"#EXTM3U url-tvg=\"u\"\n#EXTINF:-1,N\nhttp://x/1"_s << defaults << ImportReport { 0, true };
        // What a switched-off column drops is not counted: the logo attribute, both option lines
        // and the group line.
        QTest::newRow("what switched-off columns leave is no loss of this kind")
            << u"#EXTINF:-1 tvg-logo=\"l\",N\n#EXTVLCOPT:o\n#EXTVLCOPT:p\n#EXTGRP:g\nhttp://x/1"_s <<
            [] {
                TImportOptions options;
                options.impLogo = options.impVlcOpt = options.impGroup = false;
                return options;
            }()
            << ImportReport {};
        QTest::newRow("nothing is counted when it is kept")
            << u"#EXTM3U url-tvg=\"u\"\n#EXTINF:-1 catchup=\"c\",A\nhttp://x/1"_s << keeping()
            << ImportReport {};
    }

    // Only the entry count and the header flag are compared, for both encodings.
    void notKeptReport()
    {
        QFETCH(QString, playlist);
        QFETCH(TImportOptions, options);
        QFETCH(ImportReport, report);
        for (const bool utf16 : { false, true }) {
            TChannelTable table;
            ImportReport found;
            readText(table, playlist, utf16, false, options, &found);
            QCOMPARE(found.entries, report.entries);
            QCOMPARE(found.listAttributes, report.listAttributes);
        }
    }

    void write_data()
    {
        QTest::addColumn<QList<RowCells>>("rows");
        QTest::addColumn<QString>("listAttributes");
        QTest::addColumn<TExportOptions>("options");
        QTest::addColumn<QString>("expected");
        // Copies default export options and applies the given change to the copy.
        const auto options = [](auto change) {
            TExportOptions o;
            change(o);
            return o;
        };

        // With attrGroup 2 the group is written as an #EXTGRP line; the columns' attributes come
        // before other's, other's directives come before the group and option lines, every line
        // ends in CRLF and the address comes last.
        QTest::newRow("other attributes after the columns', directives before the columns' lines")
            << QList { RowCells { { GridViewName, u"N"_s }, { GridViewAddr, u"http://x/1"_s },
                   { GridViewTVG, u"a"_s }, { GridViewGroup, u"G"_s }, { GridViewVlcOpt, u"last"_s },
                   { GridViewOther, u"catchup=\"c\" tvg-chno=5\n#KODIPROP:k\n#EXTVLCOPT:first"_s } } }
            << QString() << options([](TExportOptions &o) { o.attrGroup = 2; })
            << u"#EXTM3U\r\n#EXTINF:-1 tvg-id=\"a\" catchup=\"c\" tvg-chno=5,N\r\n#KODIPROP:k\r\n"
               u"#EXTVLCOPT:first\r\n#EXTGRP:G\r\n#EXTVLCOPT:last\r\nhttp://x/1\r\n"_s;
        // The tvg column's value replaces other's TVG-ID, matched ignoring case; in record M the
        // column is empty, so other's tvg-id is written, and an empty address still leaves an
        // empty line.
        QTest::newRow("an attribute a column writes is not written twice")
            << QList { RowCells { { GridViewName, u"N"_s }, { GridViewTVG, u"new"_s },
                           { GridViewOther, u"TVG-ID=\"old\" tvg-logo=\"l\" catchup=\"c\""_s } },
                   RowCells { { GridViewName, u"M"_s }, { GridViewOther, u"tvg-id=\"kept\""_s } } }
            << QString() << TExportOptions()
            << u"#EXTM3U\r\n#EXTINF:-1 tvg-id=\"new\" tvg-logo=\"l\" catchup=\"c\",N\r\n\r\n"
               u"#EXTINF:-1 tvg-id=\"kept\",M\r\n\r\n"_s;
        // The shift column is written as tvg-shift, and the expected line leaves out the other
        // attributes before tzshift=5 that contain tzshift; record M has no shift column and keeps
        // its tzshift.
        QTest::newRow("no attribute that the column would read before the name written")
            << QList { RowCells { { GridViewName, u"N"_s }, { GridViewTVGShift, u"+2"_s },
                           { GridViewOther,
                               u"TZSHIFT=\"+3\" xtzshift=\"+4\" a=\"tzshift=\" tzshift=5 b=\"1\""_s } },
                   RowCells { { GridViewName, u"M"_s }, { GridViewOther, u"tzshift=\"+3\""_s } } }
            << QString() << TExportOptions()
            << u"#EXTM3U\r\n#EXTINF:-1 tvg-shift=\"+2\" tzshift=5 b=\"1\",N\r\n\r\n"
               u"#EXTINF:-1 tzshift=\"+3\",M\r\n\r\n"_s;
        // Leading number tokens are left out because a reader would take the first one for the
        // duration: "1 -2.5 x 3" keeps "x 3", while after tvg-id the 1 is no longer first and
        // stays.
        QTest::newRow("no number first on the line, where it would read back as the duration")
            << QList { RowCells { { GridViewName, u"N"_s }, { GridViewOther, u"1 -2.5 x 3"_s } },
                   RowCells { { GridViewName, u"M"_s }, { GridViewTVG, u"a"_s }, { GridViewOther, u"1"_s } } }
            << QString() << TExportOptions()
            << u"#EXTM3U\r\n#EXTINF:-1 x 3,N\r\n\r\n#EXTINF:-1 tvg-id=\"a\" 1,M\r\n\r\n"_s;
        // Record N has an option line in other but an empty vlcopt column, so an empty #EXTVLCOPT:
        // is written last and the earlier line does not become the column on reading; in M the
        // column's line b follows a.
        QTest::newRow("an empty option column keeps the last option line")
            << QList { RowCells {
                           { GridViewName, u"N"_s }, { GridViewOther, u"\n#EXTVLCOPT:a\n#KODIPROP:k"_s } },
                   RowCells { { GridViewName, u"M"_s }, { GridViewVlcOpt, u"b"_s },
                       { GridViewOther, u"\n#EXTVLCOPT:a"_s } } }
            << QString() << TExportOptions()
            << u"#EXTM3U\r\n#EXTINF:-1,N\r\n#EXTVLCOPT:a\r\n#KODIPROP:k\r\n#EXTVLCOPT:\r\n\r\n"
               u"#EXTINF:-1,M\r\n#EXTVLCOPT:a\r\n#EXTVLCOPT:b\r\n\r\n"_s;
        // When the group column has a value, other's #EXTGRP line is dropped for group-title; when
        // it is empty, the line is kept.
        QTest::newRow("a group line gives way to the group column")
            << QList { RowCells { { GridViewName, u"N"_s }, { GridViewGroup, u"G"_s },
                           { GridViewOther, u"\n#EXTGRP:X\n#KODIPROP:k"_s } },
                   RowCells { { GridViewName, u"M"_s }, { GridViewOther, u"\n#EXTGRP:Y"_s } } }
            << QString() << TExportOptions()
            << u"#EXTM3U\r\n#EXTINF:-1 group-title=\"G\",N\r\n#KODIPROP:k\r\n\r\n#EXTINF:-1,M\r\n#EXTGRP:Y\r\n\r\n"_s;
        // Blanks in the attribute part collapse to single blanks; lines that are not '#' lines
        // after trimming, and #EXTINF and #EXTM3U lines in any case, are left out; a lone CR
        // separates lines as well.
        QTest::newRow("lines that would not read back as directives are left out")
            << QList { RowCells { { GridViewName, u"N"_s },
                   { GridViewOther,
                       u"  a=\"1\"   b=2  \nplain text\r\n#EXTINF:-1,X\n#extm3u y=1\n\n  #KODIPROP:k \t\r#EXTHTTP:{}"_s } } }
            << QString() << TExportOptions()
            << u"#EXTM3U\r\n#EXTINF:-1 a=\"1\" b=2,N\r\n#KODIPROP:k\r\n#EXTHTTP:{}\r\n\r\n"_s;
        // A line break and surrounding blanks in the list attributes become a single blank on the
        // header.
        QTest::newRow("the #EXTM3U line carries the list's attributes")
            << QList { RowCells { { GridViewName, u"N"_s } } } << u"url-tvg=\"u\"\n  m3uautoload=1 "_s
            << TExportOptions() << u"#EXTM3U url-tvg=\"u\" m3uautoload=1\r\n#EXTINF:-1,N\r\n\r\n"_s;
        // With expOther off neither the list attributes nor the other cell is written.
        QTest::newRow("the switch off writes neither")
            << QList { RowCells { { GridViewName, u"N"_s }, { GridViewOther, u"c=\"1\"\n#KODIPROP:k"_s } } }
            << u"url-tvg=\"u\""_s << options([](TExportOptions &o) { o.expOther = false; })
            << u"#EXTM3U\r\n#EXTINF:-1,N\r\n\r\n"_s;
    }

    // Fills the table, sets its list attributes and compares the whole written text.
    void write()
    {
        QFETCH(QList<RowCells>, rows);
        QFETCH(QString, listAttributes);
        QFETCH(TExportOptions, options);
        QFETCH(QString, expected);
        TChannelTable table;
        fill(table, rows);
        table.setListAttributes(listAttributes);
        QCOMPARE(written(table, options), expected);
    }

    // A file saved from what was read with the other content kept reads back and saves again byte for
    // byte, however odd the attribute text: what the columns read does not move between them and the
    // other attributes.
    void savedFileReadsBackTheSame_data()
    {
        // Each row has attribute text that the columns read in unusual ways, such as empty or
        // repeated occurrences of a name.
        QTest::addColumn<QString>("playlist");
        QTest::newRow("a column's first occurrence empty inside another value")
            << u"#EXTINF:-1 group=\"Новости tvg-name=\"\" tvg-logo=\"l\" tvg-name=\"ch1\" tzshift=\"+2\",N\nudp://@1:1"_s;
        QTest::newRow("empty occurrences before real ones")
            << u"#EXTINF:-1 tvg-id=\"\" tvg-name=\"\" tvg-id=\"a\" tvg-name=\"b\" lang=\"\" "
               u"audiolang=\"x\",N\n"
               u"udp://@1:1"_s;
        QTest::newRow("a later occurrence of the name read before the one written")
            << u"#EXTINF:-1 tvg-lotzshift=\"go=\"http://l/1.png\" tzshift=\"+2\" group-title=\"G\",N\nudp://@1:1"_s;
        QTest::newRow("an empty last option line")
            << u"#EXTINF:-1,N\n#EXTVLCOPT:a\n#EXTVLCOPT:\nhttp://x/1"_s;
        QTest::newRow("a group line overriding the group attribute with an empty group")
            << u"#EXTINF:-1 group=\"A\" group-title=\"B\",N\n#EXTGRP:\nhttp://x/1"_s;
        QTest::newRow("a name inside an unquoted value")
            << u"#EXTINF:-1 x=tvg-id=\"\" tvg-id=\"a\",N\nudp://@1:1"_s;
    }

    // The second save is compared with the first, not with the input, since the first save may
    // already differ from the input text.
    void savedFileReadsBackTheSame()
    {
        QFETCH(QString, playlist);
        TChannelTable table;
        readText(table, playlist, false, false, keeping());
        const QString saved = written(table);
        TChannelTable back;
        readText(back, saved, false, false, keeping());
        QCOMPARE(written(back), saved);
    }

    // A cell in the form the reader gives reads back from the saved file exactly as it was.
    void cellRoundTrip_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::newRow("attributes") << u"catchup=\"c\" tvg-chno=5 radio=true word"_s;
        QTest::newRow("directives") << u"\n#KODIPROP:k\n#EXTHTTP:{\"a\":\"b, c\"}\n#EXTVLCOPT:earlier"_s;
        QTest::newRow("both, with Cyrillic") << u"provider=\"Пример ТВ\"\n#EXTIMG:http://x/постер.jpg"_s;
        // A value whose closing quote is missing must read back unchanged.
        QTest::newRow("an unclosed value") << u"a=\"b c"_s;
    }

    // The vlcopt column is also set, so an #EXTVLCOPT line in the cell has to come back in other
    // while "o" comes back as the column.
    void cellRoundTrip()
    {
        QFETCH(QString, cell);
        TChannelTable table;
        fill(table,
            { RowCells { { GridViewName, u"N"_s }, { GridViewAddr, u"http://x/1"_s },
                { GridViewVlcOpt, u"o"_s }, { GridViewOther, cell } } });
        table.setListAttributes(u"x-tvg-url=\"http://e/\" cache=500"_s);
        TChannelTable back;
        readText(back, written(table), false, false, keeping());
        QCOMPARE(back.GetValue(0, GridViewOther), cell);
        QCOMPARE(back.GetValue(0, GridViewVlcOpt), u"o"_s);
        QCOMPARE(back.listAttributes(), table.listAttributes());
    }

    // Modern playlists read with the other content kept and saved with the default export options keep
    // every attribute and directive line of every entry, and of the #EXTM3U line; reading the saved file
    // gives the same table again.
    void modernPlaylistsKeepEverything()
    {
        // Seeds 1 to 20, each giving 60 entries; even seeds are read from UTF-16.
        for (quint32 seed = 1; seed <= 20; ++seed) {
            const QString playlist = QString::fromUtf8(ModernPlaylist(seed).generate(60));
            TChannelTable table;
            readText(table, playlist, seed % 2 == 0, false, keeping());
            const QString saved = written(table);

            // Entries are compared with the separate parser above, so the reader is not checking
            // its own output.
            const QList<Entry> before = entriesOf(playlist);
            const QList<Entry> after = entriesOf(saved);
            QCOMPARE(after.size(), before.size());
            for (qsizetype i = 0; i < before.size(); ++i) {
                QCOMPARE(after[i].attributes, before[i].attributes);
                QCOMPARE(after[i].directives, before[i].directives);
            }
            TChannelTable back;
            readText(back, saved, false, false, keeping());
            QCOMPARE(back.RecordCount(), table.RecordCount());
            for (int record = 0; record < table.RecordCount(); ++record) {
                // Compares every column from GridViewGroup up to ColumnCount, the other column
                // included.
                for (int c = GridViewGroup; c < ColumnCount; ++c)
                    QCOMPARE(back.GetValue(record, ColumnId(c)), table.GetValue(record, ColumnId(c)));
            }
            QCOMPARE(back.listAttributes(), table.listAttributes());
        }
    }

    // The switch touches nothing but what it keeps: over a corpus of modern playlists, the other columns
    // read the same with it on and off, and the list read with it off saves the same bytes as the list read
    // with it on saves with the export switch off.
    void switchChangesNothingElse()
    {
        TExportOptions withoutOther;
        withoutOther.expOther = false;
        // Seeds 21 to 40, a different corpus from the test above.
        for (quint32 seed = 21; seed <= 40; ++seed) {
            const QString playlist = QString::fromUtf8(ModernPlaylist(seed).generate(60));
            TChannelTable off;
            TChannelTable on;
            readText(off, playlist, seed % 2 == 0, false, TImportOptions());
            readText(on, playlist, seed % 2 == 0, false, keeping());
            QCOMPARE(off.RecordCount(), on.RecordCount());
            for (int record = 0; record < off.RecordCount(); ++record) {
                // Every column from GridViewGroup up to, but not including, GridViewOther must
                // match, and other must stay empty with the switch off.
                for (int c = GridViewGroup; c < GridViewOther; ++c)
                    QCOMPARE(off.GetValue(record, ColumnId(c)), on.GetValue(record, ColumnId(c)));
                QCOMPARE(off.GetValue(record, GridViewOther), QString());
            }
            QCOMPARE(off.listAttributes(), QString());
            const QString saved = written(off);
            // Three saves must match: the switched-off table with and without expOther, and the
            // switched-on table with expOther off.
            QCOMPARE(written(off, withoutOther), saved);
            QCOMPARE(written(on, withoutOther), saved);
        }
    }

    // With the switch off, a modern playlist is saved byte for byte as before the switch existed: the
    // expected files were written by kanaleya-cli of that time from the fixture (ModernPlaylist(13), 40
    // entries) with the options named in each row.
    void switchedOffSavesAsBefore_data()
    {
        QTest::addColumn<TImportOptions>("importOptions");
        QTest::addColumn<TExportOptions>("exportOptions");
        QTest::addColumn<QString>("expected");
        // Each row pairs import and export options with the expected file under data/other/; the
        // row names give the matching command-line flags.
        QTest::newRow("default options") << TImportOptions() << TExportOptions() << u"modern-saved.m3u"_s;
        TExportOptions lines;
        // attrGroup 2 writes the group as #EXTGRP, attrEPG 1 writes EPG as tvg-name, and expEmpty
        // is on.
        lines.attrGroup = 2;
        lines.attrEPG = 1;
        lines.expEmpty = true;
        QTest::newRow("--attr group=#EXTGRP --attr epg=tvg-name --export-empty")
            << TImportOptions() << lines << u"modern-saved-lines.m3u"_s;
        TImportOptions fewer;
        fewer.impLogo = false;
        fewer.impVlcOpt = false;
        TExportOptions noShift;
        noShift.expEPGshift = false;
        QTest::newRow("--import-off logo,vlcopt --export-off epg-shift")
            << fewer << noShift << u"modern-saved-fewer.m3u"_s;
    }

    // Reads the stored file from disk and compares the UTF-8 bytes BuildPlaylist writes with the
    // stored expected file.
    void switchedOffSavesAsBefore()
    {
        QFETCH(TImportOptions, importOptions);
        QFETCH(TExportOptions, exportOptions);
        QFETCH(QString, expected);
        TChannelTable table;
        // The test requires ImportPlaylist's result to convert to false for a read that succeeds.
        QVERIFY(!ImportPlaylist(
            table, QFINDTESTDATA("data/other/modern.m3u"), false, std::nullopt, importOptions));
        QCOMPARE(BuildPlaylist(table, exportOptions, TextEncoding::Utf8),
            TestFiles::read(QFINDTESTDATA(u"data/other/"_s + expected)));
    }

    void attributeHelpers()
    {
        // Blanks, tabs, CR and LF between tokens become single blanks, while the blank inside the
        // quoted value stays.
        QCOMPARE(joinedAttributes(u" a=\"1 2\"\n\tb=3  c \r\n"), u"a=\"1 2\" b=3 c"_s);
        // Only names not already in the first list are added, compared ignoring case: b=3 is left
        // out because of B, but C=5 joins although c comes in the same call.
        QCOMPARE(mergedAttributes(u"a=1 B=2", u"b=3 c=\"4\" C=5 d"), u"a=1 B=2 c=\"4\" C=5 d"_s);
        QVERIFY(sameAttributeName(u"Tvg-ID", u"tvg-id"));
        // Names match ignoring case only; a look-alike letter from another script does not match.
        QVERIFY(!sameAttributeName(u"tvg-іd", u"tvg-id")); // a Cyrillic і
        // A token's name is the text before '=', or the whole word when there is none.
        QCOMPARE(attributeTokenName(u"catchup-days=\"7\""), u"catchup-days");
        QCOMPARE(attributeTokenName(u"word"), u"word");
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_GUILESS_MAIN(TestOtherContent)
#include "tst_othercontent.moc"
