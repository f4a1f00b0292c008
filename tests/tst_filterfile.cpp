/*
 * Tests the XML filter file format: turning a filter tree into bytes, reading bytes or a file back
 * into a tree, and refusing broken files and trees that cannot be written. Most trees are built
 * from filter text through parsed, so these tests rely on parseFilterText working. Written trees
 * are read back and compared with normalizedFilter of the source. Each broken input is first saved
 * to a temporary file through TestFiles, and reading it must give an error that names that file, a
 * reason holding the expected fragment, and an empty root. A refused write must leave the file
 * already on disk unchanged.
 */
#include "edit/filterfile.h"
#include "edit/filtertext.h"
#include "support/randomfilters.h"
#include "support/testfiles.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

// Registering FilterNode as a metatype lets refusedWrites_data use it as a QTest data column.
Q_DECLARE_METATYPE(FilterNode)

namespace {

// qFatal stops the whole run instead of failing one test, because a parse error here means the
// test's own input is wrong.
FilterNode parsed(const QString &text)
{
    const FilterTextResult result = parseFilterText(text);
    if (result.error)
        qFatal("bad filter text in the test: %s", qPrintable(result.error->message()));
    return result.root;
}

// Wraps rows in the XML declaration and a version 1 root, so each broken_data row differs only
// inside the root. No newline follows the root tag, so reading must not depend on the writer's
// layout.
QByteArray fileWith(const QByteArray &content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kanaleya-filter version=\"1\">" + content
        + "</kanaleya-filter>\n";
}

} // namespace

