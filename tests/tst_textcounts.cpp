#include "model/textcounts.h"
#include "model/texthash.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

// The counts of distinct texts against a plain map: texts that differ in letter case only, or in a blank,
// are distinct; counts go up and down; the room given back by squeeze() is made again by adding.
class TestTextCounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agreesWithAMap()
    {
        QRandomGenerator random(20261213);
        const QStringList stems { QString(), u"Спорт"_s, u"спорт"_s, u"Спорт "_s, u"R&B"_s, u"r&b"_s };
        TextCounts counts;
        QHash<QString, qsizetype> expected;
        for (int step = 0; step < 20000; ++step) {
            const QString text
                = stems[random.bounded(int(stems.size()))] + QString::number(random.bounded(600));
            const qsizetype n = qsizetype(random.bounded(6)) - 2;
            const quint64 hash = TextHash()(text);
            const qsizetype place = counts.add(text, hash, n);
            expected[text] += n;
            QCOMPARE(counts.text(place), text);
            QCOMPARE(counts.hash(place), hash);
            QCOMPARE(counts.count(place), expected.value(text));
            if (step % 5000 == 4999)
                counts.squeeze();
        }
        QCOMPARE(counts.size(), expected.size());
        for (qsizetype place = 0; place < counts.size(); ++place)
            QCOMPARE(counts.count(place), expected.value(counts.text(place).toString(), -1000));

        TextCounts doubled;
        doubled.addAll(counts, 2);
        doubled.addAll(counts, -1);
        QCOMPARE(doubled.size(), counts.size());
        for (qsizetype place = 0; place < doubled.size(); ++place)
            QCOMPARE(doubled.count(place), expected.value(doubled.text(place).toString()));
    }
};

QTEST_GUILESS_MAIN(TestTextCounts)
#include "tst_textcounts.moc"
