#pragma once

#include "columns.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <vector>

namespace kanaleya {

class Row;

enum class FilterOperator : quint8 {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Like,
    NotLike,
    Between,
    NotBetween,
    In,
    NotIn,
    Blank,
    NotBlank,
    BeginsWith,
    NotBeginsWith,
    EndsWith,
    NotEndsWith,
    Contains,
    NotContains,
};
inline constexpr int FilterOperatorCount = int(FilterOperator::NotContains) + 1;

enum class FilterGroupOperator : quint8 { And, Or, NotAnd, NotOr };
inline constexpr int FilterGroupOperatorCount = int(FilterGroupOperator::NotOr) + 1;

// How many values an operator takes: Between two, Blank and NotBlank none, In and NotIn any number
// (-1), every other one.
int operandCount(FilterOperator op);
bool isNegated(FilterGroupOperator op);

// One node of a filter's condition tree: a group that combines its children, or a condition that tests
// one column. A group without children imposes nothing and takes no part in its parent.
struct FilterNode
{
    enum class Kind : quint8 { Group, Condition };

    static FilterNode group(FilterGroupOperator op, std::vector<FilterNode> children = {});
    static FilterNode condition(ColumnId column, FilterOperator op, QStringList values = {});

    bool isEmpty() const { return kind == Kind::Group && children.empty(); }
    bool isGroup() const { return kind == Kind::Group; }
    friend bool operator==(const FilterNode &a, const FilterNode &b) = default;

    Kind kind = Kind::Group;
    FilterGroupOperator groupOperator = FilterGroupOperator::And;
    std::vector<FilterNode> children;
    ColumnId column = GridViewGroup;
    FilterOperator op = FilterOperator::Equal;
    QStringList values;
};

// The deepest a filter nests, in groups from the root down: trees read from files, from text and from
// snapshots are refused beyond it, and the builder and the header drop-downs build no deeper, so that
// every walk over a tree stays shallow whatever the input.
inline constexpr int maxFilterDepth = 32;
// Groups on the longest path from the node down; 0 for a condition.
int filterDepth(const FilterNode &node);

// The same filter in its one normal form, which the text form writes and reads back unchanged: groups
// that impose nothing are gone, a group of one child is that child (a negated one is the negation of that
// child), a double negation cancels out, and each condition holds exactly as many values as its operator
// takes (missing ones empty). The root is always a group: an empty one when nothing is left, an AND group
// around a single condition.
FilterNode normalizedFilter(const FilterNode &root);

// The condition tree compiled for evaluating many rows: operands are folded once, not per row. The text
// operators (equals, does not equal, in, like, contains, begins and ends with, and their negations) ignore
// letter case in every script (Unicode case folding); the order operators (less … between) use the sort
// comparison, on the address column the address key. "like" takes "_" for one character and "%" for any
// series. Blank means an empty cell.
class FilterMatcher
{
public:
    explicit FilterMatcher(const FilterNode &root);
    ~FilterMatcher();
    FilterMatcher(const FilterMatcher &) = delete;
    FilterMatcher &operator=(const FilterMatcher &) = delete;

    bool matches(const Row &row) const;
    // The columns the conditions read, for a pass over many rows to fetch ahead.
    const std::vector<ColumnId> &columns() const { return m_columns; }

    struct Compiled;

private:
    std::unique_ptr<Compiled> m_root;
    std::vector<ColumnId> m_columns; // the columns the conditions read
};

// The view's one filter: the tree and whether it is applied. An empty tree lets every row through.
class TableFilter
{
public:
    const FilterNode &root() const { return m_root; }
    // Keeps the tree in its normal form.
    void setRoot(const FilterNode &root) { m_root = normalizedFilter(root); }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool isEmpty() const { return m_root.isEmpty(); }
    // Passes rows only when active and not empty.
    bool hidesRows() const { return m_active && !m_root.isEmpty(); }
    void clear() { m_root = FilterNode(); }

    // Equal filters give equal bytes.
    QByteArray serialize() const;
    static bool deserialize(const QByteArray &bytes, TableFilter *filter);

    friend bool operator==(const TableFilter &a, const TableFilter &b) = default;

private:
    FilterNode m_root;
    bool m_active = false;
};

} // namespace kanaleya
