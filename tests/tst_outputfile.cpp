/*
 * Tests that OutputFile replaces a file's content only when committed, while keeping the folder
 * listing, permission bits, owner, hard links, symbolic links and named pipes as they were.
 * Failures must carry the system's reason. Each test writes through writeFile, which opens, writes
 * in two halves and commits. It then inspects the result with lstat, the folder listing or a
 * second name of the file. All files live in one temporary folder for the test object, named by a
 * counter so that data rows never share a file.
 */
#include "model/outputfile.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// Writes the bytes in two calls, the first half and then the rest, so content spread over several
// writes is covered; 11 bytes go as 5 then 6. An error from open returns before anything is
// written; otherwise commit gives the result.
std::optional<FileError> writeFile(const QString &fileName, const QByteArray &bytes)
{
    OutputFile file(fileName);
    if (auto error = file.open())
        return error;
    file.write(bytes.first(bytes.size() / 2));
    file.write(bytes.sliced(bytes.size() / 2));
    return file.commit();
}

// Uses lstat rather than stat, so a symbolic link reports on itself and not on its target. A
// failed call ends the whole test run rather than one test.
struct stat statOf(const QString &fileName)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(fileName).constData(), &info) != 0)
        qFatal("cannot stat %s", qPrintable(fileName));
    return info;
}

// Empty when the write succeeded; the message otherwise, so that a failure shows the system's reason.
QString failure(const std::optional<FileError> &error)
{
    return error ? error->writeMessage() : QString();
}

} // namespace

class TestOutputFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_count = 0;

    // Each call makes a new file, file1.m3u, file2.m3u and so on, so data rows of one test never
    // see each other's file or mode.
    QString freshFile(const QByteArray &content)
    {
        const QString fileName = m_dir.filePath(u"file%1.m3u"_s.arg(++m_count));
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(fileName));
        return fileName;
    }

    // Hidden entries are listed too, so any leftover file whose name starts with a dot changes the
    // comparison.
    QStringList folderListing() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
    }

