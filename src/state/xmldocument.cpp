/*
 * Holds an XML document as a vector of nodes that name one another by index. The document node
 * sits at index 0, and its children are the top-level nodes. All editing goes through node(id) and
 * appendNode, which only ever append, so an id stays valid for the document's life and clear
 * merely detaches children. Writing walks the tree with an explicit stack of open elements,
 * escaping text and attribute values. For each element it decides whether the children go on
 * indented lines of their own or inline beside the text they stand in. The code-point tables check
 * names as XML defines them.
 */
#include "xmldocument.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

void appendEscaped(QString &out, QStringView text, bool inAttribute)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'"':
            out += inAttribute ? u"&quot;"_s : u"\""_s;
            break;
        // A reader normalises line breaks and, in attributes, tabs too; references keep them as they were.
        case u'\r':
            out += u"&#13;"_s;
            break;
        case u'\n':
            out += inAttribute ? u"&#10;"_s : u"\r\n"_s;
            break;
        case u'\t':
            out += inAttribute ? u"&#9;"_s : u"\t"_s;
            break;
        default:
            out += c;
        }
    }
}

bool inRanges(char32_t c, std::initializer_list<std::pair<char32_t, char32_t>> ranges)
{
    // The pairs are inclusive bounds; true when c lies in any of them.
    return std::any_of(
        ranges.begin(), ranges.end(), [c](const auto &r) { return c >= r.first && c <= r.second; });
}

} // namespace

bool isXmlNameStartChar(char32_t c)
{
    // The ranges cover code points up to 0xEFFFF, so supplementary characters are accepted here
    // only once a caller has combined their surrogate pair.
    return inRanges(c,
        { { ':', ':' }, { 'A', 'Z' }, { '_', '_' }, { 'a', 'z' }, { 0xC0, 0xD6 }, { 0xD8, 0xF6 },
            { 0xF8, 0x2FF }, { 0x370, 0x37D }, { 0x37F, 0x1FFF }, { 0x200C, 0x200D }, { 0x2070, 0x218F },
            { 0x2C00, 0x2FEF }, { 0x3001, 0xD7FF }, { 0xF900, 0xFDCF }, { 0xFDF0, 0xFFFD },
            { 0x10000, 0xEFFFF } });
}

bool isXmlNameChar(char32_t c)
{
    // A name character is a start character or one of these extra ranges: digits, '-', '.', the
    // middle dot and some combining marks.
    return isXmlNameStartChar(c)
        || inRanges(c,
            { { '-', '-' }, { '.', '.' }, { '0', '9' }, { 0xB7, 0xB7 }, { 0x300, 0x36F },
                { 0x203F, 0x2040 } });
}

XmlDocument::XmlDocument()
{
    // The document node must be the first pushed, because every later id is the node's index in
    // m_nodes and 0 is taken as the document everywhere.
    m_nodes.push_back({ Kind::Document, {}, {}, {}, {} });
}

XmlDocument::NodeId XmlDocument::root() const
{
    // Skips comments and processing instructions that come before the root; a document with no
    // top-level element gives none.
    for (const NodeId child : node(0).children) {
        if (node(child).kind == Kind::Element)
            return child;
    }
    return none;
}

XmlDocument::NodeId XmlDocument::setRoot(const QString &name)
{
    // Appends to node 0 without looking for an existing root, so the caller checks root() first.
    return appendNode(0, Kind::Element, name);
}

std::optional<QString> XmlDocument::attribute(NodeId element, QStringView name) const
{
    for (const Attribute &attribute : node(element).attributes) {
        if (attribute.first == name)
            return attribute.second;
    }
    return std::nullopt;
}

void XmlDocument::setAttribute(NodeId element, const QString &name, const QString &value)
{
    for (Attribute &attribute : node(element).attributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    }
    // New attributes go last, so the writer keeps them in the order they were set.
    node(element).attributes.append({ name, value });
}

XmlDocument::NodeId XmlDocument::findChild(NodeId element, QStringView name) const
{
    for (const NodeId child : node(element).children) {
        // Text, comment and instruction children are passed over, so only an element can match.
        if (node(child).kind == Kind::Element && node(child).name == name)
            return child;
    }
    return none;
}

QList<XmlDocument::NodeId> XmlDocument::childElements(NodeId element) const
{
    QList<NodeId> elements;
    for (const NodeId child : node(element).children) {
        if (node(child).kind == Kind::Element)
            elements.append(child);
    }
    return elements;
}

XmlDocument::NodeId XmlDocument::appendChild(NodeId element, const QString &name)
{
    return appendNode(element, Kind::Element, name);
}

XmlDocument::NodeId XmlDocument::findOrAppendChild(NodeId element, const QString &name)
{
    const NodeId child = findChild(element, name);
    return child != none ? child : appendChild(element, name);
}

void XmlDocument::clear(NodeId element)
{
    // The removed nodes stay in the list unreferenced: a document lives for one read or write.
    node(element).attributes.clear();
    node(element).children.clear();
}

XmlDocument::NodeId XmlDocument::appendNode(NodeId parent, Kind kind, QString name)
{
    // The id is the size before the push, which is the index the new node lands at.
    const auto id = NodeId(m_nodes.size());
    m_nodes.push_back({ kind, std::move(name), {}, {}, {} });
    // The parent is looked up only after push_back, because growing m_nodes can move every node
    // and would leave an earlier reference dangling.
    node(parent).children.append(id);
    return id;
}

