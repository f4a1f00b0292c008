/*
 * Checks how text files are loaded and decoded. Each case writes bytes to a file through
 * writeFile, then reads them back through LoadTextFile or readInputFile, or calls the decoding
 * functions directly. Each data-driven slot pairs a _data table with a runner that fetches the
 * columns by name, so column names and types must match between the two. The cases cover
 * byte-order-mark detection, line splitting on CR, LF and CR LF, and cutting at a NUL. They also
 * cover strict UTF-8 checking with a fallback to Windows-1251, encode/decode round trips, and
 * refusals for missing files, oversized input, pipes and devices.
 */
#include "model/inputfile.h"
#include "model/textfile.h"
#include "support/testfiles.h"

#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace kanaleya;

// Registers the optional encoding as a meta-type so it can serve as a QTest data column; addColumn
// and QFETCH need such a registration for non-built-in types.
Q_DECLARE_METATYPE(std::optional<TextEncoding>)
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// Shared non-ASCII sample, so a wrong decoding shows up as a mismatch instead of passing by chance
// as plain ASCII would.
const QString cyrillic = u"Первый канал"_s;

// Raw bytes of the string's UTF-16 code units, text.size() * 2 bytes with no mark; callers prepend
// their own mark where a row needs one.
QByteArray utf16le(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Emits each UTF-16 code unit high byte first, so the unit 0x1234 becomes the bytes 12 34.
QByteArray utf16be(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

// Converts to UCS-4 first so a character beyond U+FFFF is one 32-bit value, then emits its four
// bytes lowest first: 0x1234 gives 34 12 00 00.
QByteArray utf32le(const QString &text)
{
    QByteArray bytes;
    for (const char32_t c : text.toUcs4()) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((c >> shift) & 0xFF));
    }
    return bytes;
}

// The same four bytes as utf32le in the opposite order, highest first: 0x1234 gives 00 00 12 34.
QByteArray utf32be(const QString &text)
{
    QByteArray bytes;
    for (const char32_t c : text.toUcs4()) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((c >> shift) & 0xFF));
    }
    return bytes;
}

// "Первый канал" in Windows-1251.
const QByteArray cp1251 = QByteArray::fromHex("cfe5f0e2fbe920eae0ede0eb");

} // namespace

// All slots share m_files, which supplies every path the cases write to and read from.
class TestTextFile : public QObject
{
    Q_OBJECT

private:
    TestFiles m_files;

    // Every LoadTextFile case goes through here, so the loader always reads a real file on disk
    // with a .txt suffix.
    QString writeFile(const QByteArray &bytes) { return m_files.write(bytes, {}, u".txt"_s); }

private Q_SLOTS:
    // The columns are the raw file bytes, the encoding forced on the loader (an empty optional
    // means detect it) and the lines the loader must return.
    void loadTextFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<TextEncoding>>("encoding");
        QTest::addColumn<QStringList>("lines");

