/*
 * Keeps an XML element tree in which every XmlElement owns its child elements by value in a QList,
 * along with its ordered attributes and a separate text string. Lookups and edits scan these lists
 * in order. Writing recurses through appendText, one level and one tab per child. Name checks here
 * use Qt's character categories for letters, digits and marks.
 */
#include "xmlelement.h"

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

bool isNameStart(QChar c)
{
    // A name starts with a letter of any script, '_' or ':'; digits, marks, '-' and '.' may
    // follow.
    return c.isLetter() || c == u'_' || c == u':';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c.isMark() || c == u'-' || c == u'.';
}

} // namespace

std::optional<QString> XmlElement::attribute(QStringView name) const
{
    for (const Attribute &attribute : m_attributes) {
        if (attribute.first == name)
            return attribute.second;
    }
    return std::nullopt;
}

void XmlElement::setAttribute(const QString &name, const QString &value)
{
    for (Attribute &attribute : m_attributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    }
    m_attributes.append({ name, value });
}

XmlElement *XmlElement::findChild(QStringView name)
{
    for (XmlElement &child : m_children) {
        if (child.m_name == name)
            return &child;
    }
    return nullptr;
}

const XmlElement *XmlElement::findChild(QStringView name) const
{
    // The const overload reuses the non-const search, which changes nothing through the cast.
    return const_cast<XmlElement *>(this)->findChild(name);
}

XmlElement &XmlElement::appendChild(const QString &name)
{
    m_children.append(XmlElement(name));
    // The reference is to the element now in the list, and it holds only until the list of
    // children changes again.
    return m_children.last();
}

XmlElement &XmlElement::findOrAppendChild(const QString &name)
{
    XmlElement *child = findChild(name);
    return child ? *child : appendChild(name);
}

void XmlElement::clear()
{
    m_attributes.clear();
    m_children.clear();
    m_text.clear();
}

QString XmlElement::toText() const
{
    QString out;
    appendText(out, 0);
    return out;
}

void XmlElement::appendText(QString &out, int depth) const
{
    out += QString(depth, u'\t');
    out += u'<';
    out += m_name;
    for (const Attribute &attribute : m_attributes) {
        out += u' ';
        out += attribute.first;
        out += u"=\""_s;
        appendEscaped(out, attribute.second, true);
        out += u'"';
    }
    // Children take precedence over text: text is written only when there are no child elements.
    // Example: text a<b with no children gives <x>a&lt;b</x>.
    if (!m_children.isEmpty()) {
        out += u">\r\n"_s;
        for (const XmlElement &child : m_children)
            child.appendText(out, depth + 1);
        // The end tag of an element with children goes on its own line at the element's indent;
        // after text it follows on the same line.
        out += QString(depth, u'\t');
    } else if (!m_text.isEmpty()) {
        out += u'>';
        appendEscaped(out, m_text, false);
    } else {
        out += u"/>\r\n"_s;
        return;
    }
    out += u"</"_s;
    out += m_name;
    out += u">\r\n"_s;
}

bool isXmlName(QStringView name)
{
    // The loop checks the first character again as a name character, which every start character
    // also passes.
    if (name.isEmpty() || !isNameStart(name.front()))
        return false;
    for (const QChar c : name) {
        if (!isNameChar(c))
            return false;
    }
    return true;
}

} // namespace kanaleya
