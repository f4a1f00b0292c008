/*
 * Qt tests for the channel reference list. ChannelSets reads a channels.dat file of bar-separated
 * lines into entries with aliases, ChannelSetsRewriter uses it to overwrite fields of imported
 * channels, and channelSetsFileName picks which file to read. Most slots write a small text
 * through load and check the parsed entries, the malformed lines reported, lookups by name or
 * alias, or the sorted names. Others read fixed test data, import a playlist through the rewriter,
 * or build a temporary folder tree to check the search order.
 */
#include "model/channeltable.h"
#include "model/m3ureader.h"
#include "reflist/channelsets.h"
#include "reflist/channelsetsrewriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// name, group, logo, tvg, chnum: the entry's fields other than the aliases.
QStringList fieldsOf(const TChannelRec &entry)
{
    return { entry.name, entry.group, entry.logo, entry.tvg, entry.chnum };
}

QStringList namesOf(const ChannelSets &sets)
{
    QStringList names;
    for (const TChannelRec &entry : sets.chSets())
        names.append(entry.name);
    return names;
}

// The lookup as a scan from the top of the list, which the index must reproduce.
PChannelRec scanForChannel(const ChannelSets &sets, const QString &name)
{
    // Lower-cases the key and each name, and compares aliases without case. It takes the first
    // entry from the top that matches either way.
    const QString key = name.toLower();
    for (const TChannelRec &entry : sets.chSets()) {
        if (entry.name.toLower() == key || entry.aliases.contains(key, Qt::CaseInsensitive))
            return &entry;
    }
    return nullptr;
}

ImportedChannel channelOf(const QStringList &fields)
{
    // fields must hold at least five strings; they fill the channel in the same order that
    // fieldsOf reads them back.
    return { fields[0], fields[1], fields[2], fields[3], fields[4] };
}

QStringList fieldsOf(const ImportedChannel &channel)
{
    return { channel.name, channel.group, channel.logo, channel.tvg, channel.chnum };
}

// Sets the impReformat flag of each switch name in the list; absent names leave their flag off.
// The master impReformat switch is left at its default.
TImportOptions reformatOptions(const QStringList &subSwitches)
{
    TImportOptions options;
    options.impReformatName = subSwitches.contains(u"name"_s);
    options.impReformatGroup = subSwitches.contains(u"group"_s);
    options.impReformatLogo = subSwitches.contains(u"logo"_s);
    options.impReformatEPG = subSwitches.contains(u"epg"_s);
    options.impReformatCHNUM = subSwitches.contains(u"chnum"_s);
    return options;
}

} // namespace

class TestChannelSets : public QObject
{
    Q_OBJECT

private:
    // Loads the text, written as UTF-8, as channels.dat.
    ChannelSets load(const QString &text, ChannelSetsLoadResult *result = nullptr)
    {
        // Every call overwrites the same channels.dat in the test's shared folder, so nothing from
        // the previous row remains.
        const QString fileName = m_dir.filePath(u"channels.dat"_s);
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the test's channels.dat");
        // toUtf8 writes no byte order mark.
        file.write(text.toUtf8());
        file.close();
        ChannelSets sets;
        const ChannelSetsLoadResult loaded = sets.LoadChannelSets(fileName);
        // The result is optional, for tests that only need the entries.
        if (result)
            *result = loaded;
        return sets;
    }

    QTemporaryDir m_dir;

private Q_SLOTS:
    void fields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("aliases");

