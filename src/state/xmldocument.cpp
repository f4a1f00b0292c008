#include "xmldocument.h"

#include <QXmlStreamReader>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

bool isXmlWhitespace(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
        [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
}

} // namespace

std::optional<XmlDocument> XmlDocument::parse(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    // Prefixed names are kept as written, so a foreign element with an undeclared prefix is no error.
    reader.setNamespaceProcessing(false);
    XmlDocument document;
    QList<XmlElement *> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            XmlElement *element = open.isEmpty()
                ? &document.setRoot(reader.qualifiedName().toString())
                : &open.last()->appendChild(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                element->setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            open.append(element);
            break;
        }
        case QXmlStreamReader::EndElement: {
            XmlElement *element = open.takeLast();
            if (!element->children().isEmpty() || isXmlWhitespace(element->text()))
                element->setText({});
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.isEmpty())
                open.last()->setText(open.last()->text() + reader.text().toString());
            break;
        default:
            break;
        }
    }
    if (!reader.hasError())
        return document;
    if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && !document.hasRoot())
        return XmlDocument();
    return std::nullopt;
}

XmlElement &XmlDocument::setRoot(const QString &name)
{
    m_root.emplace(name);
    return *m_root;
}

QByteArray XmlDocument::toUtf8() const
{
    QString text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"_s;
    if (m_root)
        text += m_root->toText();
    return text.toUtf8();
}

} // namespace kanaleya
