/*
 * Runs the built command-line program as a child process and checks its exit code, standard error
 * and standard output against fixtures and small playlists written per test. Every run goes
 * through runCli, which passes the arguments and standard input to runProgram. Before the start, a
 * test may change the child: point its output at a full device, close the descriptor, or cap file
 * sizes with limitFileSize. Success exits with 0, unreadable or unwritable files with 1, and
 * rejected command lines with 2; errors start with the program name. A few tests call
 * parseCliArguments and writeTsv in-process instead.
 */
#include "cli/clioptions.h"
#include "cli/tsvtable.h"
#include "model/channeltable.h"
#include "support/programrun.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// Runs the program with input on its standard input; setUp(process) may redirect its output or limit
// it before it starts.
ProgramRun runCli(const QStringList &arguments, const QByteArray &input = {},
    const std::function<void(QProcess &)> &setUp = {})
{
    // The child inherits this process's environment unchanged.
    return runProgram(
        QStringLiteral(KANALEYA_CLI), arguments, QProcessEnvironment::systemEnvironment(), input, setUp);
}

// Files may grow to no more than limit bytes: a longer write is cut short, then fails.
void limitFileSize(QProcess &process, rlim_t limit)
{
    // The modifier runs in the child between fork and exec, so the limit binds only the program;
    // the soft and hard limits are set alike.
    process.setChildProcessModifier([limit] {
        const struct rlimit size = { limit, limit };
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::signal(SIGXFSZ, SIG_IGN);
    });
}

// Each of the 100 entries takes about 30 bytes, about 3 KB in all, well past the 1000-byte limit
// used in shortWriteKeepsTheFile.
QByteArray bigPlaylist()
{
    QByteArray bytes("#EXTM3U\n");
    for (int i = 0; i < 100; ++i)
        bytes += "#EXTINF:-1,Channel " + QByteArray::number(i) + "\nhttp://x/" + QByteArray::number(i) + '\n';
    return bytes;
}

QString fixture(const QString &name)
{
    // TESTDATA_DIR is joined at compile time with the reader fixtures folder.
    return QStringLiteral(TESTDATA_DIR "/reader/") + name;
}

