#include "model/identitysource.h"

#include <QTest>
#include <vector>

using namespace kanaleya;

class TestIdentitySource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Distinct and in range for as many rows as a very large list holds, whatever the key.
    void distinctAndInRange_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::newRow("seed 1") << quint64(1);
        QTest::newRow("seed from a clock") << quint64(1765540000123ULL);
    }

    void distinctAndInRange()
    {
        QFETCH(quint64, seed);
        IdentitySource source(seed);
        constexpr int count = 2'000'000;
        std::vector<quint8> seen(IdentitySource::range / 8 + 1, 0);
        qint64 sum = 0;
        for (int i = 0; i < count; ++i) {
            const qint32 id = source.next();
            QVERIFY(id >= 0 && quint32(id) < IdentitySource::range);
            auto &byte = seen[size_t(id) / 8];
            const auto bit = quint8(1u << (id % 8));
            QVERIFY2(!(byte & bit), "an identity repeated");
            byte |= bit;
            sum += id;
        }
        // Spread over the whole range, not bunched at its start as a plain counter would be.
        const double mean = double(sum) / count;
        QVERIFY(mean > 0.45 * IdentitySource::range && mean < 0.55 * IdentitySource::range);
    }

    void keysDiffer()
    {
        IdentitySource a(1);
        IdentitySource b(2);
        int same = 0;
        for (int i = 0; i < 1000; ++i)
            same += a.next() == b.next();
        QVERIFY(same < 5);
    }
};

QTEST_GUILESS_MAIN(TestIdentitySource)
#include "tst_identitysource.moc"
