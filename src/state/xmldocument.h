#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace kanaleya {

// A small XML file held as a flat list of nodes that refer to each other by number: reading, writing
// and destroying it never recurse, however deep the file nests. Elements keep their attributes and
// children in order, so that a file read and written again changes only what the program changed and
// the indentation. Comments and processing instructions are kept wherever they stand, and so is the text
// of an element; whitespace between elements is layout and is written anew, except inside an element
// that holds text beside other nodes, which is written back as it was read. A document type declaration
// is dropped; writing always gives the UTF-8 declaration.
class XmlDocument
{
public:
    using NodeId = int;
    static constexpr NodeId none = -1;

    // A file beyond any of these is refused as broken: the program's own file holds a few dozen
    // elements three levels deep.
    static constexpr int maxDepth = 64;
    static constexpr int maxNodes = 10000;
    static constexpr int maxAttributes = 10000;

    XmlDocument();

    // std::nullopt when the bytes are not well-formed XML or go beyond the limits above. Bytes holding
    // no element at all (nothing, whitespace, only a declaration or comments) give a document without a
    // root. UTF-8 unless a byte-order mark or the declaration says otherwise.
    static std::optional<XmlDocument> parse(QByteArrayView bytes);

    NodeId root() const;
    // Appends the root element to a document that has none.
    NodeId setRoot(const QString &name);

    const QString &name(NodeId element) const { return node(element).name; }
    // std::nullopt tells a missing attribute apart from an empty one.
    std::optional<QString> attribute(NodeId element, QStringView name) const;
    // Replaces the value in place, or adds the attribute after the existing ones.
    void setAttribute(NodeId element, const QString &name, const QString &value);

    // The first child element with exactly that name, or none.
    NodeId findChild(NodeId element, QStringView name) const;
    // The child elements in document order.
    QList<NodeId> childElements(NodeId element) const;
    NodeId appendChild(NodeId element, const QString &name);
    NodeId findOrAppendChild(NodeId element, const QString &name);
    // Removes all children (elements, text, comments) and all attributes.
    void clear(NodeId element);

    // The element with all it contains as the file holds it: one element per line, indented by one tab
    // per level below this element, every line ending with CR LF.
    QString toText(NodeId element) const;
    // UTF-8 without a byte-order mark, the declaration on the first line, CR LF line ends.
    QByteArray toUtf8() const;

private:
    friend class XmlReader;

    enum class Kind { Document, Element, Text, Comment, ProcessingInstruction };
    using Attribute = std::pair<QString, QString>;

    struct Node
    {
        Kind kind = Kind::Element;
        QString name; // element name, processing instruction target
        QString value; // text, comment, processing instruction data
        QList<Attribute> attributes;
        QList<NodeId> children;
    };

    const Node &node(NodeId id) const { return m_nodes[size_t(id)]; }
    Node &node(NodeId id) { return m_nodes[size_t(id)]; }
    NodeId appendNode(NodeId parent, Kind kind, QString name);

    void writeElement(QString &out, NodeId element, int depth) const;

    std::vector<Node> m_nodes; // the document node first
};

// Whether the text can name an element or an attribute, so that a control's name never breaks the file.
bool isXmlName(QStringView name);
bool isXmlNameStartChar(char32_t c);
bool isXmlNameChar(char32_t c);

} // namespace kanaleya
