#include "casefold.h"
#include "cellcompare.h"
#include "row.h"
#include "tablefilter.h"
#include "texthash.h"

namespace kanaleya {

namespace {

// Longer "in" lists are looked up in a set rather than compared one by one.
constexpr qsizetype smallListSize = 8;

// Qt finds no empty text in a null one; here every text begins with, ends with and contains the empty text.
bool beginsWith(QStringView text, QStringView needle)
{
    return needle.isEmpty() || text.startsWith(needle);
}

bool endsWith(QStringView text, QStringView needle)
{
    return needle.isEmpty() || text.endsWith(needle);
}

bool contains(QStringView text, QStringView needle)
{
    return needle.isEmpty() || text.contains(needle);
}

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
    QStringList folded; // operands folded for the text operators
    TextSet foldedSet; // the folded operands of a long "in" list
    mutable QString buffer; // the cell folded, reused from row to row

    explicit Compiled(const FilterNode &node)
        : isGroup(node.isGroup())
        , groupOperator(node.groupOperator)
        , column(node.column)
        , op(node.op)
    {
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
        for (const QString &value : values) {
            keys.append(cellSortKey(column, value));
            folded.append(foldCase(value));
        }
        if (folded.size() > smallListSize)
            foldedSet.insert(folded.cbegin(), folded.cend());
    }

    bool imposesNothing() const { return isGroup && children.empty(); }

    bool matches(const Row &row) const
    {
        if (isGroup)
            return matchesGroup(row);
        const QString &cell = row.value(column);
        if (isTextOperator(op))
            return matchesText(foldCaseInto(cell, buffer));
        return matchesOrder(cell);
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
        return isNegated(groupOperator) ? !result : result;
    }

    bool inList(QStringView cell) const
    {
        if (!foldedSet.empty())
            return foldedSet.find(cell) != foldedSet.end();
        for (const QString &operand : folded) {
            if (cell == operand)
                return true;
        }
        return false;
    }

    bool matchesText(QStringView cell) const
    {
        switch (op) {
        case FilterOperator::Equal:
            return cell == folded[0];
        case FilterOperator::NotEqual:
            return cell != folded[0];
        case FilterOperator::Like:
            return matchesFoldedLikePattern(cell, folded[0]);
        case FilterOperator::NotLike:
            return !matchesFoldedLikePattern(cell, folded[0]);
        case FilterOperator::In:
            return inList(cell);
        case FilterOperator::NotIn:
            return !inList(cell);
        case FilterOperator::BeginsWith:
            return beginsWith(cell, folded[0]);
        case FilterOperator::NotBeginsWith:
            return !beginsWith(cell, folded[0]);
        case FilterOperator::EndsWith:
            return endsWith(cell, folded[0]);
        case FilterOperator::NotEndsWith:
            return !endsWith(cell, folded[0]);
        case FilterOperator::Contains:
            return contains(cell, folded[0]);
        case FilterOperator::NotContains:
            return !contains(cell, folded[0]);
        default:
            return true;
        }
    }

    bool matchesOrder(const QString &cell) const
    {
        if (op == FilterOperator::Blank)
            return cell.isEmpty();
        if (op == FilterOperator::NotBlank)
            return !cell.isEmpty();
        const QString key = column == GridViewAddr ? AddressSortKey(cell) : cell;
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
{ }

FilterMatcher::~FilterMatcher() = default;

bool FilterMatcher::matches(const Row &row) const
{
    return m_root->matches(row);
}

} // namespace kanaleya
