/*
 * Exercises the playlist reader with Qt Test. Each case writes playlist text to a file through
 * TestFiles and imports it into a TChannelTable with ImportPlaylist. It then compares the visible
 * rows, rendered as column=value strings by describeRow and describeTable, with the expected list.
 * ImportPlaylist returns an empty optional on success and an error carrying the file name
 * otherwise, so each call sits inside QVERIFY(!...). Its third argument chooses between opening,
 * which empties the table and drops its filter and sort, and adding, which appends. std::nullopt
 * leaves the encoding to detection. GetAttrValue is also checked on its own.
 */
#include "model/channeltable.h"
#include "model/m3ureader.h"
#include "support/testfiles.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

// Registers the options struct with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(TImportOptions)

namespace {

// A row as "column=value" pairs of its non-empty cells, identity left out: readable expectations.
QString describeRow(const TChannelTable &table, int record)
{
    // keys[c] names column c, so the order must follow the ColumnId enumeration; "id" at index 0
    // is never printed.
    static const char *const keys[ColumnCount] = { "id", "group", "name", "addr", "logo", "tvg", "shift",
        "aspect", "lang", "langidx", "pin", "volume", "mono", "tvnum", "vlcopt", "other" };
    QStringList parts;
    for (int c = GridViewGroup; c < ColumnCount; ++c) {
        const QString &value = table.GetValue(record, ColumnId(c));
        // Empty cells are dropped, so an expectation lists only what the reader filled, in column
        // order rather than the order of the attributes on the line.
        if (!value.isEmpty())
            parts.append(QString::fromLatin1(keys[c]) + u'=' + value);
    }
    return parts.join(u"; "_s);
}

QStringList describeTable(const TChannelTable &table)
{
    QStringList rows;
    // Walks view rows and maps each to its record, so the table's filter and sort decide which
    // rows appear and in what order.
    for (int r = 0; r < table.ViewRowCount(); ++r)
        rows.append(describeRow(table, table.ViewRecordIndex(r)));
    return rows;
}

// Starts from default options and clears only the named members; member pointers let a data row
// say which import switches to turn off.
TImportOptions without(std::initializer_list<bool TImportOptions::*> switches)
{
    TImportOptions options;
    for (const auto member : switches)
        options.*member = false;
    return options;
}

// Rewrites every channel named "old" to "new" in group "G": enough to see where the reader calls it.
class RenameOld : public ChannelRewriter
{
public:
    void rewrite(ImportedChannel &channel, const TImportOptions &) const override
    {
        // Only an exact name of "old" is touched and the options are ignored, so any change seen
        // in a row shows that the reader called the hook at that point.
        if (channel.name == u"old") {
            channel.name = u"new"_s;
            channel.group = u"G"_s;
        }
    }
};

} // namespace

class TestM3uReader : public QObject
{
    Q_OBJECT

private:
    TestFiles m_files;

