/*
 * Tests two edit helpers with data-driven QTest rows. applySortClick changes a TChannelTable's
 * sort columns for one header click of a given kind. shortenPath replaces leading folders of a
 * path with "..." until a fit test supplied by the caller accepts the result. Each test slot
 * fetches its row, builds the input, and compares the outcome as text: the sorting helper renders
 * a table's sort state so that each row can state its expectation in a few characters.
 */
#include "edit/pathshortening.h"
#include "edit/sortclick.h"
#include "model/channeltable.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

// SortClick must be a registered metatype before it can serve as a QTest data column.
Q_DECLARE_METATYPE(SortClick)

namespace {

// The sorting as "column order" pairs in sort index order, e.g. "Name+ Addr-".
QString sorting(const TChannelTable &table)
{
    // Empty when no column is sorted, which is the expected text of none of the rows but the start
    // of several.
    QStringList parts;
    for (const ColumnId column : table.sortedColumns()) {
        // Drops the first eight characters of the column's name. The sign after it shows that
        // column's own order.
        parts.append(columnName(column).mid(8)
            + (table.column(column).sortOrder == SortOrder::Ascending ? u'+' : u'-'));
    }
    return parts.join(u' ');
}

} // namespace

// Header clicks and the status bar's shortened file name.
class TestSortClick : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clicks_data()
    {
        // A flat list of alternating column ids and SortOrder values, read two at a time by
        // clicks().
        QTest::addColumn<QList<int>>("before"); // column, order pairs
        QTest::addColumn<int>("column");
        QTest::addColumn<SortClick>("click");
        QTest::addColumn<QString>("after");
        // Orders are kept as ints so that they fit in the same QList<int> as the column ids.
        const int asc = int(SortOrder::Ascending);
        const int desc = int(SortOrder::Descending);
        QTest::newRow("click sorts ascending")
            << QList<int> {} << int(GridViewName) << SortClick::Alone << u"Name+"_s;
        QTest::newRow("click again toggles")
            << QList<int> { GridViewName, asc } << int(GridViewName) << SortClick::Alone << u"Name-"_s;
        // Alone on a column already in a multi-column sort drops the other columns and restarts at
        // ascending. Compare the single-column row above, where Alone flips the order.
        QTest::newRow("click replaces a multi-column sort") << QList<int> { GridViewName, asc, GridViewAddr,
            desc } << int(GridViewName) << SortClick::Alone << u"Name+"_s;
        QTest::newRow("click on another column")
            << QList<int> { GridViewName, desc } << int(GridViewAddr) << SortClick::Alone << u"Addr+"_s;
        QTest::newRow("shift adds") << QList<int> { GridViewName, desc } << int(GridViewAddr)
                                    << SortClick::Add << u"Name- Addr+"_s;
        // Add on a column that is already sorted flips only its order and keeps it first, ahead of
        // Addr.
        QTest::newRow("shift toggles in place") << QList<int> { GridViewName, asc, GridViewAddr, asc }
                                                << int(GridViewName) << SortClick::Add << u"Name- Addr+"_s;
        QTest::newRow("ctrl removes") << QList<int> { GridViewName, asc, GridViewAddr, desc }
                                      << int(GridViewName) << SortClick::Remove << u"Addr-"_s;
        // Remove on a column that takes no part in the sort leaves the sort as it was.
        QTest::newRow("ctrl on an unsorted column")
            << QList<int> { GridViewName, asc } << int(GridViewLogo) << SortClick::Remove << u"Name+"_s;
    }

    void clicks()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, column);
        QFETCH(SortClick, click);
        QFETCH(QString, after);
        TChannelTable table;
        // Pairs are applied in listed order, so the first pair stands first in the expected text.
        for (qsizetype i = 0; i < before.size(); i += 2)
            table.setSortOrder(ColumnId(before[i]), SortOrder(before[i + 1]));
        applySortClick(table, ColumnId(column), click);
        QCOMPARE(sorting(table), after);
    }

    void shortenPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<int>("width"); // characters that fit
        QTest::addColumn<QString>("shown");
        // 26 characters: "C:\" (3), three "xxxx\" folders (5 each) and "list.m3u" (8). At width 25
        // the first folder becomes "...", which gives 3+4+5+5+8 = 25.
        const QString windows = u"C:\\aaaa\\bbbb\\cccc\\list.m3u"_s;
        QTest::newRow("fits") << windows << QChar(u'\\') << 26 << windows;
        QTest::newRow("first folder") << windows << QChar(u'\\') << 25 << u"C:\\...\\bbbb\\cccc\\list.m3u"_s;
        QTest::newRow("second folder") << windows << QChar(u'\\') << 20 << u"C:\\...\\cccc\\list.m3u"_s;
        QTest::newRow("all folders") << windows << QChar(u'\\') << 15 << u"C:\\...\\list.m3u"_s;
        // With all folders gone, the drive goes too: "...\" (4) plus the name (8) makes 12.
        QTest::newRow("drive") << windows << QChar(u'\\') << 12 << u"...\\list.m3u"_s;
        QTest::newRow("name alone") << windows << QChar(u'\\') << 8 << u"list.m3u"_s;
        // Even when nothing fits, the bare file name is still returned, never something shorter.
        QTest::newRow("never fits") << windows << QChar(u'\\') << 2 << u"list.m3u"_s;
        // A rooted Unix path keeps its leading "/" as long as it fits: "/" + ".../" + "tv/" + name
        // is 1+4+3+8 = 16.
        QTest::newRow("no drive") << u"/home/user/tv/list.m3u"_s << QChar(u'/') << 16
                                  << u"/.../tv/list.m3u"_s;
        QTest::newRow("no drive, dots")
            << u"/home/user/tv/list.m3u"_s << QChar(u'/') << 12 << u".../list.m3u"_s;
        // A path with no separator comes back whole, whatever the width.
        QTest::newRow("no folder") << u"list.m3u"_s << QChar(u'/') << 3 << u"list.m3u"_s;
    }

    void shortenPath()
    {
        QFETCH(QString, path);
        QFETCH(QChar, separator);
        QFETCH(int, width);
        QFETCH(QString, shown);
        // The fit test is a size comparison in UTF-16 units against the row's width.
        QCOMPARE(kanaleya::shortenPath(
                     path, separator, [width](const QString &text) { return text.size() <= width; }),
            shown);
    }
};

QTEST_GUILESS_MAIN(TestSortClick)
#include "tst_sortclick.moc"
