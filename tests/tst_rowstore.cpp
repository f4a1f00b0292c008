/*
 * Tests RowStore, a row container kept in chunks with per-chunk group counts. A seeded series of
 * 20000 random edits is applied both to the store and to a plain list of names, then compared by
 * size, random probes and periodic summed group counts. Copies taken along the way are checked at
 * the end against the names they had. Two smaller cases check that an edit replaces only its own
 * chunk's group-count object, and that equality ignores how the rows are chunked. Each row holds
 * only a name and a group derived from that name, so expected counts can be rebuilt from names
 * alone.
 */
#include "model/rowstore.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// The group of a named row: names that follow each other often share it, as channels of a group do;
// names starting with 7 have a blank group.
QString groupOf(const QString &name)
{
    // Names starting with 7 get a single blank as their group; the others get "g" and their first
    // two characters, so "1234" and "1299" both fall in "g12".
    return name.startsWith(u'7') ? u" "_s : u"g"_s + name.left(2);
}

Row named(const QString &name)
{
    Row row;
    row.setValue(GridViewName, name);
    row.setValue(GridViewGroup, groupOf(name));
    return row;
}

using GroupCounts = QMap<QString, qsizetype>;

// The group counts of the store's chunks summed, as the pop-up menu gathers them.
GroupCounts summedGroups(const RowStore &store)
{
    GroupCounts sums;
    for (const std::shared_ptr<const TextCounts> &counts : store.groupCounts()) {
        for (qsizetype place = 0; place < counts->size(); ++place)
            sums[counts->text(place).toString()] += counts->count(place);
    }
    return sums;
}

// Names starting with 7 are skipped, so the two maps agree only if the store's counts also leave
// out the blank group.
GroupCounts countedGroups(const QStringList &names)
{
    GroupCounts counts;
    for (const QString &name : names) {
        if (!name.startsWith(u'7'))
            ++counts[groupOf(name)];
    }
    return counts;
}

QStringList contents(const RowStore &store)
{
    QStringList names;
    store.forEach([&](qsizetype, const Row &row) { names.append(row.value(GridViewName).toString()); });
    return names;
}

} // namespace

