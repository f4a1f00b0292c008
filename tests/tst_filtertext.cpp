/*
 * Tests the text form of filters. filterText prints a tree, parseFilterText reads text back into a
 * tree or a positioned error, and parseFilterValueList and filterValueListText handle a bare list
 * of quoted values. text checks both directions on trees in normal form, and reading checks that
 * loosely typed input prints canonically. errors checks 1-based character positions and the
 * expected-token text, while depthLimit and roundTrip check nesting limits and random trees. In
 * normal form even one condition sits in a root group, nested groups are always parenthesised, and
 * negation is a NotAnd or NotOr group.
 */
#include "edit/filtertext.h"
#include "support/randomfilters.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

// Registered so FilterNode can be a QTest data column.
Q_DECLARE_METATYPE(FilterNode)

namespace {

using G = FilterGroupOperator;
using Op = FilterOperator;

FilterNode group(G op, std::vector<FilterNode> children)
{
    return FilterNode::group(op, std::move(children));
}

// Shared conditions reused by many rows.
const FilterNode sport = FilterNode::condition(GridViewGroup, Op::Equal, { u"Спорт"_s });
const FilterNode hd = FilterNode::condition(GridViewName, Op::Contains, { u"HD"_s });
const FilterNode noLogo = FilterNode::condition(GridViewLogo, Op::Blank);

} // namespace

