/*
 * Data-driven Qt tests for the cell comparison helpers: the sort key built from a stream address,
 * the whole-number reader, and compareCells for the name, volume and address columns. Each slot
 * fetches its rows from its _data twin through QFETCH. The compare slot calls compareCells in both
 * argument orders, so the sign must flip.
 */
#include "model/cellcompare.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

class TestCellCompare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressSortKey_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("key");
        QTest::newRow("udp with @") << u"udp://@239.1.2.3:1234"_s << u"udp:///239.001.002.003:01234"_s;
        QTest::newRow("rtp") << u"rtp://10.0.0.1:5000"_s << u"rtp://010.000.000.001:05000"_s;
        // These rows expect the address back unchanged unless it has a slash or @, exactly four
        // readable pieces, and a port after the first colon that reads as a number.
        QTest::newRow("no port") << u"udp://@239.1.2.3"_s << u"udp://@239.1.2.3"_s;
        QTest::newRow("five pieces") << u"udp://@1.2.3.4.5:1234"_s << u"udp://@1.2.3.4.5:1234"_s;
        QTest::newRow("port -1 does not read") << u"udp://@239.1.2.3:-1"_s << u"udp://@239.1.2.3:-1"_s;
        QTest::newRow("no slash or @") << u"239.1.2.3:1"_s << u"239.1.2.3:1"_s;
        QTest::newRow("a path after the host") << u"http://1.2.3.4:80/live"_s << u"http://1.2.3.4:80/live"_s;
        QTest::newRow("numbers are not limited")
            << u"x/256.1000.1.1:123456"_s << u"x/256.1000.001.001:123456"_s;
        QTest::newRow("negative and signed numbers") << u"x/-5.+7.1.1:-2"_s << u"x/-005.007.001.001:-00002"_s;
        // Pieces are read as readWholeNumber reads them, so $A is 10 and 0x1F is 31, and are then
        // printed in decimal with padding. The padding goes after a minus sign, so -5 becomes
        // -005.
        QTest::newRow("hexadecimal and leading spaces")
            << u"x/$A.0x1F. 2.x3: 7"_s << u"x/010.031.002.003:00007"_s;
        QTest::newRow("a piece that is not a number") << u"x/1.a.2.3:4"_s << u"x/1.a.2.3:4"_s;
        QTest::newRow("an empty piece") << u"x/1..2.3:4"_s << u"x/1..2.3:4"_s;
        QTest::newRow("trailing space does not read") << u"x/1.2.3.4:5 "_s << u"x/1.2.3.4:5 "_s;
        QTest::newRow("leading zeros") << u"x/007.08.9.010:0080"_s << u"x/007.008.009.010:00080"_s;
        QTest::newRow("ten digits") << u"x/1.2.3.4:1234567890"_s << u"x/001.002.003.004:1234567890"_s;
        QTest::newRow("a port too large") << u"x/1.2.3.4:99999999999"_s << u"x/1.2.3.4:99999999999"_s;
        QTest::newRow("an empty port") << u"x/1.2.3.4:"_s << u"x/1.2.3.4:"_s;
        QTest::newRow("a colon among the pieces") << u"x/1.2.3:4.5"_s << u"x/1.2.3:4.5"_s;
        QTest::newRow("the first colon ends the host") << u"x/1.2.3.4:5:6"_s << u"x/1.2.3.4:5:6"_s;
    }

    void addressSortKey()
    {
        QFETCH(QString, address);
        QFETCH(QString, key);
        QCOMPARE(AddressSortKey(address), key);
    }

    void readWholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << u"42"_s << true << 42;
        QTest::newRow("leading spaces, sign") << u"  -7"_s << true << -7;
        QTest::newRow("dollar hex") << u"$ff"_s << true << 255;
        QTest::newRow("0X hex") << u"0X10"_s << true << 16;
        QTest::newRow("x hex, signed") << u"-x10"_s << true << -16;
        QTest::newRow("largest") << u"2147483647"_s << true << 2147483647;
        QTest::newRow("smallest") << u"-2147483648"_s << true << int(-2147483648LL);
        QTest::newRow("too large") << u"2147483648"_s << false << 0;
        // A text that reads as -1 is reported as a failure, so the reader never succeeds with that
        // value.
        QTest::newRow("minus one is the failure mark") << u"-1"_s << false << 0;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("sign alone") << u"+"_s << false << 0;
        QTest::newRow("tab is not a space") << u"\t1"_s << false << 0;
        QTest::newRow("trailing text") << u"1a"_s << false << 0;
    }

    void readWholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(int, value);
        qint32 read = 0;
        QCOMPARE(kanaleya::readWholeNumber(text, &read), reads);
        // Rows that fail to read are not checked for what was written to read.
        if (reads)
            QCOMPARE(read, value);
    }

    void compare_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("Latin folds") << int(GridViewName) << u"abc"_s << u"ABC"_s << 0;
        // Latin letters compare without case but Cyrillic ones compare by code. A lower-case
        // Cyrillic letter has a higher code than its capital, so абв sorts after АБВ.
        QTest::newRow("Cyrillic by code") << int(GridViewName) << u"абв"_s << u"АБВ"_s << 1;
        QTest::newRow("prefix first") << int(GridViewName) << u"ab"_s << u"abc"_s << -1;
        QTest::newRow("numbers as text") << int(GridViewVolume) << u"10"_s << u"9"_s << -1;
        QTest::newRow("address host")
            << int(GridViewAddr) << u"udp://@239.1.1.9:1234"_s << u"udp://@239.1.1.10:1234"_s << -1;
        QTest::newRow("address port")
            << int(GridViewAddr) << u"udp://@239.1.1.1:999"_s << u"udp://@239.1.1.1:1234"_s << -1;
        // The address without a port keeps its @ in the sort key (see the no-port row), while the
        // other gets a slash. In code order @ comes after /, so it sorts after whatever the host
        // is.
        QTest::newRow("address without port after")
            << int(GridViewAddr) << u"udp://@239.1.1.1"_s << u"udp://@239.1.1.2:1234"_s << 1;
        QTest::newRow("empty first") << int(GridViewName) << QString() << u"a"_s << -1;
    }

    void compare()
    {
        QFETCH(int, column);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int result = compareCells(ColumnId(column), a, b);
        // The result is reduced to -1, 0 or 1 so that only its sign is compared. The reversed call
        // must give the opposite sign, which also makes equal cells give 0 both ways.
        QCOMPARE((result > 0) - (result < 0), sign);
        const int reverse = compareCells(ColumnId(column), b, a);
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }
};

QTEST_GUILESS_MAIN(TestCellCompare)
#include "tst_cellcompare.moc"
