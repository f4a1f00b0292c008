#include "tablefilter.h"

#include "cellcompare.h"
#include "row.h"

#include <QDataStream>
#include <QIODevice>

namespace kanaleya {

namespace {

constexpr quint8 serialVersion = 1;
// Deeper trees than this are refused when reading bytes back, so a damaged buffer cannot recurse forever.
constexpr int maxDepth = 64;

// Whether the folded needle occurs in text at position `at`, folding text on the fly.
inline bool foldedAt(QStringView text, qsizetype at, QStringView foldedNeedle)
{
    for (qsizetype k = 0; k < foldedNeedle.size(); ++k) {
        if (foldLatinChar(text[at + k].unicode()) != foldedNeedle[k].unicode())
            return false;
    }
    return true;
}

bool containsFolded(QStringView text, QStringView needle)
{
    const qsizetype last = text.size() - needle.size();
    for (qsizetype at = 0; at <= last; ++at) {
        if (foldedAt(text, at, needle))
            return true;
    }
    return false;
}

bool beginsFolded(QStringView text, QStringView needle)
{
    return text.size() >= needle.size() && foldedAt(text, 0, needle);
}

bool endsFolded(QStringView text, QStringView needle)
{
    return text.size() >= needle.size() && foldedAt(text, text.size() - needle.size(), needle);
}

void writeNode(QDataStream &out, const FilterNode &node)
{
    out << quint8(node.kind);
    if (node.kind == FilterNode::Kind::Group) {
        out << quint8(node.groupOperator) << quint32(node.children.size());
        for (const FilterNode &child : node.children)
            writeNode(out, child);
    } else {
        out << qint32(node.column) << quint8(node.op) << node.values;
    }
}

bool readNode(QDataStream &in, FilterNode *node, int depth)
{
    if (depth > maxDepth)
        return false;
    quint8 kind = 0;
    in >> kind;
    if (kind == quint8(FilterNode::Kind::Group)) {
        quint8 op = 0;
        quint32 count = 0;
        in >> op >> count;
        if (in.status() != QDataStream::Ok || op >= FilterGroupOperatorCount)
            return false;
        *node = FilterNode::group(FilterGroupOperator(op));
        for (quint32 i = 0; i < count; ++i) {
            FilterNode child;
            if (!readNode(in, &child, depth + 1))
                return false;
            node->children.push_back(std::move(child));
        }
        return true;
    }
    if (kind != quint8(FilterNode::Kind::Condition))
        return false;
    qint32 column = 0;
    quint8 op = 0;
    QStringList values;
    in >> column >> op >> values;
    if (in.status() != QDataStream::Ok || !isValidColumn(column) || op >= FilterOperatorCount)
        return false;
    *node = FilterNode::condition(ColumnId(column), FilterOperator(op), values);
    return true;
}

} // namespace

FilterNode FilterNode::group(FilterGroupOperator op, std::vector<FilterNode> children)
{
    FilterNode node;
    node.kind = Kind::Group;
    node.groupOperator = op;
    node.children = std::move(children);
    return node;
}

FilterNode FilterNode::condition(ColumnId column, FilterOperator op, QStringList values)
{
    FilterNode node;
    node.kind = Kind::Condition;
    node.column = column;
    node.op = op;
    node.values = std::move(values);
    return node;
}

struct FilterMatcher::Compiled
{
    bool isGroup = true;
    FilterGroupOperator groupOperator = FilterGroupOperator::And;
    std::vector<Compiled> children;
    ColumnId column = GridViewGroup;
    FilterOperator op = FilterOperator::Equal;
    QStringList keys; // operands as the sort comparison sees them
    QStringList folded; // operands folded for the text tests

    explicit Compiled(const FilterNode &node)
        : isGroup(node.kind == FilterNode::Kind::Group)
        , groupOperator(node.groupOperator)
        , column(node.column)
        , op(node.op)
    {
        for (const FilterNode &child : node.children)
            children.emplace_back(child);
        for (const QString &value : node.values) {
            keys.append(cellSortKey(column, value));
            folded.append(foldLatin(value));
        }
        // Operators that need operands read missing ones as empty text.
        const qsizetype needed = (op == FilterOperator::Between || op == FilterOperator::NotBetween) ? 2 : 1;
        while (!isGroup && keys.size() < needed && op != FilterOperator::In && op != FilterOperator::NotIn) {
            keys.append(QString());
            folded.append(QString());
        }
    }

