/*
 * Tests XmlDocument's parser, writer, size limits and editing calls through Qt Test data-driven
 * slots. readAndWritten parses inputs in several encodings and layouts, then compares the UTF-8
 * output after a fixed declaration with CRLF line ends. It also checks that parsing and writing
 * that output again gives the same bytes. refused lists malformed or oversized inputs for which
 * parse must return an empty optional. largeDocuments builds documents right at maxDepth, maxNodes
 * and maxAttributes and counts a piece of the written text. editing changes a parsed tree and
 * checks the written result, and xmlNames tests isXmlName directly.
 */
#include "state/xmldocument.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// Every written document starts with these bytes, so the expected outputs below leave them out.
const QByteArray declaration("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");

QByteArray utf16le(QStringView text)
{
    // Two bytes per UTF-16 unit, in the host's byte order.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray bytes;
    bytes.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        bytes += piece;
    return bytes;
}

// n elements each inside the one before, closed or not.
QByteArray nested(int n, bool closed)
{
    // For example, nested(3, true) gives <e><e><e></e></e></e>.
    return repeated("<e>", n) + (closed ? repeated("</e>", n) : QByteArray());
}

QByteArray attributes(int n)
{
    // For example, attributes(2) gives <e a0="" a1=""/>. The numbered names never repeat.
    QByteArray bytes("<e");
    for (int i = 0; i < n; ++i)
        bytes += " a" + QByteArray::number(i) + "=\"\"";
    return bytes + "/>";
}

} // namespace

class TestXmlDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a file reads as, shown by writing it again.
    void readAndWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("written"); // after the declaration

        QTest::newRow("declaration in other words")
            << QByteArray("<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<a/>")
            << QByteArray("<a/>\r\n");
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF<a>Ж</a>") << QByteArray("<a>Ж</a>\r\n");
        QTest::newRow("utf-16 mark") << "\xFF\xFE" + utf16le(u"<a b=\"Ж\"/>")
                                     << QByteArray("<a b=\"Ж\"/>\r\n");
        QTest::newRow("latin-1 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>")
            << QByteArray("<a>é</a>\r\n");
        // Decoded references come back as follows. < and > stay escaped, and an apostrophe and a
        // quote come back as plain characters. Tab and CR stay references, and the emoji becomes
        // its four UTF-8 bytes.
        QTest::newRow("references") << QByteArray(
            "<a b=\"&lt;&#x41;&#66;&apos;&#9;&#x1F600;\">&gt;&amp;&quot;&#13;</a>")
                                    << QByteArray(
                                           "<a b=\"&lt;AB'&#9;\xF0\x9F\x98\x80\">&gt;&amp;\"&#13;</a>\r\n");
        QTest::newRow("blanks in attributes become spaces")
            << QByteArray("<a b=\"x\ty\r\nz\"/>") << QByteArray("<a b=\"x y z\"/>\r\n");
        // In text, CRLF is kept and a lone CR is written as CRLF.
        QTest::newRow("line ends in text")
            << QByteArray("<a>x\r\ny\rz</a>") << QByteArray("<a>x\r\ny\r\nz</a>\r\n");
        QTest::newRow("CDATA is text")
            << QByteArray("<a>x<![CDATA[<y>&]]>z</a>") << QByteArray("<a>x&lt;y&gt;&amp;z</a>\r\n");
        QTest::newRow("document type dropped")
            << QByteArray("<!DOCTYPE a [<!ENTITY e \"]>\"><!-- ] > -->]>\n<a/>") << QByteArray("<a/>\r\n");
        // Outside the root and between child elements, comments and instructions get their own
        // lines and tab indents.
        QTest::newRow("comments and instructions where they stand")
            << QByteArray("<!--c1--><?p d?>\n<a>\n <!-- c2 -->\n <b/><?q?></a><!--c3-->")
            << QByteArray("<!--c1-->\r\n<?p d?>\r\n<a>\r\n\t<!-- c2 "
                          "-->\r\n\t<b/>\r\n\t<?q?>\r\n</a>\r\n<!--c3-->\r\n");
        // Blank-only text is dropped, so <b>  </b> is written as <b/>. Attribute spacing and
        // quotes are normalized.
        QTest::newRow("layout rewritten") << QByteArray("<a>\n  <b>  </b>\n\t<c\n  d = 'e' />\n</a>")
                                          << QByteArray("<a>\r\n\t<b/>\r\n\t<c d=\"e\"/>\r\n</a>\r\n");
        // Once an element has non-blank text beside child elements, everything inside it keeps its
        // whitespace. Only the line ends become CRLF there, while the levels above are still
        // indented with tabs.
        QTest::newRow("text beside elements kept as it was")
            << QByteArray("<a>\n <b> x <c>\n <d/> </c>\n</b>\n</a>")
            << QByteArray("<a>\r\n\t<b> x <c>\r\n <d/> </c>\r\n</b>\r\n</a>\r\n");
        QTest::newRow("names beyond ASCII") << QByteArray("<Окно ключ:имя=\"1\" _x-1.2=\"\"/>")
                                            << QByteArray("<Окно ключ:имя=\"1\" _x-1.2=\"\"/>\r\n");
    }

    void readAndWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, written);

        const std::optional<XmlDocument> document = XmlDocument::parse(bytes);
        QVERIFY(document);
        QCOMPARE(document->toUtf8(), declaration + written);
        // Parsing the output and writing it again must give identical bytes.
        QCOMPARE(XmlDocument::parse(document->toUtf8())->toUtf8(), document->toUtf8());
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("unclosed") << QByteArray("<a><b></a>");
        QTest::newRow("end tag of another name") << QByteArray("<a></b>");
        QTest::newRow("two roots") << QByteArray("<a/><b/>");
        QTest::newRow("text outside the root") << QByteArray("<a/>x");
        QTest::newRow("unknown entity") << QByteArray("<a>&nbsp;</a>");
        QTest::newRow("entity declared in the document type")
            << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>");
        // These references name no character allowed in XML: NUL, a surrogate, and a code point
        // above U+10FFFF.
        QTest::newRow("reference to NUL") << QByteArray("<a>&#0;</a>");
        QTest::newRow("reference to a surrogate") << QByteArray("<a>&#xD800;</a>");
        QTest::newRow("reference beyond Unicode") << QByteArray("<a>&#x110000;</a>");
        QTest::newRow("reference without digits") << QByteArray("<a>&#x;</a>");
        QTest::newRow("< in an attribute") << QByteArray("<a b=\"<\"/>");
        QTest::newRow("repeated attribute") << QByteArray("<a b=\"1\" c=\"2\" b=\"3\"/>");
        QTest::newRow("attributes run together") << QByteArray("<a b=\"1\"c=\"2\"/>");
        QTest::newRow("unquoted value") << QByteArray("<a b=1/>");
        QTest::newRow("-- in a comment") << QByteArray("<a><!-- x -- y --></a>");
        QTest::newRow("]]> in text") << QByteArray("<a>]]></a>");
        // C0 80 is an overlong encoding of NUL, which UTF-8 decoding rejects.
        QTest::newRow("invalid UTF-8") << QByteArray("<a>\xC0\x80</a>");
        QTest::newRow("control character") << QByteArray("<a>\x01</a>");
        // Even one space before the declaration puts it out of place.
        QTest::newRow("declaration not first") << QByteArray(" <?xml version=\"1.0\"?><a/>");
        QTest::newRow("declaration without a version") << QByteArray("<?xml encoding=\"UTF-8\"?><a/>");
        QTest::newRow("instruction named xml") << QByteArray("<a><?XML x?></a>");
        QTest::newRow("name starting with a digit") << QByteArray("<1a/>");
        QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"x-klingon\"?><a/>");
        QTest::newRow("second document type") << QByteArray("<!DOCTYPE a><!DOCTYPE a><a/>");
        QTest::newRow("unclosed CDATA") << QByteArray("<a><![CDATA[x</a>");
        // Each limit is tested one past its bound. The case below has no end tags at all.
        QTest::newRow("too deep") << nested(XmlDocument::maxDepth + 1, true);
        QTest::newRow("300,000 unclosed elements") << nested(300000, false);
        // <a> plus maxNodes children makes maxNodes + 1 elements, one over the limit. The matching
        // large case uses maxNodes - 1 children.
        QTest::newRow("too many elements") << "<a>" + repeated("<b/>", XmlDocument::maxNodes) + "</a>";
        QTest::newRow("too many attributes") << attributes(XmlDocument::maxAttributes + 1);
    }

    void refused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!XmlDocument::parse(bytes));
    }

    // The largest documents within the limits, in shapes that once took quadratic time or deep recursion.
    void largeDocuments_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("piece"); // of the written text
        QTest::addColumn<int>("count"); // of that piece

        QTest::newRow("every attribute on one element")
            << attributes(XmlDocument::maxAttributes) << u"=\"\""_s << XmlDocument::maxAttributes;
        QTest::newRow("text in 400,000 pieces")
            << "<a>" + repeated("<![CDATA[x]]>&amp;", 200000) + "</a>" << u"x&amp;"_s << 200000;
        QTest::newRow("as many elements as allowed") << "<a>" + repeated("<b/>", XmlDocument::maxNodes - 1)
                + "</a>" << u"<b/>"_s << XmlDocument::maxNodes - 1;
        QTest::newRow("as deep as allowed")
            << nested(XmlDocument::maxDepth, true) << u"<e>"_s << XmlDocument::maxDepth - 1;
    }

    void largeDocuments()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, piece);
        QFETCH(int, count);

        const std::optional<XmlDocument> document = XmlDocument::parse(bytes);
        QVERIFY(document);
        // count finds pieces that do not overlap in the root's written text.
        QCOMPARE(document->toText(document->root()).count(piece), count);
    }

    void editing()
    {
        std::optional<XmlDocument> document
            = XmlDocument::parse("<!-- c --><r a=\"1\"><x/>t<y b=\"2\"/></r>");
        QVERIFY(document);
        const XmlDocument::NodeId root = document->root();
        QCOMPARE(document->name(root), u"r"_s);
        QCOMPARE(document->attribute(root, u"a"), u"1"_s);
        QCOMPARE(document->attribute(root, u"b"), std::nullopt);
        // The quotes, <, & and > in the value are all written as references inside the attribute.
        document->setAttribute(root, u"a"_s, u"\"<&>\""_s);
        // An empty value still adds the attribute, which is written as z="".
        document->setAttribute(root, u"z"_s, QString());
        const XmlDocument::NodeId y = document->findChild(root, u"y");
        // childElements lists x and then y, and skips the text t between them.
        QCOMPARE(document->childElements(root), (QList { document->findChild(root, u"x"), y }));
        // An existing child is returned, not appended again.
        QCOMPARE(document->findOrAppendChild(root, u"y"_s), y);
        // clear drops y's attribute b, so y is written as <y/>.
        document->clear(y);
        // No w exists yet, so one is appended after y, and v is made inside it.
        document->appendChild(document->findOrAppendChild(root, u"w"_s), u"v"_s);
        // findChild searches only direct children, so v under w is not found.
        QCOMPARE(document->findChild(root, u"v"), XmlDocument::none);
        // The leading comment gets its own line. r holds the text t beside its children, so its
        // contents are written without added line breaks.
        QCOMPARE(document->toUtf8(),
            declaration
                + "<!-- c -->\r\n<r a=\"&quot;&lt;&amp;&gt;&quot;\" z=\"\"><x/>t<y/><w><v/></w></r>\r\n");
    }

    void xmlNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << u"impGroup"_s << true;
        QTest::newRow("Cyrillic") << u"Окно"_s << true;
        // A character beyond the BMP is one surrogate pair and is accepted in a name. A lone
        // surrogate is refused.
        QTest::newRow("beyond the BMP") << u"a\U00010000"_s << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("digit first") << u"1a"_s << false;
        QTest::newRow("space") << u"two words"_s << false;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
    }

    void xmlNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(isXmlName(name), valid);
    }
};

QTEST_GUILESS_MAIN(TestXmlDocument)
#include "tst_xmldocument.moc"