private Q_SLOTS:
    void newFileCreated()
    {
        const QString fileName = m_dir.filePath(u"new.m3u"_s);
        const QStringList before = folderListing();
        QCOMPARE(failure(writeFile(fileName, "new content")), QString());
        QCOMPARE(TestFiles::read(fileName), QByteArray("new content"));
        // The listing gains exactly the new name and nothing else, so no temporary file is left
        // beside it.
        QCOMPARE(folderListing(), before + QStringList { u"new.m3u"_s });
    }

    void permissionBitsKept_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0600") << 0600;
        QTest::newRow("0666, wider than the umask allows") << 0666;
        QTest::newRow("0604") << 0604;
        QTest::newRow("0751") << 0751;
    }

    void permissionBitsKept()
    {
        QFETCH(int, mode);
        const QString fileName = freshFile("old");
        QCOMPARE(::chmod(QFile::encodeName(fileName).constData(), mode_t(mode)), 0);
        QCOMPARE(failure(writeFile(fileName, "new")), QString());
        QCOMPARE(TestFiles::read(fileName), QByteArray("new"));
        // Masking with 07777 drops the file type bits and keeps the permission and special bits,
        // which must match the mode set before writing.
        QCOMPARE(int(statOf(fileName).st_mode & 07777), mode);
    }

    // Only a privileged process may give a file away or replace one it may not write.
    void ownerAndReadOnlyModeKeptForRoot()
    {
        if (::geteuid() != 0)
            QSKIP("needs root");
        const QString fileName = freshFile("old");
        const QByteArray name = QFile::encodeName(fileName);
        // Gives the file to another owner and makes it read-only before the write, so both must
        // survive the replacement.
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(name.constData(), 0444), 0);
        QCOMPARE(failure(writeFile(fileName, "new")), QString());
        QCOMPARE(TestFiles::read(fileName), QByteArray("new"));
        const struct stat info = statOf(fileName);
        QCOMPARE(int(info.st_mode & 07777), 0444);
        QCOMPARE(int(info.st_uid), 65534);
        QCOMPARE(int(info.st_gid), 65534);
    }

    // Every name of the file sees the new content; no backup is left behind.
    void hardLinksWrittenInPlace()
    {
        // 5000 bytes, far longer than the seven written later, so a leftover tail would show if
        // the file were not cut to the new length.
        const QString fileName = freshFile(QByteArray(5000, 'o'));
        const QString second = m_dir.filePath(u"second-name.m3u"_s);
        QCOMPARE(::link(QFile::encodeName(fileName).constData(), QFile::encodeName(second).constData()), 0);
        const ino_t inode = statOf(fileName).st_ino;
        const QStringList before = folderListing();

        QCOMPARE(failure(writeFile(fileName, "shorter")), QString());
        QCOMPARE(TestFiles::read(fileName), QByteArray("shorter"));
        QCOMPARE(TestFiles::read(second), QByteArray("shorter"));
        // The same inode means the file was written in place rather than replaced, which is why
        // the second name sees the new content.
        QCOMPARE(statOf(fileName).st_ino, inode);
        QCOMPARE(folderListing(), before);
        QVERIFY(QFile::remove(second));
    }

    // The file a link names is replaced; the link stays a link.
    void symbolicLinkFollowed()
    {
        const QString target = freshFile("old");
        const QString link = m_dir.filePath(u"link.m3u"_s);
        QVERIFY(QFile::link(target, link));
        QCOMPARE(failure(writeFile(link, "new")), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(TestFiles::read(target), QByteArray("new"));
        QVERIFY(QFile::remove(link));
    }

    // A named pipe is written to, not replaced by a regular file.
    void namedPipeWrittenAsAStream()
    {
        const QString pipe = m_dir.filePath(u"pipe"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QByteArray received;
        // Opening a FIFO waits for the other end, so the reader runs in its own thread while the
        // write happens; join comes before checking what arrived.
        std::thread reader([&] {
            QFile file(pipe);
            if (file.open(QIODevice::ReadOnly))
                received = file.readAll();
        });
        const std::optional<FileError> error = writeFile(pipe, "through the pipe");
        reader.join();
        QCOMPARE(failure(error), QString());
        QCOMPARE(received, QByteArray("through the pipe"));
        QVERIFY(S_ISFIFO(statOf(pipe).st_mode));
        QVERIFY(QFile::remove(pipe));
    }

    // A full disk gives the system's reason, not an unknown error.
    void fullDeviceReported()
    {
        if (!QFileInfo::exists(u"/dev/full"_s))
            QSKIP("no /dev/full");
        // Every write to /dev/full fails with ENOSPC, so the error must carry that reason. The
        // device must still not be a regular file afterwards, so it was not replaced.
        const std::optional<FileError> error = writeFile(u"/dev/full"_s, QByteArray(100000, 'x'));
        QVERIFY(error);
        QCOMPARE(error->fileName, u"/dev/full"_s);
        QCOMPARE(error->reason, qt_error_string(ENOSPC));
        QVERIFY(!QFileInfo(u"/dev/full"_s).isFile());
    }

    void folderRefused()
    {
        // The folder itself given as the file name must fail with the EISDIR text.
        const std::optional<FileError> error = writeFile(m_dir.path(), "x");
        QVERIFY(error);
        QCOMPARE(error->reason, qt_error_string(EISDIR));
    }

    // Nothing written, nothing changed: an abandoned file leaves the old one and no temporary one.
    void uncommittedDiscarded()
    {
        const QString fileName = freshFile("old");
        const QStringList before = folderListing();
        {
            OutputFile file(fileName);
            QCOMPARE(failure(file.open()), QString());
            QVERIFY(file.write("new"));
        }
        QCOMPARE(TestFiles::read(fileName), QByteArray("old"));
        QCOMPARE(folderListing(), before);
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
