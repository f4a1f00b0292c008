// The reader of XmlDocument: one pass over the text with a stack of open elements, no recursion, each
// character looked at a bounded number of times. It checks what makes a file well-formed (matching tags,
// one root, valid names, characters and references, no repeated attribute) and stops at the limits of
// XmlDocument. A document type declaration is skipped; entities other than the five predefined ones are
// not expanded but refused, so a file cannot grow in memory beyond its own size.
#include "model/texthash.h"
#include "xmldocument.h"

#include <QStringConverter>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

bool isSpace(QChar c)
{
    // Only XML's four whitespace characters count; other Unicode spaces are content.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isXmlChar(char32_t c)
{
    // Tab, LF, CR and every code point from 0x20 up, except the surrogate block, 0xFFFE and
    // 0xFFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The value of a decimal or hexadecimal digit, or -1.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    // Setting bit 0x20 lowercases an ASCII letter, so both 'F' and 'f' give 15 in base 16, while
    // base 10 gives -1 for them.
    const char16_t lower = u | 0x20;
    if (base == 16 && lower >= u'a' && lower <= u'f')
        return lower - u'a' + 10;
    return -1;
}

// The encoding a file without a byte-order mark names in its declaration; UTF-8 when it names none.
std::optional<QStringConverter::Encoding> declaredEncoding(QByteArrayView bytes)
{
    // A file that does not start with the declaration is read as UTF-8.
    if (!bytes.startsWith("<?xml"))
        return QStringConverter::Utf8;
    const qsizetype end = bytes.indexOf("?>");
    // Only the text before the first "?>" is searched, so "encoding" later in the file is never
    // taken; with no "?>", the whole input is searched.
    const QByteArrayView declaration = bytes.first(end < 0 ? bytes.size() : end);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return QStringConverter::Utf8;
    // 8 is the length of "encoding"; spaces, tabs and '=' after it are skipped in any mix.
    // Example: encoding = "latin1" leaves i at the opening quote.
    qsizetype i = at + 8;
    while (
        i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '=' || declaration[i] == '\t'))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return std::nullopt;
    // The value ends at the next quote of the same kind that opened it.
    const qsizetype close = declaration.indexOf(declaration[i], i + 1);
    if (close < 0)
        return std::nullopt;
    const QByteArray name = declaration.sliced(i + 1, close - i - 1).toByteArray();
    const std::optional<QStringConverter::Encoding> encoding
        = QStringConverter::encodingForName(name.constData());
    // Without a mark only the encodings that write "<?xml" as single bytes can be read.
    if (encoding == QStringConverter::Utf8 || encoding == QStringConverter::Latin1)
        return encoding;
    return std::nullopt;
}

