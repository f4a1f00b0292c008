/*
 * Rewrites a filter tree for the column header drop-downs and the custom filter dialog, touching
 * only the root AND members that test one column. headerConditions picks those members out, and
 * withHeaderConditions swaps them for new ones, refusing results deeper than maxFilterDepth.
 * afterHeaderPick and customFilterConditions produce the new conditions from a drop-down pick or
 * from the dialog's rows. applyFilter and removeFilter then store the result in the table inside
 * one batch.
 */
#include "filterediting.h"

#include "model/channeltable.h"

#include <algorithm>

namespace kanaleya {

namespace {

// Whether every condition under the node is on the column, and there is one at least.
bool testsOnly(const FilterNode &node, ColumnId column)
{
    // An empty group returns false, so it never counts as a header condition of any column and
    // survives every pick.
    if (!node.isGroup())
        return node.column == column;
    return !node.children.empty()
        && std::all_of(node.children.begin(), node.children.end(),
            [column](const FilterNode &child) { return testsOnly(child, column); });
}

// The members of the root AND group; any other root is the one member of an AND group around it.
std::vector<FilterNode> rootMembers(const FilterNode &root)
{
    // A root group with any other operator stays whole as one member rather than being split.
    if (root.isGroup() && root.groupOperator == FilterGroupOperator::And)
        return root.children;
    if (root.isEmpty())
        return {};
    return { root };
}

bool isCustomCondition(const FilterNode &node)
{
    // Only operators with a fixed value count qualify, because customFilterOperators leaves the
    // lists out.
    return !node.isGroup() && customFilterOperators().contains(node.op);
}

CustomCondition customConditionOf(const FilterNode &node)
{
    return { node.op, node.values };
}

} // namespace

std::vector<FilterNode> headerConditions(const FilterNode &root, ColumnId column)
{
    std::vector<FilterNode> conditions = rootMembers(root);
    // The remaining members keep their root order.
    std::erase_if(conditions, [column](const FilterNode &member) { return !testsOnly(member, column); });
    return conditions;
}

std::optional<FilterNode> withHeaderConditions(
    const FilterNode &root, ColumnId column, std::vector<FilterNode> conditions)
{
    // The members are copied into a new AND group, so the input tree is left unchanged.
    FilterNode result = FilterNode::group(FilterGroupOperator::And, rootMembers(root));
    // The column's old header conditions are dropped first, and the new ones are appended at the
    // end.
    std::erase_if(result.children, [column](const FilterNode &member) { return testsOnly(member, column); });
    for (FilterNode &condition : conditions)
        result.children.push_back(std::move(condition));
    FilterNode normal = normalizedFilter(result);
    // The depth is checked on the normalized tree, since that is the tree that would be returned.
    if (filterDepth(normal) > maxFilterDepth)
        return std::nullopt;
    return normal;
}

std::optional<FilterNode> afterHeaderPick(const FilterNode &root, ColumnId column, const HeaderPick &pick)
{
    std::vector<FilterNode> conditions;
    switch (pick.kind) {
    case HeaderPick::Kind::All:
        break;
    case HeaderPick::Kind::Blanks:
        conditions.push_back(FilterNode::condition(column, FilterOperator::Blank));
        break;
    case HeaderPick::Kind::NonBlanks:
        conditions.push_back(FilterNode::condition(column, FilterOperator::NotBlank));
        break;
    case HeaderPick::Kind::Value:
        conditions.push_back(FilterNode::condition(column, FilterOperator::Equal, { pick.value }));
        break;
    case HeaderPick::Kind::AddValue: {
        // A value or a list picked before is kept; any other condition of the column gives way.
        const std::vector<FilterNode> current = headerConditions(root, column);
        QStringList values;
        // Only a lone Equal or In condition carries its values over. For example, Equal "A"
        // followed by a pick of "B" gives In {"A","B"}, and picking "A" again gives In {"A"}. Any
        // other state starts the list empty.
        if (current.size() == 1 && !current.front().isGroup()
            && (current.front().op == FilterOperator::Equal || current.front().op == FilterOperator::In))
            values = current.front().values;
        if (!values.contains(pick.value))
            values.append(pick.value);
        conditions.push_back(FilterNode::condition(column, FilterOperator::In, values));
        break;
    }
    }
    return withHeaderConditions(root, column, std::move(conditions));
}

QList<FilterOperator> customFilterOperators()
{
    QList<FilterOperator> operators;
    for (int op = 0; op < FilterOperatorCount; ++op) {
        // List operators report a negative operand count and are skipped.
        if (operandCount(FilterOperator(op)) >= 0)
            operators.append(FilterOperator(op));
    }
    return operators;
}

CustomFilter customFilterOf(const FilterNode &root, ColumnId column)
{
    const std::vector<FilterNode> conditions = headerConditions(root, column);
    CustomFilter filter;
    // Three shapes fit the dialog: one condition, two conditions as separate root members (joined
    // by the root AND), or one OR group of exactly two. Anything else leaves both rows empty.
    if (conditions.size() == 1 && isCustomCondition(conditions.front())) {
        filter.first = customConditionOf(conditions.front());
    } else if (conditions.size() == 2 && isCustomCondition(conditions[0])
        && isCustomCondition(conditions[1])) {
        filter.first = customConditionOf(conditions[0]);
        filter.second = customConditionOf(conditions[1]);
    } else if (conditions.size() == 1) {
        const FilterNode &group = conditions.front();
        if (group.isGroup() && group.groupOperator == FilterGroupOperator::Or && group.children.size() == 2
            && isCustomCondition(group.children[0]) && isCustomCondition(group.children[1])) {
            filter.first = customConditionOf(group.children[0]);
            filter.second = customConditionOf(group.children[1]);
            filter.orJoined = true;
        }
    }
    return filter;
}

std::optional<std::vector<FilterNode>> customFilterConditions(ColumnId column, const CustomFilter &filter)
{
    std::vector<FilterNode> conditions;
    for (const CustomCondition *row : { &filter.first, &filter.second }) {
        // A row with no operator adds nothing, so filling only the second row gives one condition.
        if (!row->op)
            continue;
        QStringList values = row->values;
        // Values are fitted to the operator's count, clamped at zero. For example, a two-value
        // operator given only "5" becomes {"5", ""} and is then refused by the empty-value check.
        values.resize(std::max(operandCount(*row->op), 0));
        if (std::any_of(values.begin(), values.end(), [](const QString &value) { return value.isEmpty(); }))
            return std::nullopt;
        conditions.push_back(FilterNode::condition(column, *row->op, values));
    }
    // OR needs both rows. With a single row the flag is ignored, and two rows without it stay
    // separate members under the root AND.
    if (conditions.size() == 2 && filter.orJoined)
        return std::vector<FilterNode> { FilterNode::group(FilterGroupOperator::Or, std::move(conditions)) };
    return conditions;
}

void applyFilter(TChannelTable &table, const FilterNode &root)
{
    const TChannelTable::Batch batch(&table);
    table.setFilterRoot(root);
    // The active flag follows what the table holds after setFilterRoot, not the argument itself.
    table.setFilterActive(!table.filter().isEmpty());
}

void removeFilter(TChannelTable &table)
{
    const TChannelTable::Batch batch(&table);
    table.setFilterRoot(FilterNode());
    table.setFilterActive(false);
}

} // namespace kanaleya
