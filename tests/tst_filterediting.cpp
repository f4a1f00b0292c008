/*
 * Tests the filter editing layer over the channel table. Header picks and the custom two-condition
 * dialog rewrite the conditions one column holds inside a filter tree. The other areas are
 * applying and removing a filter, the drop-down list of a column's distinct values with its order
 * and search, and the builder model that edits a tree as an item model. Filters are written in
 * their Russian text form, turned into trees by parsed, and compared back as text through
 * filterText or filterNodeText. Tables are filled by fill, one group, name and address per row,
 * and value lists are read through all and shown.
 */
#include "edit/filterbuildermodel.h"
#include "edit/filterediting.h"
#include "edit/filtertext.h"
#include "edit/filtervalues.h"
#include "model/cellcompare.h"
#include "model/channeltable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;
using namespace kanaleya;

// Registers HeaderPick with the meta-type system so a QTest data column can hold it.
Q_DECLARE_METATYPE(HeaderPick)

namespace {

using Kind = HeaderPick::Kind;

// Text that does not parse ends the whole run through qFatal, rather than letting a test go on
// with an empty tree.
FilterNode parsed(const QString &text)
{
    const FilterTextResult result = parseFilterText(text);
    if (result.error)
        qFatal("bad filter text in the test: %s", qPrintable(result.error->message()));
    return result.root;
}

// Rows of (group, name, address).
void fill(TChannelTable &table, const QList<QStringList> &rows)
{
    // value() gives an empty string for a missing entry, so a row of two texts leaves the address
    // empty.
    for (const QStringList &row : rows) {
        const int record = table.AppendRecord();
        table.SetValue(record, GridViewGroup, row.value(0));
        table.SetValue(record, GridViewName, row.value(1));
        table.SetValue(record, GridViewAddr, row.value(2));
    }
}

// Reads the whole list through count() and value(). shown reads the narrowed list through
// shownCount() and shownValue() instead.
std::vector<QString> all(const FilterValueList &list)
{
    std::vector<QString> values;
    for (qsizetype n = 0; n < list.count(); ++n)
        values.push_back(list.value(n));
    return values;
}

QStringList shown(const FilterValueList &list)
{
    QStringList values;
    for (qsizetype n = 0; n < list.shownCount(); ++n)
        values.append(list.shownValue(n));
    return values;
}

} // namespace

class TestFilterEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A pick on the name column's header, written and read in the text form.
    void headerPicks_data()
    {
        // Each row applies a pick on the name column to before and expects after. other is a
        // condition on another column that each pick must keep. A group or root counts as the
        // column's own only when all its conditions name that column. So a NOT over two name
        // conditions is replaced by the new value, while an OR over name and group is kept whole
        // and joined by И.
        QTest::addColumn<QString>("before");
        QTest::addColumn<HeaderPick>("pick");
        QTest::addColumn<QString>("after");
        const QString other = u"Группа = \"Спорт\""_s;
        QTest::newRow("a value") << QString() << HeaderPick { Kind::Value, u"HD"_s }
                                 << u"Название = \"HD\""_s;
        QTest::newRow("a value beside another column")
            << other << HeaderPick { Kind::Value, u"HD"_s } << other + u" И Название = \"HD\""_s;
        QTest::newRow("a value replaces the column's conditions")
            << other + u" И Название содержит \"a\" И Название <> \"b\""_s
            << HeaderPick { Kind::Value, u"HD"_s } << other + u" И Название = \"HD\""_s;
        QTest::newRow("a group on the column alone is the column's")
            << u"(Название = \"a\" ИЛИ Название = \"b\") И "_s + other << HeaderPick { Kind::Blanks, {} }
            << other + u" И Название пусто"_s;
        QTest::newRow("a group over two columns stays")
            << u"(Название = \"a\" ИЛИ Группа = \"b\")"_s << HeaderPick { Kind::NonBlanks, {} }
            << u"(Название = \"a\" ИЛИ Группа = \"b\") И Название не пусто"_s;
        QTest::newRow("a builder's OR root is kept whole")
            << u"Название = \"a\" ИЛИ Группа = \"b\""_s << HeaderPick { Kind::Value, u"c"_s }
            << u"(Название = \"a\" ИЛИ Группа = \"b\") И Название = \"c\""_s;
        QTest::newRow("a negated root is kept whole")
            << u"НЕ (Группа = \"a\")"_s << HeaderPick { Kind::Value, u"c"_s }
            << u"НЕ (Группа = \"a\") И Название = \"c\""_s;
        QTest::newRow("a root on the column alone is the column's")
            << u"НЕ (Название = \"a\" ИЛИ Название = \"b\")"_s << HeaderPick { Kind::Value, u"c"_s }
            << u"Название = \"c\""_s;
        QTest::newRow("all removes the column's conditions")
            << other + u" И Название = \"HD\""_s << HeaderPick { Kind::All, {} } << other;
        QTest::newRow("all on the last condition")
            << u"Название = \"HD\""_s << HeaderPick { Kind::All, {} } << QString();
        QTest::newRow("all gives back a builder's root")
            << u"(Название = \"a\" ИЛИ Группа = \"b\") И Название = \"c\""_s << HeaderPick { Kind::All, {} }
            << u"Название = \"a\" ИЛИ Группа = \"b\""_s;
        QTest::newRow("ctrl+click starts a list")
            << other << HeaderPick { Kind::AddValue, u"a"_s } << other + u" И Название в списке (\"a\")"_s;
        QTest::newRow("ctrl+click after a value")
            << u"Название = \"a\""_s << HeaderPick { Kind::AddValue, u"b"_s }
            << u"Название в списке (\"a\", \"b\")"_s;
        QTest::newRow("ctrl+click adds to the list")
            << u"Название в списке (\"a\", \"b\")"_s << HeaderPick { Kind::AddValue, u"c"_s }
            << u"Название в списке (\"a\", \"b\", \"c\")"_s;
        QTest::newRow("ctrl+click on a listed value")
            << u"Название в списке (\"a\", \"b\")"_s << HeaderPick { Kind::AddValue, u"a"_s }
            << u"Название в списке (\"a\", \"b\")"_s;
        QTest::newRow("ctrl+click after another condition")
            << u"Название содержит \"a\""_s << HeaderPick { Kind::AddValue, u"b"_s }
            << u"Название в списке (\"b\")"_s;
    }

    void headerPicks()
    {
        QFETCH(QString, before);
        QFETCH(HeaderPick, pick);
        QFETCH(QString, after);
        // Every row here expects a tree. An empty result is left for a pick that would go too
        // deep, as headerPickAtTheDepthLimit shows.
        const std::optional<FilterNode> result = afterHeaderPick(parsed(before), GridViewName, pick);
        QVERIFY(result);
        QCOMPARE(filterText(*result), after);
    }

    void headerConditionsOfAColumn()
    {
        // Only conjuncts that name the name column alone come back, in their text order. The
        // Группа condition and the OR that mixes Название with Лого are left out.
        const FilterNode root = parsed(u"Группа = \"a\" И Название содержит \"b\" И (Название = \"c\" ИЛИ "
                                       u"Название = \"d\") И (Название = \"e\" ИЛИ Лого пусто)"_s);
        QStringList texts;
        for (const FilterNode &node : headerConditions(root, GridViewName))
            texts.append(filterNodeText(node));
        QCOMPARE(texts,
            (QStringList { u"Название содержит \"b\""_s, u"(Название = \"c\" ИЛИ Название = \"d\")"_s }));
        // An OR root over the column alone counts as one condition, and a negated root over
        // another column gives none.
        QVERIFY(
            headerConditions(parsed(u"Название = \"a\" ИЛИ Название = \"b\""_s), GridViewName).size() == 1);
        QVERIFY(headerConditions(parsed(u"НЕ (Группа = \"a\")"_s), GridViewName).empty());
    }

    // A header pick never makes the tree deeper than a tree may be.
    void headerPickAtTheDepthLimit()
    {
        // The loop wraps the text maxFilterDepth-2 times, each time in a bracketed OR with another
        // pin condition. The check after parsing confirms the tree sits one level under the limit.
        QString text = u"pin пусто"_s;
        for (int level = 1; level < maxFilterDepth; ++level)
            text = u"pin пусто ИЛИ ("_s + text + u")"_s;
        const FilterNode root = parsed(text);
        QCOMPARE(filterDepth(root), maxFilterDepth - 1);
        // The pick adds an AND over the OR root, one level more, so the result reaches exactly the
        // limit. Wrapping once more with a lang condition puts the tree at the limit already, and
        // then the pick gives no tree.
        const std::optional<FilterNode> deeper = afterHeaderPick(root, GridViewName, { Kind::Value, u"x"_s });
        QVERIFY(deeper);
        QCOMPARE(filterDepth(*deeper), maxFilterDepth);
        QVERIFY(!afterHeaderPick(
            parsed(u"lang пусто ИЛИ ("_s + text + u")"_s), GridViewName, { Kind::Value, u"x"_s }));
    }

    void customDialog_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("first"); // what the dialog shows, as text of the column's conditions
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("orJoined");
        // first and second are the column's conditions as the dialog shows them, and orJoined
        // tells whether they are joined by ИЛИ. A list condition, or more than two conditions,
        // give an empty dialog.
        QTest::newRow("nothing") << QString() << QString() << QString() << false;
        QTest::newRow("one") << u"Название содержит \"a\""_s << u"Название содержит \"a\""_s << QString()
                             << false;
        QTest::newRow("two joined by И") << u"Название >= \"a\" И Группа пусто И Название < \"b\""_s
                                         << u"Название >= \"a\""_s << u"Название < \"b\""_s << false;
        QTest::newRow("two joined by ИЛИ")
            << u"(Название = \"a\" ИЛИ Название между \"c\" и \"d\") И Группа пусто"_s
            << u"Название = \"a\""_s << u"Название между \"c\" и \"d\""_s << true;
        QTest::newRow("two joined by ИЛИ at the root")
            << u"Название = \"a\" ИЛИ Название = \"b\""_s << u"Название = \"a\""_s << u"Название = \"b\""_s
            << true;
        QTest::newRow("a list does not fit")
            << u"Название в списке (\"a\")"_s << QString() << QString() << false;
        QTest::newRow("three do not fit")
            << u"Название = \"a\" И Название = \"b\" И Название = \"c\""_s << QString() << QString() << false;
    }

    // What the dialog shows, and the same choice given back makes the same conditions.
    void customDialog()
    {
        QFETCH(QString, root);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, orJoined);
        // Reads only the name column's conditions, so the Группа conditions in some rows do not
        // show.
        const CustomFilter shownFilter = customFilterOf(parsed(root), GridViewName);
        // A side with no operator compares as an empty text.
        const auto text = [](const CustomCondition &condition) {
            return condition.op
                ? filterNodeText(FilterNode::condition(GridViewName, *condition.op, condition.values))
                : QString();
        };
        QCOMPARE(text(shownFilter.first), first);
        QCOMPARE(text(shownFilter.second), second);
        QCOMPARE(shownFilter.orJoined, orJoined);

        // Round trip: the shown choice is turned back into conditions and put into the original
        // tree. Rows with an empty dialog are only checked for giving a tree, since the dialog did
        // not hold their conditions.
        const std::optional<std::vector<FilterNode>> conditions
            = customFilterConditions(GridViewName, shownFilter);
        QVERIFY(conditions);
        const std::optional<FilterNode> back = withHeaderConditions(parsed(root), GridViewName, *conditions);
        QVERIFY(back);
        if (!first.isEmpty())
            QCOMPARE(headerConditions(*back, GridViewName), headerConditions(parsed(root), GridViewName));
    }

    void customDialogValues_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("usable");
        // A side is usable only when it has the non-empty values its operator needs: two for the
        // between operators, one for Equal, none for Blank. An empty string counts as missing.
        QTest::newRow("between with two")
            << int(FilterOperator::Between) << QStringList { u"a"_s, u"b"_s } << true;
        QTest::newRow("between without the second")
            << int(FilterOperator::Between) << QStringList { u"a"_s, u""_s } << false;
        QTest::newRow("between with one")
            << int(FilterOperator::NotBetween) << QStringList { u"a"_s } << false;
        QTest::newRow("equals with none") << int(FilterOperator::Equal) << QStringList { u""_s } << false;
        QTest::newRow("blank needs none") << int(FilterOperator::Blank) << QStringList {} << true;
    }

    void customDialogValues()
    {
        QFETCH(int, op);
        QFETCH(QStringList, values);
        QFETCH(bool, usable);
        CustomFilter filter;
        // Only the second side is set; the first keeps no operator.
        filter.second = { FilterOperator(op), values };
        QCOMPARE(customFilterConditions(GridViewName, filter).has_value(), usable);
    }

    void customDialogJoins()
    {
        CustomFilter filter;
        filter.first = { FilterOperator::Contains, { u"a"_s } };
        filter.second = { FilterOperator::Contains, { u"b"_s } };
        filter.orJoined = true;
        // The two sides joined by ИЛИ go in as one bracketed OR group, ANDed beside the existing
        // Группа condition.
        const FilterNode root = *withHeaderConditions(
            parsed(u"Группа пусто"_s), GridViewName, *customFilterConditions(GridViewName, filter));
        QCOMPARE(filterText(root), u"Группа пусто И (Название содержит \"a\" ИЛИ Название содержит \"b\")"_s);
        QVERIFY(!customFilterOperators().contains(FilterOperator::In));
        QVERIFY(customFilterOperators().contains(FilterOperator::Between));
        // An untouched CustomFilter gives an empty list of conditions, not a missing one.
        QVERIFY(customFilterConditions(GridViewName, {})->empty());
    }

    // One filter change for a pick, which also switches the filter on; clearing switches it off.
    void applyingIsOneChange()
    {
        // Applying must emit filterChanged once, both setting the filter and switching it on. "B"
        // selecting the row with group "b" shows that equality here ignores Latin case.
        TChannelTable table;
        fill(table, { { u"a"_s, u"x"_s }, { u"b"_s, u"y"_s } });
        QSignalSpy changes(&table, &TChannelTable::filterChanged);
        applyFilter(table, parsed(u"Группа = \"B\""_s));
        QCOMPARE(changes.size(), 1);
        QVERIFY(table.isFilterActive());
        QCOMPARE(table.ViewRowCount(), 1);
        // Removing is a second single change that both empties the filter and switches it off, so
        // both rows show again.
        removeFilter(table);
        QCOMPARE(changes.size(), 2);
        QVERIFY(!table.isFilterActive());
        QVERIFY(table.filter().isEmpty());
        QCOMPARE(table.ViewRowCount(), 2);
    }

    void dropDownValues()
    {
        TChannelTable table;
        fill(table,
            { { u"Спорт"_s, u"b"_s }, { u"Кино"_s, u"B"_s }, { u"Спорт"_s, u"a"_s }, { u"спорт"_s, u""_s },
                { u"Кино"_s, u"Я"_s }, { u"Спорт"_s, u"b"_s }, { u""_s, u"c"_s } });
        // Distinct, empty left out, in the sort order: Cyrillic capitals before small letters, Latin folded.
        QCOMPARE(all(FilterValueList(table, GridViewGroup)),
            (std::vector<QString> { u"Кино"_s, u"Спорт"_s, u"спорт"_s }));
        // Latin case is folded first, so a comes before B, and among equal keys the capital B
        // precedes b. The Cyrillic Я follows the Latin names, and the empty name is dropped.
        QCOMPARE(all(FilterValueList(table, GridViewName)),
            (std::vector<QString> { u"a"_s, u"B"_s, u"b"_s, u"c"_s, u"Я"_s }));

        // Under the other columns' conditions; the column's own do not count.
        applyFilter(table, parsed(u"Группа = \"кино\" И Название = \"Я\""_s));
        // Кино rows are matched by "кино", and only their names, B and Я, are offered, though the
        // column's own condition alone would keep only Я.
        QCOMPARE(all(FilterValueList(table, GridViewName)), (std::vector<QString> { u"B"_s, u"Я"_s }));
        // With the filter switched off, all five distinct names count again.
        table.setFilterActive(false);
        QCOMPARE(FilterValueList(table, GridViewName).count(), 5);
    }

    void dropDownValuesOfAddresses()
    {
        TChannelTable table;
        fill(table,
            { { {}, {}, u"udp://@239.0.0.10:1234"_s }, { {}, {}, u"udp://@239.0.0.9:1234"_s },
                { {}, {}, u"http://a"_s } });
        QCOMPARE(all(FilterValueList(table, GridViewAddr)),
            (std::vector<QString> {
                u"http://a"_s, u"udp://@239.0.0.9:1234"_s, u"udp://@239.0.0.10:1234"_s }));
    }

    // Addresses whose keys are equal (numbers written with leading zeros) are told apart by their texts,
    // whether their keys fit in the bytes compared at once or run beyond them.
    void dropDownValuesOfAddressesWithEqualKeys()
    {
        const QString path = u"http://udpxy.example.net:4022/udp/"_s;
        TChannelTable table;
        fill(table,
            { { {}, {}, u"udp://@239.1.1.1:1234"_s }, { {}, {}, u"udp://@239.1.1.1:01234"_s },
                { {}, {}, u"udp://@239.001.1.1:1234"_s }, { {}, {}, path + u"239.1.1.1:1234"_s },
                { {}, {}, path + u"239.01.1.1:1234"_s }, { {}, {}, u"udp://@239.1.1.2:1"_s } });
        // Within each group of equal keys, the texts break the tie by their units: "0" sorts
        // before "1", so 239.01 precedes 239.1 and :01234 precedes :1234.
        QCOMPARE(all(FilterValueList(table, GridViewAddr)),
            (std::vector<QString> { path + u"239.01.1.1:1234"_s, path + u"239.1.1.1:1234"_s,
                u"udp://@239.001.1.1:1234"_s, u"udp://@239.1.1.1:01234"_s, u"udp://@239.1.1.1:1234"_s,
                u"udp://@239.1.1.2:1"_s }));
    }

    // The list compares 32 bytes of each value at once (a Latin letter takes one, a Cyrillic one two):
    // values that agree on them are told apart after them, also where one of them ends right there or a
    // letter is cut in two there.
    void dropDownOrderBeyondWhatIsComparedAtOnce()
    {
        // whole fills the 32 compared bytes exactly. cut has 31 one-byte letters and a two-byte Я,
        // so the boundary splits Я. other differs from cut only in that last letter.
        const QString whole(32, u'x');
        const QString cut = QString(31, u'x') + u"Я"_s;
        const QString other = QString(31, u'x') + u"Ж"_s;
        TChannelTable table;
        fill(table,
            { { {}, whole }, { {}, whole + u"B"_s }, { {}, whole + u"a"_s }, { {}, whole + u"A"_s },
                { {}, cut }, { {}, cut + u"B"_s }, { {}, cut + u"a"_s }, { {}, other } });
        // Latin letters folded: "a" before "B", then equal keys by their units, "A" before "a".
        QCOMPARE(all(FilterValueList(table, GridViewName)),
            (std::vector<QString> { whole, whole + u"A"_s, whole + u"a"_s, whole + u"B"_s, other, cut,
                cut + u"a"_s, cut + u"B"_s }));
    }

    // Many values against a plain sort of them: by the sort comparison, equal keys by their code units,
    // each value once. The texts share beginnings longer than the list compares at once, mix one-, two- and
    // three-byte units and surrogates, differ in Latin case only, and form addresses with and without
    // keys of their own. Places are asked for out of order first, as a list scrolled about asks for them;
    // then the search narrows them in the same order.
    void dropDownOrderOfManyValues_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("names") << int(GridViewName);
        QTest::newRow("addresses") << int(GridViewAddr);
    }

    void dropDownOrderOfManyValues()
    {
        QFETCH(int, column);
        const ColumnId id = ColumnId(column);
        const QStringList pieces { u"a"_s, u"A"_s, u"b"_s, u"Я"_s, u"я"_s, u"ё"_s, u"é"_s, u"\u3f7e"_s,
            u"\u3f7f"_s, u"\uffff"_s, u"😀"_s, u"0"_s, u"9"_s, u" "_s, u"~"_s, u"\u007f"_s,
            u"http://iptv.example.net:8080/live/user"_s, u"Первый канал (резерв) "_s, u"udp://@239."_s,
            u"1."_s, u"10."_s, u"2"_s, u":1234"_s, u":80"_s, u"/"_s };
        // A fixed seed makes every run build the same 3000 texts and ask for the same places.
        std::mt19937 random(20261213);
        TChannelTable table;
        QStringList texts;
        for (int row = 0; row < 3000; ++row) {
            QString text;
            // About a quarter of the rows repeat an earlier text, so the list must drop
            // duplicates. The others join one to six pieces.
            if (!texts.isEmpty() && random() % 4 == 0) {
                text = texts[qsizetype(random() % quint32(texts.size()))];
            } else {
                for (quint32 n = 1 + random() % 6; n > 0; --n)
                    text += pieces[qsizetype(random() % quint32(pieces.size()))];
            }
            texts.append(text);
            table.SetValue(table.AppendRecord(), id, text);
        }
        std::vector<QString> expected(texts.begin(), texts.end());
        // The expected order is the table's own cell comparison, with code-unit order as the
        // tie-break. std::unique then works because equal texts sit next to each other after that
        // sort.
        std::sort(expected.begin(), expected.end(), [id](const QString &a, const QString &b) {
            const int order = compareCells(id, a, b);
            return order != 0 ? order < 0 : QStringView(a) < QStringView(b);
        });
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());

        FilterValueList list(table, id);
        QCOMPARE(list.count(), qsizetype(expected.size()));
        // Fifty random places are read before any sequential read, the out-of-order access the
        // comment above describes.
        for (int n = 0; n < 50; ++n) {
            const qsizetype place = qsizetype(random() % expected.size());
            QCOMPARE(list.value(place), expected[size_t(place)]);
        }
        QCOMPARE(all(list), expected);

        const auto containing = [&expected](const QString &part) {
            QStringList values;
            for (const QString &value : expected) {
                if (value.contains(part, Qt::CaseInsensitive))
                    values.append(value);
            }
            return values;
        };
        // Search ignores case, so "A" finds the values containing a or A. The count above a
        // hundred keeps the comparison from being trivial.
        list.setSearchText(u"A"_s);
        QVERIFY(containing(u"a"_s).size() > 100);
        QCOMPARE(shown(list), containing(u"a"_s));

        // Searched before the order was settled, and narrowed further. A place among the values that
        // begin alike beyond what is compared at once leaves parts open that are compared further on.
        FilterValueList fresh(table, id);
        // The fresh list is first read at place 3. It is then read five places into the run of
        // values that share the long iptv prefix, all before any search.
        QCOMPARE(fresh.value(3), expected[3]);
        const auto alike = std::find_if(expected.begin(), expected.end(), [](const QString &value) {
            return value.startsWith(u"http://iptv.example.net:8080/live/user"_s);
        });
        const qsizetype place = (alike - expected.begin()) + 5;
        QCOMPARE(fresh.value(place), expected[size_t(place)]);
        // The search is narrowed from "e" to "ex", then replaced by an unrelated "1". Each result
        // must match a plain case-insensitive scan of the expected order.
        fresh.setSearchText(u"e"_s);
        QCOMPARE(fresh.shownValue(1), containing(u"e"_s).value(1));
        fresh.setSearchText(u"ex"_s);
        QCOMPARE(shown(fresh), containing(u"ex"_s));
        fresh.setSearchText(u"1"_s);
        QCOMPARE(shown(fresh), containing(u"1"_s));
    }

    // The values are read where the rows hold them: a table changed or emptied while the list is open
    // leaves the list as it was made (the sanitizer build would see a value read from freed rows).
    void dropDownValuesOutliveChangesOfTheTable()
    {
        TChannelTable table;
        fill(table,
            { { {}, u"Первый"_s, u"udp://@239.0.0.2:1234"_s }, { {}, u"Россия"_s, u"udp://@239.0.0.1:1234"_s },
                { {}, u"НТВ"_s, u"http://a"_s } });
        FilterValueList names(table, GridViewName);
        FilterValueList addresses(table, GridViewAddr);
        // The search is set before the table changes and must still show the original rows' values
        // afterwards.
        names.setSearchText(u"р"_s);
        table.SetValue(0, GridViewName, u"Другой"_s);
        table.SetValue(1, GridViewAddr, u"udp://@239.0.0.3:1234"_s);
        table.DeleteRecord(2);
        // After a rename, a new address, a deletion and a clear, both lists still give the three
        // original values in sorted order.
        table.ClearRecords();
        QCOMPARE(shown(names), (QStringList { u"Первый"_s, u"Россия"_s }));
        names.setSearchText(QString());
        QCOMPARE(all(names), (std::vector<QString> { u"НТВ"_s, u"Первый"_s, u"Россия"_s }));
        QCOMPARE(all(addresses),
            (std::vector<QString> {
                u"http://a"_s, u"udp://@239.0.0.1:1234"_s, u"udp://@239.0.0.2:1234"_s }));
    }

    void dropDownSearch()
    {
        TChannelTable table;
        fill(table,
            { { {}, u"Первый HD"_s }, { {}, u"Россия 1"_s }, { {}, u"НТВ HD"_s },
                { {}, u"Матч! Премьер"_s } });
        FilterValueList list(table, GridViewName);
        // Search matches anywhere in a value, ignores case for Latin and Cyrillic letters, and can
        // span a space, as "ый hd" does. The results keep the list's order.
        list.setSearchText(u"hd"_s);
        QCOMPARE(shown(list), (QStringList { u"НТВ HD"_s, u"Первый HD"_s }));
        list.setSearchText(u"ый hd"_s);
        QCOMPARE(shown(list), (QStringList { u"Первый HD"_s }));
        list.setSearchText(u"ПР"_s);
        QCOMPARE(shown(list), (QStringList { u"Матч! Премьер"_s }));
        list.setSearchText(QString());
        QCOMPARE(shown(list).size(), 4);
        list.setSearchText(u"нет такого"_s);
        QCOMPARE(list.shownCount(), 0);
    }

    // The builder's commands on its tree, and the tree it gives back.
    void builder()
    {
        FilterBuilderModel model;
        // The tester checks each change of the model against the item model rules while the test
        // runs.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTree(parsed(u"Группа = \"a\""_s));
        const QModelIndex root = model.rootIndex();
        QCOMPARE(model.rowCount(root), 1);
        QVERIFY(model.data(root, FilterBuilderModel::IsRootRole).toBool());

        const QModelIndex group = model.addGroup(model.index(0, 0, root)); // beside the selected condition
        QCOMPARE(model.parent(group), root);
        // NotOr makes the group print as НЕ (… ИЛИ …).
        QVERIFY(model.setData(group, int(FilterGroupOperator::NotOr), FilterBuilderModel::GroupOperatorRole));
        const QModelIndex inner = model.addCondition(group);
        QVERIFY(model.setData(inner, int(GridViewName), FilterBuilderModel::ColumnRole));
        // Choosing Between gives two empty values to fill.
        QVERIFY(model.setData(inner, int(FilterOperator::Between), FilterBuilderModel::OperatorRole));
        QCOMPARE(
            model.data(inner, FilterBuilderModel::ValuesRole).toStringList(), (QStringList { u""_s, u""_s }));
        // The model accepts three values for Between, but only the first two appear in the text
        // below.
        QVERIFY(model.setData(inner, QStringList { u"x"_s, u"y"_s, u"z"_s }, FilterBuilderModel::ValuesRole));
        // The added condition prints as Группа = "", which is how a new condition starts.
        model.addCondition(inner); // into the group of the selected condition
        QCOMPARE(filterText(normalizedFilter(model.tree())),
            u"Группа = \"a\" И НЕ (Название между \"x\" и \"y\" ИЛИ Группа = \"\")"_s);

        // The ID column is refused as a condition's column, and a group takes no column at all.
        QVERIFY(!model.setData(inner, int(GridViewID), FilterBuilderModel::ColumnRole));
        QVERIFY(!model.setData(group, int(GridViewName), FilterBuilderModel::ColumnRole));
        // The root row is editable but its values column is not. After Blank is chosen, a
        // condition's values column is not editable either.
        QVERIFY(model.flags(root) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(root.siblingAtColumn(FilterBuilderModel::ValuesColumn)) & Qt::ItemIsEditable));
        QVERIFY(model.setData(inner, int(FilterOperator::Blank), FilterBuilderModel::OperatorRole));
        QVERIFY(!(model.flags(inner.siblingAtColumn(FilterBuilderModel::ValuesColumn)) & Qt::ItemIsEditable));

        // Removing the condition leaves the group holding the added one. Removing the root empties
        // the tree, and clearAll does the same for a freshly set tree.
        model.removeRow(inner);
        QCOMPARE(filterText(normalizedFilter(model.tree())), u"Группа = \"a\" И НЕ (Группа = \"\")"_s);
        model.removeRow(root);
        QCOMPARE(model.tree(), FilterNode());
        model.setTree(parsed(u"pin пусто"_s));
        model.clearAll();
        QCOMPARE(model.tree(), FilterNode());
    }

    // Groups stop at the depth a filter may have.
    void builderDepth()
    {
        FilterBuilderModel model;
        QModelIndex group = model.rootIndex();
        // maxFilterDepth-1 groups nested under the root reach the limit. The last group can take
        // no further group, and a group asked for beside a new condition inside it comes back
        // invalid.
        for (int depth = 1; depth < maxFilterDepth; ++depth)
            group = model.addGroup(group);
        QVERIFY(group.isValid());
        QVERIFY(!model.canAddGroup(group));
        QVERIFY(!model.addGroup(model.addCondition(group)).isValid());
        QCOMPARE(filterDepth(model.tree()), maxFilterDepth);
    }
};

QTEST_GUILESS_MAIN(TestFilterEditing)
#include "tst_filterediting.moc"