// The expected first line of table output: fourteen tab-separated column titles ending in a
// newline.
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
        // Both files' channels follow a single header in file order, and the Cyrillic fixture is
        // decoded without any encoding option.
        const ProgramRun run = runCli({ fixture(u"cyrillic-cp1251.m3u"_s), fixture(u"escapes.m3u"_s) });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        // Tabs and backslashes inside cells come out as \t and \\, so each row stays on one line
        // with fourteen fields.
        QCOMPARE(run.out,
            header
                + u"Новости\tПервый канал\tudp://@239.1.1.1:1234\t\tperviy\t\t\t\t\t\t\t\t\t\n"
                  u"Кино\tДом кино HD\thttp://example.net/kino\t\t\t\t\t\t\t\t\t\t\t\n"
                  u"a\\tb\tback\\\\slash\thttp://x/1\t\t\t\t\t\t\t\t\t\t\tsplit\n"_s);
    }

    void importSwitchesAndEncoding()
    {
        // Compared with printsTheTable, switching off group and epg empties both the group cell
        // and the tvg-name cell of the first row.
        const ProgramRun run = runCli(
            { u"--import-off"_s, u"group,epg"_s, u"--encoding=ansi"_s, fixture(u"cyrillic-cp1251.m3u"_s) });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(
            run.out.split(u'\n').value(1), u"\tПервый канал\tudp://@239.1.1.1:1234\t\t\t\t\t\t\t\t\t\t\t"_s);
    }

    void failures_data()
    {
        // Each row gives the arguments, the expected exit code and a fragment that the error text
        // must contain.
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
        // An option given last with no value is named in the message.
        QTest::newRow("value missing") << QStringList { u"a.m3u"_s, u"--encoding"_s } << 2 << u"--encoding"_s;
        QTest::newRow("name outside the list")
            << QStringList { u"--attr"_s, u"epg=tvg-logo"_s, u"a.m3u"_s } << 2 << u"tvg-id, tvg-name"_s;
        QTest::newRow("attribute without a list")
            << QStringList { u"--attr=volume=v"_s, u"a.m3u"_s } << 2 << u"volume=v"_s;
        QTest::newRow("unknown sort column")
            << QStringList { u"--sort"_s, u"name,colour:desc"_s, u"a.m3u"_s } << 2 << u"colour"_s;
        QTest::newRow("--set without a text")
            << QStringList { u"--set=group"_s, u"a.m3u"_s } << 2 << u"--set"_s;
        QTest::newRow("--set of an unknown column")
            << QStringList { u"--set"_s, u"colour=red"_s, u"a.m3u"_s } << 2 << u"colour=red"_s;
        QTest::newRow("unknown reformat key")
            << QStringList { u"--reformat"_s, u"name,tvg"_s, u"a.m3u"_s } << 2 << u"tvg"_s;
        QTest::newRow("unknown output encoding")
            << QStringList { u"--output-encoding"_s, u"auto"_s, u"a.m3u"_s } << 2 << u"auto"_s;
        // --dedupe takes no value, so the = form is rejected.
        QTest::newRow("flag with a value")
            << QStringList { u"--dedupe=1"_s, u"a.m3u"_s } << 2 << u"--dedupe"_s;
        QTest::newRow("other content is not an attribute to switch off when reading")
            << QStringList { u"--import-off"_s, u"logo,other"_s, u"a.m3u"_s } << 2
            << u"неизвестный ключ: other"_s;
        QTest::newRow("--keep-other with a value")
            << QStringList { u"--keep-other=yes"_s, u"a.m3u"_s } << 2 << u"--keep-other"_s;
        QTest::newRow("broken expression") << QStringList { u"--replace"_s, u"(ab"_s, u"x"_s, u"--regex"_s,
            u"a.m3u"_s } << 2 << u"(позиция 4)"_s;
        QTest::newRow("replacement naming a missing group") << QStringList { u"--replace"_s, u"(a)"_s,
            u"\\2"_s, u"--regex"_s, u"a.m3u"_s } << 2 << u"нет группы 2"_s;
        // --regex qualifies a --replace that comes before it, so standing first is an error.
        QTest::newRow("switch before its --replace")
            << QStringList { u"--regex"_s, u"--replace"_s, u"a"_s, u"b"_s, u"a.m3u"_s } << 2 << u"--regex"_s;
        QTest::newRow("replace text missing")
            << QStringList { u"a.m3u"_s, u"--replace"_s, u"a"_s } << 2 << u"--replace"_s;
        QTest::newRow("missing reference list")
            << QStringList { u"--reference"_s, u"/nonexistent/channels.dat"_s, fixture(u"escapes.m3u"_s) }
            << 1 << u"channels.dat"_s;
        QTest::newRow("output cannot be written") << QStringList { u"-o"_s, u"/nonexistent/out.m3u"_s,
            fixture(u"escapes.m3u"_s) } << 1 << u"Не удалось записать файл «/nonexistent/out.m3u»"_s;
        // Writing to /dev/full fails for lack of space, and the system's reason follows the file
        // name on a second line.
        QTest::newRow("output onto a full device")
            << QStringList { u"-o"_s, u"/dev/full"_s, fixture(u"escapes.m3u"_s) } << 1
            << u"Не удалось записать файл «/dev/full»:\nНет свободного места на устройстве"_s;
        // Devices are refused as input because they are not regular files.
        QTest::newRow("device as a playlist")
            << QStringList { u"/dev/zero"_s } << 1
            << u"Не удалось прочитать файл «/dev/zero»:\nЭто не обычный файл"_s;
        QTest::newRow("device as the reference list")
            << QStringList { u"--reference"_s, u"/dev/zero"_s, fixture(u"escapes.m3u"_s) } << 1
            << u"Не удалось прочитать файл «/dev/zero»:\nЭто не обычный файл"_s;
        // Control characters in names appear as \x escapes, so no escape sequence reaches the
        // terminal.
        QTest::newRow("control characters in a file name")
            << QStringList { u"/nonexistent/\x1b[2J\x9b.m3u"_s } << 1
            << u"«/nonexistent/\\x1B[2J\\x9B.m3u»"_s;
        // The value lacks double quotes; the message quotes the expression and puts a caret under
        // character 10, counted from 1, after the two-space indent.
        QTest::newRow("a filter that does not read")
            << QStringList { u"--filter"_s, u"Группа = Спорт"_s, u"a.m3u"_s } << 2
            << u"kanaleya-cli: --filter: позиция 10: ожидается значение в двойных кавычках\n"
               u"  Группа = Спорт\n"
               u"           ^\n"_s;
        // The playlist given as a filter file is not XML, which fails the run with 1.
        QTest::newRow("a filter file that is no filter")
            << QStringList { u"--filter-file"_s, fixture(u"escapes.m3u"_s), fixture(u"escapes.m3u"_s) } << 1
            << u"Не удаётся создать фильтр из источника «%1»:\nэто не правильный XML"_s.arg(
                   fixture(u"escapes.m3u"_s));
        QTest::newRow("a missing filter file")
            << QStringList { u"--filter-file=/nonexistent/f.flt"_s, fixture(u"escapes.m3u"_s) } << 1
            << u"Не удаётся создать фильтр из источника «/nonexistent/f.flt»"_s;
        QTest::newRow("control characters in an option")
            << QStringList { u"--\x1b]0;title\x07"_s, u"a.m3u"_s } << 2 << u"--\\x1B]0;title\\x07"_s;
    }

    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const ProgramRun run = runCli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Each failure message starts with the program name.
        QVERIFY2(run.err.startsWith(u"kanaleya-cli: "_s), qPrintable(run.err));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // No raw escape byte may reach standard error.
        QVERIFY(!run.err.contains(u'\x1b'));
        // Nothing goes to standard output on failure.
        QCOMPARE(run.out, QString());
    }

    // The filter runs after the duplicate check and before sorting; every --filter and --filter-file must
    // let a row through; only the rows let through are written.
    void filters()
    {
        TestFiles files;
        const QString playlist = files.write("#EXTINF:-1 group-title=\"Кино\",Фильм HD\nhttp://x/1\n"
                                             "#EXTINF:-1 group-title=\"Спорт\",Матч HD\nhttp://x/1\n"
                                             "#EXTINF:-1 group-title=\"спорт\",Футбол HD\nhttp://x/2\n"
                                             "#EXTINF:-1 group-title=\"СПОРТ\",Бокс\nhttp://x/3\n"
                                             "#EXTINF:-1 group-title=\"Спорт\",Теннис HD\nhttp://x/4\n");
        // A saved filter keeping names that contain "hd"; the uppercase HD names pass it.
        const QString filterFile = files.write("<kanaleya-filter version=\"1\"><group operator=\"and\">"
                                               "<condition column=\"GridViewName\" operator=\"contains\">"
                                               "<value text=\"hd\"/></condition></group></kanaleya-filter>",
            {}, u".flt"_s);
        const ProgramRun run = runCli({ u"--dedupe"_s, u"--filter"_s, u"Группа = \"СПОРТ\""_s, u"--sort"_s,
            u"name:desc"_s, u"--filter-file"_s, filterFile, playlist });
        QCOMPARE(run.exitCode, 0);
        QStringList names;
        // Skips the header and takes each row's second field, the name.
        for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts).mid(1))
            names.append(line.section(u'\t', 1, 1));
        QCOMPARE(names, (QStringList { u"Футбол HD"_s, u"Теннис HD"_s }));

        const QString out = files.path(u"out.m3u"_s);
        // Written with -o, the playlist is UTF-8 with a byte order mark and CRLF line ends, and
        // holds only the row the filter let through.
        const ProgramRun written = runCli(
            { u"--filter=Название = \"Бокс\""_s, u"--output-encoding=utf-8"_s, u"-o"_s, out, playlist });
        QCOMPARE(written.exitCode, 0);
        QCOMPARE(TestFiles::read(out),
            "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1 group-title=\"СПОРТ\",Бокс\r\nhttp://x/3\r\n"_ba);
    }

    // "-" reads standard input; "-o -" writes standard output.
    void standardStreams()
    {
        // The input on standard input has no #EXTM3U line; the output gets one.
        const ProgramRun run = runCli({ u"-o"_s, u"-"_s, u"-"_s }, "#EXTINF:-1,Канал\nhttp://x/1\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.rawOut, "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,Канал\r\nhttp://x/1\r\n"_ba);
    }

    // A named pipe or /dev/stdout is written to, never replaced by a file.
    void writesIntoStreams()
    {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(u"pipe"_s);
        // Opening a FIFO blocks the writer until a reader opens it, so a thread reads while the
        // program runs.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QByteArray received;
        std::thread reader([&] {
            QFile file(pipe);
            if (file.open(QIODevice::ReadOnly))
                received = file.readAll();
        });
        const ProgramRun toPipe = runCli({ u"-o"_s, pipe, fixture(u"escapes.m3u"_s) });
        // join returns once the program closes the pipe, which ends readAll.
        reader.join();
        QCOMPARE(toPipe.exitCode, 0);
        QVERIFY(received.startsWith("\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1"));
        struct stat info = {};
        // lstat checks that the path is still a FIFO, so the program wrote into it instead of
        // putting a regular file in its place.
        QCOMPARE(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));

        // /dev/stdout must carry the same bytes the pipe received.
        const ProgramRun toStdout = runCli({ u"-o"_s, u"/dev/stdout"_s, fixture(u"escapes.m3u"_s) });
        QCOMPARE(toStdout.exitCode, 0);
        QCOMPARE(toStdout.rawOut, received);
    }

    // A failing standard output (a full device, a closed descriptor) fails the run.
    void standardOutputFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("reason");
        const QString playlist = fixture(u"escapes.m3u"_s);
        // Rows either point standard output at /dev/full or close it, and expect the system's
        // reason in the message; help output must fail the same way.
        QTest::newRow("table, full") << QStringList { playlist } << false << u"Нет свободного места"_s;
        QTest::newRow("playlist, full")
            << QStringList { u"-o"_s, u"-"_s, playlist } << false << u"Нет свободного места"_s;
        QTest::newRow("help, full") << QStringList { u"--help"_s } << false << u"Нет свободного места"_s;
        // Writes to a closed descriptor fail with EBADF, whose text qt_error_string gives.
        QTest::newRow("table, closed") << QStringList { playlist } << true << qt_error_string(EBADF);
    }

    void standardOutputFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, closed);
        QFETCH(QString, reason);
        const ProgramRun run = runCli(arguments, {}, [closed](QProcess &process) {
            // Closing descriptor 1 in the child before exec leaves the program without a standard
            // output.
            if (closed)
                process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
            else
                process.setStandardOutputFile(u"/dev/full"_s);
        });
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(
            run.err.contains(u"не удалось записать в стандартный вывод: "_s + reason), qPrintable(run.err));
    }

    // A write cut short (here by a file size limit, as by a full disk) gives the system's reason; the
    // old content stays, under every name of the file, and nothing is left behind.
    void shortWriteKeepsTheFile_data()
    {
        // The hard-linked case gives the output a second name, which must keep the old content
        // too.
        QTest::addColumn<bool>("hardLinked");
        QTest::newRow("replaced file") << false;
        QTest::newRow("file written in place") << true;
    }

    void shortWriteKeepsTheFile()
    {
        QFETCH(bool, hardLinked);
        QTemporaryDir dir;
        TestFiles files;
        const QString playlist = files.write(bigPlaylist());
        const QString out = dir.filePath(u"out.m3u"_s);
        const QByteArray old("#EXTM3U\r\nold content\r\n");
        QFile file(out);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        file.close();
        const QString second = dir.filePath(u"second.m3u"_s);
        if (hardLinked)
            QCOMPARE(::link(QFile::encodeName(out).constData(), QFile::encodeName(second).constData()), 0);
        // The directory listing before the run, used to prove no temporary file is left behind.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

        const ProgramRun run
            = runCli({ u"-o"_s, out, playlist }, {}, [](QProcess &p) { limitFileSize(p, 1000); });
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(u"Не удалось записать файл «%1»:\n%2"_s.arg(out, qt_error_string(EFBIG))),
            qPrintable(run.err));
        // The old content survives at the output path and, when linked, under the second name.
        QCOMPARE(TestFiles::read(out), old);
        if (hardLinked)
            QCOMPARE(TestFiles::read(second), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    void help()
    {
        const ProgramRun run = runCli({ u"--help"_s });
        QCOMPARE(run.exitCode, 0);
        // Help goes to standard output with exit code 0.
        QVERIFY(run.out.startsWith(u"Использование: kanaleya-cli"_s));
    }

    // The whole road: reference list, rewrite, duplicates, sorting, export names and switches.
    void convertsToM3u()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(u"out.m3u"_s);
        // One run combines a reference list, reformatting, dedupe, a descending address sort, a
        // renamed group attribute, no logo export, empty attributes exported and UTF-16LE output.
        const ProgramRun run = runCli({ u"--reference"_s, fixture(u"channels.dat"_s), u"--reformat"_s,
            u"name,chnum"_s, u"--dedupe"_s, u"--sort"_s, u"address:desc"_s, u"--attr"_s, u"group=group"_s,
            u"--export-off"_s, u"logo"_s, u"--export-empty"_s, u"--output-encoding"_s, u"utf-16le"_s, u"-o"_s,
            out, fixture(u"convert.m3u"_s) });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString());
        // The malformed reference line is reported and skipped, then one removed duplicate is
        // counted, all on standard error.
        QCOMPARE(run.err,
            u"kanaleya-cli: Строка настроек каналов: без разделителей имеет некорректный формат и "
            u"будет пропущена...\nkanaleya-cli: Удалено дублей: 1\n"_s);
        const QByteArray bytes = TestFiles::read(out);
        // FF FE is the UTF-16LE byte order mark.
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        // With --export-empty, the remaining attributes are written under their export names even
        // when empty.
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

    // Replacements run in the order given, each with its own switches, before the sorting; each reports
    // how many cells it changed.
    void replaces()
    {
        TestFiles files;
        const QString list
            = files.write("#EXTINF:-1 group-title=\"Спорт\",Матч HD\nudp://@239.1.1.1:1234\n"
                          "#EXTINF:-1 group-title=\"Кино\",Дом кино (Эфир)\nudp://@239.1.1.2:1234\n"
                          "#EXTINF:-1 group-title=\"Кино\",ПЕРВЫЙ 4K\nhttp://x/1\n");
        const ProgramRun run = runCli({ u"--sort"_s, u"name"_s, u"--replace"_s, u" ?(HD|FHD|4K)$"_s,
            QString(), u"--regex"_s, u"--replace"_s, u"(.*) \\((.*)\\)"_s, u"\\2: \\1"_s, u"--whole-cell"_s,
            u"--regex"_s, u"--replace=udp://@"_s, u"rtp://@"_s, u"--replace"_s, u"первый"_s, u"Первый"_s,
            u"--whole-cell"_s, u"--replace"_s, u"кино"_s, u"КИНО"_s, u"--match-case"_s, list });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err,
            u"kanaleya-cli: Произведено замен: 2\nkanaleya-cli: Произведено замен: 1\n"
            u"kanaleya-cli: Произведено замен: 2\nkanaleya-cli: Произведено замен: 1\n"
            u"kanaleya-cli: Произведено замен: 1\n"_s);
        // Eleven tabs hold the eleven empty fields after the address.
        const QString empty(11, u'\t');
        // The name sort runs after the replacements, giving Матч, Первый, Эфир.
        QCOMPARE(run.out,
            header + u"Спорт\tМатч\trtp://@239.1.1.1:1234"_s + empty + u"\nКино\tПервый\thttp://x/1"_s + empty
                + u"\nКино\tЭфир: Дом КИНО\trtp://@239.1.1.2:1234"_s + empty + u'\n');
    }

    void warnsOfLostCharacters()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(u"out.m3u"_s);
        const ProgramRun run
            = runCli({ u"--output-encoding=ascii"_s, u"-o"_s, out, fixture(u"cyrillic-utf8.m3u"_s) });
        QCOMPARE(run.exitCode, 0);
        // The characters that ASCII cannot hold, 29 across two records, are reported without
        // failing the run.
        QVERIFY2(run.err.contains(u"символов: 29 (записей: 2)"_s), qPrintable(run.err));
        // Each lost character is written as a question mark.
        QVERIFY(TestFiles::read(out).contains(
            "#EXTINF:-1 group-title=\"???????\" tvg-id=\"perviy\",?????? ?????\r\n"));
    }

    // --set writes after the duplicate check and before sorting, as text, in every row shown; the last one
    // for a column wins.
    void setsColumns()
    {
        // The first two entries differ only in URL case and count as duplicates, so B is dropped.
        const QByteArray playlist = "#EXTINF:-1 group-title=\"G\",A\nhttp://x/1\n"
                                    "#EXTINF:-1,B\nHTTP://X/1\n"
                                    "#EXTINF:-1 tvg-shift=\"2\",C\nhttp://x/3\n";
        // tvg-shift is set twice and the later 99 wins; group= empties the group; lang=a=b splits
        // at the first = only. Both rows keep the same new address, so the --set runs after the
        // duplicate check.
        const ProgramRun run
            = runCli({ u"--dedupe"_s, u"--set"_s, u"address=http://same"_s, u"--set=tvg-shift=-5"_s,
                         u"--set"_s, u"tvg-shift=99"_s, u"--set"_s, u"group="_s, u"--set"_s, u"lang=a=b"_s,
                         u"--sort"_s, u"name:desc"_s, u"-"_s },
                playlist);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, u"kanaleya-cli: Удалено дублей: 1\n"_s);
        QCOMPARE(run.out,
            header
                + u"\tC\thttp://same\t\t\t99\t\ta=b\t\t\t\t\t\t\n"
                  u"\tA\thttp://same\t\t\t99\t\ta=b\t\t\t\t\t\t\n"_s);
    }

    // Cells set by other means than reading may hold line breaks; one row stays one line.
    void escapesLineBreaks()
    {
        TChannelTable table;
        // AppendRecord returns the new record's index, used at once to set a cell holding CR LF.
        table.SetValue(table.AppendRecord(), GridViewVlcOpt, u"a\r\nb"_s);
        QByteArray tsv;
        // writeTsv passes its bytes to the callback, gathered here in tsv; returning true reports
        // that the write succeeded.
        QVERIFY(writeTsv(table, false, [&tsv](QByteArrayView bytes) {
            tsv += bytes;
            return true;
        }));
        // CR and LF come out as \r and \n at the end of the row, after thirteen empty fields.
        QCOMPARE(QString::fromUtf8(tsv), header + u"\t\t\t\t\t\t\t\t\t\t\t\t\ta\\r\\nb\n"_s);
    }

    // --keep-other keeps the other attributes and directives: a fifteenth column in the table, and in the
    // written playlist unless --export-off other; without it, output is as it always was.
    void keepsOtherContent()
    {
        const QByteArray playlist
            = "#EXTM3U url-tvg=\"http://e/g.xml\"\n"
              "#EXTINF:-1 tvg-id=\"a\" catchup=\"default\",A\n#KODIPROP:k\nhttp://x/a\n";
        // The group is empty, then name A, the address, an empty logo, tvg-name "a" and nine empty
        // fields.
        const QString row = u"\tA\thttp://x/a\t\ta"_s + QString(9, u'\t');
        ProgramRun run = runCli({ u"--keep-other"_s, u"-"_s }, playlist);
        QCOMPARE(run.exitCode, 0);
        // The header gains a fifteenth title, and the row carries the unknown attribute and
        // directive joined by an escaped line break.
        QCOMPARE(
            run.out, header.chopped(1) + u"\tпрочее\n"_s + row + u"\tcatchup=\"default\"\\n#KODIPROP:k\n"_s);
        run = runCli({ u"-"_s }, playlist);
        QCOMPARE(run.out, header + row + u'\n');

        // The kept content is written back both on the #EXTM3U line and in the entry.
        run = runCli({ u"--keep-other"_s, u"--sort"_s, u"other:desc"_s, u"-o"_s, u"-"_s, u"-"_s }, playlist);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.rawOut,
            "\xEF\xBB\xBF#EXTM3U url-tvg=\"http://e/g.xml\"\r\n#EXTINF:-1 tvg-id=\"a\" "
            "catchup=\"default\",A\r\n"
            "#KODIPROP:k\r\nhttp://x/a\r\n"_ba);
        // Without other content the output is plain, whether other is switched off on export or
        // never kept.
        const QByteArray plain = "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1 tvg-id=\"a\",A\r\nhttp://x/a\r\n"_ba;
        run = runCli({ u"--keep-other"_s, u"--export-off=other"_s, u"-o"_s, u"-"_s, u"-"_s }, playlist);
        QCOMPARE(run.rawOut, plain);
        run = runCli({ u"-o"_s, u"-"_s, u"-"_s }, playlist);
        QCOMPARE(run.rawOut, plain);
        QCOMPARE(run.err, QString());
    }

    // "--" ends the options, so a playlist may be named like one.
    void optionsEnd()
    {
        // Parsed in-process; after "--", a name that starts with dashes is taken as a playlist.
        const CliParseResult parsed = parseCliArguments({ u"--"_s, u"--odd.m3u"_s });
        QVERIFY(parsed.error.isEmpty());
        QCOMPARE(parsed.options.playlists, QStringList { u"--odd.m3u"_s });
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
