#pragma once

#include "model/tablefilter.h"

#include <QString>
#include <optional>

namespace kanaleya {

// The filter as one line of text, as the filter panel shows it and kanaleya-cli --filter reads it:
//
//   Группа = "Спорт" И (Название содержит "HD" ИЛИ Название по шаблону "%_4K")
//
// A condition is a column caption as the header shows it, an operator and its values: "=", "<>", "<",
// "<=", ">", ">=", "содержит", "не содержит", "начинается с", "не начинается с", "заканчивается на",
// "не заканчивается на", "по шаблону", "не по шаблону" with one value; "между" and "не между" with two
// joined by "и"; "в списке" and "не в списке" with a list in parentheses, values separated by commas;
// "пусто" and "не пусто" with none. Values stand in double quotes, with \" for a quote and \\ for a
// backslash. Conditions are joined by И and ИЛИ (И binds first), grouped in parentheses and negated by НЕ.
// The text of a filter in normal form reads back as the same filter.

// The text of a whole filter; empty for an empty one.
QString filterText(const FilterNode &root);
// The text of one node as a member of an AND group: a group stands in parentheses.
QString filterNodeText(const FilterNode &node);
// A value in double quotes with its quotes and backslashes escaped.
QString quotedFilterValue(const QString &value);
// The values of an "in" list as the text writes them inside the parentheses: "a", "b".
QString filterValueListText(const QStringList &values);

// Where a text stops making sense: the character it stops at, counted from 1 (one past the end when the
// text ends too early), and what was expected there.
struct FilterTextError
{
    qsizetype position = 0;
    QString expected;

    QString message() const;
};

struct FilterTextResult
{
    FilterNode root; // in normal form
    std::optional<FilterTextError> error;
};

// Reads the text form; an empty text is the empty filter. The reading uses no recursion, and a text that
// nests deeper than maxFilterDepth is refused.
FilterTextResult parseFilterText(QStringView text);
// Reads a list of quoted values as filterValueListText writes it (without the parentheses).
std::optional<QStringList> parseFilterValueList(QStringView text);

} // namespace kanaleya