        // A disengaged optional, so the loader detects the encoding itself.
        const std::optional<TextEncoding> detect;
        // Expected result of the two-line rows: the Cyrillic line, then "b".
        const QStringList both { cyrillic, u"b"_s };
        QTest::newRow("utf-8 without mark") << (cyrillic + u"\r\nb"_s).toUtf8() << detect << both;
        // These bytes carry no mark and are not valid UTF-8, so detection must fall back to
        // Windows-1251 and still produce the same two lines.
        QTest::newRow("windows-1251 without mark") << cp1251 + "\r\nb" << detect << both;
        // The mark is consumed and does not appear as U+FEFF at the start of the first line.
        QTest::newRow("utf-8 mark skipped")
            << "\xEF\xBB\xBF" + (cyrillic + u"\nb"_s).toUtf8() << detect << both;
        QTest::newRow("utf-16be mark") << "\xFE\xFF" + utf16be(cyrillic + u"\nb"_s) << detect << both;
        QTest::newRow("utf-16le mark") << "\xFF\xFE" + utf16le(cyrillic + u"\nb"_s) << detect << both;
        // The explicit length of 4 is needed because the mark contains NUL bytes, where the
        // char-pointer constructor would stop.
        QTest::newRow("utf-32le mark")
            << QByteArray("\xFF\xFE\x00\x00", 4) + utf32le(cyrillic + u"\nb"_s) << detect << both;
        QTest::newRow("utf-32be mark")
            << QByteArray("\x00\x00\xFE\xFF", 4) + utf32be(cyrillic + u"\nb"_s) << detect << both;
        // Forcing UTF-8 on bytes that fail strict UTF-8 still yields the right two lines, because
        // the loader falls back instead of decoding them badly.
        QTest::newRow("utf-8 chosen for windows-1251 falls back")
            << cp1251 + "\nb" << std::optional(TextEncoding::Utf8) << both;
        QTest::newRow("ansi chosen") << cp1251 << std::optional(TextEncoding::Ansi)
                                     << QStringList { cyrillic };
        // Even when the encoding is chosen rather than detected, a matching mark at the start is
        // dropped.
        QTest::newRow("utf-16le chosen, mark skipped")
            << "\xFF\xFE" + utf16le(u"x"_s) << std::optional(TextEncoding::Utf16LE) << QStringList { u"x"_s };
        QTest::newRow("utf-16be chosen without mark")
            << utf16be(u"x\ny"_s) << std::optional(TextEncoding::Utf16BE) << QStringList { u"x"_s, u"y"_s };
        // A byte above 0x7F under ASCII becomes U+FFFD instead of failing the whole file.
        QTest::newRow("ascii shows high bytes as replacement")
            << QByteArray("a\xE9z") << std::optional(TextEncoding::Ascii) << QStringList { u"a\uFFFDz"_s };
        // Unlike the other marks, the UTF-7 mark stays in the text as a U+FEFF character.
        QTest::newRow("utf-7 keeps its mark as a character")
            << QByteArray("+/v8-abc") << detect << QStringList { u"\uFEFFabc"_s };
        QTest::newRow("utf-7 chosen") << QByteArray("Hi +BBwEOARA-") << std::optional(TextEncoding::Utf7)
                                      << QStringList { u"Hi Мир"_s };

