#pragma once

#include "xmlelement.h"

#include <QByteArray>
#include <optional>

namespace kanaleya {

// A whole XML file: at most one root element. The declaration, a document type, comments and processing
// instructions are not kept; writing always gives the UTF-8 declaration.
class XmlDocument
{
public:
    // std::nullopt when the bytes are not well-formed XML. Bytes holding no element at all (nothing,
    // whitespace, only a declaration or comments) give a document without a root.
    static std::optional<XmlDocument> parse(const QByteArray &bytes);

    bool hasRoot() const { return m_root.has_value(); }
    XmlElement *root() { return m_root ? &*m_root : nullptr; }
    const XmlElement *root() const { return m_root ? &*m_root : nullptr; }
    XmlElement &setRoot(const QString &name);

    // UTF-8 without a byte-order mark, the declaration on the first line, CR LF line ends.
    QByteArray toUtf8() const;

private:
    std::optional<XmlElement> m_root;
};

} // namespace kanaleya
