/*
 * Compiles a FilterNode tree once into a tree of Compiled nodes with operands prepared in advance,
 * then tests rows against it. Groups combine their children with And or Or and the negated forms.
 * Leaves compare one cell either with case-folded text operators or by sort keys for ordering and
 * blank tests. The constructor also collects the distinct columns the leaves read. The mutable
 * buffer is rewritten by const calls, so one matcher cannot test rows on several threads at once.
 */
#include "casefold.h"
#include "cellcompare.h"
#include "row.h"
#include "tablefilter.h"
#include "texthash.h"

#include <algorithm>

namespace kanaleya {

namespace {

// Longer "in" lists are looked up in a set rather than compared one by one.
constexpr qsizetype smallListSize = 8;

// Ordering and blank tests go to matchesOrder; every other operator, including any not listed,
// goes to matchesText.
bool isTextOperator(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Less:
    case FilterOperator::LessOrEqual:
    case FilterOperator::Greater:
    case FilterOperator::GreaterOrEqual:
    case FilterOperator::Between:
    case FilterOperator::NotBetween:
    case FilterOperator::Blank:
    case FilterOperator::NotBlank:
        return false;
    default:
        return true;
    }
}

} // namespace

struct FilterMatcher::Compiled
{
    bool isGroup = true;
    FilterGroupOperator groupOperator = FilterGroupOperator::And;
    std::vector<Compiled> children; // groups that impose nothing are left out
    ColumnId column = GridViewGroup;
    FilterOperator op = FilterOperator::Equal;
    QStringList keys; // operands as the sort comparison sees them
    std::vector<FoldedNeedle> needles; // operands for the text operators
    TextSet foldedSet; // the folded operands of a long "in" list
    mutable QString buffer; // a cell folded for the set, or an address key, reused from row to row

    explicit Compiled(const FilterNode &node)
        : isGroup(node.isGroup())
        , groupOperator(node.groupOperator)
        , column(node.column)
        , op(node.op)
    {
        // Children compile recursively and empty groups are pruned at each level, so a group made
        // only of empty groups becomes empty and is pruned in turn.
        for (const FilterNode &child : node.children) {
            Compiled compiled(child);
            if (!compiled.imposesNothing())
                children.push_back(std::move(compiled));
        }
        if (isGroup)
            return;
        QStringList values = node.values;
        // Operators that need operands read missing ones as empty text.
        if (const int count = operandCount(op); count > 0 && values.size() < count)
            values.resize(count);
        // Each operand gets both a sort key and a folded needle, whichever kind of operator the
        // leaf uses.
        for (const QString &value : values) {
            keys.append(cellSortKey(column, value));
            needles.emplace_back(value);
        }
        // With more than smallListSize operands the folded needles also go into a set for "in"
        // lookups.
        if (needles.size() > size_t(smallListSize)) {
            for (const FoldedNeedle &needle : needles)
                foldedSet.insert(needle.folded());
        }
    }

    bool imposesNothing() const { return isGroup && children.empty(); }

    bool matches(const Row &row) const
    {
        if (isGroup)
            return matchesGroup(row);
        const QStringView cell = row.value(column);
        return isTextOperator(op) ? matchesText(cell) : matchesOrder(cell);
    }

    bool matchesGroup(const Row &row) const
    {
        // Only the root can reach this with no children, since empty groups below it are pruned;
        // it then matches every row.
        if (children.empty())
            return true;
        // Or-style groups stop at the first child that matches, And-style groups at the first that
        // fails. Example: an And over true then false gives false, and NotAnd turns it into true.
        const bool any
            = groupOperator == FilterGroupOperator::Or || groupOperator == FilterGroupOperator::NotOr;
        bool result = !any;
        for (const Compiled &child : children) {
            if (child.matches(row) == any) {
                result = any;
                break;
            }
        }
        return isNegated(groupOperator) ? !result : result;
    }

    bool inList(QStringView cell) const
    {
        // The cell is folded into the shared buffer so that it can be looked up in the set of
        // folded operands.
        if (!foldedSet.empty())
            return foldedSet.find(foldCaseInto(cell, buffer)) != foldedSet.end();
        return std::any_of(needles.begin(), needles.end(),
            [cell](const FoldedNeedle &needle) { return needle.equals(cell); });
    }

    bool matchesText(QStringView cell) const
    {
        switch (op) {
        case FilterOperator::Equal:
            return needles[0].equals(cell);
        case FilterOperator::NotEqual:
            return !needles[0].equals(cell);
        case FilterOperator::Like:
            return needles[0].likeMatches(cell);
        case FilterOperator::NotLike:
            return !needles[0].likeMatches(cell);
        case FilterOperator::In:
            return inList(cell);
        case FilterOperator::NotIn:
            return !inList(cell);
        case FilterOperator::BeginsWith:
            return needles[0].beginsWith(cell);
        case FilterOperator::NotBeginsWith:
            return !needles[0].beginsWith(cell);
        case FilterOperator::EndsWith:
            return needles[0].endsWith(cell);
        case FilterOperator::NotEndsWith:
            return !needles[0].endsWith(cell);
        case FilterOperator::Contains:
            return needles[0].isIn(cell);
        case FilterOperator::NotContains:
            return !needles[0].isIn(cell);
        // An operator not handled here matches every row.
        default:
            return true;
        }
    }

    bool matchesOrder(QStringView cell) const
    {
        // Blank tests look at the raw cell, before any address key is made.
        if (op == FilterOperator::Blank)
            return cell.isEmpty();
        if (op == FilterOperator::NotBlank)
            return !cell.isEmpty();
        QStringView key = cell;
        // Addresses compare by their address sort key when appendAddressSortKey accepts the cell,
        // and by the raw text otherwise.
        if (column == GridViewAddr) {
            buffer.truncate(0);
            if (appendAddressSortKey(cell, buffer))
                key = buffer;
        }
        switch (op) {
        case FilterOperator::Less:
            return compareSortTexts(key, keys[0]) < 0;
        case FilterOperator::LessOrEqual:
            return compareSortTexts(key, keys[0]) <= 0;
        case FilterOperator::Greater:
            return compareSortTexts(key, keys[0]) > 0;
        case FilterOperator::GreaterOrEqual:
            return compareSortTexts(key, keys[0]) >= 0;
        case FilterOperator::Between:
            // Between includes both bounds; NotBetween is its exact complement.
            return compareSortTexts(key, keys[0]) >= 0 && compareSortTexts(key, keys[1]) <= 0;
        case FilterOperator::NotBetween:
            return !(compareSortTexts(key, keys[0]) >= 0 && compareSortTexts(key, keys[1]) <= 0);
        default:
            return true;
        }
    }
};

FilterMatcher::FilterMatcher(const FilterNode &root)
    : m_root(std::make_unique<Compiled>(root))
{
    // An iterative depth-first walk over the compiled tree. Only leaves add their column, each
    // column once, in the order the walk meets them.
    std::vector<const Compiled *> pending { m_root.get() };
    while (!pending.empty()) {
        const Compiled *node = pending.back();
        pending.pop_back();
        for (const Compiled &child : node->children)
            pending.push_back(&child);
        if (!node->isGroup && std::find(m_columns.begin(), m_columns.end(), node->column) == m_columns.end())
            m_columns.push_back(node->column);
    }
}

FilterMatcher::~FilterMatcher() = default;

bool FilterMatcher::matches(const Row &row) const
{
    return m_root->matches(row);
}

} // namespace kanaleya
