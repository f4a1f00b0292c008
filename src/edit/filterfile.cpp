/*
 * Reads and writes the filter tree as XML through XmlDocument. Reading parses the bytes under the
 * XML reader's limits and checks the root element and version. It then walks the group and
 * condition elements with an explicit stack of open groups, checking every name, column and value
 * count, and stops at the first problem with a reason. Writing normalizes the tree, refuses trees
 * that are too deep or hold values XML cannot carry, builds the document, and parses its own
 * output so that only bytes that read back are returned. Both directions share name tables that
 * map the operator enums to the file's words.
 */
#include "filterfile.h"

#include "model/inputfile.h"
#include "model/outputfile.h"
#include "state/xmldocument.h"

#include <array>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

const QString rootName = u"kanaleya-filter"_s;
const QString formatVersion = u"1"_s;

// In the order of FilterOperator.
const std::array<QStringView, FilterOperatorCount> operatorNames { u"equals", u"does-not-equal", u"less",
    u"less-or-equal", u"greater", u"greater-or-equal", u"like", u"not-like", u"between", u"not-between",
    u"in", u"not-in", u"blank", u"not-blank", u"begins-with", u"not-begins-with", u"ends-with",
    u"not-ends-with", u"contains", u"not-contains" };

// In the order of FilterGroupOperator.
const std::array<QStringView, FilterGroupOperatorCount> groupNames { u"and", u"or", u"not-and", u"not-or" };

// A linear search over a name table. The position is the enum value because each table is in enum
// order; -1 means an unknown name.
template<size_t N> int indexOf(const std::array<QStringView, N> &names, QStringView name)
{
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name)
            return int(i);
    }
    return -1;
}

FilterFileResult failure(const QString &reason)
{
    // The file name is left empty here; readFilterFile fills it in for errors that come from a
    // file.
    return { FilterNode(), FileError { QString(), reason } };
}

QString readGroup(const XmlDocument &document, XmlDocument::NodeId element, FilterNode *group)
{
    // A missing attribute reads as an empty name, which no table holds, so it fails like an
    // unknown one.
    const QString name = document.attribute(element, u"operator").value_or(QString());
    const int op = indexOf(groupNames, name);
    if (op < 0)
        return u"неизвестный оператор группы «%1» (известны and, or, not-and, not-or)"_s.arg(name);
    *group = FilterNode::group(FilterGroupOperator(op));
    return {};
}

QString readCondition(const XmlDocument &document, XmlDocument::NodeId element, FilterNode *condition)
{
    const QString columnText = document.attribute(element, u"column").value_or(QString());
    const int column = columnFromName(columnText);
    // Any result not above GridViewID is refused, the same bound the builder model's setData uses
    // for a condition's column.
    if (column <= GridViewID)
        return u"неизвестная колонка «%1»"_s.arg(columnText);
    const QString opText = document.attribute(element, u"operator").value_or(QString());
    const int op = indexOf(operatorNames, opText);
    if (op < 0)
        return u"неизвестный оператор условия «%1»"_s.arg(opText);
    QStringList values;
    for (const XmlDocument::NodeId child : document.childElements(element)) {
        const std::optional<QString> text = document.attribute(child, u"text");
        // Each child must be a value element with a text attribute; the text may be empty but must
        // be present.
        if (document.name(child) != u"value" || !text)
            return u"в условии ожидаются только элементы value с атрибутом text, а не «%1»"_s.arg(
                document.name(child));
        values.append(*text);
    }
    const int count = operandCount(FilterOperator(op));
    // A negative count marks a list operator, which takes any number of values, none included. A
    // fixed-count operator needs exactly its count.
    if (count >= 0 && values.size() != count)
        return u"оператор «%1» принимает значений: %2, а в условии их %3"_s.arg(opText).arg(count).arg(
            values.size());
    *condition = FilterNode::condition(ColumnId(column), FilterOperator(op), values);
    return {};
}

