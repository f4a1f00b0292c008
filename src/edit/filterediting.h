#pragma once

#include "model/tablefilter.h"

#include <QList>
#include <optional>
#include <vector>

namespace kanaleya {

class TChannelTable;

// What the header drop-downs and the custom filter dialog do to the filter's tree. A column's header
// conditions are the members of the root AND group (any other root counting as the one member of such a
// group) that test that column alone: a condition on it, or a group whose conditions are all on it. A pick
// replaces them and keeps every other part of the tree, also a tree built in the filter builder.

std::vector<FilterNode> headerConditions(const FilterNode &root, ColumnId column);

// The tree with the column's header conditions replaced; none removes them. std::nullopt when the tree
// would nest deeper than maxFilterDepth.
std::optional<FilterNode> withHeaderConditions(
    const FilterNode &root, ColumnId column, std::vector<FilterNode> conditions);

// One entry picked in a column's drop-down.
struct HeaderPick
{
    enum class Kind {
        All, // "(Все)": the column's conditions go
        Blanks, // "(Пустые)"
        NonBlanks, // "(Не пустые)"
        Value, // a value alone: equals it
        AddValue, // Ctrl+click: the value joins the column's "in" list
    };
    Kind kind = Kind::All;
    QString value;
};

std::optional<FilterNode> afterHeaderPick(const FilterNode &root, ColumnId column, const HeaderPick &pick);

// The custom filter dialog ("Пользовательский фильтр"): up to two conditions on one column, joined by
// AND or OR.
struct CustomCondition
{
    std::optional<FilterOperator> op; // std::nullopt: the row is left empty
    QStringList values; // as many as the operator takes
};

struct CustomFilter
{
    CustomCondition first;
    CustomCondition second;
    bool orJoined = false;
};

// The operators the dialog offers: all but the lists, which the drop-down and the builder edit.
QList<FilterOperator> customFilterOperators();
// What the dialog shows for the column's header conditions; empty rows when they do not fit in two rows.
CustomFilter customFilterOf(const FilterNode &root, ColumnId column);
// The header conditions the dialog's choice stands for; std::nullopt when a chosen operator lacks a value
// ("Недопустимое значение").
std::optional<std::vector<FilterNode>> customFilterConditions(ColumnId column, const CustomFilter &filter);

// Makes the tree the table's filter, switched on unless it is empty, as one change of the filter.
void applyFilter(TChannelTable &table, const FilterNode &root);
// Removes the filter and switches it off, as one change.
void removeFilter(TChannelTable &table);

} // namespace kanaleya