    bool matches(const Row &row) const
    {
        if (isGroup)
            return matchesGroup(row);
        return matchesCondition(row.value(column));
    }

    bool matchesGroup(const Row &row) const
    {
        if (children.empty())
            return true;
        const bool any
            = groupOperator == FilterGroupOperator::Or || groupOperator == FilterGroupOperator::NotOr;
        bool result = !any;
        for (const Compiled &child : children) {
            if (child.matches(row) == any) {
                result = any;
                break;
            }
        }
        const bool negate
            = groupOperator == FilterGroupOperator::NotAnd || groupOperator == FilterGroupOperator::NotOr;
        return negate ? !result : result;
    }

    bool anyEqual(const QString &key) const
    {
        for (const QString &operand : keys) {
            if (compareSortTexts(key, operand) == 0)
                return true;
        }
        return false;
    }

    bool matchesCondition(const QString &cell) const
    {
        const QString key = column == GridViewAddr ? AddressSortKey(cell) : cell;
        switch (op) {
        case FilterOperator::Equal:
            return compareSortTexts(key, keys[0]) == 0;
        case FilterOperator::NotEqual:
            return compareSortTexts(key, keys[0]) != 0;
        case FilterOperator::Less:
            return compareSortTexts(key, keys[0]) < 0;
        case FilterOperator::LessOrEqual:
            return compareSortTexts(key, keys[0]) <= 0;
        case FilterOperator::Greater:
            return compareSortTexts(key, keys[0]) > 0;
        case FilterOperator::GreaterOrEqual:
            return compareSortTexts(key, keys[0]) >= 0;
        case FilterOperator::Like:
            return matchesLikePattern(cell, folded[0]);
        case FilterOperator::NotLike:
            return !matchesLikePattern(cell, folded[0]);
        case FilterOperator::Between:
            return compareSortTexts(key, keys[0]) >= 0 && compareSortTexts(key, keys[1]) <= 0;
        case FilterOperator::NotBetween:
            return !(compareSortTexts(key, keys[0]) >= 0 && compareSortTexts(key, keys[1]) <= 0);
        case FilterOperator::In:
            return anyEqual(key);
        case FilterOperator::NotIn:
            return !anyEqual(key);
        case FilterOperator::Blank:
            return cell.isEmpty();
        case FilterOperator::NotBlank:
            return !cell.isEmpty();
        case FilterOperator::BeginsWith:
            return beginsFolded(cell, folded[0]);
        case FilterOperator::NotBeginsWith:
            return !beginsFolded(cell, folded[0]);
        case FilterOperator::EndsWith:
            return endsFolded(cell, folded[0]);
        case FilterOperator::NotEndsWith:
            return !endsFolded(cell, folded[0]);
        case FilterOperator::Contains:
            return containsFolded(cell, folded[0]);
        case FilterOperator::NotContains:
            return !containsFolded(cell, folded[0]);
        }
        return true;
    }
};

FilterMatcher::FilterMatcher(const FilterNode &root)
    : m_root(std::make_unique<Compiled>(root))
{ }

FilterMatcher::~FilterMatcher() = default;

bool FilterMatcher::matches(const Row &row) const
{
    return m_root->matches(row);
}

bool matchesLikePattern(QStringView text, QStringView pattern)
{
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starAt = -1;
    qsizetype resumeAt = 0;
    const auto same
        = [](QChar a, QChar b) { return foldLatinChar(a.unicode()) == foldLatinChar(b.unicode()); };
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == u'_' || (pattern[p] != u'%' && same(pattern[p], text[t])))) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'%') {
            starAt = p++;
            resumeAt = t;
        } else if (starAt >= 0) {
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

QByteArray TableFilter::serialize() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << serialVersion << m_active;
    writeNode(out, m_root);
    return bytes;
}

bool TableFilter::deserialize(const QByteArray &bytes, TableFilter *filter)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint8 version = 0;
    bool active = false;
    in >> version >> active;
    FilterNode root;
    if (in.status() != QDataStream::Ok || version != serialVersion || !readNode(in, &root, 0))
        return false;
    filter->m_root = std::move(root);
    filter->m_active = active;
    return true;
}

} // namespace kanaleya
