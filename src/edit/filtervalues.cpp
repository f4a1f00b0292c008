#include "filtervalues.h"

#include "edit/filterediting.h"
#include "model/casefold.h"
#include "model/cellcompare.h"
#include "model/channeltable.h"
#include "model/texthash.h"

#include <algorithm>
#include <optional>

namespace kanaleya {

namespace {

// The tree the values are taken under: the filter without the column's own conditions.
FilterNode otherConditions(const TChannelTable &table, ColumnId column)
{
    if (!table.filter().hidesRows())
        return FilterNode();
    return withHeaderConditions(table.filter().root(), column, {}).value_or(table.filter().root());
}

bool sameText(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

void sortValues(std::vector<QString> &values, ColumnId column)
{
    if (column != GridViewAddr) {
        std::sort(values.begin(), values.end(), [](const QString &a, const QString &b) {
            const int order = compareSortTexts(a, b);
            return order != 0 ? order < 0 : QStringView(a) < QStringView(b);
        });
        return;
    }
    // The address key is built once per value, not once per comparison.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(values.size());
    for (QString &value : values)
        keyed.emplace_back(AddressSortKey(value), std::move(value));
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        const int order = compareSortTexts(a.first, b.first);
        return order != 0 ? order < 0 : QStringView(a.second) < QStringView(b.second);
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        values[i] = std::move(keyed[i].second);
}

} // namespace

FilterValueList::FilterValueList(const TChannelTable &table, ColumnId column)
{
    const FilterNode others = otherConditions(table, column);
    std::optional<FilterMatcher> matcher;
    if (!others.isEmpty())
        matcher.emplace(others);
    TextSet distinct;
    const QString *previous = nullptr;
    for (int record = 0; record < table.RecordCount(); ++record) {
        const Row &row = table.record(record);
        const QString &value = row.value(column);
        // Rows read one after another share equal texts: the same text as the row before costs no lookup.
        if (value.isEmpty() || (previous && sameText(value, *previous)))
            continue;
        if (matcher && !matcher->matches(row))
            continue;
        previous = &value;
        distinct.insert(value);
    }
    m_values.reserve(distinct.size());
    for (auto it = distinct.begin(); it != distinct.end();)
        m_values.push_back(std::move(distinct.extract(it++).value()));
    sortValues(m_values, column);
}

qsizetype FilterValueList::shownCount() const
{
    return m_search.isEmpty() ? qsizetype(m_values.size()) : qsizetype(m_shown.size());
}

const QString &FilterValueList::shownValue(qsizetype n) const
{
    return m_search.isEmpty() ? m_values[size_t(n)] : m_values[size_t(m_shown[size_t(n)])];
}

void FilterValueList::setSearchText(const QString &text)
{
    const QString search = foldCase(text);
    const bool narrowsFurther = !m_search.isEmpty() && search.contains(m_search);
    m_search = search;
    if (search.isEmpty()) {
        m_shown.clear();
        return;
    }
    std::vector<qsizetype> candidates;
    if (narrowsFurther) {
        candidates.swap(m_shown);
    } else {
        candidates.resize(m_values.size());
        for (size_t i = 0; i < candidates.size(); ++i)
            candidates[i] = qsizetype(i);
    }
    m_shown.clear();
    QString buffer;
    for (const qsizetype index : candidates) {
        if (foldCaseInto(m_values[size_t(index)], buffer).contains(search))
            m_shown.push_back(index);
    }
}

} // namespace kanaleya