        // The first two fields are the name and the comma-separated aliases. Three fields then
        // give chnum, four add group before it, five add logo, and six add tvg. With more fields,
        // chnum takes the rest of the line, bars included, trimmed only at its ends.
        QTest::newRow("3 fields: the third is chnum")
            << u"A|b|Эфир"_s << QStringList { u"A"_s, {}, {}, {}, u"Эфир"_s } << QStringList { u"b"_s };
        QTest::newRow("4 fields") << u"A|b|g|5"_s << QStringList { u"A"_s, u"g"_s, {}, {}, u"5"_s }
                                  << QStringList { u"b"_s };
        QTest::newRow("5 fields") << u"A|b|g|l|5"_s << QStringList { u"A"_s, u"g"_s, u"l"_s, {}, u"5"_s }
                                  << QStringList { u"b"_s };
        QTest::newRow("6 fields") << u"A|b|g|l|t|5"_s
                                  << QStringList { u"A"_s, u"g"_s, u"l"_s, u"t"_s, u"5"_s }
                                  << QStringList { u"b"_s };
        QTest::newRow("8 fields: chnum keeps the rest with its bars")
            << u"A|b|g|l|t| 5 | x |y "_s << QStringList { u"A"_s, u"g"_s, u"l"_s, u"t"_s, u"5 | x |y"_s }
            << QStringList { u"b"_s };
        QTest::newRow("pieces trimmed, aliases lower-cased")
            << u"A|a1, a2 ,A3|Эфир|logo|id|5"_s
            << QStringList { u"A"_s, u"Эфир"_s, u"logo"_s, u"id"_s, u"5"_s }
            << QStringList { u"a1"_s, u"a2"_s, u"a3"_s };
        // Empty aliases between commas are kept as empty strings, so ,x,,y, yields an empty alias,
        // x, another empty one and y. Only the blank piece after the last comma is dropped.
        QTest::newRow("every comma closes an alias, the last only when not empty")
            << u"A|,x,,y,|5"_s << QStringList { u"A"_s, {}, {}, {}, u"5"_s }
            << QStringList { {}, u"x"_s, {}, u"y"_s };
        QTest::newRow("blank last alias dropped")
            << u"A|x,  |5"_s << QStringList { u"A"_s, {}, {}, {}, u"5"_s } << QStringList { u"x"_s };
        QTest::newRow("no aliases") << u"A||5"_s << QStringList { u"A"_s, {}, {}, {}, u"5"_s }
                                    << QStringList {};
        QTest::newRow("Cyrillic and Latin aliases lower-cased, name keeps its case")
            << u"Первый|ПЕРВЫЙ Канал, ORT|1"_s << QStringList { u"Первый"_s, {}, {}, {}, u"1"_s }
            << QStringList { u"первый канал"_s, u"ort"_s };
        // Trimming removes control characters at both ends of each piece but keeps the no-break
        // space.
        QTest::newRow("control characters trimmed, no-break space kept")
            << u"\t\u0001 A\u00A0 \u0002|b\u001f|\u0003 5"_s
            << QStringList { u"A\u00A0"_s, {}, {}, {}, u"5"_s } << QStringList { u"b"_s };
        QTest::newRow("empty name") << u"|x|1"_s << QStringList { {}, {}, {}, {}, u"1"_s }
                                    << QStringList { u"x"_s };
    }

    void fields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, aliases);

        ChannelSetsLoadResult result;
        const ChannelSets sets = load(line, &result);
        QVERIFY(result.badLines.isEmpty());
        QVERIFY(!result.error);
        QCOMPARE(sets.chSets().size(), 1);
        QCOMPARE(fieldsOf(sets.chSets().first()), fields);
        QCOMPARE(sets.chSets().first().aliases, aliases);
    }

    void skippedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("badLines");
        QTest::addColumn<QStringList>("names");

        // A line with fewer than two bars is reported, trimmed, and gives no entry.
        QTest::newRow("no bar") << u"  Первый канал  "_s << QStringList { u"Первый канал"_s }
                                << QStringList {};
        QTest::newRow("one bar") << u"A|b"_s << QStringList { u"A|b"_s } << QStringList {};
        // A semicolon after leading blanks marks a comment, which is neither an entry nor a
        // malformed line.
        QTest::newRow("comment after blanks") << u"  ; A|b|c"_s << QStringList {} << QStringList {};
        QTest::newRow("empty and blank lines") << u"\n   \r\n\t\n"_s << QStringList {} << QStringList {};
        // CRLF and LF lines are split alike. The repeated A|b is reported each time, in file
        // order, while the comment and the empty line are dropped.
        QTest::newRow("each malformed line once, in file order")
            << u"A|b\r\nB|x|1\n;c|d\nC\n\nD||2\nA|b\n"_s << QStringList { u"A|b"_s, u"C"_s, u"A|b"_s }
            << QStringList { u"B"_s, u"D"_s };
    }

    void skippedLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, badLines);
        QFETCH(QStringList, names);

        ChannelSetsLoadResult result;
        const ChannelSets sets = load(text, &result);
        QCOMPARE(result.badLines, badLines);
        QCOMPARE(namesOf(sets), names);
    }

    void badLineWarning_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << u"A|b"_s << u"A|b"_s;
        // Control characters, including C0, DEL and C1, appear as \x followed by two upper-case
        // hex digits, so the escape and bell sequence arrives as plain text.
        QTest::newRow("control characters")
            << u"\x1b]0;x\x07"_s + u"A\x7f\x9b|b"_s << u"\\x1B]0;x\\x07A\\x7F\\x9B|b"_s;
    }

    // The line is shown as text: a control character in it reaches neither a terminal nor a message box.
    void badLineWarning()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QCOMPARE(badChannelLineWarning(line),
            u"Строка настроек каналов:\r\n"_s + shown
                + u"\r\nимеет некорректный формат и будет пропущена..."_s);
    }

    void decodesByDetection_data()
    {
        QTest::addColumn<QString>("fileName");
        // Both files hold the same entry in different encodings, and loading must give the same
        // fields from either.
        QTest::newRow("Windows-1251 without a mark") << QFINDTESTDATA("data/reflist/cp1251.dat");
        QTest::newRow("UTF-16LE with a mark") << QFINDTESTDATA("data/reflist/utf16le.dat");
    }

    void decodesByDetection()
    {
        QFETCH(QString, fileName);
        QVERIFY(!fileName.isEmpty());

        ChannelSets sets;
        const ChannelSetsLoadResult result = sets.LoadChannelSets(fileName);
        QVERIFY(!result.error);
        QVERIFY(result.badLines.isEmpty());
        QCOMPARE(sets.chSets().size(), 1);
        QCOMPARE(fieldsOf(sets.chSets().first()),
            (QStringList { u"Первый"_s, u"Эфир"_s, u"first.png"_s, u"1tv"_s, u"1"_s }));
        QCOMPARE(sets.chSets().first().aliases, (QStringList { u"первый канал"_s, u"орт"_s }));
    }

    void missingOrUnreadable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("reported");

        // A missing file gives no error, while a path that exists but cannot be read as a file
        // gives an error that names it.
        QTest::newRow("missing") << u"missing"_s << false;
        QTest::newRow("a folder named like the file") << u"folder"_s << true;
        QTest::newRow("no read permission") << u"no permission"_s << true;
        QTest::newRow("a device") << u"device"_s << true;
    }

    void missingOrUnreadable()
    {
        QFETCH(QString, kind);
        QFETCH(bool, reported);

        QTemporaryDir dir;
        const QString fileName = dir.filePath(u"channels.dat"_s);
        if (kind == u"folder")
            QVERIFY(QDir(dir.path()).mkdir(u"channels.dat"_s));
        // A symbolic link to /dev/zero puts a device at the path, on systems that have one.
        if (kind == u"device")
            QVERIFY(QFile::link(u"/dev/zero"_s, fileName));
        if (kind == u"no permission") {
            QVERIFY(QFile::copy(QFINDTESTDATA("data/reflist/lookup.dat"), fileName));
            QVERIFY(QFile::setPermissions(fileName, QFileDevice::WriteOwner));
            QFile probe(fileName);
            // Some users, such as root, can open the file anyway, so this case cannot be tested
            // for them.
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this user reads files without read permission");
        }

        ChannelSets sets;
        // A filled list is loaded first, so the failed load below must visibly empty it, including
        // the sorted names and the lookup.
        sets.LoadChannelSets(QFINDTESTDATA("data/reflist/lookup.dat"));
        QVERIFY(!sets.chSets().isEmpty());
        const ChannelSetsLoadResult result = sets.LoadChannelSets(fileName);
        QVERIFY(sets.chSets().isEmpty());
        QVERIFY(sets.sortedNames().isEmpty());
        QVERIFY(!sets.FindChannel(u"Первый"_s));
        QVERIFY(result.badLines.isEmpty());
        QCOMPARE(result.error.has_value(), reported);
        if (reported) {
            QCOMPARE(result.error->fileName, fileName);
            QVERIFY(!result.error->reason.isEmpty());
        }
    }

    void findChannel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("found"); // entry index, -1 for none

        QTest::newRow("Cyrillic name, other case") << u"Первый||1"_s << u"ПЕРВЫЙ"_s << 0;
        QTest::newRow("Latin name, other case") << u"Discovery||1"_s << u"dIsCoVeRy"_s << 0;
        QTest::newRow("Ё folds like other letters") << u"Ёлки||1"_s << u"ёЛКИ"_s << 0;
        QTest::newRow("alias, other case") << u"Россия 1|россия, РТР|1"_s << u"Ртр"_s << 0;
        // Entries are tried from the top, and the first one whose name or alias matches wins. So
        // Первый HD, with the alias первый, beats the later entry named Первый.
        QTest::newRow("earlier alias beats later name")
            << u"Первый HD|первый|1\nПервый||2"_s << u"Первый"_s << 0;
        QTest::newRow("duplicate names give the first") << u"НТВ||1\nНТВ|x|2"_s << u"нтв"_s << 0;
        QTest::newRow("later entry when only it matches") << u"А|б|1\nВ|г|2"_s << u"Г"_s << 1;
        QTest::newRow("key not trimmed") << u"Первый||1"_s << u"Первый "_s << -1;
        QTest::newRow("inner spaces count") << u"Россия 1||1"_s << u"Россия  1"_s << -1;
        QTest::newRow("part of an alias is no match") << u"А|первый канал|1"_s << u"первый"_s << -1;
        // An empty key finds whichever entry comes first with an empty name or an empty alias.
        QTest::newRow("empty key, empty name") << u"А|а|1\n|x|2"_s << QString() << 1;
        QTest::newRow("empty key, empty alias") << u"А|,б|1\n|x|2"_s << QString() << 0;
        QTest::newRow("empty key, nothing empty") << u"А|б|1"_s << QString() << -1;
    }

    void findChannel()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(int, found);

        const ChannelSets sets = load(text);
        const PChannelRec entry = sets.FindChannel(key);
        // The index is the entry's distance from the start of chSets, so FindChannel must return a
        // pointer into that list's storage.
        QCOMPARE(entry ? int(entry - sets.chSets().constData()) : -1, found);
    }

    void findChannelAgreesWithScan()
    {
        ChannelSets sets;
        QVERIFY(!sets.LoadChannelSets(QFINDTESTDATA("data/reflist/lookup.dat")).error);
        // Keys include the empty key, a name absent from the list, and every name and alias both
        // as written and upper-cased. This checks each kind of hit and miss against the scan.
        QStringList keys { QString(), u"нет такого"_s };
        for (const TChannelRec &entry : sets.chSets()) {
            keys << entry.name << entry.name.toUpper() << entry.aliases;
            for (const QString &alias : entry.aliases)
                keys << alias.toUpper();
        }
        for (const QString &key : std::as_const(keys))
            QVERIFY2(sets.FindChannel(key) == scanForChannel(sets, key), qPrintable(key));
    }

    void containsName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("contained");

        QTest::newRow("other case") << u"Первый||1"_s << u"пЕРВЫЙ"_s << true;
        // containsName looks only at names, without case and without trimming; an empty list
        // contains nothing, not even the empty name.
        QTest::newRow("an alias is not a name") << u"Первый|орт|1"_s << u"орт"_s << false;
        QTest::newRow("not trimmed") << u"Первый||1"_s << u"Первый "_s << false;
        QTest::newRow("empty list, empty name") << QString() << QString() << false;
        QTest::newRow("entry with an empty name") << u"|x|1"_s << QString() << true;
    }

    void containsName()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(bool, contained);

        QCOMPARE(load(text).containsName(name), contained);
    }

    void sortedNames()
    {
        // Expected order: Cyrillic before Latin, and Ё between Е and Ж. Duplicates are kept, and
        // among names equal without case the capital comes first (A, A, a).
        const ChannelSets sets = load(u"Яуза||1\nb||2\nЁлки||3\nA||4\nа||5\nЕда||6\nA||7\na||8\nЖара||9"_s);
        QCOMPARE(sets.sortedNames(),
            (QStringList {
                u"а"_s, u"Еда"_s, u"Ёлки"_s, u"Жара"_s, u"Яуза"_s, u"A"_s, u"A"_s, u"a"_s, u"b"_s }));
    }

    void rewrite_data()
    {
        QTest::addColumn<QStringList>("subSwitches");
        QTest::addColumn<QStringList>("channel");
        QTest::addColumn<QStringList>("expected");

        // ОРТ is found through the alias орт of the first entry, and each sub-switch copies one
        // field of that entry over the imported value.
        const QStringList imported { u"ОРТ"_s, u"g"_s, u"l"_s, u"t"_s, u"n"_s };
        const QStringList all { u"name"_s, u"group"_s, u"logo"_s, u"epg"_s, u"chnum"_s };
        QTest::newRow("all on, found by alias")
            << all << imported << QStringList { u"Первый"_s, u"Эфир"_s, u"first.png"_s, u"1tv"_s, u"1"_s };
        QTest::newRow("name only") << QStringList { u"name"_s } << imported
                                   << QStringList { u"Первый"_s, u"g"_s, u"l"_s, u"t"_s, u"n"_s };
        QTest::newRow("group only") << QStringList { u"group"_s } << imported
                                    << QStringList { u"ОРТ"_s, u"Эфир"_s, u"l"_s, u"t"_s, u"n"_s };
        QTest::newRow("logo only") << QStringList { u"logo"_s } << imported
                                   << QStringList { u"ОРТ"_s, u"g"_s, u"first.png"_s, u"t"_s, u"n"_s };
        QTest::newRow("EPG only") << QStringList { u"epg"_s } << imported
                                  << QStringList { u"ОРТ"_s, u"g"_s, u"l"_s, u"1tv"_s, u"n"_s };
        QTest::newRow("channel number only") << QStringList { u"chnum"_s } << imported
                                             << QStringList { u"ОРТ"_s, u"g"_s, u"l"_s, u"t"_s, u"1"_s };
        // Пустой has an empty group and logo, and these empty values overwrite the imported ones
        // rather than being skipped.
        QTest::newRow("empty fields of the entry empty the values")
            << QStringList { u"group"_s, u"logo"_s }
            << QStringList { u"Пустой"_s, u"g"_s, u"l"_s, u"t"_s, u"n"_s }
            << QStringList { u"Пустой"_s, {}, {}, u"t"_s, u"n"_s };
        QTest::newRow("every sub-switch off") << QStringList {} << imported << imported;
        // A channel absent from the list is left as it came.
        QTest::newRow("not found") << all << QStringList { u"Другой"_s, u"g"_s, u"l"_s, u"t"_s, u"n"_s }
                                   << QStringList { u"Другой"_s, u"g"_s, u"l"_s, u"t"_s, u"n"_s };
    }

    void rewrite()
    {
        QFETCH(QStringList, subSwitches);
        QFETCH(QStringList, channel);
        QFETCH(QStringList, expected);

        const ChannelSets sets = load(u"Первый|орт|Эфир|first.png|1tv|1\nПустой||||"_s);
        ImportedChannel imported = channelOf(channel);
        // The rewriter reads the loaded sets and changes the imported channel in place.
        ChannelSetsRewriter(sets).rewrite(imported, reformatOptions(subSwitches));
        QCOMPARE(fieldsOf(imported), expected);
    }

    void importRewritesBeforeGroupLine_data()
    {
        QTest::addColumn<bool>("reformat");
        QTest::addColumn<QList<QStringList>>("rows"); // name, group, logo, tvg, channel number

        // The third channel is not in the list and comes through the same whether rewriting is on
        // or off.
        QTest::newRow("rewrite on")
            << true
            << QList<QStringList> { { u"Первый"_s, u"Эфир"_s, u"first.png"_s, u"1tv"_s, u"1"_s },
                   { u"Россия 1"_s, u"Моя группа"_s, u"r1.png"_s, u"russia"_s, u"2"_s },
                   { u"Неизвестный"_s, u"Разное"_s, u"keep.png"_s, {}, {} } };
        QTest::newRow("rewrite off") << false
                                     << QList<QStringList> { { u"ПЕРВЫЙ КАНАЛ"_s, u"Разное"_s, u"old.png"_s,
                                                                 u"old"_s, u"99"_s },
                                            { u"россия"_s, u"Моя группа"_s, {}, {}, {} },
                                            { u"Неизвестный"_s, u"Разное"_s, u"keep.png"_s, {}, {} } };
    }

    void importRewritesBeforeGroupLine()
    {
        QFETCH(bool, reformat);
        QFETCH(QList<QStringList>, rows);

        ChannelSets sets;
        // The list must load without error, or the rows would be checked against an empty list.
        QVERIFY(!sets.LoadChannelSets(QFINDTESTDATA("data/reflist/import.dat")).error);
        TImportOptions options;
        options.impReformat = reformat;
        TChannelTable table;
        const ChannelSetsRewriter rewriter(sets);
        QVERIFY(!ImportPlaylist(
            table, QFINDTESTDATA("data/reflist/import.m3u"), false, std::nullopt, options, &rewriter));

        QList<QStringList> imported;
        // Reads the five columns of every record, in record order, to match the rows of the data
        // function.
        for (int record = 0; record < table.RecordCount(); ++record) {
            imported.append({ table.GetValue(record, GridViewName), table.GetValue(record, GridViewGroup),
                table.GetValue(record, GridViewLogo), table.GetValue(record, GridViewTVG),
                table.GetValue(record, GridViewTvNum) });
        }
        QCOMPARE(imported, rows);
    }

    void fileLocation_data()
    {
        // Where a channels.dat lies ("bin/" marks a folder of that name), and the one chosen.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("chosen");

        // Search order: beside the executable, then the user's folder, then each data folder in
        // the order given. When no file exists anywhere, the user's path is returned.
        QTest::newRow("file beside the executable")
            << QStringList { u"bin"_s, u"config"_s, u"data1"_s } << u"bin"_s;
        // Anything named channels.dat beside the executable counts, even a folder.
        QTest::newRow("folder of that name beside the executable")
            << QStringList { u"bin/"_s, u"config"_s } << u"bin"_s;
        QTest::newRow("the user's before the data folders")
            << QStringList { u"config"_s, u"data1"_s, u"data2"_s } << u"config"_s;
        QTest::newRow("the first data folder that has one") << QStringList { u"data2"_s } << u"data2"_s;
        QTest::newRow("data folders in their order") << QStringList { u"data1"_s, u"data2"_s } << u"data1"_s;
        QTest::newRow("nowhere: the user's") << QStringList {} << u"config"_s;
    }

    void fileLocation()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, chosen);

        QTemporaryDir dir;
        const QDir root(dir.path());
        for (const QString &folder : { u"bin"_s, u"config"_s, u"data1"_s, u"data2"_s })
            QVERIFY(root.mkdir(folder));
        for (const QString &place : present) {
            // Places without the slash get a copy of lookup.dat as a real file.
            if (place.endsWith(u'/'))
                QVERIFY(QDir(root.filePath(place)).mkdir(u"channels.dat"_s));
            else
                QVERIFY(QFile::copy(
                    QFINDTESTDATA("data/reflist/lookup.dat"), root.filePath(place + u"/channels.dat"_s)));
        }

        // The arguments are the executable's folder, the user's configuration folder and the list
        // of data folders; the result is a full file path.
        QCOMPARE(channelSetsFileName(root.filePath(u"bin"_s), root.filePath(u"config"_s),
                     { root.filePath(u"data1"_s), root.filePath(u"data2"_s) }),
            root.filePath(chosen + u"/channels.dat"_s));
    }
};

QTEST_GUILESS_MAIN(TestChannelSets)
#include "tst_channelsets.moc"
