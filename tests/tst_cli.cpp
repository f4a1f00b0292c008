#include "cli/clioptions.h"
#include "cli/tsvtable.h"
#include "model/channeltable.h"
#include "support/programrun.h"
#include "support/testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

ProgramRun runCli(const QStringList &arguments)
{
    return runProgram(QStringLiteral(KANALEYA_CLI), arguments);
}

QString fixture(const QString &name)
{
    return QStringLiteral(TESTDATA_DIR "/reader/") + name;
}

const QString header
    = u"Группа\tНазвание\tАдрес\tЛого\ttvg-name\ttvg-shift\taspect-ratio\tlang\tlang-idx\tpin\t"
      u"volume\tmono\ttv-number\tvlcopt\n"_s;

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsTheTable()
    {
        const ProgramRun run = runCli({ fixture(u"cyrillic-cp1251.m3u"_s), fixture(u"escapes.m3u"_s) });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out,
            header
                + u"Новости\tПервый канал\tudp://@239.1.1.1:1234\t\tperviy\t\t\t\t\t\t\t\t\t\n"
                  u"Кино\tДом кино HD\thttp://example.net/kino\t\t\t\t\t\t\t\t\t\t\t\n"
                  u"a\\tb\tback\\\\slash\thttp://x/1\t\t\t\t\t\t\t\t\t\t\tsplit\n"_s);
    }

    void importSwitchesAndEncoding()
    {
        const ProgramRun run = runCli(
            { u"--import-off"_s, u"group,epg"_s, u"--encoding=ansi"_s, fixture(u"cyrillic-cp1251.m3u"_s) });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(
            run.out.split(u'\n').value(1), u"\tПервый канал\tudp://@239.1.1.1:1234\t\t\t\t\t\t\t\t\t\t\t"_s);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QStringList { u"/nonexistent/list.m3u"_s } << 1 << u"list.m3u"_s;
        QTest::newRow("no playlist") << QStringList {} << 2 << u"не указан ни один плейлист"_s;
        QTest::newRow("unknown option")
            << QStringList { u"--frobnicate"_s, u"a.m3u"_s } << 2 << u"--frobnicate"_s;
        QTest::newRow("unknown encoding")
            << QStringList { u"--encoding"_s, u"koi8"_s, u"a.m3u"_s } << 2 << u"koi8"_s;
        QTest::newRow("unknown key") << QStringList { u"--import-off"_s, u"logo,colour"_s, u"a.m3u"_s } << 2
                                     << u"colour"_s;
        QTest::newRow("value missing") << QStringList { u"a.m3u"_s, u"--encoding"_s } << 2 << u"--encoding"_s;
        QTest::newRow("name outside the list")
            << QStringList { u"--attr"_s, u"epg=tvg-logo"_s, u"a.m3u"_s } << 2 << u"tvg-id, tvg-name"_s;
        QTest::newRow("attribute without a list")
            << QStringList { u"--attr=volume=v"_s, u"a.m3u"_s } << 2 << u"volume=v"_s;
        QTest::newRow("unknown sort column")
            << QStringList { u"--sort"_s, u"name,colour:desc"_s, u"a.m3u"_s } << 2 << u"colour"_s;
        QTest::newRow("unknown reformat key")
            << QStringList { u"--reformat"_s, u"name,tvg"_s, u"a.m3u"_s } << 2 << u"tvg"_s;
        QTest::newRow("unknown output encoding")
            << QStringList { u"--output-encoding"_s, u"auto"_s, u"a.m3u"_s } << 2 << u"auto"_s;
        QTest::newRow("flag with a value")
            << QStringList { u"--dedupe=1"_s, u"a.m3u"_s } << 2 << u"--dedupe"_s;
        QTest::newRow("missing reference list")
            << QStringList { u"--reference"_s, u"/nonexistent/channels.dat"_s, fixture(u"escapes.m3u"_s) }
            << 1 << u"channels.dat"_s;
        QTest::newRow("output cannot be written") << QStringList { u"-o"_s, u"/nonexistent/out.m3u"_s,
            fixture(u"escapes.m3u"_s) } << 1 << u"Не удалось записать файл «/nonexistent/out.m3u»"_s;
    }

    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const ProgramRun run = runCli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.startsWith(u"kanaleya-cli: "_s), qPrintable(run.err));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }

    void help()
    {
        const ProgramRun run = runCli({ u"--help"_s });
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith(u"Использование: kanaleya-cli"_s));
    }

    // The whole road: reference list, rewrite, duplicates, sorting, export names and switches.
    void convertsToM3u()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(u"out.m3u"_s);
        const ProgramRun run = runCli({ u"--reference"_s, fixture(u"channels.dat"_s), u"--reformat"_s,
            u"name,chnum"_s, u"--dedupe"_s, u"--sort"_s, u"address:desc"_s, u"--attr"_s, u"group=group"_s,
            u"--export-off"_s, u"logo"_s, u"--export-empty"_s, u"--output-encoding"_s, u"utf-16le"_s, u"-o"_s,
            out, fixture(u"convert.m3u"_s) });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err,
            u"kanaleya-cli: Строка настроек каналов: без разделителей имеет некорректный формат и "
            u"будет пропущена...\nkanaleya-cli: Удалено дублей: 1\n"_s);
        const QByteArray bytes = TestFiles::read(out);
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        const QString empty
            = u" tvg-id=\"\" tvg-shift=\"\" ratio=\"\" lang=\"\" lang_idx=\"\" pincode=\"\" volume=\"\" mono=\"\""_s;
        QCOMPARE(
            QStringView(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2),
            u"#EXTM3U\r\n"
            u"#EXTINF:-1 group=\"Новости\""_s
                + empty
                + u" tv-number=\"1\",Первый канал\r\n"
                  u"#EXTVLCOPT:\r\nudp://@239.1.1.10:1234\r\n"
                  u"#EXTINF:-1 group=\"Кино\""_s
                + empty
                + u" tv-number=\"\",Дом кино\r\n"
                  u"#EXTVLCOPT:\r\nudp://@239.1.1.9:1234\r\n"_s);
    }

    void warnsOfLostCharacters()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(u"out.m3u"_s);
        const ProgramRun run
            = runCli({ u"--output-encoding=ascii"_s, u"-o"_s, out, fixture(u"cyrillic-utf8.m3u"_s) });
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(u"символов: 29 (записей: 2)"_s), qPrintable(run.err));
        QVERIFY(TestFiles::read(out).contains(
            "#EXTINF:-1 group-title=\"???????\" tvg-id=\"perviy\",?????? ?????\r\n"));
    }

    // Cells set by other means than reading may hold line breaks; one row stays one line.
    void escapesLineBreaks()
    {
        TChannelTable table;
        table.SetValue(table.AppendRecord(), GridViewVlcOpt, u"a\r\nb"_s);
        QByteArray tsv;
        writeTsv(table, [&tsv](const QByteArray &bytes) { tsv += bytes; });
        QCOMPARE(QString::fromUtf8(tsv), header + u"\t\t\t\t\t\t\t\t\t\t\t\t\ta\\r\\nb\n"_s);
    }

    // "--" ends the options, so a playlist may be named like one.
    void optionsEnd()
    {
        const CliParseResult parsed = parseCliArguments({ u"--"_s, u"--odd.m3u"_s });
        QVERIFY(parsed.error.isEmpty());
        QCOMPARE(parsed.options.playlists, QStringList { u"--odd.m3u"_s });
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
