/*
 * Tests the table filter. It covers FilterMatcher's test for each condition operator, including
 * case folding and LIKE patterns; the four group operators and empty groups; normalizedFilter's
 * rewriting of filter trees, on fixed examples and on random trees against match results;
 * foldCase; and TableFilter's serialize/deserialize round trip with rejection of truncated or
 * corrupted bytes. Condition tests match a single-condition node against a row with one cell set,
 * using a FilterMatcher built for each check.
 */
#include "model/casefold.h"
#include "model/row.h"
#include "model/tablefilter.h"
#include "support/randomfilters.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

// Registered so that operators and whole filter trees can be QTest data columns.
Q_DECLARE_METATYPE(FilterOperator)
Q_DECLARE_METATYPE(FilterGroupOperator)
Q_DECLARE_METATYPE(FilterNode)

namespace {

// Only the given column is set. Every other column is left as never set.
Row rowWith(ColumnId column, const QString &value)
{
    Row row;
    row.setValue(column, value);
    return row;
}

bool matches(const FilterNode &node, const Row &row)
{
    // A fresh matcher for each call, so no state carries over between checks.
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
        QTest::newRow("equals folds Cyrillic")
            << Op::Equal << QStringList { u"спорт"_s } << u"Спорт"_s << true;
        // Folding covers accented Greek capitals as well, so ΑΘΉΝΑ equals αθήνα.
        QTest::newRow("equals folds Greek") << Op::Equal << QStringList { u"ΑΘΉΝΑ"_s } << u"αθήνα"_s << true;
        // A capital and small letter outside the first plane, each a surrogate pair, still compare
        // equal once folded.
        QTest::newRow("equals folds outside the first plane")
            << Op::Equal << QStringList { u"\U00010400"_s } << u"\U00010428"_s << true;
        // Folding does not merge ё into е, so these differ.
        QTest::newRow("equals, Cyrillic е is not ё")
            << Op::Equal << QStringList { u"ёж"_s } << u"ЕЖ"_s << false;
        // A null value equals a null cell.
        QTest::newRow("equals, an empty value")
            << Op::Equal << QStringList { QString() } << QString() << true;
        QTest::newRow("does not equal") << Op::NotEqual << QStringList { u"a"_s } << u"b"_s << true;
        // Order operators compare text, not numbers: "10" is less than "9" because '1' comes
        // before '9'.
        QTest::newRow("less, as text") << Op::Less << QStringList { u"9"_s } << u"10"_s << true;
        // For Latin letters the order operators fold case: "b" <= "B" holds and "B" > "b" does
        // not. This matches the sort, which folds Latin too.
        QTest::newRow("less or equal") << Op::LessOrEqual << QStringList { u"B"_s } << u"b"_s << true;
        QTest::newRow("greater") << Op::Greater << QStringList { u"b"_s } << u"B"_s << false;
        QTest::newRow("greater or equal") << Op::GreaterOrEqual << QStringList { u"a"_s } << u"b"_s << true;
        // In LIKE, _ takes exactly one character and % any run. Matching is folded, so "r_ssi%"
        // matches "Rossiya 1".
        QTest::newRow("like, _ is one character")
            << Op::Like << QStringList { u"r_ssi%"_s } << u"Rossiya 1"_s << true;
        QTest::newRow("like, _ is not two") << Op::Like << QStringList { u"a_c"_s } << u"abbc"_s << false;
        // A surrogate pair counts as one character for _.
        QTest::newRow("like, _ takes a surrogate pair")
            << Op::Like << QStringList { u"a_c"_s } << u"a\U0001F600c"_s << true;
        QTest::newRow("like folds Cyrillic")
            << Op::Like << QStringList { u"%СПОРТ_"_s } << u"Наш спорт!"_s << true;
        QTest::newRow("like, % alone takes an empty cell")
            << Op::Like << QStringList { u"%"_s } << QString() << true;
        // Only _ and % are wildcards, so * must match a literal asterisk.
        QTest::newRow("like, other signs stand for themselves")
            << Op::Like << QStringList { u"*.ts"_s } << u"a.ts"_s << false;
        // LIKE must match the whole cell, not part of it, so "oss" fails on "Rossiya".
        QTest::newRow("like, whole text") << Op::Like << QStringList { u"oss"_s } << u"Rossiya"_s << false;
        QTest::newRow("like, % may be empty") << Op::Like << QStringList { u"%a%b%"_s } << u"ab"_s << true;
        // The leading % must take "aa" rather than the first possible run, so the matcher has to
        // retry longer runs.
        QTest::newRow("like, backtracking") << Op::Like << QStringList { u"%aab"_s } << u"aaaab"_s << true;
        QTest::newRow("not like") << Op::NotLike << QStringList { u"%HD"_s } << u"Канал HD"_s << false;
        // Between includes both bounds and compares folded Latin, so "D" lies within b..d.
        QTest::newRow("between, inclusive at the top")
            << Op::Between << QStringList { u"b"_s, u"d"_s } << u"D"_s << true;
        QTest::newRow("between, inclusive at the bottom")
            << Op::Between << QStringList { u"b"_s, u"d"_s } << u"b"_s << true;
        // "da" sorts after "d", so it falls outside.
        QTest::newRow("between, outside")
            << Op::Between << QStringList { u"b"_s, u"d"_s } << u"da"_s << false;
        QTest::newRow("not between") << Op::NotBetween << QStringList { u"b"_s, u"d"_s } << u"a"_s << true;
        QTest::newRow("in") << Op::In << QStringList { u"x"_s, u"news"_s } << u"News"_s << true;
        QTest::newRow("in folds Cyrillic")
            << Op::In << QStringList { u"кино"_s, u"спорт"_s } << u"СПОРТ"_s << true;
        // Ten values; only the last one matches, and only after Ю is folded to ю.
        QTest::newRow("in, a long list")
            << Op::In
            << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s, u"i"_s, u"Ю"_s }
            << u"ю"_s << true;
        QTest::newRow("in, a long list without it")
            << Op::In
            << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s, u"i"_s, u"j"_s }
            << u"k"_s << false;
        // An empty In list matches nothing.
        QTest::newRow("in, empty list") << Op::In << QStringList {} << u"a"_s << false;
        QTest::newRow("not in") << Op::NotIn << QStringList { u"x"_s, u"y"_s } << u"z"_s << true;
        // Blank takes both a never-set cell and one set to the empty text.
        QTest::newRow("blank, never set") << Op::Blank << QStringList {} << QString() << true;
        QTest::newRow("blank, set empty") << Op::Blank << QStringList {} << u""_s << true;
        // Blank does not trim, so a lone space is not blank.
        QTest::newRow("a space is not blank") << Op::Blank << QStringList {} << u" "_s << false;
        QTest::newRow("not blank, set empty") << Op::NotBlank << QStringList {} << u""_s << false;
        QTest::newRow("not blank") << Op::NotBlank << QStringList {} << u"x"_s << true;
        QTest::newRow("begins with") << Op::BeginsWith << QStringList { u"UDP://"_s } << u"udp://@1"_s
                                     << true;
        QTest::newRow("does not begin with")
            << Op::NotBeginsWith << QStringList { u"http"_s } << u"udp://"_s << true;
        QTest::newRow("ends with") << Op::EndsWith << QStringList { u" hd"_s } << u"Первый HD"_s << true;
        // A needle longer than the cell never matches.
        QTest::newRow("ends with, longer needle")
            << Op::EndsWith << QStringList { u"xHD"_s } << u"HD"_s << false;
        // The empty needle matches an empty cell for EndsWith and Contains alike.
        QTest::newRow("an empty cell ends with the empty text")
            << Op::EndsWith << QStringList { u""_s } << QString() << true;
        QTest::newRow("an empty cell contains the empty text")
            << Op::Contains << QStringList { u""_s } << QString() << true;
        QTest::newRow("does not end with") << Op::NotEndsWith << QStringList { u"HD"_s } << u"SD"_s << true;
        QTest::newRow("contains") << Op::Contains << QStringList { u"ЕРВ"_s } << u"ПЕРВЫЙ"_s << true;
        QTest::newRow("contains folds Cyrillic")
            << Op::Contains << QStringList { u"ерв"_s } << u"ПЕРВЫЙ"_s << true;
        QTest::newRow("does not contain, folded")
            << Op::NotContains << QStringList { u"hd"_s } << u"Первый HD"_s << false;
        QTest::newRow("begins with, folded Cyrillic")
            << Op::BeginsWith << QStringList { u"пер"_s } << u"Первый"_s << true;
        // Cyrillic is not folded for ordering: capitals come first, so "Я" is less than "а".
        // Equality and Contains fold Cyrillic all the same.
        QTest::newRow("less keeps the sort comparison: Cyrillic capitals first")
            << Op::Less << QStringList { u"а"_s } << u"Я"_s << true;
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
        // Expected results for both conditions true, one true and none true. NotAnd fails only
        // when both hold; NotOr passes only when neither does.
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
        // Name "a" and group "g" satisfy both conditions. Group "h" leaves only the name condition
        // true, and name "b" then leaves neither.
        Row row = rowWith(GridViewName, u"a"_s);
        row.setValue(GridViewGroup, u"g"_s);
        QCOMPARE(matches(node, row), bothTrue);
        row.setValue(GridViewGroup, u"h"_s);
        QCOMPARE(matches(node, row), oneTrue);
        row.setValue(GridViewName, u"b"_s);
        QCOMPARE(matches(node, row), noneTrue);
        // With no children, a group of every operator, negated ones included, matches every row.
        QVERIFY(matches(FilterNode::group(op), row)); // an empty group imposes nothing
    }

    // An empty group takes no part in its parent: in an OR group it does not let every row through.
    void emptyGroupsTakeNoPart()
    {
        // An empty NotAnd child would let row "b" through if it counted as true. The check on "b"
        // shows that the Or is decided by the name condition alone.
        const FilterNode node = FilterNode::group(FilterGroupOperator::Or,
            { FilterNode::group(FilterGroupOperator::NotAnd),
                FilterNode::condition(GridViewName, FilterOperator::Equal, { u"a"_s }) });
        QVERIFY(matches(node, rowWith(GridViewName, u"a"_s)));
        QVERIFY(!matches(node, rowWith(GridViewName, u"b"_s)));
    }

    void normalForm_data()
    {
        QTest::addColumn<FilterNode>("tree");
        QTest::addColumn<FilterNode>("expected");
        using G = FilterGroupOperator;
        // Three distinct conditions on three columns, reused below.
        const auto a = FilterNode::condition(GridViewName, FilterOperator::Equal, { u"a"_s });
        const auto b = FilterNode::condition(GridViewGroup, FilterOperator::Contains, { u"b"_s });
        const auto c = FilterNode::condition(GridViewLogo, FilterOperator::Blank);
        const auto group
            = [](G op, std::vector<FilterNode> children) { return FilterNode::group(op, children); };
        // A tree with no conditions normalizes to a default FilterNode.
        QTest::newRow("empty") << group(G::Or, {}) << FilterNode();
        QTest::newRow("only empty groups")
            << group(G::And, { group(G::NotOr, {}), group(G::Or, {}) }) << FilterNode();
        // A lone condition is wrapped in an And group.
        QTest::newRow("a condition alone") << a << group(G::And, { a });
        // A group of one child becomes an And of that child, whatever its operator.
        QTest::newRow("a group of one") << group(G::Or, { a }) << group(G::And, { a });
        // A root whose only child is a group is replaced by that group.
        QTest::newRow("a root of one group")
            << group(G::And, { group(G::Or, { a, b }) }) << group(G::Or, { a, b });
        QTest::newRow("a nested group of one")
            << group(G::And, { a, group(G::Or, { b }) }) << group(G::And, { a, b });
        // Nested groups with the same operator are not flattened.
        QTest::newRow("nested groups of one operator stay")
            << group(G::And, { a, group(G::And, { b, c }) }) << group(G::And, { a, group(G::And, { b, c }) });
        // A negated group of one becomes NotAnd of that child.
        QTest::newRow("negation of one") << group(G::NotOr, { a }) << group(G::NotAnd, { a });
        // Negation over a single Or group becomes NotOr of its children.
        QTest::newRow("negation of a group")
            << group(G::NotAnd, { group(G::Or, { a, b }) }) << group(G::NotOr, { a, b });
        // Two negations cancel.
        QTest::newRow("double negation")
            << group(G::NotAnd, { group(G::NotAnd, { a }) }) << group(G::And, { a });
        QTest::newRow("double negation of a group")
            << group(G::And, { c, group(G::NotOr, { group(G::NotOr, { a, b }) }) })
            << group(G::And, { c, group(G::Or, { a, b }) });
        // Values are fitted to each operator's count: Between is padded to two with an empty text,
        // NotBlank drops its value, Like keeps only the first, and In stays empty.
        QTest::newRow("values to the operator's count")
            << group(G::And,
                   { FilterNode::condition(GridViewName, FilterOperator::Between, { u"x"_s }),
                       FilterNode::condition(GridViewName, FilterOperator::NotBlank, { u"x"_s }),
                       FilterNode::condition(GridViewName, FilterOperator::Like, { u"x"_s, u"y"_s }),
                       FilterNode::condition(GridViewName, FilterOperator::In) })
            << group(G::And,
                   { FilterNode::condition(GridViewName, FilterOperator::Between, { u"x"_s, u""_s }),
                       FilterNode::condition(GridViewName, FilterOperator::NotBlank),
                       FilterNode::condition(GridViewName, FilterOperator::Like, { u"x"_s }),
                       FilterNode::condition(GridViewName, FilterOperator::In) });
    }

    void normalForm()
    {
        QFETCH(FilterNode, tree);
        QFETCH(FilterNode, expected);
        // setRoot stores the normal form, so root() returns the same tree as normalizedFilter.
        QCOMPARE(normalizedFilter(tree), expected);
        TableFilter filter;
        filter.setRoot(tree);
        QCOMPARE(filter.root(), expected);
    }

    // The normal form lets the same rows through as the tree it comes from, is its own normal form, and
    // nests no deeper.
    void normalFormKeepsTheMeaning()
    {
        // A fixed seed makes the 2000 random trees and their rows reproducible.
        RandomFilters random(20261213);
        for (int n = 0; n < 2000; ++n) {
            const FilterNode tree = random.tree();
            const FilterNode normal = normalizedFilter(tree);
            // Normalizing twice changes nothing.
            QCOMPARE(normalizedFilter(normal), normal);
            // The normal form may reach depth 1 even when the tree was shallower, because a lone
            // condition gets wrapped in a group.
            QVERIFY(filterDepth(normal) <= std::max(filterDepth(tree), 1));
            const FilterMatcher fromTree(tree);
            const FilterMatcher fromNormal(normal);
            // Twenty random rows for each tree, each matched against both the original and its
            // normal form.
            for (int r = 0; r < 20; ++r) {
                const Row row = random.row();
                QCOMPARE(fromNormal.matches(row), fromTree.matches(row));
            }
        }
    }

    void caseFolding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("Latin") << u"Hello"_s << u"hello"_s;
        QTest::newRow("Cyrillic") << u"СПОРТ Ёлка"_s << u"спорт ёлка"_s;
        QTest::newRow("already folded") << u"спорт 1"_s << u"спорт 1"_s;
        // Folding keeps the length: ß stays one letter and is not expanded.
        QTest::newRow("sharp s stays one letter") << u"Straße"_s << u"straße"_s;
        QTest::newRow("Deseret") << u"\U00010400x"_s << u"\U00010428x"_s;
        // A lone high surrogate is kept as it is, and the letter after it is still folded.
        QTest::newRow("a lone surrogate stays")
            << QString(QChar(0xD801)) + u"A"_s << QString(QChar(0xD801)) + u"a"_s;
    }

    void caseFolding()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(foldCase(text), folded);
    }

    // The matcher folds cells into a buffer of the cell's length: folding keeps every character in its
    // plane.
    void foldingKeepsEachCharacterInItsPlane()
    {
        // Every code point except the surrogate range. The check fails if folding crosses between
        // the first plane and the others, or yields a surrogate. Either would change the UTF-16
        // length.
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const char32_t folded = QChar::toCaseFolded(c);
            if ((c < 0x10000) != (folded < 0x10000) || (folded >= 0xD800 && folded <= 0xDFFF))
                QFAIL(qPrintable(u"U+%1 folds to U+%2"_s.arg(c, 0, 16).arg(folded, 0, 16)));
        }
    }

    void serialization()
    {
        TableFilter filter;
        // A NotOr root holding a Between on the address column and a nested And with one Blank
        // condition on another column.
        filter.setRoot(FilterNode::group(FilterGroupOperator::NotOr,
            { FilterNode::condition(GridViewAddr, FilterOperator::Between, { u"a"_s, u"b"_s }),
                FilterNode::group(FilterGroupOperator::And,
                    { FilterNode::condition(GridViewVlcOpt, FilterOperator::Blank) }) }));
        filter.setActive(true);
        const QByteArray bytes = filter.serialize();
        // Serializing the same filter twice gives the same bytes.
        QCOMPARE(filter.serialize(), bytes);

        TableFilter read;
        QVERIFY(TableFilter::deserialize(bytes, &read));
        // The read filter must equal the original, active flag included. The next check shows that
        // the flag is part of the bytes.
        QCOMPARE(read, filter);
        read.setActive(false);
        QVERIFY(read.serialize() != bytes);

        // Every strict prefix, the empty one included, must be refused.
        for (qsizetype cut = 0; cut < bytes.size(); ++cut)
            QVERIFY(!TableFilter::deserialize(bytes.first(cut), &read));
        QByteArray badColumn = bytes;
        // Overwrites the first byte from index 9 on that equals the address column's id with 77.
        // The test expects deserialize to refuse that value as a column.
        badColumn[badColumn.indexOf(char(GridViewAddr), 9)] = char(77);
        QVERIFY(!TableFilter::deserialize(badColumn, &read));
    }
};

QTEST_GUILESS_MAIN(TestTableFilter)
#include "tst_tablefilter.moc"
