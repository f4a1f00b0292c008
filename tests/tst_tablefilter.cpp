#include "model/row.h"
#include "model/tablefilter.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

Q_DECLARE_METATYPE(FilterOperator)
Q_DECLARE_METATYPE(FilterGroupOperator)

namespace {

Row rowWith(ColumnId column, const QString &value)
{
    Row row;
    row.setValue(column, value);
    return row;
}

bool matches(const FilterNode &node, const Row &row)
{
    return FilterMatcher(node).matches(row);
}

} // namespace

class TestTableFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conditions_data()
    {
        QTest::addColumn<FilterOperator>("op");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("expected");
        using Op = FilterOperator;
        QTest::newRow("equals folds Latin") << Op::Equal << QStringList { u"abc"_s } << u"ABC"_s << true;
        QTest::newRow("equals keeps Cyrillic case")
            << Op::Equal << QStringList { u"абв"_s } << u"АБВ"_s << false;
        QTest::newRow("does not equal") << Op::NotEqual << QStringList { u"a"_s } << u"b"_s << true;
        QTest::newRow("less, as text") << Op::Less << QStringList { u"9"_s } << u"10"_s << true;
        QTest::newRow("less or equal") << Op::LessOrEqual << QStringList { u"B"_s } << u"b"_s << true;
        QTest::newRow("greater") << Op::Greater << QStringList { u"b"_s } << u"B"_s << false;
        QTest::newRow("greater or equal") << Op::GreaterOrEqual << QStringList { u"a"_s } << u"b"_s << true;
        QTest::newRow("like, _ is one character")
            << Op::Like << QStringList { u"r_ssi%"_s } << u"Rossiya 1"_s << true;
        QTest::newRow("like, whole text") << Op::Like << QStringList { u"oss"_s } << u"Rossiya"_s << false;
        QTest::newRow("like, % may be empty") << Op::Like << QStringList { u"%a%b%"_s } << u"ab"_s << true;
        QTest::newRow("like, backtracking") << Op::Like << QStringList { u"%aab"_s } << u"aaaab"_s << true;
        QTest::newRow("not like") << Op::NotLike << QStringList { u"%HD"_s } << u"Канал HD"_s << false;
        QTest::newRow("between, inclusive")
            << Op::Between << QStringList { u"b"_s, u"d"_s } << u"D"_s << true;
        QTest::newRow("between, outside")
            << Op::Between << QStringList { u"b"_s, u"d"_s } << u"da"_s << false;
        QTest::newRow("not between") << Op::NotBetween << QStringList { u"b"_s, u"d"_s } << u"a"_s << true;
        QTest::newRow("in") << Op::In << QStringList { u"x"_s, u"news"_s } << u"News"_s << true;
        QTest::newRow("in, empty list") << Op::In << QStringList {} << u"a"_s << false;
        QTest::newRow("not in") << Op::NotIn << QStringList { u"x"_s, u"y"_s } << u"z"_s << true;
        QTest::newRow("blank") << Op::Blank << QStringList {} << QString() << true;
        QTest::newRow("a space is not blank") << Op::Blank << QStringList {} << u" "_s << false;
        QTest::newRow("not blank") << Op::NotBlank << QStringList {} << u"x"_s << true;
        QTest::newRow("begins with") << Op::BeginsWith << QStringList { u"UDP://"_s } << u"udp://@1"_s
                                     << true;
        QTest::newRow("does not begin with")
            << Op::NotBeginsWith << QStringList { u"http"_s } << u"udp://"_s << true;
        QTest::newRow("ends with") << Op::EndsWith << QStringList { u" hd"_s } << u"Первый HD"_s << true;
        QTest::newRow("ends with, longer needle")
            << Op::EndsWith << QStringList { u"xHD"_s } << u"HD"_s << false;
        QTest::newRow("does not end with") << Op::NotEndsWith << QStringList { u"HD"_s } << u"SD"_s << true;
        QTest::newRow("contains") << Op::Contains << QStringList { u"ЕРВ"_s } << u"ПЕРВЫЙ"_s << true;
        QTest::newRow("contains keeps Cyrillic case")
            << Op::Contains << QStringList { u"ерв"_s } << u"ПЕРВЫЙ"_s << false;
        QTest::newRow("does not contain") << Op::NotContains << QStringList { u"x"_s } << u"abc"_s << true;
    }

    void conditions()
    {
        QFETCH(FilterOperator, op);
        QFETCH(QStringList, values);
        QFETCH(QString, cell);
        QFETCH(bool, expected);
        QCOMPARE(
            matches(FilterNode::condition(GridViewName, op, values), rowWith(GridViewName, cell)), expected);
    }

    // Order tests on addresses compare their numeric keys, as sorting does.
    void addressesCompareByKey()
    {
        const FilterNode node
            = FilterNode::condition(GridViewAddr, FilterOperator::Less, { u"udp://@239.1.1.10:1"_s });
        QVERIFY(matches(node, rowWith(GridViewAddr, u"udp://@239.1.1.9:1"_s)));
        QVERIFY(!matches(node, rowWith(GridViewAddr, u"udp://@239.1.1.11:1"_s)));
    }

    void groups_data()
    {
        QTest::addColumn<FilterGroupOperator>("op");
        QTest::addColumn<bool>("bothTrue");
        QTest::addColumn<bool>("oneTrue");
        QTest::addColumn<bool>("noneTrue");
        QTest::newRow("and") << FilterGroupOperator::And << true << false << false;
        QTest::newRow("or") << FilterGroupOperator::Or << true << true << false;
        QTest::newRow("not and") << FilterGroupOperator::NotAnd << false << true << true;
        QTest::newRow("not or") << FilterGroupOperator::NotOr << false << false << true;
    }

    void groups()
    {
        QFETCH(FilterGroupOperator, op);
        QFETCH(bool, bothTrue);
        QFETCH(bool, oneTrue);
        QFETCH(bool, noneTrue);
        const FilterNode node = FilterNode::group(op,
            { FilterNode::condition(GridViewName, FilterOperator::Contains, { u"a"_s }),
                FilterNode::condition(GridViewGroup, FilterOperator::Equal, { u"g"_s }) });
        Row row = rowWith(GridViewName, u"a"_s);
        row.setValue(GridViewGroup, u"g"_s);
        QCOMPARE(matches(node, row), bothTrue);
        row.setValue(GridViewGroup, u"h"_s);
        QCOMPARE(matches(node, row), oneTrue);
        row.setValue(GridViewName, u"b"_s);
        QCOMPARE(matches(node, row), noneTrue);
        QVERIFY(matches(FilterNode::group(op), row)); // an empty group imposes nothing
    }

    void serialization()
    {
        TableFilter filter;
        filter.setRoot(FilterNode::group(FilterGroupOperator::NotOr,
            { FilterNode::condition(GridViewAddr, FilterOperator::Between, { u"a"_s, u"b"_s }),
                FilterNode::group(FilterGroupOperator::And,
                    { FilterNode::condition(GridViewVlcOpt, FilterOperator::Blank) }) }));
        filter.setActive(true);
        const QByteArray bytes = filter.serialize();
        QCOMPARE(filter.serialize(), bytes);

        TableFilter read;
        QVERIFY(TableFilter::deserialize(bytes, &read));
        QCOMPARE(read, filter);
        read.setActive(false);
        QVERIFY(read.serialize() != bytes);

        for (qsizetype cut = 0; cut < bytes.size(); ++cut)
            QVERIFY(!TableFilter::deserialize(bytes.first(cut), &read));
        QByteArray badColumn = bytes;
        badColumn[badColumn.indexOf(char(GridViewAddr), 9)] = char(77);
        QVERIFY(!TableFilter::deserialize(badColumn, &read));
    }
};

QTEST_GUILESS_MAIN(TestTableFilter)
#include "tst_tablefilter.moc"