class TestFilterText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each tree in normal form, its text, and the text read back as the same tree.
    void text_data()
    {
        QTest::addColumn<FilterNode>("root");
        QTest::addColumn<QString>("text");
        // The empty tree and the empty string map to each other.
        QTest::newRow("empty") << FilterNode() << QString();
        // A single condition still sits in an And root group, yet prints without parentheses.
        QTest::newRow("one condition") << group(G::And, { sport }) << u"Группа = \"Спорт\""_s;
        QTest::newRow("and") << group(G::And, { sport, hd })
                             << u"Группа = \"Спорт\" И Название содержит \"HD\""_s;
        // A nested group is always parenthesised, even И inside ИЛИ, where precedence alone would
        // allow leaving them out.
        QTest::newRow("or of and") << group(G::Or, { group(G::And, { sport, hd }), noLogo })
                                   << u"(Группа = \"Спорт\" И Название содержит \"HD\") ИЛИ Лого пусто"_s;
        QTest::newRow("and of or") << group(G::And, { noLogo, group(G::Or, { sport, hd }) })
                                   << u"Лого пусто И (Группа = \"Спорт\" ИЛИ Название содержит \"HD\")"_s;
        // And inside And is not flattened, because the parentheses keep the tree's shape through a
        // round trip.
        QTest::newRow("and in and") << group(G::And, { noLogo, group(G::And, { sport, hd }) })
                                    << u"Лого пусто И (Группа = \"Спорт\" И Название содержит \"HD\")"_s;
        // A NotOr root prints as НЕ followed by its children in parentheses.
        QTest::newRow("negated root")
            << group(G::NotOr, { sport, hd }) << u"НЕ (Группа = \"Спорт\" ИЛИ Название содержит \"HD\")"_s;
        // A negated single condition is a NotAnd group of one child, printed as НЕ (condition).
        QTest::newRow("negated condition") << group(G::And, { group(G::NotAnd, { sport }), noLogo })
                                           << u"НЕ (Группа = \"Спорт\") И Лого пусто"_s;
        // Wraps one condition in an And root, the normal form for a lone condition.
        const auto one = [](ColumnId column, Op op, QStringList values) {
            return group(G::And, { FilterNode::condition(column, op, values) });
        };
        QTest::newRow("<>") << one(GridViewAddr, Op::NotEqual, { u"x"_s }) << u"Адрес <> \"x\""_s;
        QTest::newRow("<") << one(GridViewTVGShift, Op::Less, { u"2"_s }) << u"tvg-shift < \"2\""_s;
        QTest::newRow("<=") << one(GridViewLangIdx, Op::LessOrEqual, { u"2"_s }) << u"lang-idx <= \"2\""_s;
        QTest::newRow(">") << one(GridViewVolume, Op::Greater, { u"2"_s }) << u"volume > \"2\""_s;
        QTest::newRow(">=") << one(GridViewTvNum, Op::GreaterOrEqual, { u"2"_s }) << u"tv-number >= \"2\""_s;
        QTest::newRow("like") << one(GridViewName, Op::Like, { u"%HD_"_s })
                              << u"Название по шаблону \"%HD_\""_s;
        QTest::newRow("not like") << one(GridViewName, Op::NotLike, { u"a"_s })
                                  << u"Название не по шаблону \"a\""_s;
        QTest::newRow("between") << one(GridViewAspect, Op::Between, { u"a"_s, u"b"_s })
                                 << u"aspect-ratio между \"a\" и \"b\""_s;
        QTest::newRow("not between") << one(GridViewAspect, Op::NotBetween, { u"a"_s, u"b"_s })
                                     << u"aspect-ratio не между \"a\" и \"b\""_s;
        QTest::newRow("in") << one(GridViewLang, Op::In, { u"ru"_s, u"en"_s })
                            << u"lang в списке (\"ru\", \"en\")"_s;
        // An In with no values prints empty parentheses and still reads back.
        QTest::newRow("in, empty") << one(GridViewLang, Op::In, {}) << u"lang в списке ()"_s;
        QTest::newRow("not in") << one(GridViewPin, Op::NotIn, { u"1"_s }) << u"pin не в списке (\"1\")"_s;
        QTest::newRow("not blank") << one(GridViewMono, Op::NotBlank, {}) << u"mono не пусто"_s;
        QTest::newRow("begins") << one(GridViewTVG, Op::BeginsWith, { u"a"_s })
                                << u"tvg-name начинается с \"a\""_s;
        QTest::newRow("not begins") << one(GridViewTVG, Op::NotBeginsWith, { u"a"_s })
                                    << u"tvg-name не начинается с \"a\""_s;
        QTest::newRow("ends") << one(GridViewVlcOpt, Op::EndsWith, { u"a"_s })
                              << u"vlcopt заканчивается на \"a\""_s;
        QTest::newRow("not ends") << one(GridViewVlcOpt, Op::NotEndsWith, { u"a"_s })
                                  << u"vlcopt не заканчивается на \"a\""_s;
        QTest::newRow("the other content")
            << one(GridViewOther, Op::Contains, { u"catchup"_s }) << u"прочее содержит \"catchup\""_s;
        QTest::newRow("not contains")
            << one(GridViewName, Op::NotContains, { u"a"_s }) << u"Название не содержит \"a\""_s;
        QTest::newRow("quotes and backslashes") << one(GridViewName, Op::Equal, { u"say \"hi\" \\o/"_s })
                                                << u"Название = \"say \\\"hi\\\" \\\\o/\""_s;
        QTest::newRow("an empty value") << one(GridViewName, Op::Equal, { u""_s }) << u"Название = \"\""_s;
    }

    void text()
    {
        QFETCH(FilterNode, root);
        QFETCH(QString, text);
        QCOMPARE(filterText(root), text);
        const FilterTextResult read = parseFilterText(text);
        QVERIFY2(!read.error, qPrintable(read.error ? read.error->message() : QString()));
        QCOMPARE(read.root, root);
    }

    // Texts a person types: spacing, precedence, redundant parentheses, double negation.
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("canonical");
        // Spaces between tokens are optional, even before a quote, and tabs count as spacing.
        QTest::newRow("spacing") << u"  Группа=\"Спорт\"И\tНазвание   содержит\"HD\" "_s
                                 << u"Группа = \"Спорт\" И Название содержит \"HD\""_s;
        // И binds before ИЛИ, so a ИЛИ b И c reads as a ИЛИ (b И c), and printing adds the
        // parentheses.
        QTest::newRow("И binds first") << u"Лого пусто ИЛИ Группа = \"a\" И Группа = \"b\""_s
                                       << u"Лого пусто ИЛИ (Группа = \"a\" И Группа = \"b\")"_s;
        // Redundant parentheses leave no extra single-child group behind.
        QTest::newRow("redundant parentheses") << u"((Лого пусто))"_s << u"Лого пусто"_s;
        // Two НЕ in a row cancel each other.
        QTest::newRow("double negation") << u"НЕ НЕ Лого пусто"_s << u"Лого пусто"_s;
        // НЕ applies only to the next condition and binds tighter than И.
        QTest::newRow("negation without parentheses")
            << u"НЕ Лого пусто И pin пусто"_s << u"НЕ (Лого пусто) И pin пусто"_s;
        QTest::newRow("operator words spaced") << u"Лого   не    пусто"_s << u"Лого не пусто"_s;
        QTest::newRow("list without spaces")
            << u"lang в списке(\"a\",\"b\")"_s << u"lang в списке (\"a\", \"b\")"_s;
        // И and ИЛИ inside quotes are values, not keywords.
        QTest::newRow("a caption like a word")
            << u"lang = \"И\" И lang <> \"ИЛИ\""_s << u"lang = \"И\" И lang <> \"ИЛИ\""_s;
    }

    void reading()
    {
        QFETCH(QString, text);
        QFETCH(QString, canonical);
        const FilterTextResult read = parseFilterText(text);
        QVERIFY2(!read.error, qPrintable(read.error ? read.error->message() : QString()));
        QCOMPARE(filterText(read.root), canonical);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        // Positions are 1-based, so an unknown column at the start is position 1, and the message
        // lists the column captions.
        QTest::newRow("unknown column") << u"Канал = \"x\""_s << 1 << u"название колонки (Группа, Название"_s;
        // In Группа = Спорт the unquoted С is character 10, after 6 letters, a space, = and a
        // space.
        QTest::newRow("unquoted value") << u"Группа = Спорт"_s << 10 << u"значение в двойных кавычках"_s;
        QTest::newRow("no operator") << u"Группа \"x\""_s << 8 << u"оператор: =, <>, <, <="_s;
        // Lowercase и at character 12 is not a conjunction, since only И and ИЛИ join conditions.
        QTest::newRow("a lower-case и between conditions")
            << u"Лого пусто и pin пусто"_s << 12 << u"«И», «ИЛИ» или конец текста"_s;
        // In pin между "1" "2" the second quote is character 15, where и was expected.
        QTest::newRow("between without и")
            << u"pin между \"1\" \"2\""_s << 15 << u"«и» между двумя значениями"_s;
        QTest::newRow("list without parenthesis")
            << u"pin в списке \"1\""_s << 14 << u"«(» и список значений"_s;
        // The second value's quote at 19 is where «,» or «)» was expected.
        QTest::newRow("list without comma") << u"pin в списке (\"1\" \"2\")"_s << 19 << u"«,» или «)»"_s;
        QTest::newRow("unclosed quote") << u"pin = \"1"_s << 7 << u"закрывающая кавычка"_s;
        QTest::newRow("a bad escape") << u"pin = \"a\\n\""_s << 9 << u"\\\" или \\\\"_s;
        // The text has 10 characters, so position 11 is the end of text, and the message points
        // back to the ( at 1.
        QTest::newRow("unclosed parenthesis") << u"(pin пусто"_s << 11 << u"«)» к «(» в позиции 1"_s;
        QTest::newRow("stray parenthesis") << u"pin пусто)"_s << 10 << u"«И», «ИЛИ» или конец текста"_s;
        // The 11-character text ends after И, so the missing condition is reported at 12.
        QTest::newRow("a dangling И") << u"pin пусто И"_s << 12 << u"условие"_s;
        // The emoji counts as one character although it takes two UTF-16 units, which puts x at
        // 16, not 17.
        QTest::newRow("positions count characters")
            << u"Название = \"\U0001F600\" x"_s << 16 << u"«И», «ИЛИ»"_s;
        // With maxFilterDepth at 32, the error lands on the 33rd parenthesis.
        QTest::newRow("too deep") << QString(maxFilterDepth + 1, u'(') + u"pin пусто"_s << maxFilterDepth + 1
                                  << u"не больше 32 уровней"_s;
        // Each "НЕ " is 3 characters, so the 33rd one starts at 3 * 32 + 1 = 97.
        QTest::newRow("too deep in negations") << u"НЕ "_s.repeated(maxFilterDepth + 1) + u"pin пусто"_s
                                               << 3 * maxFilterDepth + 1 << u"не больше 32 уровней"_s;
    }

    void errors()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, expected);
        const FilterTextResult read = parseFilterText(text);
        QVERIFY(read.error);
        QCOMPARE(read.error->position, position);
        QVERIFY2(read.error->expected.contains(expected), qPrintable(read.error->expected));
        // message() begins with the position and the word for "expected".
        QVERIFY(read.error->message().startsWith(u"позиция %1: ожидается "_s.arg(position)));
        QCOMPARE(read.root, FilterNode());
    }

    // As deep as allowed is read; the nesting of И inside ИЛИ counts too.
    void depthLimit()
    {
        // 17 parentheses, 35 groups.
        QString deepest = u"pin пусто"_s;
        // Each wrap adds an ИЛИ over an И, so 17 wraps go past the limit. The error is then
        // reported at position 1, not at the innermost parenthesis.
        for (int level = 0; level < 17; ++level)
            deepest = u"pin пусто ИЛИ lang пусто И ("_s + deepest + u")"_s;
        const FilterTextResult tooDeep = parseFilterText(deepest);
        QVERIFY(tooDeep.error);
        QCOMPARE(tooDeep.error->position, 1);

        QString allowed = u"pin пусто"_s;
        // maxFilterDepth - 1 ИЛИ wraps inside the outer И reach exactly maxFilterDepth as
        // filterDepth counts it, and this is accepted.
        for (int level = 1; level < maxFilterDepth; ++level)
            allowed = u"pin пусто ИЛИ ("_s + allowed + u")"_s;
        const FilterTextResult read = parseFilterText(u"lang пусто И ("_s + allowed + u")"_s);
        QVERIFY(!read.error);
        QCOMPARE(filterDepth(read.root), maxFilterDepth);
    }

    // Any tree, once in normal form, is written and read back as the same tree.
    void roundTrip()
    {
        // The fixed seed makes the run repeatable. Trees are normalized first, because the text
        // round trip only holds for normal form.
        RandomFilters random(1213);
        for (int n = 0; n < 3000; ++n) {
            const FilterNode root = normalizedFilter(random.tree());
            const QString text = filterText(root);
            const FilterTextResult read = parseFilterText(text);
            QVERIFY2(
                !read.error, qPrintable(text + u" — "_s + (read.error ? read.error->message() : QString())));
            QVERIFY2(read.root == root, qPrintable(text));
        }
    }

    void valueLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("values");
        // A value list has no parentheses and uses the same escapes as condition values.
        QTest::newRow("two") << u"\"a\", \"b\\\"\""_s << true << QStringList { u"a"_s, u"b\""_s };
        // Empty text is a valid empty list.
        QTest::newRow("none") << QString() << true << QStringList {};
        QTest::newRow("unquoted") << u"a, b"_s << false << QStringList {};
        // A trailing comma is refused, and the list then has no value at all.
        QTest::newRow("a trailing comma") << u"\"a\","_s << false << QStringList {};
    }

    void valueLists()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QStringList, values);
        const std::optional<QStringList> read = parseFilterValueList(text);
        QCOMPARE(read.has_value(), valid);
        if (valid) {
            QCOMPARE(*read, values);
            // Printing the list and reading it back must give the same values.
            QCOMPARE(parseFilterValueList(filterValueListText(values)), values);
        }
    }
};

QTEST_GUILESS_MAIN(TestFilterText)
#include "tst_filtertext.moc"