        QTest::newRow("LF only") << QByteArray("a\nb\nc") << detect << QStringList { u"a"_s, u"b"_s, u"c"_s };
        QTest::newRow("CR only") << QByteArray("a\rb\rc") << detect << QStringList { u"a"_s, u"b"_s, u"c"_s };
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc") << detect
                               << QStringList { u"a"_s, u"b"_s, u"c"_s };
        // Two CRs in a row are two breaks rather than one CR LF pair, so an empty line sits
        // between a and b.
        QTest::newRow("CR CR is an empty line")
            << QByteArray("a\r\rb") << detect << QStringList { u"a"_s, QString(), u"b"_s };
        // A final break ends the last line without starting a new one, while a second final break
        // does yield one empty line.
        QTest::newRow("break at the end adds nothing")
            << QByteArray("a\n") << detect << QStringList { u"a"_s };
        QTest::newRow("two breaks at the end")
            << QByteArray("a\n\n") << detect << QStringList { u"a"_s, QString() };
        QTest::newRow("a lone break is one empty line")
            << QByteArray("\r\n") << detect << QStringList { QString() };
        // The explicit length of 7 keeps the NUL inside the array; everything from the NUL on,
        // including the line d, is dropped.
        QTest::newRow("NUL ends the text")
            << QByteArray("a\nb\0c\nd", 7) << detect << QStringList { u"a"_s, u"b"_s };
        // In UTF-16 the NUL is two zero bytes forming one code unit, and it ends the text the same
        // way.
        QTest::newRow("NUL in utf-16")
            << "\xFF\xFE" + utf16le(u"a\nb"_s) + QByteArray(2, '\0') + utf16le(u"c"_s) << detect
            << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("empty file") << QByteArray() << detect << QStringList();
        QTest::newRow("utf-8 mark alone") << QByteArray("\xEF\xBB\xBF") << detect << QStringList();
        // Only the first mark is stripped; a second one is ordinary text.
        QTest::newRow("a second utf-8 mark is a character") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                          "a")
                                                            << detect << QStringList { u"\uFEFFa"_s };
        QTest::newRow("utf-16le mark alone") << QByteArray("\xFF\xFE") << detect << QStringList();
    }

    // read starts out non-empty, so the comparison also proves that the loader replaces the list
    // instead of appending to it.
    void loadTextFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<TextEncoding>, encoding);
        QFETCH(QStringList, lines);
        QStringList read { u"stale"_s };
        // LoadTextFile returns an error object, so the negation asserts that no error was
        // reported.
        QVERIFY(!LoadTextFile(writeFile(bytes), &read, encoding));
        QCOMPARE(read, lines);
    }

    // The "Unicode" entry forced on a UTF-8 file does not fail, so there is no fallback: the lines are
    // garbage, but there are lines.
    void wrongUtf16DoesNotFallBack()
    {
        QStringList read;
        QVERIFY(!LoadTextFile(writeFile((cyrillic + u"\nb"_s).toUtf8()), &read, TextEncoding::Utf16LE));
        QVERIFY(!read.isEmpty());
        // The lines must not contain the original text, which shows the bytes really were read as
        // UTF-16 and not quietly as UTF-8.
        QVERIFY(!read.contains(cyrillic));
    }

    // Maps leading bytes to the encoding their mark names; an empty optional means there is no
    // mark.
    void detectMark_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<TextEncoding>>("expected");
        QTest::newRow("utf-32le") << QByteArray("\xFF\xFE\x00\x00x", 5)
                                  << std::optional(TextEncoding::Utf32LE);
        QTest::newRow("utf-32be") << QByteArray("\x00\x00\xFE\xFF", 4)
                                  << std::optional(TextEncoding::Utf32BE);
        // Only three bytes, so they cannot form the four-byte UTF-32 mark and are read as UTF-16
        // little-endian.
        QTest::newRow("utf-16le, short file")
            << QByteArray("\xFF\xFE\x00", 3) << std::optional(TextEncoding::Utf16LE);
        // FF FE 00 followed by a non-zero byte is still UTF-16 little-endian; only FF FE 00 00
        // counts as UTF-32.
        QTest::newRow("utf-16le, not 00 00")
            << QByteArray("\xFF\xFE\x00x", 4) << std::optional(TextEncoding::Utf16LE);
        QTest::newRow("utf-16be") << QByteArray("\xFE\xFFx") << std::optional(TextEncoding::Utf16BE);
        QTest::newRow("utf-8") << QByteArray("\xEF\xBB\xBFx") << std::optional(TextEncoding::Utf8);
        QTest::newRow("utf-7") << QByteArray("+/v8-") << std::optional(TextEncoding::Utf7);
        QTest::newRow("none") << QByteArray("#EXTM3U") << std::optional<TextEncoding>();
        QTest::newRow("empty") << QByteArray() << std::optional<TextEncoding>();
    }

    void detectMark()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<TextEncoding>, expected);
        QCOMPARE(DetectBOMEncoding(bytes), expected);
    }

    // Each row breaks the one strict UTF-8 rule named in its tag; if the decoder accepted any of
    // them, the bytes would get through as UTF-8.
    void strictUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("overlong") << QByteArray("a\xC0\x80");
        QTest::newRow("surrogate") << QByteArray("a\xED\xA0\x80");
        QTest::newRow("above U+10FFFF") << QByteArray("a\xF4\x90\x80\x80");
        QTest::newRow("cut sequence at the end") << QByteArray("abc\xE2\x82");
        // The NUL would end the text once lines are split, yet the invalid byte after it still
        // rules out UTF-8.
        QTest::newRow("invalid after a NUL") << QByteArray("abc\0\xFF", 5);
    }

    // Invalid UTF-8 anywhere, even after a NUL, rejects the whole file, which then reads as Windows-1251.
    void strictUtf8()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!decodeText(bytes, TextEncoding::Utf8));
        QStringList read;
        QVERIFY(!LoadTextFile(writeFile(bytes), &read, std::nullopt));
        // The expected line is the same bytes decoded as Ansi and cut at the first NUL, as the
        // loader cuts them; when there is no NUL, indexOf gives -1 and the whole array is used.
        const qsizetype nul = bytes.indexOf('\0');
        QCOMPARE(read.value(0), *decodeText(nul < 0 ? bytes : bytes.first(nul), TextEncoding::Ansi));
    }

    void decodeValidUtf8_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // Runs of 1, 7 and 17 characters between separators give ASCII stretches shorter than,
        // just under and well past eight bytes.
        QTest::newRow("ASCII of every length around eight")
            << u"a"_s.repeated(1) + u"|"_s + u"b"_s.repeated(7) + u"|"_s + u"c"_s.repeated(17);
        QTest::newRow("Cyrillic between ASCII") << u"udp://@239.1.1.1:1234 "_s + cyrillic + u" HD"_s;
        QTest::newRow("three bytes") << u"€ and ₽, then ASCII again"_s;
        QTest::newRow("four bytes, surrogate pairs") << u"𝄞 music 😀"_s;
        QTest::newRow("a byte-order mark first and inside") << u"\uFEFFa\uFEFFb"_s;
        QTest::newRow("the highest code points") << u"\uFFFF\U0010FFFF"_s;
    }

    // Valid UTF-8 decodes to the text it encodes, a byte-order mark included, as textFromUtf8 reads it.
    void decodeValidUtf8()
    {
        QFETCH(QString, text);
        const QByteArray bytes = text.toUtf8();
        // One UTF-16 unit per input byte is enough room, since no UTF-8 sequence decodes to more
        // units than it has bytes; units says how many were written.
        std::vector<char16_t> out(size_t(bytes.size()));
        const qsizetype units = kanaleya::decodeValidUtf8(bytes, out.data());
        QCOMPARE(QStringView(out.data(), units), text);
        // The fast decoder must also agree with textFromUtf8 on the same bytes, mark included.
        QCOMPARE(QStringView(out.data(), units), textFromUtf8(bytes));
    }

    // lost is how many characters the encoding cannot hold; decoded is what comes back once those
    // are replaced.
    void encodeRoundTrip_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::addColumn<int>("lost");
        const QString text = u"Канал #1 «Ёж»"_s;
        QTest::newRow("utf-8") << TextEncoding::Utf8 << text << text << 0;
        QTest::newRow("utf-16le") << TextEncoding::Utf16LE << text << text << 0;
        QTest::newRow("utf-16be") << TextEncoding::Utf16BE << text << text << 0;
        // The encoded text ends while still inside a base64 run, so the round trip depends on that
        // last partial run being written out.
        QTest::newRow("utf-7 ends inside a base64 run") << TextEncoding::Utf7 << u"Ёж"_s << u"Ёж"_s << 0;
        QTest::newRow("utf-7") << TextEncoding::Utf7 << text << text << 0;
        // Windows-1251 holds the euro sign but not the emoji, which becomes a single '?' and
        // counts as one lost character although it is two UTF-16 units.
        QTest::newRow("ansi") << TextEncoding::Ansi << text + u"😀€"_s << text + u"?€"_s << 1;
        // Every Cyrillic letter and both guillemets become '?', which makes 9 characters; the
        // spaces, # and 1 survive.
        QTest::newRow("ascii") << TextEncoding::Ascii << text << u"????? #1 ????"_s << 9;
    }

    void encodeRoundTrip()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QFETCH(int, lost);
        // Encodes and then decodes, so one check covers both directions together.
        QCOMPARE(*decodeText(encodeText(text, encoding), encoding), decoded);
        QCOMPARE(countUnencodable(text, encoding), lost);
    }

    void missingFile()
    {
        QStringList read { u"stale"_s };
        // A non-ASCII name that was never written; readMessage must carry it unchanged, and the
        // stale list must be cleared.
        const QString name = m_files.path(u"нет такого.m3u"_s);
        const auto error = LoadTextFile(name, &read, std::nullopt);
        QVERIFY(error);
        QCOMPARE(error->fileName, name);
        QVERIFY(!error->reason.isEmpty());
        QVERIFY(error->readMessage().contains(u"нет такого.m3u"_s));
        QVERIFY(read.isEmpty());
    }

    // Reading ends at the limit, and never starts on a device or on a pipe where none is accepted.
    void inputFileLimits_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("throughPipe");
        QTest::addColumn<bool>("acceptPipes");
        QTest::addColumn<QString>("refusal"); // empty: read whole

        // The limit passed below is 10 bytes, so 10 is read whole and 11 is refused, for a plain
        // file and for a pipe alike.
        QTest::newRow("file at the limit") << 10 << false << false << QString();
        QTest::newRow("file past the limit") << 11 << false << false << u"Файл больше 10 байт"_s;
        QTest::newRow("pipe at the limit") << 10 << true << true << QString();
        QTest::newRow("pipe past the limit") << 11 << true << true << u"Файл больше 10 байт"_s;
        QTest::newRow("pipe where none is accepted") << 1 << true << false << u"Это не обычный файл"_s;
    }

    void inputFileLimits()
    {
        QFETCH(int, size);
        QFETCH(bool, throughPipe);
        QFETCH(bool, acceptPipes);
        QFETCH(QString, refusal);
        const QByteArray content(size, 'x');
        QString fileName = writeFile(content);
        std::thread writer;
        if (throughPipe) {
            // Each row gets its own FIFO named after its tag, because mkfifo fails on a name that
            // already exists.
            fileName = m_files.path(u"pipe-%1"_s.arg(QString::fromLatin1(QTest::currentDataTag())));
            QCOMPARE(::mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
            // Opening a FIFO for writing blocks until a reader opens it, so the writer runs on its
            // own thread while the main thread reads.
            writer = std::thread([&] {
                QFile pipe(fileName);
                if (pipe.open(QIODevice::WriteOnly))
                    pipe.write(content);
            });
        }
        // 10 is the byte limit; acceptPipes decides whether a FIFO may be read at all.
        const InputFile input = readInputFile(fileName, 10, acceptPipes);
        if (throughPipe) {
            // A reader of its own lets the writer finish when nothing was read; it opens without waiting.
            const int drain = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK);
            // The join must happen before the thread object is destroyed, or std::terminate is
            // called.
            writer.join();
            ::close(drain);
        }
        // refused must be set exactly when a refusal text is expected.
        QCOMPARE(input.refused, !refusal.isEmpty());
        if (refusal.isEmpty()) {
            QVERIFY(!input.error);
            QCOMPARE(input.bytes, content);
        } else {
            QVERIFY(input.error);
            // The reason is printed on failure, so a changed message is easy to see.
            QVERIFY2(input.error->reason.startsWith(refusal), qPrintable(input.error->reason));
        }
    }

    // A character device must be refused before any reading; /dev/zero never ends, so reading it
    // would not finish.
    void deviceRefused()
    {
        QStringList read { u"stale"_s };
        const auto error = LoadTextFile(u"/dev/zero"_s, &read, std::nullopt);
        QVERIFY(error);
        QCOMPARE(error->readMessage(),
            u"Не удалось прочитать файл «/dev/zero»:\nЭто не обычный файл (устройство, канал или сокет)"_s);
        QVERIFY(read.isEmpty());
    }
};

// Only a core application is created, because no widget is used.
QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
