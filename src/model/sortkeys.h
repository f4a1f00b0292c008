#pragma once

#include "columns.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace kanaleya {

class RowStore;

// The sort keys of every record for the sorted columns, taken once and kept while the records stay: each
// cell as it sorts (the address key for addresses) with its Latin letters folded, so that comparing two
// keys compares their units and nothing more. The keys live in one buffer of their own, close together in
// memory and untouched by changes of the rows.
class SortKeys
{
public:
    struct SortColumn
    {
        ColumnId column = GridViewName;
        bool descending = false;

        friend bool operator==(const SortColumn &, const SortColumn &) = default;
    };

    const std::vector<SortColumn> &columns() const { return m_columns; }
    // The number of records the keys were taken for.
    qsizetype recordCount() const { return qsizetype(m_heads.size()); }

    // Takes the keys of every record of rows.
    void build(const RowStore &rows, const std::vector<SortColumn> &columns);
    // Takes the keys of the listed records again, after their cells changed.
    void update(const RowStore &rows, const std::vector<int> &records);
    void clear();

    // The order of the view: by the keys, column after column, descending where asked; records whose keys
    // are all equal in record order.
    bool less(int a, int b) const;
    // Puts records into that order.
    void sort(std::vector<int> &records) const;
    // view holds records in that order: places the records of added among them.
    void merge(std::vector<int> &view, std::vector<int> added) const;

private:
    struct Key
    {
        qsizetype offset = 0;
        qsizetype size = 0;
    };
    struct Entry;
    struct Range;

    QStringView key(size_t column, int record) const
    {
        const Key &k = m_keys[column][size_t(record)];
        return QStringView(m_text.data() + k.offset, k.size);
    }
    void takeKey(size_t column, int record, QStringView cell);
    int compareFrom(int a, int b, size_t column, qsizetype depth) const;
    void sortRange(const Range &range, Entry *scratch, std::vector<Range> &work) const;
    static void radixSort(Entry *begin, Entry *end, Entry *scratch);
    void compact();

    std::vector<SortColumn> m_columns;
    std::vector<std::vector<Key>> m_keys; // [sorted column][record]
    // The first four units of every record's first key as one number that orders as the keys do
    // (descending ones inverted), so that most comparisons end without reading a text.
    std::vector<quint64> m_heads;
    std::vector<char16_t> m_text;
    qsizetype m_unused = 0; // units of m_text that keys taken again left behind
    QString m_addressKey; // reused while taking address keys
};

} // namespace kanaleya
