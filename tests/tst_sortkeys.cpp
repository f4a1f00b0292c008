/*
 * Checks SortKeys against a plain std::stable_sort that uses compareCells, on random rows from
 * seeded generators. build() takes keys for the chosen columns. sort() must then reorder record
 * indices exactly as the reference sort does, both for all records and for a filtered subset.
 * After cells change, update() followed by merge() must put the changed records back where a fresh
 * reference sort places them. Texts and addresses are drawn to give many ties, shared prefixes,
 * mixed case, empty values and long values.
 */
#include "model/cellcompare.h"
#include "model/rowstore.h"
#include "model/sortkeys.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

using SortColumns = QList<QPair<int, bool>>; // column, descending

// Converts the test's (column, descending) pairs into the SortColumn list that build() takes, in
// the same order.
std::vector<SortKeys::SortColumn> sortColumns(const SortColumns &columns)
{
    std::vector<SortKeys::SortColumn> result;
    for (const auto &[column, descending] : columns)
        result.push_back({ ColumnId(column), descending });
    return result;
}

// The order a plain stable sort of the records with the cell comparison gives.
std::vector<int> referenceOrder(const RowStore &rows, std::vector<int> records, const SortColumns &columns)
{
    // The sort is stable and records arrive in ascending index order, so records equal on every
    // column stay in index order. SortKeys must break ties the same way, or the exact comparison
    // fails.
    std::stable_sort(records.begin(), records.end(), [&](int a, int b) {
        // Columns are tried in sort index order. The first one that differs decides, and
        // descending inverts its test.
        for (const auto &[column, descending] : columns) {
            const int c = compareCells(
                ColumnId(column), rows.at(a).value(ColumnId(column)), rows.at(b).value(ColumnId(column)));
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        // Equal on every column: not less, so the stable sort keeps the input order.
        return false;
    });
    return records;
}

// Texts made of few letters, so that many share their beginnings or are equal: Latin in both cases
// (which the comparison folds), Cyrillic in both cases (which it does not), a space and the unit 0; some
// longer than the units the keys are first sorted by.
QString randomText(QRandomGenerator &random)
{
    // The literal operator keeps the embedded zero unit, so letters holds eight units and the zero
    // can appear inside texts.
    static const QString letters = u"aAbBяЯ \0"_s;
    QString text;
    // In about 5 draws of 100 the length is 60 to 119; otherwise it is 0 to 10, so empty texts
    // also occur.
    const int length = random.bounded(100) < 5 ? 60 + random.bounded(60) : random.bounded(11);
    for (int i = 0; i < length; ++i)
        text += letters[random.bounded(int(letters.size()))];
    return text;
}

// Addresses with and without a key of their own.
QString randomAddress(QRandomGenerator &random)
{
    // The four kinds are equally likely: two numeric address forms, an http address with random
    // text, and bare random text.
    switch (random.bounded(4)) {
    case 0:
        // The second value ranges to 299, beyond an octet's usual range. The port is either 1234
        // or 5000, so equal prefixes are often separated only by the port.
        return u"udp://@239.%1.%2.%3:%4"_s.arg(random.bounded(3))
            .arg(random.bounded(300))
            .arg(random.bounded(12))
            .arg(random.bounded(2) ? 1234 : 5000);
    case 1:
        return u"rtp://10.0.%1.1:%2"_s.arg(random.bounded(20)).arg(random.bounded(99999));
    case 2:
        return u"http://host/%1"_s.arg(randomText(random));
    default:
        return randomText(random);
    }
}

RowStore randomRows(QRandomGenerator &random, int count)
{
    RowStore rows;
    for (int r = 0; r < count; ++r) {
        Row row;
        row.setValue(GridViewName, randomText(random));
        // Groups are cut to two characters, so many rows tie on the group and the next column has
        // to decide.
        row.setValue(GridViewGroup, randomText(random).left(2));
        row.setValue(GridViewAddr, randomAddress(random));
        rows.append(std::move(row));
    }
    return rows;
}

void addCases()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<SortColumns>("columns");
    QTest::newRow("names") << 3000 << SortColumns { { GridViewName, false } };
    QTest::newRow("names, descending") << 3000 << SortColumns { { GridViewName, true } };
    QTest::newRow("addresses") << 3000 << SortColumns { { GridViewAddr, false } };
    QTest::newRow("groups, then names descending")
        << 3000 << SortColumns { { GridViewGroup, false }, { GridViewName, true } };
    QTest::newRow("three columns, descending first")
        << 800 << SortColumns { { GridViewGroup, true }, { GridViewAddr, false }, { GridViewName, false } };
    // Edge cases: a single record, and no records at all, where every loop over records is empty.
    QTest::newRow("one row") << 1 << SortColumns { { GridViewName, false } };
    QTest::newRow("no rows") << 0 << SortColumns { { GridViewName, true } };
}

} // namespace

class TestSortKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameOrderAsAPlainSort_data() { addCases(); }

    // Every record, and every third one as a filter leaves them.
    void sameOrderAsAPlainSort()
    {
        QFETCH(int, rows);
        QFETCH(SortColumns, columns);
        // The seed depends only on the row count and column count, so a run is reproducible. For
        // example "names" gives 3000*31 + 1 = 93001, the same seed as "names, descending".
        QRandomGenerator random(quint32(rows) * 31 + quint32(columns.size()));
        const RowStore store = randomRows(random, rows);
        SortKeys keys;
        keys.build(store, sortColumns(columns));
        // Step 1 sorts every record. Step 3 sorts records 0, 3, 6, and so on, as a filter might
        // leave them.
        for (const int step : { 1, 3 }) {
            std::vector<int> records;
            for (int r = 0; r < rows; r += step)
                records.push_back(r);
            const std::vector<int> expected = referenceOrder(store, records, columns);
            // sort() reorders the given indices in place, using the keys that build() took from
            // the whole store.
            keys.sort(records);
            QCOMPARE(records, expected);
        }
    }

    void mergeChangedRecords_data() { addCases(); }

    // Records whose cells changed leave the order and are merged back after their keys are taken again.
    void mergeChangedRecords()
    {
        QFETCH(int, rows);
        QFETCH(SortColumns, columns);
        // A different multiplier from the test above, so this test sees other random rows.
        QRandomGenerator random(quint32(rows) * 17 + quint32(columns.size()));
        RowStore store = randomRows(random, rows);
        SortKeys keys;
        keys.build(store, sortColumns(columns));
        std::vector<int> all(static_cast<size_t>(rows));
        std::iota(all.begin(), all.end(), 0);
        // Changes pile up in the store across passes, while view is rebuilt each pass from the
        // store as it stands. With 0 or 1 rows the last counts are 0, and with 0 rows the inner
        // loop never runs.
        for (const int changes : { 1, 2, rows / 10, rows / 2 }) {
            std::vector<int> view = referenceOrder(store, all, columns);
            std::vector<int> changed;
            for (int i = 0; i < changes && rows > 0; ++i) {
                // The same record may be drawn twice, which is why changed is sorted and
                // deduplicated below.
                const int record = random.bounded(rows);
                const RowStore fresh = randomRows(random, 1);
                // Only the sort columns get fresh values, because only they can move a record.
                for (const auto &[column, descending] : columns)
                    store.setValue(record, ColumnId(column), fresh.at(0).value(ColumnId(column)));
                changed.push_back(record);
            }
            std::sort(changed.begin(), changed.end());
            changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
            // Removes the changed records from the old order. binary_search needs changed sorted,
            // which the lines above ensure.
            std::erase_if(view, [&](int r) { return std::binary_search(changed.begin(), changed.end(), r); });
            // Keys for the changed records must be taken again before merge() compares them with
            // the rest of the view.
            keys.update(store, changed);
            keys.merge(view, changed);
            // The merged view must equal a full reference sort, ties included.
            QCOMPARE(view, referenceOrder(store, all, columns));
        }
    }
};

QTEST_GUILESS_MAIN(TestSortKeys)
#include "tst_sortkeys.moc"
