/*
 * Checks the playlist writer. BuildPlaylist turns the visible rows of a TChannelTable into encoded
 * bytes, and WritePlaylist puts those bytes into a file. countEncodingLoss and countQuotedValues
 * report what an encoding or the quoting of values would change. Tables are built with fill from
 * column-to-text maps, and options are derived from the defaults with changed. Output is compared
 * byte for byte, header, CRLF line ends and byte-order marks included. Several tests read written
 * files back with ImportPlaylist to see that the reader recovers the same cells, and the file
 * tests check that a failed write leaves the old file and the folder listing unchanged.
 */
#include "model/channeltable.h"
#include "model/m3ureader.h"
#include "model/m3uwriter.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace kanaleya;

using RowCells = QMap<int, QString>; // column -> cell text

// Both types become QTest data columns, so they need meta-type registration.
Q_DECLARE_METATYPE(TExportOptions)
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// Records are appended in list order, and each map sets its cells in ascending column order;
// columns absent from a map stay empty.
void fill(TChannelTable &table, const QList<RowCells> &rows)
{
    for (const RowCells &cells : rows) {
        const int record = table.AppendRecord();
        for (auto it = cells.begin(); it != cells.end(); ++it)
            table.SetValue(record, ColumnId(it.key()), it.value());
    }
}

// Applies any callable to default options, so a data row can state just the fields it changes.
template<typename F> TExportOptions changed(F change)
{
    TExportOptions options;
    change(options);
    return options;
}

// Clears the twelve per-attribute switches but not expEmpty. Name and address are always written,
// so a row comes out as "#EXTINF:-1,name" followed by its address line.
TExportOptions allSwitchesOff()
{
    return changed([](TExportOptions &o) {
        for (bool TExportOptions::*s :
            { &TExportOptions::expGroup, &TExportOptions::expLogo, &TExportOptions::expEPG,
                &TExportOptions::expEPGshift, &TExportOptions::expAspect, &TExportOptions::expLang,
                &TExportOptions::expLangIdx, &TExportOptions::expPin, &TExportOptions::expVolume,
                &TExportOptions::expMono, &TExportOptions::expTvNum, &TExportOptions::expVlcOpt })
            o.*s = false;
    });
}

const QByteArray utf8Mark("\xEF\xBB\xBF");

// Emits two bytes per QChar with no mark, in the requested byte order; a surrogate pair therefore
// becomes two units, as the encoder writes it.
QByteArray utf16(QStringView text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

// Every cell but the identity, row by row in display order.
QList<QStringList> cellsOf(const TChannelTable &table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.ViewRowCount(); ++r) {
        QStringList cells;
        for (int c = GridViewGroup; c < ColumnCount; ++c)
            cells.append(table.GetValue(table.ViewRecordIndex(r), ColumnId(c)));
        rows.append(cells);
    }
    return rows;
}

} // namespace