    QString writeFile(const QByteArray &bytes) { return m_files.write(bytes); }

private Q_SLOTS:
    void import_data()
    {
        QTest::addColumn<QString>("playlist");
        QTest::addColumn<TImportOptions>("options");
        QTest::addColumn<QStringList>("rows");
        // Default options serve as the everything-on baseline for the rows below.
        const TImportOptions all;

        QTest::newRow("attributes, name and address")
            << u"#EXTM3U\n#EXTINF:-1 tvg-id=\"ch1\" group-title=\"News\",First channel\nudp://@239.0.0.1:1234\n"_s
            << all
            << QStringList { u"group=News; name=First channel; addr=udp://@239.0.0.1:1234; tvg=ch1"_s };
        // The quoted group value holds a comma, yet the name is still taken after the last comma
        // and trimmed: "with comma".
        QTest::newRow("the last comma splits the name")
            << u"#EXTINF:-1 group-title=\"a,b\",Name, with comma\nhttp://x/1\n"_s << all
            << QStringList { u"group=a,b; name=with comma; addr=http://x/1"_s };
        QTest::newRow("no comma: whole line is the name, no attributes")
            << u"#EXTINF:-1 tvg-id=\"x\" Name\nhttp://x/1"_s << all
            << QStringList { u"name=#EXTINF:-1 tvg-id=\"x\" Name; addr=http://x/1"_s };
        QTest::newRow("no blank before the comma: no attributes")
            << u"#EXTINF:0,Name\nhttp://x/1"_s << all << QStringList { u"name=Name; addr=http://x/1"_s };
        QTest::newRow("blank only after the comma: no attributes")
            << u"#EXTINF:-1,tvg-id=\"x\" Name\nhttp://x/1"_s << all
            << QStringList { u"name=tvg-id=\"x\" Name; addr=http://x/1"_s };
        // audiolang="rus" ends in lang and comes first on the line, so the lang column gets rus
        // rather than eng; aspect-ratio likewise fills the aspect column.
        QTest::newRow("a name matches the end of a longer one")
            << u"#EXTINF:-1 audiolang=\"rus\" lang=\"eng\" aspect-ratio=\"16:9\",N\nhttp://x/1"_s << all
            << QStringList { u"name=N; addr=http://x/1; aspect=16:9; lang=rus"_s };
        // group-title is present but empty, so the reader falls through to its synonym group.
        QTest::newRow("an empty value counts as not found")
            << u"#EXTINF:-1 group-title=\"\" group=\"Kids\",N\nhttp://x/1"_s << all
            << QStringList { u"group=Kids; name=N; addr=http://x/1"_s };
        // Lowercase #extinf is still recognised. tvg-id=ch1 is unquoted and tvg-name never closes
        // its quote, so neither yields a value.
        QTest::newRow("names without case, values as written, unquoted and open values empty")
            << u"#extinf:-1 TVG-LOGO=\"Logo.PNG\" tvg-id=ch1 tvg-name=\"open ,N\nhttp://x/1"_s << all
            << QStringList { u"name=N; addr=http://x/1; logo=Logo.PNG"_s };
        QTest::newRow("letters of other scripts before a name")
            << u"#EXTINF:-1 xyzлlang=\"rus\" ЯGROUP=\"G\",N\nhttp://x/1"_s << all
            << QStringList { u"group=G; name=N; addr=http://x/1; lang=rus"_s };
        // "mono =" has a blank before the equals sign and is not matched; the volume and tv-number
        // values lose their surrounding blanks.
        QTest::newRow("values trimmed, blanks around = do not match")
            << u"#EXTINF:-1 volume=\"  50 \" mono =\"1\" tv-number=\" 7\",N\nhttp://x/1"_s << all
            << QStringList { u"name=N; addr=http://x/1; volume=50; tvnum=7"_s };
        // epgid stands before epg-id and offset before tvg-shift, yet tvg=e3 and shift=2: the
        // precedence among synonyms, not their position on the line, picks the value.
        QTest::newRow("every attribute and synonym order")
            << u"#EXTINF:-1 group=\"g\" tvg-logo=\"l\" epgid=\"e5\" epg-id=\"e3\" offset=\"4\" "
               u"tvg-shift=\"2\" "
               u"aspect=\"a\" audiolang=\"ru\" audio-track=\"2\" restrict=\"r\" volume=\"9\" mono=\"m\" "
               u"tv-number=\"11\",N\nhttp://x/1"_s
            << all
            << QStringList { u"group=g; name=N; addr=http://x/1; logo=l; tvg=e3; shift=2; aspect=a; lang=ru; "
                             u"langidx=2; pin=r; volume=9; mono=m; tvnum=11"_s };
        // The #EXTGRP value, trimmed to B, replaces the group-title attribute A.
        QTest::newRow("#EXTGRP overrides the attribute")
            << u"#EXTINF:-1 group-title=\"A\",N\n#EXTGRP:  B \nhttp://x/1"_s << all
            << QStringList { u"group=B; name=N; addr=http://x/1"_s };
        QTest::newRow("#EXTGRP without colon changes nothing")
            << u"#EXTINF:-1 group-title=\"A\",N\n#extgrp B\nhttp://x/1"_s << all
            << QStringList { u"group=A; name=N; addr=http://x/1"_s };
        QTest::newRow("#EXTGRP ignored with the group switch off")
            << u"#EXTINF:-1 group-title=\"A\",N\n#EXTGRP:B\nhttp://x/1"_s
            << without({ &TImportOptions::impGroup }) << QStringList { u"name=N; addr=http://x/1"_s };
        QTest::newRow("the last #EXTVLCOPT wins")
            << u"#EXTINF:-1,N\n#EXTVLCOPT:one\n#EXTVLCOPT:two\nhttp://x/1"_s << all
            << QStringList { u"name=N; addr=http://x/1; vlcopt=two"_s };
        QTest::newRow("an option holding // is not the address")
            << u"#EXTINF:-1,N\n#EXTVLCOPT:http-referrer=http://ref/\nhttp://x/1"_s << all
            << QStringList { u"name=N; addr=http://x/1; vlcopt=http-referrer=http://ref/"_s };
        // A line holding // that starts with # is never an address, so entry A stays a row of its
        // own without one.
        QTest::newRow("an #EXTINF holding // is not the previous address")
            << u"#EXTINF:-1,A\n#EXTINF:-1 tvg-logo=\"http://l/1.png\",B\nhttp://x/2"_s << all
            << QStringList { u"name=A"_s, u"name=B; addr=http://x/2; logo=http://l/1.png"_s };
        QTest::newRow("an address without #EXTINF adds no row")
            << u"http://x/0\n#EXTINF:-1,N\nhttp://x/1\nhttp://x/2"_s << all
            << QStringList { u"name=N; addr=http://x/1"_s };
        // The line without // is skipped; the next one is trimmed and taken as the address.
        QTest::newRow("a line without // is no address")
            << u"#EXTINF:-1,N\nnot an address\n  rtp://x:1  \n"_s << all
            << QStringList { u"name=N; addr=rtp://x:1"_s };
        QTest::newRow("the last entry may lack its address")
            << u"#EXTINF:-1,A\nhttp://x/1\n#EXTINF:-1,B\n"_s << all
            << QStringList { u"name=A; addr=http://x/1"_s, u"name=B"_s };
        QTest::newRow("switches off leave columns empty")
            << u"#EXTINF:-1 group-title=\"g\" tvg-logo=\"l\" tvg-id=\"t\",N\n#EXTVLCOPT:o\nhttp://x/1"_s
            << without({ &TImportOptions::impLogo, &TImportOptions::impEPG, &TImportOptions::impVlcOpt })
            << QStringList { u"group=g; name=N; addr=http://x/1"_s };
        // A lone CR breaks lines, and tabs, blanks and the \x01 control character are trimmed from
        // both the name and the address.
        QTest::newRow("blank lines, control characters and CR-only breaks")
            << u"\r\r\t#EXTINF:-1,  N \t\r\r\x01 http://x/1 \r"_s << all
            << QStringList { u"name=N; addr=http://x/1"_s };
        // Inside the text U+FEFF is kept as data; the line it starts is not a # directive, so it
        // becomes the address.
        QTest::newRow("a byte-order mark inside the file is a character")
            << u"#EXTINF:-1,\uFEFFN\n\uFEFF#a http://x/1\n"_s << all
            << QStringList { u"name=\uFEFFN; addr=\uFEFF#a http://x/1"_s };
    }