// The file's characters with line ends made LF, as XML reads them; std::nullopt when the bytes are not
// validly encoded or hold a character XML does not allow.
std::optional<QString> decodeXml(QByteArrayView bytes)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    // A byte-order mark overrides any declaration: the UTF-8 mark is dropped and UTF-8 kept, and a
    // UTF-16 mark picks the byte order. Only without a mark is the declaration read, and an
    // encoding it names but that cannot be used here refuses the file.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        bytes = bytes.sliced(2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        bytes = bytes.sliced(2);
    } else if (const auto declared = declaredEncoding(bytes)) {
        encoding = *declared;
    } else {
        return std::nullopt;
    }
    if (encoding == QStringConverter::Utf8 && !bytes.isValidUtf8())
        return std::nullopt;
    // The whole input is decoded in one call; hasError reports any bytes the encoding cannot turn
    // into characters.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;

    QString text;
    text.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        // CR LF and a lone CR both become one LF. Example: "a\r\nb\rc" becomes "a\nb\nc".
        if (c == u'\r') {
            text += u'\n';
            if (i + 1 < decoded.size() && decoded[i + 1] == u'\n')
                ++i;
        } else if (c.isHighSurrogate() && i + 1 < decoded.size() && decoded[i + 1].isLowSurrogate()) {
            text += c;
            text += decoded[++i];
        } else if (c.isSurrogate() || !isXmlChar(c.unicode())) {
            return std::nullopt;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

class XmlReader
{
public:
    explicit XmlReader(QStringView text)
        : m_text(text)
    { }

    std::optional<XmlDocument> read()
    {
        // The declaration is recognised only at the very start and only with whitespace after
        // "<?xml", so an instruction such as "<?xml-stylesheet" is read as an ordinary processing
        // instruction.
        if (lookingAt(u"<?xml") && m_pos + 5 < m_text.size() && isSpace(m_text[m_pos + 5])) {
            m_pos += 5;
            if (!readDeclaration())
                return std::nullopt;
        }
        while (m_pos < m_text.size()) {
            // Whitespace between top-level nodes is skipped and not kept; any other text there
            // refuses the file.
            if (m_open.empty()) {
                skipSpace();
                if (m_pos == m_text.size())
                    break;
                if (!lookingAt(u"<"))
                    return std::nullopt; // text outside the root
            }
            if (!readNext())
                return std::nullopt;
        }
        // An element still open at the end of the input refuses the file; input with no element at
        // all gives a document without a root.
        if (!m_open.empty())
            return std::nullopt;
        return std::move(m_document);
    }

private:
    using NodeId = XmlDocument::NodeId;
    using Kind = XmlDocument::Kind;

    bool readNext()
    {
        // The longer prefixes are tested before a bare "<". A CDATA section is taken only inside
        // an element, a DOCTYPE only once and before the root, an end tag only while an element is
        // open, and a start tag is refused once the root has closed.
        if (lookingAt(u"<!--"))
            return readComment();
        if (lookingAt(u"<?"))
            return readProcessingInstruction();
        if (lookingAt(u"<![CDATA["))
            return !m_open.empty() && readCData();
        if (lookingAt(u"<!DOCTYPE"))
            return m_open.empty() && !m_seenRoot && !m_seenDoctype && skipDoctype();
        if (lookingAt(u"</"))
            return !m_open.empty() && readEndTag();
        if (lookingAt(u"<"))
            return !(m_open.empty() && m_seenRoot) && readStartTag();
        // read() has already refused text at the top level, so text reaches here only with an
        // element open.
        return readText();
    }

    // Slices from the current position, so at the end of the text every prefix test is false.
    bool lookingAt(QStringView s) const { return m_text.sliced(m_pos).startsWith(s); }

    void skipSpace()
    {
        while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    // The position of s from the current one on, or -1.
    qsizetype find(QStringView s) const { return m_text.indexOf(s, m_pos); }

    // The document node, 0, is the parent of nodes that stand outside every element.
    NodeId parent() const { return m_open.empty() ? 0 : m_open.back(); }

    std::optional<NodeId> newNode(Kind kind, QString name)
    {
        // The count rises before the check, so the node that would pass maxNodes is refused
        // without being added.
        if (++m_nodeCount > XmlDocument::maxNodes)
            return std::nullopt;
        return m_document.appendNode(parent(), kind, std::move(name));
    }

    bool readName(QString *name)
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            char32_t c = m_text[m_pos].unicode();
            qsizetype width = 1;
            if (QChar::isHighSurrogate(c)) {
                c = QChar::surrogateToUcs4(m_text[m_pos], m_text[m_pos + 1]); // pairs checked when decoding
                width = 2;
            }
            // Reading stops at the first character that cannot continue a name and leaves m_pos
            // there; an empty name returns false with m_pos unchanged.
            if (!(m_pos == start ? isXmlNameStartChar(c) : isXmlNameChar(c)))
                break;
            m_pos += width;
        }
        *name = m_text.sliced(start, m_pos - start).toString();
        return m_pos > start;
    }

    // After "&": a predefined entity or a character reference, appended to out.
    bool readReference(QString *out)
    {
        // The reference runs to the next ';' anywhere ahead; with none, the file is refused.
        const qsizetype end = m_text.indexOf(u';', m_pos);
        if (end < 0)
            return false;
        const QStringView name = m_text.sliced(m_pos, end - m_pos);
        m_pos = end + 1;
        static const std::pair<QStringView, QChar> predefined[]
            = { { u"lt", u'<' }, { u"gt", u'>' }, { u"amp", u'&' }, { u"apos", u'\'' }, { u"quot", u'"' } };
        for (const auto &[entity, c] : predefined) {
            if (name == entity) {
                *out += c;
                return true;
            }
        }
        if (!name.startsWith(u'#') || name.size() < 2)
            return false;
        // Only a lowercase "x" marks hexadecimal, so "&#X41;" is read as decimal and fails on the
        // 'X'.
        const bool hex = name[1] == u'x';
        const QStringView digits = name.sliced(hex ? 2 : 1);
        // At most eight digits keeps the value within 32 bits, and anything beyond the allowed
        // characters then fails isXmlChar. Example: "&#x41;" and "&#65;" both give 'A'.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        char32_t value = 0;
        for (const QChar digit : digits) {
            const int d = digitValue(digit, hex ? 16 : 10);
            if (d < 0)
                return false;
            value = value * (hex ? 16 : 10) + char32_t(d);
        }
        if (!isXmlChar(value))
            return false;
        *out += QStringView(QChar::fromUcs4(value));
        return true;
    }

    // A quoted value with its references resolved; tabs and line breaks written as such become spaces.
    bool readAttributeValue(QString *value)
    {
        if (m_pos >= m_text.size() || (m_text[m_pos] != u'"' && m_text[m_pos] != u'\''))
            return false;
        // Either quote may open the value, and the other kind may appear inside it. Example: 'a"b'
        // gives a"b.
        const QChar quote = m_text[m_pos++];
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == quote) {
                ++m_pos;
                return true;
            }
            if (c == u'<')
                return false;
            if (c == u'&') {
                ++m_pos;
                if (!readReference(value))
                    return false;
                continue;
            }
            *value += isSpace(c) ? QChar(u' ') : c;
            ++m_pos;
        }
        // Input that ends before the closing quote fails.
        return false;
    }

    // Name, optional blanks, "=", optional blanks, quoted value.
    bool readAttribute(QString *name, QString *value)
    {
        if (!readName(name))
            return false;
        skipSpace();
        if (!lookingAt(u"="))
            return false;
        ++m_pos;
        skipSpace();
        return readAttributeValue(value);
    }

    bool readDeclaration()
    {
        // The pseudo-attributes must lie before the first "?>"; version must come first with a
        // value starting "1.", and a declaration with no attribute at all fails.
        const qsizetype end = find(u"?>");
        if (end < 0)
            return false;
        bool first = true;
        skipSpace();
        while (m_pos < end) {
            QString name;
            QString value;
            if (!readAttribute(&name, &value))
                return false;
            if (first && (name != u"version" || !value.startsWith(u"1.")))
                return false;
            first = false;
            const qsizetype before = m_pos;
            skipSpace();
            // Pairs must be separated by whitespace: when m_pos equals before, none was skipped.
            if (m_pos < end && m_pos == before)
                return false;
        }
        m_pos = end + 2;
        return !first;
    }

    bool readStartTag()
    {
        ++m_pos;
        QString name;
        if (!readName(&name))
            return false;
        // m_open holds the open ancestors, so this refuses an element that would stand deeper than
        // maxDepth before any node is created for it.
        if (m_open.size() >= size_t(XmlDocument::maxDepth))
            return false;
        const std::optional<NodeId> element = newNode(Kind::Element, name);
        if (!element)
            return false;
        // Set for an empty-element root as well, so that readNext refuses any second top-level
        // element.
        m_seenRoot = true;
        TextSet names;
        // The pointer stays valid through the loop, because no node is added to m_nodes until the
        // tag ends.
        XmlDocument::Node *node = &m_document.node(*element);
        while (true) {
            const qsizetype before = m_pos;
            skipSpace();
            if (lookingAt(u"/>")) {
                m_pos += 2;
                return true;
            }
            if (lookingAt(u">")) {
                ++m_pos;
                m_open.push_back(*element);
                return true;
            }
            QString attributeName;
            QString value;
            // An attribute must follow whitespace; m_pos equal to before means the previous value
            // ran straight into it, as in a="1"b="2".
            if (m_pos == before || !readAttribute(&attributeName, &value))
                return false;
            // The attribute count runs over the whole file, not one tag; a name repeated within
            // one tag also refuses the file.
            if (++m_attributeCount > XmlDocument::maxAttributes || !names.insert(attributeName).second)
                return false;
            node->attributes.append({ attributeName, value });
        }
    }

    bool readEndTag()
    {
        m_pos += 2;
        QString name;
        if (!readName(&name))
            return false;
        skipSpace();
        if (!lookingAt(u">"))
            return false;
        ++m_pos;
        // readNext guarantees an open element. The end tag always closes the innermost one and
        // must carry exactly its name.
        const NodeId element = m_open.back();
        m_open.pop_back();
        return m_document.node(element).name == name;
    }

    bool readComment()
    {
        m_pos += 4;
        // The first "--" after the opening must be followed by '>', so "<!-- a -- b -->" is
        // refused.
        const qsizetype dashes = find(u"--");
        if (dashes < 0 || dashes + 2 >= m_text.size() || m_text[dashes + 2] != u'>')
            return false;
        const std::optional<NodeId> comment = newNode(Kind::Comment, {});
        if (!comment)
            return false;
        // The text between the markers is kept unchanged, surrounding spaces included.
        m_document.node(*comment).value = m_text.sliced(m_pos, dashes - m_pos).toString();
        m_pos = dashes + 3;
        return true;
    }

    bool readProcessingInstruction()
    {
        m_pos += 2;
        QString target;
        // The target "xml", in any case, is refused here, since only the declaration at the very
        // start may use it.
        if (!readName(&target) || target.compare(u"xml", Qt::CaseInsensitive) == 0)
            return false;
        const qsizetype end = find(u"?>");
        if (end < 0)
            return false;
        // Data must be separated from the target by whitespace; "<?pi?>" has no data and is
        // accepted.
        if (end > m_pos && !isSpace(m_text[m_pos]))
            return false;
        skipSpace();
        const qsizetype dataStart = std::min(m_pos, end);
        const std::optional<NodeId> instruction = newNode(Kind::ProcessingInstruction, target);
        if (!instruction)
            return false;
        m_document.node(*instruction).value = m_text.sliced(dataStart, end - dataStart).toString();
        m_pos = end + 2;
        return true;
    }

    // Appends to the text node that ends the open element, so that text in many pieces is one node and
    // every piece is copied once.
    bool appendText(QStringView text)
    {
        if (text.isEmpty())
            return true;
        // Only a text node that is the last child is extended; a comment or element in between
        // starts a new text node.
        XmlDocument::Node &node = m_document.node(m_open.back());
        NodeId last = node.children.isEmpty() ? XmlDocument::none : node.children.back();
        if (last == XmlDocument::none || m_document.node(last).kind != Kind::Text) {
            const std::optional<NodeId> created = newNode(Kind::Text, {});
            if (!created)
                return false;
            last = *created;
        }
        m_document.node(last).value += text;
        return true;
    }

    bool readCData()
    {
        m_pos += 9;
        const qsizetype end = find(u"]]>");
        if (end < 0)
            return false;
        const QStringView content = m_text.sliced(m_pos, end - m_pos);
        m_pos = end + 3;
        // CDATA content joins the surrounding text as plain characters, so writing escapes it
        // rather than producing a CDATA section.
        return appendText(content);
    }

    bool readText()
    {
        QString text;
        while (m_pos < m_text.size() && m_text[m_pos] != u'<') {
            if (m_text[m_pos] == u'&') {
                ++m_pos;
                if (!readReference(&text))
                    return false;
                continue;
            }
            // A literal "]]>" in text refuses the file.
            if (m_text[m_pos] == u']' && lookingAt(u"]]>"))
                return false;
            text += m_text[m_pos++];
        }
        return appendText(text);
    }

    // Skips the declaration with its internal subset: quoted literals and comments may hold "]" and ">".
    bool skipDoctype()
    {
        // Only the first DOCTYPE is accepted, and it leaves no node in the document.
        m_seenDoctype = true;
        m_pos += 9;
        bool inSubset = false;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            // Example: in <!DOCTYPE a [<!ENTITY x "1>2">]> the '>' inside quotes and the one that
            // ends the entity inside the subset are passed over, and the last '>' ends the
            // declaration.
            if (c == u'"' || c == u'\'') {
                const qsizetype close = m_text.indexOf(c, m_pos + 1);
                if (close < 0)
                    return false;
                m_pos = close + 1;
            } else if (lookingAt(u"<!--")) {
                const qsizetype close = m_text.indexOf(u"-->", m_pos + 4);
                if (close < 0)
                    return false;
                m_pos = close + 3;
            } else {
                ++m_pos;
                if (c == u'[')
                    inSubset = true;
                else if (c == u']')
                    inSubset = false;
                else if (c == u'>' && !inSubset)
                    return true;
            }
        }
        return false;
    }

    // A view only: the decoded QString must outlive the reader, as the local text in parse does.
    QStringView m_text;
    qsizetype m_pos = 0;
    XmlDocument m_document;
    // Ids of the open elements, the innermost last; the size is the current depth.
    std::vector<NodeId> m_open;
    // Running totals for the whole file, checked against the XmlDocument limits.
    int m_nodeCount = 0;
    int m_attributeCount = 0;
    // Whether a root element has started; used to refuse a second root and a DOCTYPE after the
    // root.
    bool m_seenRoot = false;
    bool m_seenDoctype = false;
};

std::optional<XmlDocument> XmlDocument::parse(QByteArrayView bytes)
{
    // Decoding first refuses bad encodings and forbidden characters, so the reader sees only valid
    // characters with LF line ends.
    const std::optional<QString> text = decodeXml(bytes);
    if (!text)
        return std::nullopt;
    return XmlReader(*text).read();
}

} // namespace kanaleya