bool isXmlChar(char32_t c)
{
    // The Char production of XML 1.0: tab, line feed, carriage return and the listed ranges. Other
    // control characters, surrogate code points, U+FFFE and U+FFFF are excluded.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The first character of the value that XML cannot carry.
std::optional<char32_t> unwritableCharacter(const QString &value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        char32_t c = value[i].unicode();
        // A valid surrogate pair is combined into one code point and both units are skipped. A
        // lone surrogate is reported by its own code unit.
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(value[i], value[i + 1]);
            ++i;
        } else if (value[i].isSurrogate())
            return c;
        // For example, "a" followed by U+0001 returns 0x1.
        if (!isXmlChar(c))
            return c;
    }
    return std::nullopt;
}

// Checked by the caller: the tree is no deeper than maxFilterDepth.
void writeNode(XmlDocument &document, XmlDocument::NodeId parent, const FilterNode &node)
{
    // Groups and conditions become group and condition elements in tree order. The recursion is
    // bounded by the depth check the caller makes first.
    if (node.isGroup()) {
        const XmlDocument::NodeId group = document.appendChild(parent, u"group"_s);
        document.setAttribute(group, u"operator"_s, groupNames[size_t(node.groupOperator)].toString());
        for (const FilterNode &child : node.children)
            writeNode(document, group, child);
        return;
    }
    const XmlDocument::NodeId condition = document.appendChild(parent, u"condition"_s);
    document.setAttribute(condition, u"column"_s, columnName(node.column));
    document.setAttribute(condition, u"operator"_s, operatorNames[size_t(node.op)].toString());
    for (const QString &value : node.values)
        document.setAttribute(document.appendChild(condition, u"value"_s), u"text"_s, value);
}