// The chunked store against a plain list: random edits across chunk boundaries must agree, and copies
// taken along the way must never see later edits; neither may the group counts kept with the chunks.
class TestRowStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomEditsAgreeWithAList()
    {
        // A fixed seed makes every run repeat the same edits, so a failure can be reproduced.
        QRandomGenerator random(12345);
        RowStore store;
        QStringList model;
        QList<std::pair<RowStore, QStringList>> copies;
        int next = 0;
        for (int step = 0; step < 20000; ++step) {
            // Out of 104 values: 40 append, 20 insert, 10 remove, 20 change a row, 3 remove in
            // bulk, 2 insert a block of 30, 5 take a copy and 4 splice.
            const int op = int(random.bounded(104));
            const auto size = int(model.size());
            const QString name = QString::number(next++);
            // An empty list forces an append, so the other operations always have a row to index.
            if (op < 40 || size == 0) {
                store.append(named(name));
                model.append(name);
            } else if (op < 60) {
                // Bounded by size + 1 so that inserting at the end is also tried.
                const int at = int(random.bounded(size + 1));
                store.insert(at, named(name));
                model.insert(at, name);
            } else if (op < 70) {
                const int at = int(random.bounded(size));
                store.remove(at);
                model.remove(at);
            } else if (op < 90) {
                const int at = int(random.bounded(size));
                store.setValue(at, GridViewName, name);
                store.setValue(at, GridViewGroup, groupOf(name));
                model[at] = name;
            } else if (op < 93) {
                QList<qsizetype> doomed;
                // Indices rise with gaps of 1 to 40, giving the ascending list removeSorted takes.
                for (qsizetype i = 0; i < size; i += 1 + random.bounded(40))
                    doomed.append(i);
                store.removeSorted(doomed);
                // The list is trimmed from the back so the earlier indices stay valid.
                for (qsizetype k = doomed.size() - 1; k >= 0; --k)
                    model.remove(doomed[k]);
            } else if (op < 95) {
                const int at = int(random.bounded(size + 1));
                QList<Row> rows;
                QStringList names;
                for (int k = 0; k < 30; ++k) {
                    names.append(name + u'.' + QString::number(k));
                    rows.append(named(names.last()));
                }
                store.insert(at, rows);
                for (int k = 0; k < 30; ++k)
                    model.insert(at + k, names[k]);
            } else if (op < 100) {
                copies.append({ store, model });
            } else {
                // Removals and blocks together, a block possibly where a removed record stood.
                QList<qsizetype> doomed;
                for (qsizetype i = random.bounded(30); i < size; i += 1 + random.bounded(300))
                    doomed.append(i);
                QList<RowInsertion> blocks;
                for (qsizetype at = random.bounded(50); at <= size; at += 1 + random.bounded(900)) {
                    RowInsertion block { at, {} };
                    // k starts at 0, 1 or 2 and runs to 4, so each block has 5, 4 or 3 rows;
                    // blocks.size() * 10 + k keeps names unique across blocks.
                    for (int k = int(random.bounded(3)); k < 5; ++k)
                        block.rows.append(named(name + u'.' + QString::number(blocks.size() * 10 + k)));
                    blocks.append(block);
                }
                QStringList expected;
                qsizetype nextDoomed = 0;
                qsizetype nextBlock = 0;
                // Doomed indices and block positions both refer to the list before the splice. At
                // each old index the blocks for it come first, then the old row unless it is
                // doomed. At i == size only trailing blocks remain, so with doomed {2} and a block
                // before 2, the block takes the removed row's place.
                for (qsizetype i = 0; i <= size; ++i) {
                    for (; nextBlock < blocks.size() && blocks[nextBlock].before == i; ++nextBlock) {
                        for (const Row &row : std::as_const(blocks[nextBlock].rows))
                            expected.append(row.value(GridViewName).toString());
                    }
                    if (i < size && nextDoomed < doomed.size() && doomed[nextDoomed] == i)
                        ++nextDoomed;
                    else if (i < size)
                        expected.append(model[i]);
                }
                store.splice(doomed, blocks);
                model = expected;
            }
            QCOMPARE(store.size(), model.size());
            // Summing every chunk's counts is costly, so it is checked only every 97th step.
            if (step % 97 == 0)
                QCOMPARE(summedGroups(store), countedGroups(model));
            if (!model.isEmpty()) {
                const int probe = int(random.bounded(int(model.size())));
                QCOMPARE(store.at(probe).value(GridViewName), model[probe]);
            }
        }
        QCOMPARE(contents(store), model);
        for (qsizetype i = 0; i < model.size(); ++i)
            QCOMPARE(store.at(i).value(GridViewName), model[i]);
        // Each step takes a copy with probability 5 in 104, so far more than 10 are expected over
        // 20000 steps.
        QVERIFY(copies.size() > 10);
        for (const auto &[copy, names] : std::as_const(copies)) {
            // Every copy must still hold the names it had when it was taken, however the store
            // changed afterwards.
            QCOMPARE(contents(copy), names);
            QCOMPARE(summedGroups(copy), countedGroups(names));
        }
    }

    // A change renews the group counts of its own chunk; the others stay the objects they were.
    void groupCountsKeptWithUnchangedChunks()
    {
        RowStore store;
        for (int i = 0; i < 5000; ++i)
            store.append(named(QString::number(i)));
        const RowStore copy = store;
        const auto before = store.groupCounts();
        // Comparing the vectors compares shared_ptr targets, so this checks that a copy shares the
        // very same count objects.
        QVERIFY(copy.groupCounts() == before);
        store.setValue(2500, GridViewGroup, u"x"_s);
        const auto after = store.groupCounts();
        QCOMPARE(after.size(), before.size());
        qsizetype renewed = 0;
        for (size_t c = 0; c < after.size(); ++c)
            renewed += after[c] != before[c];
        QCOMPARE(renewed, 1);
        QCOMPARE(summedGroups(store).value(u"x"_s), 1);
        // The copy keeps the old objects, so the edit made after copying is not seen through them.
        QVERIFY(copy.groupCounts() == before);
        QCOMPARE(summedGroups(copy).value(u"x"_s), 0);
    }

    // Equality depends on the rows alone, not on how the stores happen to be chunked.
    void equalityIgnoresChunking()
    {
        RowStore appended;
        RowStore inserted;
        for (int i = 0; i < 5000; ++i) {
            appended.append(named(QString::number(i)));
            // Built by prepending in reverse, this store holds the same rows in the same order as
            // the appended one, but with a different chunk history.
            inserted.insert(0, named(QString::number(4999 - i)));
        }
        QVERIFY(appended == inserted);
        inserted.setValue(2500, GridViewGroup, u"x"_s);
        QVERIFY(appended != inserted);
        // Restoring the original group makes the stores equal again, so equality compares values
        // and not edit history.
        inserted.setValue(2500, GridViewGroup, groupOf(u"2500"_s));
        QVERIFY(appended == inserted);
        inserted.remove(4999);
        QVERIFY(appended != inserted);
    }
};

QTEST_GUILESS_MAIN(TestRowStore)
#include "tst_rowstore.moc"