QString XmlDocument::toText(NodeId element) const
{
    QString out;
    // Written at depth 0, so the element's own line has no indent, however deep it lies in the
    // tree.
    writeElement(out, element, 0);
    return out;
}

QByteArray XmlDocument::toUtf8() const
{
    QString text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"_s;
    // Each top-level comment, instruction and element follows the declaration on a line of its
    // own; top-level text is not written, since write outputs text only in inline mode.
    for (const NodeId child : node(0).children)
        writeElement(text, child, 0);
    return text.toUtf8();
}

// Each node on a line of its own, indented by its depth, where whitespace between nodes is only layout:
// it is left out and written anew. Inside an element that holds other text, nothing is added or left
// out, so that its content is written back as it was read. Open elements wait on a stack of their own.
void XmlDocument::writeElement(QString &out, NodeId start, int depth) const
{
    // One element whose start tag is written and whose children are still being written.
    struct Open
    {
        NodeId element;
        qsizetype next; // the child to write next
        int depth;
        bool inlined; // the element itself stands inside text
        // The children are written with no indentation or line breaks, because this element holds
        // non-layout text or stands inside text itself.
        bool inlineChildren;
    };
    std::vector<Open> stack;

    // An empty text node also counts as layout, since all_of holds on no characters.
    const auto isLayout = [this](NodeId id) {
        const Node &n = node(id);
        return n.kind == Kind::Text && std::all_of(n.value.begin(), n.value.end(), [](QChar c) {
            return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
        });
    };
    // Inline content gets neither indentation nor line ends, since either would change the text a
    // reader sees.
    const auto lineStart = [&out](int level, bool inlined) {
        if (!inlined)
            out += QString(level, u'\t');
    };
    const auto lineEnd = [&out](bool inlined) {
        if (!inlined)
            out += u"\r\n"_s;
    };
    const auto write = [&](NodeId id, int level, bool inlined) {
        const Node &n = node(id);
        switch (n.kind) {
        case Kind::Document:
            break;
        case Kind::Text:
            // Outside inline mode, any text is layout only, because an element holding real text
            // switches its children to inline mode. That text is dropped and replaced by the
            // indentation written here.
            if (inlined)
                appendEscaped(out, n.value, false);
            break;
        case Kind::Comment:
            lineStart(level, inlined);
            // The comment text is written back unescaped, exactly as it was read.
            out += u"<!--"_s + n.value + u"-->"_s;
            lineEnd(inlined);
            break;
        case Kind::ProcessingInstruction:
            lineStart(level, inlined);
            out += u"<?"_s + n.name;
            if (!n.value.isEmpty())
                out += u' ' + n.value;
            out += u"?>"_s;
            lineEnd(inlined);
            break;
        case Kind::Element: {
            lineStart(level, inlined);
            out += u'<' + n.name;
            for (const Attribute &attribute : n.attributes) {
                out += u' ' + attribute.first + u"=\""_s;
                appendEscaped(out, attribute.second, true);
                out += u'"';
            }
            // Example: <a>x<b/></a> has the text "x", so b and the closing tag follow on the same
            // line. <a> <b/> </a> has only layout text, so b gets a line of its own one tab
            // deeper.
            const bool inlineChildren = inlined
                || std::any_of(n.children.begin(), n.children.end(),
                    [&](NodeId child) { return node(child).kind == Kind::Text && !isLayout(child); });
            // In block mode an element with only layout children closes as <x/>. In inline mode
            // any child, even whitespace, keeps the start and end tags so that the text survives.
            if (inlineChildren ? n.children.isEmpty()
                               : std::all_of(n.children.begin(), n.children.end(), isLayout)) {
                out += u"/>"_s;
                lineEnd(inlined);
                break;
            }
            out += u'>';
            // A block element ends the start tag's line here; an inline one does not, so its first
            // child follows directly.
            lineEnd(inlineChildren);
            stack.push_back({ id, 0, level, inlined, inlineChildren });
            break;
        }
        }
    };

    write(start, depth, false);
    while (!stack.empty()) {
        // top is used only before write, which can push onto the stack and so move it.
        Open &top = stack.back();
        const Node &n = node(top.element);
        if (top.next < n.children.size()) {
            // The cursor is advanced before the child is written, so the child's own subtree,
            // pushed by write, is finished before the next sibling.
            const NodeId child = n.children[top.next++];
            write(child, top.depth + 1, top.inlineChildren);
            continue;
        }
        // After block content the end tag gets its own indented line; after inline content it
        // follows the last child directly.
        if (!top.inlineChildren)
            lineStart(top.depth, false);
        out += u"</"_s + n.name + u'>';
        // The line end after the end tag depends on whether the element itself stands inline, not
        // on its children.
        lineEnd(top.inlined);
        stack.pop_back();
    }
}

bool isXmlName(QStringView name)
{
    // Checked by code point: a surrogate pair counts as one character and a lone surrogate fails.
    // Example: "1a" fails at its first character, and "a-1" passes.
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool first = i == 0;
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return false;
        }
        if (!(first ? isXmlNameStartChar(c) : isXmlNameChar(c)))
            return false;
    }
    return true;
}

} // namespace kanaleya