class TestFilterFile : public QObject
{
    Q_OBJECT

private:
    TestFiles m_files;

private Q_SLOTS:
    // The bytes the program writes, as the README documents the format.
    void format()
    {
        // The top И and the НЕ over an ИЛИ appear in the expected bytes as an "and" group holding
        // a "not-or" group. The negation is folded into the group operator rather than written as
        // an element of its own.
        const FilterFileBytes written = filterFileBytes(
            parsed(u"Группа = \"Спорт\" И НЕ (Название в списке (\"a\", \"\") ИЛИ Лого пусто)"_s));
        QVERIFY(written.problem.isEmpty());
        // The bytes are compared exactly. Lines end in CRLF, there is one tab per nesting level, a
        // condition with no values is self-closing, and the empty value is kept as text="".
        QCOMPARE(written.bytes,
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<kanaleya-filter version=\"1\">\r\n"
                       "\t<group operator=\"and\">\r\n"
                       "\t\t<condition column=\"GridViewGroup\" operator=\"equals\">\r\n"
                       "\t\t\t<value text=\"\xD0\xA1\xD0\xBF\xD0\xBE\xD1\x80\xD1\x82\"/>\r\n"
                       "\t\t</condition>\r\n"
                       "\t\t<group operator=\"not-or\">\r\n"
                       "\t\t\t<condition column=\"GridViewName\" operator=\"in\">\r\n"
                       "\t\t\t\t<value text=\"a\"/>\r\n"
                       "\t\t\t\t<value text=\"\"/>\r\n"
                       "\t\t\t</condition>\r\n"
                       "\t\t\t<condition column=\"GridViewLogo\" operator=\"blank\"/>\r\n"
                       "\t\t</group>\r\n"
                       "\t</group>\r\n"
                       "</kanaleya-filter>\r\n"));
        // An empty tree writes a self-closing root with no group inside.
        QCOMPARE(filterFileBytes(FilterNode()).bytes,
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kanaleya-filter version=\"1\"/>\r\n"));
    }

    // Any tree written to a file reads back as its normal form; values keep every character XML carries.
    void roundTrip()
    {
        // The fixed seed 71 makes the same 500 trees every run, so a failure reproduces.
        RandomFilters random(71);
        for (int n = 0; n < 500; ++n) {
            const FilterNode tree = random.tree();
            const FilterFileBytes written = filterFileBytes(tree);
            QVERIFY2(written.problem.isEmpty(), qPrintable(written.problem));
            const FilterFileResult read = parseFilterFile(written.bytes);
            QVERIFY2(!read.error, qPrintable(read.error ? read.error->reason : QString()));
            // Random trees need not be in normal form, so reading gives back
            // normalizedFilter(tree) rather than tree itself.
            QCOMPARE(read.root, normalizedFilter(tree));
        }
        // Under XML attribute normalization, a raw tab, CR or LF in an attribute reads back as a
        // space. This row checks that such characters and the edge spaces come back unchanged.
        const FilterNode spaces = parsed(u"Название = \" a\tb \" И Лого = \"\r\n\""_s);
        QCOMPARE(parseFilterFile(filterFileBytes(spaces).bytes).root, spaces);
    }

    void writeAndRead()
    {
        const QString file = m_files.path(u"sport.flt"_s);
        const FilterNode root = parsed(u"Группа = \"Спорт\" ИЛИ Название содержит \"HD\""_s);
        // writeFilterFile returns an empty optional on success.
        QVERIFY(!writeFilterFile(file, root));
        const FilterFileResult read = readFilterFile(file);
        QVERIFY(!read.error);
        // The read tree is compared with the parsed tree directly, so text parsing is expected to
        // yield normal form already.
        QCOMPARE(read.root, root);
    }

    void broken_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not XML") << QByteArray("Группа = \"Спорт\"") << u"не правильный XML"_s;
        // fileWith's closing "</kanaleya-filter>\n" is 19 bytes, so chopped(20) also drops the ">"
        // of the group tag. That leaves an unterminated start tag.
        QTest::newRow("cut short") << fileWith("<group operator=\"and\">").chopped(20)
                                   << u"не правильный XML"_s;
        QTest::newRow("another root") << QByteArray("<filter version=\"1\"/>") << u"не файл фильтра"_s;
        // A missing version attribute shows up as an empty «» in the reason.
        QTest::newRow("no version") << QByteArray("<kanaleya-filter/>") << u"версия формата «»"_s;
        QTest::newRow("a later version")
            << QByteArray("<kanaleya-filter version=\"2\"/>") << u"версия формата «2» не поддерживается"_s;
        QTest::newRow("two roots") << fileWith("<group operator=\"and\"/><group operator=\"or\"/>")
                                   << u"один элемент group"_s;
        // The root must hold exactly one group, and a bare condition there gets the same reason as
        // two groups.
        QTest::newRow("a condition at the top")
            << fileWith("<condition column=\"GridViewName\" operator=\"blank\"/>") << u"один элемент group"_s;
        QTest::newRow("group operator")
            << fileWith("<group operator=\"xor\"/>") << u"оператор группы «xor»"_s;
        QTest::newRow("column") << fileWith(
            "<group operator=\"and\"><condition column=\"Name\" operator=\"blank\"/></group>")
                                << u"колонка «Name»"_s;
        // GridViewID is refused as a filter column, like an unknown name.
        QTest::newRow("the hidden identity column") << fileWith(
            "<group operator=\"and\"><condition column=\"GridViewID\" operator=\"blank\"/></group>")
                                                    << u"колонка «GridViewID»"_s;
        QTest::newRow("operator") << fileWith("<group operator=\"and\"><condition column=\"GridViewName\" "
                                              "operator=\"matches\"/></group>")
                                  << u"оператор условия «matches»"_s;
        // between takes exactly 2 values, and the reason reports both the required count and the
        // actual count.
        QTest::newRow("value count") << fileWith(
            "<group operator=\"and\"><condition column=\"GridViewName\" "
            "operator=\"between\"><value text=\"a\"/></condition></group>")
                                     << u"«between» принимает значений: 2, а в условии их 1"_s;
        // Values come only from the text attribute, and element content is refused.
        QTest::newRow("value without text") << fileWith(
            "<group operator=\"and\"><condition column=\"GridViewName\" operator=\"equals\"><value>a"
            "</value></condition></group>") << u"элементы value с атрибутом text"_s;
        QTest::newRow("an unknown element")
            << fileWith("<group operator=\"and\"><rule/></group>") << u"group и condition, а не «rule»"_s;
        // The loops nest maxFilterDepth + 1 groups, one past the limit that the reason names as
        // 32.
        QByteArray deep;
        for (int level = 0; level <= maxFilterDepth; ++level)
            deep += "<group operator=\"or\">";
        for (int level = 0; level <= maxFilterDepth; ++level)
            deep += "</group>";
        QTest::newRow("too deep") << fileWith(deep) << u"глубже 32 уровней"_s;
        // 100000 unclosed nested elements must fail as malformed XML, the reason the "not XML" row
        // also gets, rather than reaching the filter depth check.
        QByteArray deeper = "<a>";
        deeper = deeper.repeated(100000);
        QTest::newRow("far too deep for XML") << fileWith(deeper) << u"не правильный XML"_s;
        // A file with an entity declaration is rejected as bad XML instead of having the entity
        // expanded into the version.
        QTest::newRow("an entity") << QByteArray(
            "<!DOCTYPE f [<!ENTITY x \"y\">]><kanaleya-filter version=\"&x;\"/>")
                                   << u"не правильный XML"_s;
    }

    void broken()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // Each row is written to a fresh .flt file, so the error's fileName can be checked against
        // that path.
        const QString file = m_files.write(bytes, {}, u".flt"_s);
        const FilterFileResult read = readFilterFile(file);
        QVERIFY(read.error);
        QCOMPARE(read.error->fileName, file);
        QVERIFY2(read.error->reason.contains(reason), qPrintable(read.error->reason));
        // After any error the root is the empty FilterNode, never a partly read tree.
        QCOMPARE(read.root, FilterNode());
    }

    void unreadable()
    {
        // A missing file must give a non-empty reason, and a file one byte over maxFilterFileBytes
        // must also be refused.
        const FilterFileResult missing = readFilterFile(m_files.path(u"missing.flt"_s));
        QVERIFY(missing.error);
        QVERIFY(!missing.error->reason.isEmpty());
        const QString large = m_files.write(QByteArray(maxFilterFileBytes + 1, ' '), {}, u".flt"_s);
        QVERIFY(readFilterFile(large).error);
    }

    // What cannot be read back is not written, and the file there stays as it was.
    void refusedWrites_data()
    {
        QTest::addColumn<FilterNode>("root");
        QTest::addColumn<QString>("problem");
        // U+0001 is not allowed in XML 1.0, even as a character reference, so it cannot be
        // written. The reason names the code point in U+ form.
        QTest::newRow("a control character")
            << FilterNode::condition(GridViewName, FilterOperator::Equal, { u"a\x01"_s }) << u"U+0001"_s;
        // A lone low surrogate is not a character XML can carry either.
        QTest::newRow("a lone surrogate") << FilterNode::condition(GridViewName, FilterOperator::Equal,
            { QString(QChar(0xDC00)) }) << u"U+DC00"_s;
        // Six thousand values, "0" to "5999", in one In condition must be refused with the
        // too-large reason.
        QStringList many;
        for (int n = 0; n < 6000; ++n)
            many.append(QString::number(n));
        QTest::newRow("too large") << FilterNode::condition(GridViewName, FilterOperator::In, many)
                                   << u"слишком велик"_s;
        // Each pass wraps the tree so far in an Or group beside a second condition, giving
        // maxFilterDepth + 1 nested groups.
        FilterNode deep = FilterNode::condition(GridViewName, FilterOperator::Blank);
        for (int level = 0; level <= maxFilterDepth; ++level)
            deep = FilterNode::group(FilterGroupOperator::Or,
                { deep, FilterNode::condition(GridViewLogo, FilterOperator::Blank) });
        QTest::newRow("too deep") << deep << u"глубже 32 уровней"_s;
    }

    void refusedWrites()
    {
        QFETCH(FilterNode, root);
        QFETCH(QString, problem);
        // The file starts as "old", so the last check proves a refused write leaves it byte for
        // byte as it was.
        const QString file = m_files.write("old", {}, u".flt"_s);
        const std::optional<FileError> error = writeFilterFile(file, root);
        QVERIFY(error);
        QVERIFY2(error->reason.contains(problem), qPrintable(error->reason));
        QCOMPARE(TestFiles::read(file), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(TestFilterFile)
#include "tst_filterfile.moc"
