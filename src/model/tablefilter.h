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

// One node of a filter's condition tree: a group that combines its children, or a condition that tests
// one column. Between takes two values, In and NotIn any number, Blank and NotBlank none, the rest one.
struct FilterNode
{
    enum class Kind : quint8 { Group, Condition };

    static FilterNode group(FilterGroupOperator op, std::vector<FilterNode> children = {});
    static FilterNode condition(ColumnId column, FilterOperator op, QStringList values = {});

    bool isEmpty() const { return kind == Kind::Group && children.empty(); }
    friend bool operator==(const FilterNode &a, const FilterNode &b) = default;

    Kind kind = Kind::Group;
    FilterGroupOperator groupOperator = FilterGroupOperator::And;
    std::vector<FilterNode> children;
    ColumnId column = GridViewGroup;
    FilterOperator op = FilterOperator::Equal;
    QStringList values;
};

// The condition tree compiled for evaluating many rows: needles are folded once, not per row.
class FilterMatcher
{
public:
    explicit FilterMatcher(const FilterNode &root);
    ~FilterMatcher();
    FilterMatcher(const FilterMatcher &) = delete;
    FilterMatcher &operator=(const FilterMatcher &) = delete;

    bool matches(const Row &row) const;

    struct Compiled;

private:
    std::unique_ptr<Compiled> m_root;
};

// The view's one filter: the tree and whether it is applied. An empty tree lets every row through.
class TableFilter
{
public:
    const FilterNode &root() const { return m_root; }
    void setRoot(FilterNode root) { m_root = std::move(root); }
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

// Whether text matches a pattern in which "_" stands for one character and "%" for any series,
// comparing with the sort folding (Latin letters only).
bool matchesLikePattern(QStringView text, QStringView pattern);

} // namespace kanaleya