// Checks the node's own values first, then its children depth first, and reports only the first
// bad character found.
QString unwritableValue(const FilterNode &node)
{
    for (const QString &value : node.values) {
        if (const std::optional<char32_t> c = unwritableCharacter(value))
            return u"значение «%1» содержит знак U+%2, который нельзя записать в файл фильтра"_s.arg(
                withVisibleControls(value), QString::number(*c, 16).toUpper().rightJustified(4, u'0'));
    }
    for (const FilterNode &child : node.children) {
        if (QString problem = unwritableValue(child); !problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace

// Open groups wait on a stack of their own, so the reading does not recurse however the file nests.
FilterFileResult parseFilterFile(QByteArrayView bytes)
{
    const std::optional<XmlDocument> document = XmlDocument::parse(bytes);
    // XmlDocument::parse returns nothing for bad XML and when its depth or node limits are
    // exceeded, so one message covers all three cases.
    if (!document)
        return failure(u"это не правильный XML-документ, или он вложен глубже %1 уровней, или в нём больше "
                       u"%2 узлов"_s.arg(XmlDocument::maxDepth)
                           .arg(XmlDocument::maxNodes));
    const XmlDocument::NodeId top = document->root();
    if (top == XmlDocument::none || document->name(top) != rootName)
        return failure(u"это не файл фильтра: нет корневого элемента «%1»"_s.arg(rootName));
    const std::optional<QString> version = document->attribute(top, u"version");
    // A missing version attribute is an empty optional, which never equals formatVersion, so it is
    // refused as well.
    if (version != formatVersion)
        return failure(u"версия формата «%1» не поддерживается (поддерживается версия %2)"_s.arg(
            version.value_or(QString()), formatVersion));
    const QList<XmlDocument::NodeId> tops = document->childElements(top);
    // A root element with no children is the empty filter, the form filterFileBytes writes for it.
    if (tops.isEmpty())
        return { FilterNode(), std::nullopt };
    // Exactly one top group is allowed; a bare condition at the top is refused.
    if (tops.size() > 1 || document->name(tops.front()) != u"group")
        return failure(u"в корневом элементе ожидается один элемент group"_s);

    // An open group: the node built so far, its child elements and the index of the next one to
    // read.
    struct Open
    {
        FilterNode group;
        QList<XmlDocument::NodeId> children;
        qsizetype next = 0;
    };
    std::vector<Open> open;
    // The entry is pushed even when the operator is unknown; the caller then returns the failure
    // at once, so that entry is never read.
    const auto openGroup = [&](XmlDocument::NodeId element) {
        Open entry;
        const QString problem = readGroup(*document, element, &entry.group);
        entry.children = document->childElements(element);
        open.push_back(std::move(entry));
        return problem;
    };
    if (const QString problem = openGroup(tops.front()); !problem.isEmpty())
        return failure(problem);
    FilterNode root;
    while (!open.empty()) {
        // current refers into open. It is not used after openGroup, whose push_back may move the
        // entries.
        Open &current = open.back();
        if (current.next < current.children.size()) {
            const XmlDocument::NodeId child = current.children[current.next++];
            QString problem;
            if (document->name(child) == u"condition") {
                FilterNode condition;
                problem = readCondition(*document, child, &condition);
                current.group.children.push_back(std::move(condition));
            } else if (document->name(child) != u"group") {
                problem = u"в группе ожидаются элементы group и condition, а не «%1»"_s.arg(
                    document->name(child));
            } else if (open.size() >= size_t(maxFilterDepth)) {
                problem = u"группы вложены глубже %1 уровней"_s.arg(maxFilterDepth);
            } else {
                problem = openGroup(child);
            }
            if (!problem.isEmpty())
                return failure(problem);
            continue;
        }
        // All children have been read, so the group is closed and appended to its parent in
        // document order, or becomes the root when it was the top group.
        FilterNode done = std::move(current.group);
        open.pop_back();
        if (open.empty())
            root = std::move(done);
        else
            open.back().group.children.push_back(std::move(done));
    }
    // The result is normalized the same way filterFileBytes normalizes before writing.
    return { normalizedFilter(root), std::nullopt };
}

FilterFileResult readFilterFile(const QString &fileName)
{
    // The read is capped at maxFilterFileBytes, 4 MiB.
    InputFile input = readInputFile(fileName, maxFilterFileBytes, false);
    if (input.error)
        return { FilterNode(), FileError { fileName, input.error->reason } };
    FilterFileResult result = parseFilterFile(input.bytes);
    // Parse errors name no file, so the name is added here.
    if (result.error)
        result.error->fileName = fileName;
    return result;
}

FilterFileBytes filterFileBytes(const FilterNode &root)
{
    // Normalized first, so the tree whose depth is checked is the tree that gets written.
    const FilterNode normal = normalizedFilter(root);
    if (filterDepth(normal) > maxFilterDepth)
        return { {}, u"группы вложены глубже %1 уровней"_s.arg(maxFilterDepth) };
    if (QString problem = unwritableValue(normal); !problem.isEmpty())
        return { {}, problem };
    XmlDocument document;
    const XmlDocument::NodeId top = document.setRoot(rootName);
    document.setAttribute(top, u"version"_s, formatVersion);
    // An empty tree writes just the root element with its version.
    if (!normal.isEmpty())
        writeNode(document, top, normal);
    QByteArray bytes = document.toUtf8();
    // Parsing its own output catches trees that pass the depth check but exceed
    // XmlDocument::maxNodes or another reader limit. In the message, maxFilterFileBytes >> 20
    // gives 4 MiB.
    if (bytes.size() > maxFilterFileBytes || parseFilterFile(bytes).error)
        return { {},
            u"фильтр слишком велик для файла фильтра (не больше %1 узлов XML и %2 МиБ)"_s
                .arg(XmlDocument::maxNodes)
                .arg(maxFilterFileBytes >> 20) };
    return { std::move(bytes), {} };
}

std::optional<FileError> writeFilterFile(const QString &fileName, const FilterNode &root)
{
    const FilterFileBytes content = filterFileBytes(root);
    if (!content.problem.isEmpty())
        return FileError { fileName, content.problem };
    OutputFile file(fileName);
    // A failed open returns its error before anything is written; otherwise commit's result is the
    // outcome.
    if (auto error = file.open())
        return error;
    file.write(content.bytes);
    return file.commit();
}

} // namespace kanaleya