class TestM3uWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void attributeLists()
    {
        const TExportOptions defaults;
        // Default name of each ExportAttribute, listed in enumeration order.
        const QStringList expected { u"group-title"_s, u"tvg-logo"_s, u"tvg-id"_s, u"tvg-shift"_s, u"ratio"_s,
            u"lang"_s, u"lang_idx"_s, u"pincode"_s };
        for (int a = 0; a < ExportAttributeCount; ++a) {
            const auto attribute = ExportAttribute(a);
            // exportAttributeChoice yields a member pointer to the option field holding that
            // attribute's name choice.
            QCOMPARE(defaults.*exportAttributeChoice(attribute), exportAttributeDefault(attribute));
            QCOMPARE(exportAttributeName(defaults, attribute), expected.at(a));
        }
        // The EPG shift names in choice order: the default tvg-shift is choice 1, and choice 0
        // gives the tzshift used in "other name choices".
        QCOMPARE(exportAttributeNames(ExportAttribute::EPGshift),
            (QStringList { u"tzshift"_s, u"tvg-shift"_s, u"epg-shift"_s, u"offset"_s }));
    }

    void lines_data()
    {
        QTest::addColumn<TExportOptions>("options");
        QTest::addColumn<QList<RowCells>>("rows");
        QTest::addColumn<QByteArray>("expected"); // the lines after the header, UTF-8

        const RowCells example { { GridViewGroup, u"Новости"_s }, { GridViewName, u"Канал 24"_s },
            { GridViewTVG, u"ch24"_s }, { GridViewTvNum, u"24"_s },
            { GridViewAddr, u"udp://@239.1.1.1:1234"_s } };
        const RowCells allCells { { GridViewGroup, u"g"_s }, { GridViewName, u"n"_s },
            { GridViewAddr, u"a"_s }, { GridViewLogo, u"l"_s }, { GridViewTVG, u"t"_s },
            { GridViewTVGShift, u"2"_s }, { GridViewAspect, u"r"_s }, { GridViewLang, u"ru"_s },
            { GridViewLangIdx, u"1"_s }, { GridViewPin, u"p"_s }, { GridViewVolume, u"9"_s },
            { GridViewMono, u"m"_s }, { GridViewTvNum, u"7"_s }, { GridViewVlcOpt, u"o"_s } };
        const RowCells nameAndAddress { { GridViewName, u"N"_s }, { GridViewAddr, u"a"_s } };
        const TExportOptions groupLine = changed([](TExportOptions &o) { o.attrGroup = 2; });
        const TExportOptions writeEmpty = changed([](TExportOptions &o) { o.expEmpty = true; });

        // Only non-empty cells become attributes, and the TvNum column is written as tv-number,
        // which is not among the attributes with name choices.
        QTest::newRow("worked example")
            << TExportOptions() << QList { example }
            << QByteArray("#EXTINF:-1 group-title=\"Новости\" tvg-id=\"ch24\" "
                          "tv-number=\"24\",Канал 24\r\nudp://@239.1.1.1:1234\r\n");
        // attrGroup 2 moves the group out of #EXTINF into an #EXTGRP line, placed after #EXTINF
        // and before the address.
        QTest::newRow("worked example, #EXTGRP line")
            << groupLine << QList { example }
            << QByteArray("#EXTINF:-1 tvg-id=\"ch24\" tv-number=\"24\",Канал 24\r\n#EXTGRP:Новости\r\n"
                          "udp://@239.1.1.1:1234\r\n");
        // The eight name-choice attributes come in slot order, then volume, mono and tv-number;
        // the VLC option gets its own line before the address.
        QTest::newRow("every attribute in slot order")
            << TExportOptions() << QList { allCells }
            << QByteArray(
                   "#EXTINF:-1 group-title=\"g\" tvg-logo=\"l\" tvg-id=\"t\" tvg-shift=\"2\" ratio=\"r\" "
                   "lang=\"ru\" lang_idx=\"1\" pincode=\"p\" volume=\"9\" mono=\"m\" tv-number=\"7\",n\r\n"
                   "#EXTVLCOPT:o\r\na\r\n");
        // Each choice picks another entry from that attribute's name list, e.g. attrEPGshift 0
        // gives tzshift and attrLangIdx 2 gives audio-track.
        QTest::newRow("other name choices") << changed([](TExportOptions &o) {
            o.attrGroup = 1;
            o.attrEPG = 4;
            o.attrEPGshift = 0;
            o.attrAspect = 2;
            o.attrLang = 1;
            o.attrLangIdx = 2;
            o.attrPin = 1;
        }) << QList { allCells }
                                            << QByteArray(
                                                   "#EXTINF:-1 group=\"g\" tvg-logo=\"l\" epgid=\"t\" "
                                                   "tzshift=\"2\" aspect-ratio=\"r\" audiolang=\"ru\" "
                                                   "audio-track=\"1\" restrict=\"p\" volume=\"9\" mono=\"m\" "
                                                   "tv-number=\"7\",n\r\n#EXTVLCOPT:o\r\na\r\n");
        // Choices 3, -1 and 99 lie outside their lists and give the default names. The row has no
        // name or address, yet the comma and an empty address line are still written.
        QTest::newRow("name choices outside the lists fall back to the defaults")
            << changed([](TExportOptions &o) {
                   o.attrGroup = 3;
                   o.attrEPG = -1;
                   o.attrEPGshift = 99;
               })
            << QList { RowCells {
                   { GridViewGroup, u"g"_s }, { GridViewTVG, u"t"_s }, { GridViewTVGShift, u"2"_s } } }
            << QByteArray("#EXTINF:-1 group-title=\"g\" tvg-id=\"t\" tvg-shift=\"2\",\r\n\r\n");
        // expEmpty writes all eleven attribute switches' values even when empty, plus an empty
        // #EXTVLCOPT line.
        QTest::newRow("empty values written: eleven attributes")
            << writeEmpty << QList { nameAndAddress }
            << QByteArray("#EXTINF:-1 group-title=\"\" tvg-logo=\"\" tvg-id=\"\" tvg-shift=\"\" ratio=\"\" "
                          "lang=\"\" lang_idx=\"\" pincode=\"\" volume=\"\" mono=\"\" tv-number=\"\",N\r\n"
                          "#EXTVLCOPT:\r\na\r\n");
        QTest::newRow("empty values written: ten attributes and #EXTGRP")
            << changed([](TExportOptions &o) {
                   o.expEmpty = true;
                   o.attrGroup = 2;
               })
            << QList { nameAndAddress }
            << QByteArray(
                   "#EXTINF:-1 tvg-logo=\"\" tvg-id=\"\" tvg-shift=\"\" ratio=\"\" lang=\"\" lang_idx=\"\" "
                   "pincode=\"\" volume=\"\" mono=\"\" tv-number=\"\",N\r\n#EXTGRP:\r\n#EXTVLCOPT:\r\na\r\n");
        // Without expEmpty, an empty group and an empty option produce neither line.
        QTest::newRow("empty values skipped: no #EXTGRP or #EXTVLCOPT line")
            << groupLine << QList { nameAndAddress } << QByteArray("#EXTINF:-1,N\r\na\r\n");
        // expGroup off suppresses the group in either form, even with attrGroup 2.
        QTest::newRow("group switch off: no #EXTGRP line either")
            << changed([](TExportOptions &o) {
                   o.expGroup = false;
                   o.attrGroup = 2;
               })
            << QList { example }
            << QByteArray(
                   "#EXTINF:-1 tvg-id=\"ch24\" tv-number=\"24\",Канал 24\r\nudp://@239.1.1.1:1234\r\n");
        QTest::newRow("every switch off")
            << allSwitchesOff() << QList { allCells } << QByteArray("#EXTINF:-1,n\r\na\r\n");
        // expEmpty adds nothing for switched-off attributes.
        QTest::newRow("every switch off, empty values written") << changed([](TExportOptions &o) {
            o = allSwitchesOff();
            o.expEmpty = true;
        }) << QList { nameAndAddress } << QByteArray("#EXTINF:-1,N\r\na\r\n");
        // The group of blanks and a tab trims to empty, so no #EXTGRP line. The logo loses its
        // control characters and newline and has " turned into '. The name and address keep their
        // blanks.
        QTest::newRow(
            "values trimmed, their double quotes written as apostrophes, name and address as stored")
            << groupLine
            << QList { RowCells { { GridViewGroup, u" \t "_s }, { GridViewName, u"  Имя, \"x\" "_s },
                   { GridViewAddr, u" http://x/1 "_s }, { GridViewLogo, u"\x01 a \"b\", c\n"_s },
                   { GridViewVlcOpt, u"  opt=1 "_s } } }
            << QByteArray("#EXTINF:-1 tvg-logo=\"a 'b', c\",  Имя, \"x\" \r\n#EXTVLCOPT:opt=1\r\n"
                          " http://x/1 \r\n");
        // The first row has no address but still ends with an empty address line, so each row
        // keeps its own lines.
        QTest::newRow("lines of each row in order")
            << groupLine
            << QList { RowCells {
                           { GridViewGroup, u"A"_s }, { GridViewName, u"1"_s }, { GridViewVlcOpt, u"o"_s } },
                   RowCells { { GridViewName, u"2"_s }, { GridViewAddr, u"b"_s } } }
            << QByteArray("#EXTINF:-1,1\r\n#EXTGRP:A\r\n#EXTVLCOPT:o\r\n\r\n#EXTINF:-1,2\r\nb\r\n");
        // An empty table gives only the header.
        QTest::newRow("no rows") << TExportOptions() << QList<RowCells>() << QByteArray();
    }

    void lines()
    {
        QFETCH(TExportOptions, options);
        QFETCH(QList<RowCells>, rows);
        QFETCH(QByteArray, expected);
        TChannelTable table;
        fill(table, rows);
        // The cells are compared before and after, so building a playlist must leave the table
        // unchanged.
        const QList<QStringList> before = cellsOf(table);
        QCOMPARE(BuildPlaylist(table, options, TextEncoding::Utf8), utf8Mark + "#EXTM3U\r\n" + expected);
        QCOMPARE(cellsOf(table), before);
    }

    void visibleRowsOnly_data()
    {
        QTest::addColumn<QString>("hiddenName");
        QTest::addColumn<QByteArray>("expected");
        // Names go in as c, a, d, b; the filter hides b and the descending sort gives d, c, a,
        // each followed by an empty address line.
        QTest::newRow("filter and sort") << u"b"_s
                                         << QByteArray("#EXTINF:-1,d\r\n\r\n#EXTINF:-1,c\r\n\r\n"
                                                       "#EXTINF:-1,a\r\n\r\n");
        // Every name is set, so a Blank condition hides all rows and only the header remains.
        QTest::newRow("filter hides every row") << QString() << QByteArray();
    }

    void visibleRowsOnly()
    {
        QFETCH(QString, hiddenName);
        QFETCH(QByteArray, expected);
        TChannelTable table;
        fill(table,
            { { { GridViewName, u"c"_s } }, { { GridViewName, u"a"_s } }, { { GridViewName, u"d"_s } },
                { { GridViewName, u"b"_s } } });
        table.setSortOrder(GridViewName, SortOrder::Descending);
        table.setFilterRoot(hiddenName.isEmpty()
                ? FilterNode::condition(GridViewName, FilterOperator::Blank)
                : FilterNode::condition(GridViewName, FilterOperator::NotEqual, { hiddenName }));
        table.setFilterActive(true);
        // ASCII output carries no mark, unlike UTF-8.
        QCOMPARE(BuildPlaylist(table, allSwitchesOff(), TextEncoding::Ascii), "#EXTM3U\r\n" + expected);
    }

    void encodings_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("expected");
        const QString text = u"#EXTM3U\r\n#EXTINF:-1,Я\r\na\r\n"_s;
        // Each position of the save dialog maps to one encoding; UTF-8 and both UTF-16 forms start
        // with a mark, while ANSI, ASCII and UTF-7 do not.
        QTest::newRow("UTF-8") << 0 << u"Default (UTF-8)"_s << utf8Mark + text.toUtf8();
        QTest::newRow("ANSI") << 1 << u"ANSI"_s << QByteArray("#EXTM3U\r\n#EXTINF:-1,\xDF\r\na\r\n");
        // ASCII cannot hold the Cyrillic letter and writes ? in its place.
        QTest::newRow("ASCII") << 2 << u"ASCII"_s << QByteArray("#EXTM3U\r\n#EXTINF:-1,?\r\na\r\n");
        QTest::newRow("UTF-16LE") << 3 << u"Unicode"_s << QByteArray("\xFF\xFE") + utf16(text, false);
        QTest::newRow("UTF-16BE") << 4 << u"Big Endian Unicode"_s
                                  << QByteArray("\xFE\xFF") + utf16(text, true);
        // UTF-7 writes the letter as a base64 run opened by +.
        QTest::newRow("UTF-7") << 5 << u"UTF-7"_s << QByteArray("#EXTM3U\r\n#EXTINF:-1,+BC8\r\na\r\n");
    }

    void encodings()
    {
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(QByteArray, expected);
        // The dialog offers exactly six encodings.
        QCOMPARE(saveDialogEncodingCaptions().size(), 6);
        QCOMPARE(saveDialogEncodingCaptions().at(position), caption);
        TChannelTable table;
        fill(table, { { { GridViewName, u"Я"_s }, { GridViewAddr, u"a"_s } } });
        QCOMPARE(BuildPlaylist(table, allSwitchesOff(), saveDialogEncoding(position)), expected);
    }

    void encodingLoss_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<TExportOptions>("options");
        QTest::addColumn<qsizetype>("characters");
        QTest::addColumn<qsizetype>("rows");
        // ASCII counts the characters of visible cells it cannot hold: Канал 5, Кино 4, 日本 2 and
        // the emoji 1, for 12 characters in 3 rows.
        QTest::newRow("ASCII") << TextEncoding::Ascii << TExportOptions() << qsizetype(12) << qsizetype(3);
        QTest::newRow("ASCII, only written cells count")
            << TextEncoding::Ascii << changed([](TExportOptions &o) { o.expGroup = false; }) << qsizetype(8)
            << qsizetype(2);
        // ANSI holds the Cyrillic text here, so only 日本 (2) and the emoji (1, though two UTF-16
        // units) count: 3 characters in one row.
        QTest::newRow("ANSI: Cyrillic fits, a surrogate pair counts once")
            << TextEncoding::Ansi << TExportOptions() << qsizetype(3) << qsizetype(1);
        QTest::newRow("UTF-8 holds everything")
            << TextEncoding::Utf8 << TExportOptions() << qsizetype(0) << qsizetype(0);
    }

    void encodingLoss()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(TExportOptions, options);
        QFETCH(qsizetype, characters);
        QFETCH(qsizetype, rows);
        TChannelTable table;
        fill(table,
            { { { GridViewName, u"Канал"_s } }, { { GridViewName, u"BBC"_s }, { GridViewGroup, u"Кино"_s } },
                { { GridViewName, u"日本"_s }, { GridViewAddr, u"http://x/😀"_s } },
                { { GridViewName, u"hidden ЖЖЖЖЖ 日本"_s } } });
        // The fourth row is filtered out, so its unencodable text is never counted.
        table.setFilterRoot(
            FilterNode::condition(GridViewName, FilterOperator::NotBeginsWith, { u"hidden"_s }));
        table.setFilterActive(true);
        QCOMPARE(table.ViewRowCount(), 3);
        const EncodingLoss loss = countEncodingLoss(table, options, encoding);
        QCOMPARE(loss.characters, characters);
        QCOMPARE(loss.rows, rows);
    }

    // A group read from an #EXTGRP line may hold double quotes, or end in an equals sign; written as an
    // attribute it must not read back as other attributes.
    void valuesCannotAddAttributes_data()
    {
        QTest::addColumn<QByteArray>("groupLine");
        QTest::addColumn<TExportOptions>("options");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("changed");

        const QByteArray quoted("x\" tvg-logo=\"http://evil/\"");
        const QString injected = QString::fromUtf8(quoted);
        // Written as an attribute, the group's double quotes become apostrophes, so tvg-logo stays
        // inside the group value; countQuotedValues reports that one value.
        QTest::newRow("quotes, group attribute")
            << quoted << TExportOptions() << u"x' tvg-logo='http://evil/'"_s << 1;
        // On an #EXTGRP line the text is written as it is and reads back unchanged, so no value
        // needs quoting changes.
        QTest::newRow("quotes, group line")
            << quoted << changed([](TExportOptions &o) { o.attrGroup = 2; }) << injected << 0;
        // The group is not written at all and reads back empty.
        QTest::newRow("quotes, group not written")
            << quoted << changed([](TExportOptions &o) { o.expGroup = false; }) << QString() << 0;
        // Without quotes nothing is counted, and a group ending in "tvg-logo=" must still read
        // back whole without filling the logo.
        QTest::newRow("equals sign at the end")
            << QByteArray("x tvg-logo=") << TExportOptions() << u"x tvg-logo="_s << 0;
    }

    void valuesCannotAddAttributes()
    {
        QFETCH(QByteArray, groupLine);
        QFETCH(TExportOptions, options);
        QFETCH(QString, group);
        QFETCH(int, changed);

        TestFiles files;
        const QString source
            = files.write("#EXTM3U\n#EXTINF:-1 tvg-id=\"a\",Канал\n#EXTGRP:" + groupLine + "\nhttp://a/1\n");
        TChannelTable table;
        QVERIFY(!ImportPlaylist(table, source, false, std::nullopt, TImportOptions()));
        // The count is taken from the imported table before anything is written.
        QCOMPARE(countQuotedValues(table, options), changed);

        const QString copy = files.path(u"copy.m3u"_s);
        QVERIFY(!WritePlaylist(copy, table, options, TextEncoding::Utf8));
        TChannelTable readBack;
        QVERIFY(!ImportPlaylist(readBack, copy, false, std::nullopt, TImportOptions()));
        // Reading the copy back must give the expected group, no logo, and the original tvg-id
        // untouched.
        QCOMPARE(readBack.GetValue(0, GridViewGroup), group);
        QCOMPARE(readBack.GetValue(0, GridViewLogo), QString());
        QCOMPARE(readBack.GetValue(0, GridViewTVG), u"a"_s);
    }

    void failedWriteKeepsTheFile_data()
    {
        QTest::addColumn<QString>("target"); // inside the test folder
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("protectedPath"); // must really be protected from this user
        QTest::newRow("parent is a regular file") << u"plain.txt/out.m3u"_s << false << QString();
        QTest::newRow("target is a folder") << u"folder"_s << false << QString();
        // A 254-character file name, for which a longer temporary name beside it cannot be made on
        // file systems limiting names to 255.
        QTest::newRow("no room for a temporary name") << QString(250, u'n') + u".m3u"_s << true << QString();
        QTest::newRow("write-protected folder") << u"locked/list.m3u"_s << true << u"locked"_s;
        QTest::newRow("write-protected file") << u"readonly.m3u"_s << true << u"readonly.m3u"_s;
    }

    void failedWriteKeepsTheFile()
    {
        QFETCH(QString, target);
        QFETCH(bool, exists);
        QFETCH(QString, protectedPath);
        QTemporaryDir dir;
        const QDir root(dir.path());
        // folder and locked exist for every row, and plain.txt is always created, so it can serve
        // as a parent that is not a folder.
        QVERIFY(root.mkdir(u"folder"_s) && root.mkdir(u"locked"_s));
        const QByteArray old("#EXTM3U\r\nold content\r\n");
        const QString fileName = root.filePath(target);
        QStringList created { root.filePath(u"plain.txt"_s) };
        if (exists)
            created.append(fileName);
        for (const QString &name : created) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        // Read-only file and a folder without write permission; locked keeps execute permission so
        // it can still be listed.
        QFile::setPermissions(root.filePath(u"readonly.m3u"_s), QFile::ReadOwner);
        QFile::setPermissions(root.filePath(u"locked"_s), QFile::ReadOwner | QFile::ExeOwner);
        // Restores write permission on exit so QTemporaryDir can delete the folder and its
        // contents.
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(
                root.filePath(u"locked"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        // Permissions do not bind every user, so the row is skipped when the protected path is
        // still writable.
        if (!protectedPath.isEmpty() && QFileInfo(root.filePath(protectedPath)).isWritable())
            QSKIP("this user may write there anyway");
        // Hidden entries and the contents of locked are included, so a leftover temporary file
        // shows up as a changed listing.
        const auto listing = [&] {
            return root.entryList(QDir::AllEntries | QDir::Hidden)
                + QDir(root.filePath(u"locked"_s)).entryList();
        };
        const QStringList before = listing();

        TChannelTable table;
        fill(table, { { { GridViewName, u"new"_s } } });
        const std::optional<FileError> error
            = WritePlaylist(fileName, table, TExportOptions(), TextEncoding::Utf8);
        QVERIFY(error);
        QCOMPARE(error->fileName, fileName);
        QVERIFY(!error->reason.isEmpty());
        // An existing target must still hold its old bytes after the failed write.
        if (exists)
            QCOMPARE(TestFiles::read(fileName), old);
        QCOMPARE(listing(), before);
    }

    void writeReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(u"list.m3u"_s);
        QFile old(fileName);
        // The old file is 10000 bytes, longer than the new playlist, so an exact byte match shows
        // none of its tail survives.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(QByteArray(10000, 'x')) == 10000);
        old.close();
        TChannelTable table;
        fill(table, { { { GridViewName, u"Канал"_s }, { GridViewAddr, u"http://x/1"_s } } });
        QVERIFY(!WritePlaylist(fileName, table, TExportOptions(), TextEncoding::Utf16LE));
        QCOMPARE(TestFiles::read(fileName), BuildPlaylist(table, TExportOptions(), TextEncoding::Utf16LE));
        // No temporary or backup file may be left beside the result.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"list.m3u"_s });
    }

    void blocksEqualOneString_data()
    {
        QTest::addColumn<int>("position");
        for (int position = 0; position < saveDialogEncodingCaptions().size(); ++position)
            QTest::addRow("%s", qPrintable(saveDialogEncodingCaptions().at(position))) << position;
    }

    void blocksEqualOneString()
    {
        QFETCH(int, position);
        const TextEncoding encoding = saveDialogEncoding(position);
        // Rows alternate between plain ASCII and Cyrillic at both line ends, so UTF-7 leaves and enters
        // base64 around block boundaries.
        TChannelTable table;
        // At roughly 40 characters per row this gives about four blocks of text; the check below
        // requires more than three, so writing crosses several block boundaries.
        const int rowCount = int(4 * playlistBlockChars / 40);
        qsizetype cyrillicRows = 0;
        for (int i = 0; i < rowCount; ++i) {
            const int record = table.AppendRecord();
            // Two of every three rows are Cyrillic (i % 3 != 0).
            const bool cyrillic = i % 3 != 0;
            cyrillicRows += cyrillic;
            table.SetValue(record, GridViewName, cyrillic ? u"Ж %1 канал"_s.arg(i) : u"channel %1"_s.arg(i));
            table.SetValue(record, GridViewAddr, u"udp://@239.0.%1.%2:1234"_s.arg(i / 256).arg(i % 256));
            table.SetValue(record, GridViewTvNum, QString::number(i));
        }
        QVERIFY(BuildPlaylistText(table, TExportOptions()).size() > 3 * playlistBlockChars);

        QTemporaryDir dir;
        const QString fileName = dir.filePath(u"big.m3u"_s);
        QVERIFY(!WritePlaylist(fileName, table, TExportOptions(), encoding));
        // The file, written block by block, must match the playlist built in one piece for every
        // encoding, including UTF-7 with its base64 state across blocks.
        QVERIFY(TestFiles::read(fileName) == BuildPlaylist(table, TExportOptions(), encoding));

        const EncodingLoss loss = countEncodingLoss(table, TExportOptions(), encoding);
        const bool asciiLoses = encoding == TextEncoding::Ascii;
        // In ASCII each Cyrillic row loses 6 characters, Ж plus the 5 of канал; digits and the
        // address are ASCII.
        QCOMPARE(loss.characters, asciiLoses ? 6 * cyrillicRows : 0);
        QCOMPARE(loss.rows, asciiLoses ? cyrillicRows : 0);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("position");
        // Position 2, ASCII, is left out because it cannot carry the fixture's text back
        // unchanged.
        for (int position : { 0, 1, 3, 4, 5 })
            QTest::addRow("%s", qPrintable(saveDialogEncodingCaptions().at(position))) << position;
    }

    void roundTrip()
    {
        QFETCH(int, position);
        const TextEncoding encoding = saveDialogEncoding(position);
        TImportOptions everything;
        everything.impOther = true;
        TChannelTable first;
        // The fixture is read as UTF-8 with impOther on, so unknown attributes are kept as well.
        QVERIFY(!ImportPlaylist(
            first, QFINDTESTDATA("data/writer/roundtrip.m3u"), false, TextEncoding::Utf8, everything));
        const QList<QStringList> cells = cellsOf(first);
        // Entry c of a row is column c + 1; each column must be filled in some row, so the round
        // trip covers all of them.
        for (int c = 0; c < ColumnCount - 1; ++c) {
            const bool used = std::any_of(
                cells.begin(), cells.end(), [c](const QStringList &row) { return !row.at(c).isEmpty(); });
            QVERIFY2(used, qPrintable(columnName(ColumnId(c + 1))));
        }

        // The fixture must yield a non-empty attribute list, so comparing lists after the round
        // trip checks something.
        QVERIFY(!first.listAttributes().isEmpty());

        QTemporaryDir dir;
        const QString fileName = dir.filePath(u"copy.m3u"_s);
        QVERIFY(!WritePlaylist(fileName, first, TExportOptions(), encoding));
        TChannelTable second;
        QVERIFY(!ImportPlaylist(second, fileName, false, encoding, everything));
        // Default export options must write everything needed for a second import to give
        // identical cells in the same order.
        QCOMPARE(cellsOf(second), cells);
        QCOMPARE(second.listAttributes(), first.listAttributes());
    }
};

QTEST_GUILESS_MAIN(TestM3uWriter)
#include "tst_m3uwriter.moc"
