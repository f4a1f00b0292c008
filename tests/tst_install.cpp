/*
 * Installs the build into a temporary prefix once and then checks the result. It checks the files
 * laid out there, that both programs start and report the version, and that the desktop entry and
 * metainfo agree with the application id and version. It also runs external validators on the
 * desktop entry, metainfo and man pages. initTestCase must run first, because every other slot
 * reads files under m_prefix through path(). A validator that is not found on the search path
 * skips its row instead of failing it.
 */
#include "appinfo.h"
#include "support/programrun.h"
#include "version.h"

#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// The application id as a QString; the desktop entry, icon and metainfo file all take it as their
// base name, so the expectations below stay tied to one constant.
QString id()
{
    return QString::fromLatin1(appId);
}

// The text of the first element of that name, or the value of one of its attributes.
QString firstElement(const QString &fileName, const QString &element, const QString &attribute = {})
{
    QFile file(fileName);
    // A file that cannot be opened yields an empty string, which then fails the caller's QCOMPARE
    // against a non-empty expectation.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Only start elements with the wanted name stop the loop, and the first one returns, so
        // later elements of the same name are never read.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != element)
            continue;
        // IncludeChildElements returns the text of an element that holds nested markup instead of
        // raising an error; trimmed() drops the indentation around it. An absent attribute gives
        // an empty string.
        return attribute.isEmpty() ? xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed()
                                   : xml.attributes().value(attribute).toString();
    }
    // Reached when no element of that name exists, or when the XML ends early with an error.
    return {};
}

} // namespace

// The files `cmake --install` lays out in a prefix, checked as the desktop and its validators read them.
class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        // Both macro values are compiled in as strings; the install writes into the temporary
        // directory instead of the configured prefix.
        const ProgramRun install = runProgram(QStringLiteral(CMAKE_COMMAND),
            { u"--install"_s, QStringLiteral(BUILD_DIR), u"--prefix"_s, m_prefix.path() });
        // On failure the message shows both output streams, because cmake may report on either
        // one.
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
    }

    void installedFiles()
    {
        QStringList files;
        // Only files are listed, recursing into subfolders; relative paths make the list
        // independent of where the temporary directory lives.
        QDirIterator it(m_prefix.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(m_prefix.path()).relativeFilePath(it.next()));
        // Both lists are sorted, so the iteration order does not matter, while any extra or
        // missing file still fails the comparison.
        files.sort();

        QStringList expected { u"bin/kanaleya"_s, u"bin/kanaleya-cli"_s,
            u"share/applications/"_s + id() + u".desktop"_s,
            u"share/icons/hicolor/scalable/apps/"_s + id() + u".svg"_s, u"share/man/man1/kanaleya-cli.1.gz"_s,
            u"share/man/man1/kanaleya.1.gz"_s, u"share/metainfo/"_s + id() + u".metainfo.xml"_s };
        expected.sort();
        QCOMPARE(files, expected);
    }

    void programsRun()
    {
        const ProgramRun version = runProgram(path(u"bin/kanaleya-cli"_s), { u"--version"_s });
        QCOMPARE(version.exitCode, 0);
        // The whole output is compared, so extra text or a missing trailing newline fails the
        // check.
        QCOMPARE(version.out, u"kanaleya-cli "_s + QString::fromLatin1(appVersion) + u'\n');
        const ProgramRun windowVersion = runProgram(path(u"bin/kanaleya"_s), { u"--version"_s });
        QCOMPARE(windowVersion.exitCode, 0);
        QCOMPARE(windowVersion.out, u"kanaleya "_s + QString::fromLatin1(appVersion) + u'\n');
    }

    // The menu entry starts an installed program with the installed icon, and offers it for playlists.
    void desktopEntry()
    {
        QSettings entry(path(u"share/applications/"_s + id() + u".desktop"_s), QSettings::IniFormat);
        entry.beginGroup(u"Desktop Entry"_s);
        QCOMPARE(entry.value(u"Exec"_s).toString(), u"kanaleya %F"_s);
        // The Exec line names the program without a path, so the test checks separately that the
        // installed binary can be executed.
        QVERIFY(QFileInfo(path(u"bin/kanaleya"_s)).isExecutable());
        QCOMPARE(entry.value(u"Icon"_s).toString(), id());
        QVERIFY(entry.value(u"MimeType"_s).toStringList().contains(u"audio/x-mpegurl"_s));
    }

    // The software-centre entry names the menu entry and the version the programs report.
    void metadata()
    {
        const QString file = path(u"share/metainfo/"_s + id() + u".metainfo.xml"_s);
        QCOMPARE(firstElement(file, u"id"_s), id());
        QCOMPARE(firstElement(file, u"launchable"_s), id() + u".desktop"_s);
        // Releases are listed newest first.
        QCOMPARE(firstElement(file, u"release"_s, u"version"_s), QString::fromLatin1(appVersion));
    }

    void validators_data()
    {
        QTest::addColumn<QString>("validator");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("reportsOnStandardOutput"); // else standard output is the rendered page

        QTest::newRow("desktop entry")
            << u"desktop-file-validate"_s
            << QStringList { path(u"share/applications/"_s + id() + u".desktop"_s) } << true;
        QTest::newRow("metadata") << u"appstreamcli"_s
                                  << QStringList { u"validate"_s, u"--no-net"_s,
                                         path(u"share/metainfo/"_s + id() + u".metainfo.xml"_s) }
                                  << true;
        // Each man page gets its own row, so each failure names the page.
        for (const QString &page : { u"kanaleya.1.gz"_s, u"kanaleya-cli.1.gz"_s }) {
            QTest::newRow(qPrintable(page)) << u"man"_s
                                            << QStringList { u"--warnings"_s, u"-E"_s, u"UTF-8"_s, u"-l"_s,
                                                   u"-Tutf8"_s, u"-Z"_s, path(u"share/man/man1/"_s + page) }
                                            << false;
        }
    }

    // Warnings fail as errors do; hints and notes pass.
    void validators()
    {
        QFETCH(QString, validator);
        QFETCH(QStringList, arguments);
        QFETCH(bool, reportsOnStandardOutput);

        // findExecutable searches the PATH; an empty result means the tool is absent.
        const QString program = QStandardPaths::findExecutable(validator);
        if (program.isEmpty())
            QSKIP(qPrintable(validator + u" is not installed"_s));
        const ProgramRun check = runProgram(program, arguments);
        // A nonzero exit fails first and shows both streams; the scan for messages below only runs
        // after a clean exit.
        QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
        // For man the standard output is the rendered page, so only its standard error is scanned;
        // words in the page text could otherwise look like problems.
        const QString messages = reportsOnStandardOutput ? check.out + u'\n' + check.err : check.err;
        for (const QString &line : messages.split(u'\n', Qt::SkipEmptyParts)) {
            // Substring matching ignores case, so any line that mentions an error or a warning
            // fails. The E: and W: prefixes also catch tagged lines that lack those words. Lines
            // with hints or notes match neither test and pass.
            const bool problem = line.contains(u"error"_s, Qt::CaseInsensitive)
                || line.contains(u"warning"_s, Qt::CaseInsensitive) || line.startsWith(u"E:"_s)
                || line.startsWith(u"W:"_s);
            QVERIFY2(!problem, qPrintable(line));
        }
    }

private:
    // Resolves a prefix-relative name such as bin/kanaleya to its absolute path inside the
    // temporary prefix.
    QString path(const QString &relative) const { return m_prefix.filePath(relative); }

    // One directory serves the whole run; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_prefix;
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
