/*
 * Converts a filter tree to bytes and back, brings trees to their normal form, and builds group
 * and condition nodes. serialize writes a version byte and the active flag, then walks the tree
 * depth first with writeNode: each node opens with its kind, a group goes on with its operator,
 * its child count and its children, and a condition with its column, operator and values.
 * deserialize reads the same layout back. It refuses a wrong version, unknown kinds, operators or
 * columns, and groups nested past maxFilterDepth, and it touches the target filter only once
 * everything has been read. normalized prunes and collapses groups bottom up, and normalizedFilter
 * wraps its result so that the root is always a group.
 */
#include "tablefilter.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// serialize writes this first and deserialize refuses any other value, so a change to the node
// layout needs a new value here.
constexpr quint8 serialVersion = 1;

void writeNode(QDataStream &out, const FilterNode &node)
{
    // The kind byte comes first so that readNode can tell which layout follows.
    out << quint8(node.kind);
    if (node.kind == FilterNode::Kind::Group) {
        // The child count goes before the children, and readNode reads exactly that many nodes
        // back.
        out << quint8(node.groupOperator) << quint32(node.children.size());
        for (const FilterNode &child : node.children)
            writeNode(out, child);
    } else {
        out << qint32(node.column) << quint8(node.op) << node.values;
    }
}

// depth counts the groups above the node; a damaged buffer cannot make the reading recurse deeper.
bool readNode(QDataStream &in, FilterNode *node, int depth)
{
    quint8 kind = 0;
    in >> kind;
    if (kind == quint8(FilterNode::Kind::Group)) {
        // Only groups deepen the recursion, so only they are checked: the root is read at depth 0,
        // and with maxFilterDepth 32 a group met at depth 32 is refused.
        if (depth >= maxFilterDepth)
            return false;
        quint8 op = 0;
        quint32 count = 0;
        in >> op >> count;
        // Truncated input sets the stream status, so it fails here rather than being taken as
        // operator 0 and no children.
        if (in.status() != QDataStream::Ok || op >= FilterGroupOperatorCount)
            return false;
        *node = FilterNode::group(FilterGroupOperator(op));
        // count comes from the buffer; a damaged count ends at the first child that fails to read
        // once the stream runs out.
        for (quint32 i = 0; i < count; ++i) {
            FilterNode child;
            if (!readNode(in, &child, depth + 1))
                return false;
            node->children.push_back(std::move(child));
        }
        return true;
    }
    // Any kind byte other than the two known ones is refused.
    if (kind != quint8(FilterNode::Kind::Condition))
        return false;
    qint32 column = 0;
    quint8 op = 0;
    QStringList values;
    in >> column >> op >> values;
    // A column outside the valid ones or an operator past the last one makes the whole read fail.
    if (in.status() != QDataStream::Ok || !isValidColumn(column) || op >= FilterOperatorCount)
        return false;
    *node = FilterNode::condition(ColumnId(column), FilterOperator(op), values);
    return true;
}

// The node without what imposes nothing; std::nullopt when nothing is left. The result of a group may be
// a condition.
std::optional<FilterNode> normalized(const FilterNode &node)
{
    if (!node.isGroup()) {
        // Trims or pads the values to the operator's count: Between with three values keeps two,
        // and Equal with none gets one null value, which the loop below turns into an empty one;
        // In and NotIn (-1) keep all of theirs.
        QStringList values = node.values;
        if (const int count = operandCount(node.op); count >= 0)
            values.resize(count);
        // A null text and an empty one are the same value and must give the same snapshot bytes.
        for (QString &value : values) {
            if (value.isNull())
                value = u""_s;
        }
        return FilterNode::condition(node.column, node.op, std::move(values));
    }
    // Children are normalized first, so empty groups deep down vanish before this group counts
    // what is left.
    std::vector<FilterNode> children;
    for (const FilterNode &child : node.children) {
        if (std::optional<FilterNode> kept = normalized(child))
            children.push_back(std::move(*kept));
    }
    // A group left with nothing imposes nothing, so its parent drops it as well.
    if (children.empty())
        return std::nullopt;
    if (children.size() > 1)
        return FilterNode::group(node.groupOperator, std::move(children));
    FilterNode only = std::move(children.front());
    if (!isNegated(node.groupOperator))
        return only;
    // A negated group around a single condition stays a NotAnd of that condition, the shape the
    // NotAnd case below unwraps again.
    if (!only.isGroup())
        return FilterNode::group(FilterGroupOperator::NotAnd, { std::move(only) });
    // Otherwise the negation is pushed into the single child group: not(And …) becomes NotAnd,
    // not(NotOr …) becomes Or, and so on.
    switch (only.groupOperator) {
    case FilterGroupOperator::And:
        return FilterNode::group(FilterGroupOperator::NotAnd, std::move(only.children));
    case FilterGroupOperator::Or:
        return FilterNode::group(FilterGroupOperator::NotOr, std::move(only.children));
    case FilterGroupOperator::NotAnd:
        // A negated group of one child holds a condition: not (not c) is c.
        if (only.children.size() == 1)
            return std::move(only.children.front());
        return FilterNode::group(FilterGroupOperator::And, std::move(only.children));
    case FilterGroupOperator::NotOr:
        return FilterNode::group(FilterGroupOperator::Or, std::move(only.children));
    }
    return only;
}

} // namespace

int operandCount(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Between:
    case FilterOperator::NotBetween:
        return 2;
    case FilterOperator::In:
    case FilterOperator::NotIn:
        return -1;
    case FilterOperator::Blank:
    case FilterOperator::NotBlank:
        return 0;
    default:
        return 1;
    }
}

bool isNegated(FilterGroupOperator op)
{
    return op == FilterGroupOperator::NotAnd || op == FilterGroupOperator::NotOr;
}

// Example: And(Or(c), c) gives 2, and a group without children gives 1.
int filterDepth(const FilterNode &node)
{
    if (!node.isGroup())
        return 0;
    int deepest = 0;
    for (const FilterNode &child : node.children)
        deepest = std::max(deepest, filterDepth(child));
    return deepest + 1;
}

// When normalized gives nullopt, the default FilterNode, an And group without children, stands for
// the empty filter.
FilterNode normalizedFilter(const FilterNode &root)
{
    std::optional<FilterNode> result = normalized(root);
    if (!result)
        return FilterNode();
    // A single surviving condition gets an And group around it, so the root is always a group.
    if (!result->isGroup())
        return FilterNode::group(FilterGroupOperator::And, { std::move(*result) });
    return std::move(*result);
}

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

QByteArray TableFilter::serialize() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is pinned so that the bytes of a filter do not depend on the Qt version
    // the program runs with.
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
    // Every check comes before the filter is touched, so on any failure it keeps its old tree and
    // flag.
    if (in.status() != QDataStream::Ok || version != serialVersion || !readNode(in, &root, 0))
        return false;
    filter->m_root = std::move(root);
    filter->m_active = active;
    return true;
}

} // namespace kanaleya
