/*
 * Checks both programs' command lines by running them as child processes through runProgram, with
 * no display in their environment. The version test compares the exact line --version prints,
 * including when the option sits between playlist arguments. The manual page test runs --help and
 * gathers the option names from its indented lines. It gathers the option names from the tag of
 * each .TP paragraph of the matching manual page. It requires the two sets to be equal and reports
 * the names found on only one side.
 */
#include "support/programrun.h"
#include "version.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs a program where no display is: what it prints here must not need one.
ProgramRun runWithoutDisplay(const QString &program, const QStringList &arguments)
{
    // Starts from the whole environment and drops both display variables, so the run cannot reach
    // the tester's session. The xcb platform is named explicitly rather than left to the default.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    return runProgram(program, arguments, environment);
}

// The option names among the words of a text ("--sort" from "--sort КОЛОНКА[:desc],...").
QSet<QString> optionNames(QStringView text)
{
    // Anchored at the start of a word: one or two dashes, a letter or digit, then letters, digits
    // and dashes. So "-s," gives "-s", "--sort" gives "--sort", and a lone "-" or a word without a
    // leading dash gives nothing.
    static const QRegularExpression name(u"^--?[A-Za-z0-9][A-Za-z0-9-]*"_s);
    QSet<QString> names;
    // Empty parts are skipped, so runs of several spaces between words act as one gap.
    for (const QString &word : text.toString().split(u' ', Qt::SkipEmptyParts)) {
        if (const QRegularExpressionMatch match = name.match(word); match.hasMatch())
            names.insert(match.captured());
    }
    return names;
}

// The options a --help text describes: an indented line that starts with a dash names them, up to the gap
// before their explanation.
QSet<QString> helpOptions(const QString &help)
{
    QSet<QString> options;
    for (const QString &line : help.split(u'\n')) {
        // Only lines with exactly two spaces before the dash count; more deeply indented
        // continuation lines are skipped. section keeps the text before the first double space, so
        // "  -s, --sort КОЛОНКА  Sorts…" is searched only as "-s, --sort КОЛОНКА".
        if (line.startsWith(u"  -"))
            options.unite(optionNames(line.trimmed().section(u"  "_s, 0, 0)));
    }
    return options;
}

// The options a manual page describes: the tag line of each .TP paragraph, without its font changes.
QSet<QString> manualOptions(const QString &page)
{
    // Matches roff font escapes such as \fB and \fR. Once these are removed and the \- escapes
    // become plain dashes, \fB\-\-help\fR reads as --help.
    static const QRegularExpression fontChange(uR"(\\f[BIRP])"_s);
    QSet<QString> options;
    const QStringList lines = page.split(u'\n');
    // Stops one line short of the end, since each .TP needs the line after it as its tag.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].trimmed() != u".TP")
            continue;
        QString tag = lines[i + 1];
        tag.remove(fontChange).replace(u"\\-"_s, u"-"_s).remove(u'"');
        // A tag written with a macro line such as .B or .BR keeps only the words after the macro
        // name. The quotes were removed first so that quoted arguments split into plain words.
        if (tag.startsWith(u'.'))
            tag = tag.section(u' ', 1);
        options.unite(optionNames(tag));
    }
    return options;
}

// Sorts the names and joins them with spaces, so equal sets give the same message text whatever
// the hash order.
QString sorted(const QSet<QString> &names)
{
    QStringList list(names.cbegin(), names.cend());
    list.sort();
    return list.join(u' ');
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void version_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");

        // The expected line is the program word, a space, the version from version.h and a
        // newline. The second row puts playlist arguments before and after --version.
        const QString version = QString::fromLatin1(kanaleya::appVersion);
        QTest::newRow("window") << QStringLiteral(KANALEYA_APP) << QStringList { u"--version"_s }
                                << u"kanaleya "_s + version + u'\n';
        QTest::newRow("window, among playlists")
            << QStringLiteral(KANALEYA_APP) << QStringList { u"a.m3u"_s, u"--version"_s, u"b.m3u"_s }
            << u"kanaleya "_s + version + u'\n';
        QTest::newRow("command line") << QStringLiteral(KANALEYA_CLI) << QStringList { u"--version"_s }
                                      << u"kanaleya-cli "_s + version + u'\n';
    }

    void version()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);

        // Standard error must stay empty too, so any warning printed for want of a display fails
        // the row.
        const ProgramRun result = runWithoutDisplay(program, arguments);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, expected);
        QCOMPARE(result.err, QString());
    }

    // The manual page lists what --help lists: a new option goes into both.
    void manualPageInStepWithHelp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("manualPage");

        QTest::newRow("kanaleya") << QStringLiteral(KANALEYA_APP) << QStringLiteral(MANUAL_DIR "/kanaleya.1");
        QTest::newRow("kanaleya-cli")
            << QStringLiteral(KANALEYA_CLI) << QStringLiteral(MANUAL_DIR "/kanaleya-cli.1");
    }

    void manualPageInStepWithHelp()
    {
        QFETCH(QString, program);
        QFETCH(QString, manualPage);

        // --help must exit with 0, and its text must begin with the usage word followed by the
        // program's file name.
        const ProgramRun help = runWithoutDisplay(program, { u"--help"_s });
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(
            help.out.startsWith(u"Использование: "_s + QFileInfo(program).fileName()), qPrintable(help.out));
        QFile page(manualPage);
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(manualPage));

        const QSet<QString> inHelp = helpOptions(help.out);
        const QSet<QString> inManual = manualOptions(QString::fromUtf8(page.readAll()));
        // Requiring these two options guards against helpOptions finding nothing, which would let
        // the comparison pass on two empty sets.
        QVERIFY2(inHelp.contains(u"--version"_s) && inHelp.contains(u"--help"_s), qPrintable(sorted(inHelp)));
        // The message names the differences on each side separately, so a failure tells which file
        // lacks an option.
        QVERIFY2(inHelp == inManual,
            qPrintable(u"only in --help: "_s + sorted(inHelp - inManual) + u"; only in the manual page: "_s
                + sorted(inManual - inHelp)));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
