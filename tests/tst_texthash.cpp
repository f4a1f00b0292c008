/*
 * Checks the SipHash-1-3 function against fixed outputs for messages of several lengths, and
 * checks that a TextSet holding QStrings can be searched with a QStringView slice of a longer
 * line.
 */
#include "model/texthash.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

class TestTextHash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The reference implementation's outputs for the key 00 01 … 0f and the message 00 01 … of each length.
    void referenceVectors_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<quint64>("expected");

        QTest::newRow("empty") << 0 << quint64(0xabac0158050fc4dcull);
        QTest::newRow("1") << 1 << quint64(0xc9f49bf37d57ca93ull);
        QTest::newRow("3") << 3 << quint64(0x8bf80ab8e7ddf7fbull);
        QTest::newRow("7") << 7 << quint64(0xd3927d989bb11140ull);
        QTest::newRow("8") << 8 << quint64(0x369095118d299a8eull);
        QTest::newRow("15") << 15 << quint64(0xd320d86d2a519956ull);
        QTest::newRow("16") << 16 << quint64(0xcc4fdd1a7d908b66ull);
    }

    void referenceVectors()
    {
        QFETCH(int, length);
        QFETCH(quint64, expected);

        // The message bytes are 0, 1, 2, … in order; only the first length of them are hashed.
        unsigned char message[64];
        for (int i = 0; i < 64; ++i)
            message[i] = static_cast<unsigned char>(i);
        // The two 64-bit halves hold the key bytes 00 to 0f in little-endian order.
        const SipKey key { 0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull };
        QCOMPARE(sipHash13(message, size_t(length), key), expected);
    }

    // Lookups by a view find the entries stored as strings.
    void textSetFindsViews()
    {
        TextSet set { u"Новости"_s, u"Спорт"_s };
        const QString line = u"group=Спорт;"_s;
        // Characters 6 to 10 of the line are exactly a stored name, while the four-character
        // prefix of it must not match.
        QVERIFY(set.contains(QStringView(line).sliced(6, 5)));
        QVERIFY(!set.contains(QStringView(line).sliced(6, 4)));
    }
};

QTEST_GUILESS_MAIN(TestTextHash)
#include "tst_texthash.moc"