    // Read from UTF-8, and from UTF-16 with its mark: the same rows.
    void import()
    {
        QFETCH(QString, playlist);
        QFETCH(TImportOptions, options);
        QFETCH(QStringList, rows);
        TChannelTable table;
        QVERIFY(!ImportPlaylist(table, writeFile(playlist.toUtf8()), false, std::nullopt, options));
        QCOMPARE(describeTable(table), rows);
        // The raw UTF-16 code units of the same text follow an FF FE mark. Reading them into the
        // same table with open replaces the first result, so equal rows also show that opening
        // clears the table.
        const QByteArray utf16(reinterpret_cast<const char *>(playlist.utf16()), playlist.size() * 2);
        QVERIFY(!ImportPlaylist(table, writeFile("\xFF\xFE" + utf16), false, std::nullopt, options));
        QCOMPARE(describeTable(table), rows);
    }

    // The same entries in every encoding a playlist may come in read to the same rows.
    void encodings_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("utf-8") << u"cyrillic-utf8.m3u"_s;
        QTest::newRow("utf-8 with mark") << u"cyrillic-utf8bom.m3u"_s;
        QTest::newRow("windows-1251") << u"cyrillic-cp1251.m3u"_s;
        QTest::newRow("utf-16le") << u"cyrillic-utf16le.m3u"_s;
    }

    void encodings()
    {
        QFETCH(QString, fixture);
        TChannelTable table;
        // The fixtures hold the same two entries; std::nullopt makes the reader choose the
        // encoding from the file itself.
        QVERIFY(!ImportPlaylist(
            table, QStringLiteral(TESTDATA_DIR "/reader/") + fixture, false, std::nullopt, TImportOptions()));
        QCOMPARE(describeTable(table),
            (QStringList { u"group=Новости; name=Первый канал; addr=udp://@239.1.1.1:1234; tvg=perviy"_s,
                u"group=Кино; name=Дом кино HD; addr=http://example.net/kino"_s }));
    }

    void identitiesAreDistinct()
    {
        QString playlist;
        for (int i = 0; i < 2000; ++i)
            playlist += u"#EXTINF:-1,C%1\nhttp://x/%1\n"_s.arg(i);
        TChannelTable table;
        QVERIFY(!ImportPlaylist(table, writeFile(playlist.toUtf8()), false, std::nullopt, TImportOptions()));
        // The second import adds, giving 4000 records. Each identity must parse as a non-negative
        // integer, and a set of 4000 shows that none is reused across the two imports.
        QVERIFY(!ImportPlaylist(table, writeFile(playlist.toUtf8()), true, std::nullopt, TImportOptions()));
        QSet<QString> ids;
        for (int r = 0; r < table.RecordCount(); ++r) {
            bool ok = false;
            const int id = table.GetValue(r, GridViewID).toInt(&ok);
            QVERIFY(ok && id >= 0);
            ids.insert(table.GetValue(r, GridViewID));
        }
        QCOMPARE(ids.size(), 4000);
    }

    // Open resets the filter and the sorting; add keeps both, and appends.
    void openAndAdd()
    {
        const QString first = writeFile("#EXTINF:-1,B\nhttp://x/1\n#EXTINF:-1,A\nhttp://x/2\n");
        const QString second = writeFile("#EXTINF:-1,C\nhttp://x/3\n");
        TChannelTable table;
        QVERIFY(!ImportPlaylist(table, first, false, std::nullopt, TImportOptions()));
        // Sort and filter are set after the first open so the next two imports can show which of
        // them survive.
        table.setSortOrder(GridViewName, SortOrder::Descending);
        table.setFilterRoot(FilterNode::condition(GridViewName, FilterOperator::NotEqual, { u"B"_s }));
        table.setFilterActive(true);

        // Adding keeps both: the new C sorts before A under the descending order, and B stays
        // hidden while RecordCount still counts all three records.
        QVERIFY(!ImportPlaylist(table, second, true, std::nullopt, TImportOptions()));
        QCOMPARE(describeTable(table),
            (QStringList { u"name=C; addr=http://x/3"_s, u"name=A; addr=http://x/2"_s }));
        QCOMPARE(table.RecordCount(), 3);

        // Opening drops the filter and the sort and leaves only the second file's single row.
        QVERIFY(!ImportPlaylist(table, second, false, std::nullopt, TImportOptions()));
        QVERIFY(!table.isFilterActive());
        QVERIFY(table.filter().isEmpty());
        QVERIFY(!table.isSorted());
        QCOMPARE(describeTable(table), QStringList { u"name=C; addr=http://x/3"_s });
    }

    // A file that cannot be read reports it; opening has emptied the table first.
    void unreadableFile()
    {
        TChannelTable table;
        // {} value-initialises the import options.
        QVERIFY(!ImportPlaylist(table, writeFile("#EXTINF:-1,A\nhttp://x/1\n"), false, std::nullopt, {}));
        const QString missing = m_files.path(u"missing.m3u"_s);
        const auto error = ImportPlaylist(table, missing, false, std::nullopt, TImportOptions());
        QVERIFY(error);
        QCOMPARE(error->fileName, missing);
        // The error is reported after the table was emptied, so the row from the earlier import is
        // gone.
        QCOMPARE(table.RecordCount(), 0);
    }

    void rewriteHook_data()
    {
        QTest::addColumn<bool>("reformat");
        QTest::addColumn<QStringList>("rows");
        // With the hook on, entry 1 becomes name new in group G. Entry 2 is also renamed and set
        // to G, but its #EXTGRP:E line is applied later and wins.
        QTest::newRow("on") << true
                            << QStringList { u"group=G; name=new; addr=http://x/1"_s,
                                   u"group=E; name=new; addr=http://x/2"_s };
        QTest::newRow("off") << false
                             << QStringList { u"group=A; name=old; addr=http://x/1"_s,
                                    u"group=E; name=old; addr=http://x/2"_s };
    }

    // The rewrite runs after the attributes and before #EXTGRP, which still overrides it.
    void rewriteHook()
    {
        QFETCH(bool, reformat);
        QFETCH(QStringList, rows);
        TImportOptions options;
        options.impReformat = reformat;
        const RenameOld rewriter;
        TChannelTable table;
        const QString file = writeFile(
            "#EXTINF:-1 group-title=\"A\",old\nhttp://x/1\n#EXTINF:-1,old\n#EXTGRP:E\nhttp://x/2\n");
        // The rewriter goes in as the last argument and runs only when impReformat is set.
        QVERIFY(!ImportPlaylist(table, file, false, std::nullopt, options, &rewriter));
        QCOMPARE(describeTable(table), rows);
    }

    void getAttrValue_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("found") << u"a=\"1\" b=\"2\""_s << u"b"_s << u"2"_s;
        // Only the first x is looked at: its empty value gives a null string, and the later x="2"
        // is not consulted.
        QTest::newRow("first occurrence counts, even when empty")
            << u"x=\"\" x=\"2\""_s << u"x"_s << QString();
        // Matching by the end of a longer name is a property of GetAttrValue itself, not only of
        // the import.
        QTest::newRow("suffix of a longer name") << u"audiolang=\"rus\""_s << u"lang"_s << u"rus"_s;
        QTest::newRow("name in any case") << u"Tvg-ID=\"Ab\""_s << u"tvg-id"_s << u"Ab"_s;
        QTest::newRow("no closing quote") << u"a=\"1"_s << u"a"_s << QString();
        QTest::newRow("unquoted") << u"a=1"_s << u"a"_s << QString();
        QTest::newRow("absent") << u"a=\"1\""_s << u"b"_s << QString();
        QTest::newRow("value may hold a comma, trimmed") << u"g=\"  a, b \""_s << u"g"_s << u"a, b"_s;
        QTest::newRow("Cyrillic before the name") << u"гр=\"1\" group=\"2\""_s << u"group"_s << u"2"_s;
    }

    void getAttrValue()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QCOMPARE(GetAttrValue(line, name), value);
    }
};

QTEST_GUILESS_MAIN(TestM3uReader)
#include "tst_m3ureader.moc"
