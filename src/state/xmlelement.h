#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace kanaleya {

// One element of a small XML tree: its attributes and child elements keep their order, so that a file
// read and written again changes only what the program changed. Text is kept only for an element without
// child elements; text between child elements, comments and processing instructions are not kept.
class XmlElement
{
public:
    using Attribute = std::pair<QString, QString>;

    explicit XmlElement(QString name = {})
        : m_name(std::move(name))
    { }

    const QString &name() const { return m_name; }
    const QList<XmlElement> &children() const { return m_children; }
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // std::nullopt tells a missing attribute apart from an empty one.
    std::optional<QString> attribute(QStringView name) const;
    // Replaces the value in place, or adds the attribute after the existing ones.
    void setAttribute(const QString &name, const QString &value);

    // The first child with exactly that name, or nullptr. Appending to this element invalidates it.
    XmlElement *findChild(QStringView name);
    const XmlElement *findChild(QStringView name) const;
    XmlElement &appendChild(const QString &name);
    XmlElement &findOrAppendChild(const QString &name);
    // Removes all children, attributes and text.
    void clear();

    // The element with all it contains as the file holds it: one element per line, indented by one tab
    // per level below this element, every line ending with CR LF.
    QString toText() const;

private:
    void appendText(QString &out, int depth) const;

    QString m_name;
    QList<Attribute> m_attributes;
    QList<XmlElement> m_children;
    QString m_text;
};

// Whether the text can name an element or an attribute, so that a control's name never breaks the file.
bool isXmlName(QStringView name);

} // namespace kanaleya
