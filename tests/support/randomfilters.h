#pragma once

#include "model/row.h"
#include "model/tablefilter.h"

#include <QRandomGenerator>

// Random filter trees and rows for the property tests, from a fixed seed so that a failure repeats. Trees
// take every shape a tree can have (empty groups, groups of one, negations of negations, conditions with
// too few or too many values); texts take the characters the text form must quote and those that fold.
class RandomFilters
{
public:
    explicit RandomFilters(quint32 seed)
        : m_random(seed)
    { }

    QString text()
    {
        static const QStringList pieces { QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("я"),
            QStringLiteral("Я"), QStringLiteral("\""), QStringLiteral("\\"), QStringLiteral(" "),
            QStringLiteral("И"), QStringLiteral("ИЛИ"), QStringLiteral("("), QStringLiteral(")"),
            QStringLiteral(","), QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("\t"),
            QStringLiteral("\U0001F600") };
        QString result;
        const int length = int(m_random.bounded(4));
        for (int i = 0; i < length; ++i)
            result += pieces[m_random.bounded(int(pieces.size()))];
        return result;
    }

    kanaleya::FilterNode tree(int depth = 0)
    {
        using namespace kanaleya;
        if (depth > 0 && (depth >= 4 || m_random.bounded(3) != 0)) {
            QStringList values;
            const int count = int(m_random.bounded(4));
            for (int i = 0; i < count; ++i)
                values.append(text());
            const auto column = ColumnId(1 + m_random.bounded(ColumnCount - 1));
            return FilterNode::condition(
                column, FilterOperator(m_random.bounded(FilterOperatorCount)), values);
        }
        std::vector<FilterNode> children;
        const int count = int(m_random.bounded(4));
        for (int i = 0; i < count; ++i)
            children.push_back(tree(depth + 1));
        return FilterNode::group(FilterGroupOperator(m_random.bounded(FilterGroupOperatorCount)), children);
    }

    kanaleya::Row row()
    {
        kanaleya::Row row;
        for (int c = 1; c < kanaleya::ColumnCount; ++c)
            row.setValue(kanaleya::ColumnId(c), text());
        return row;
    }

private:
    QRandomGenerator m_random;
};
