#pragma once

#include <QString>
#include <array>
#include <map>
#include <random>
#include <vector>

namespace kanaleya {

// Distinct texts put in the order of the sort comparison of their keys (Latin letters folded), texts with
// equal keys in the order of their code units. The order is settled lazily: asking for a place partitions
// only the part of the order that holds it, so the first screen of a million values costs about two
// passes over them instead of a whole sort, and each later place little more than the part around it.
//
// Each text is known by its id, an index into the caller's texts and keys, which must stay as they are
// for as long as the order is used.
class ValueOrder
{
public:
    ValueOrder() = default;
    // The order of all the texts, by their keys.
    explicit ValueOrder(const std::vector<QStringView> &keys);

    // The same order among the texts whose ids keep holds (keep is indexed by id), keeping what is
    // settled: a search that narrows a list orders only what this order has not ordered yet.
    ValueOrder subset(const std::vector<bool> &keep) const;

    qsizetype size() const { return qsizetype(m_items.size()); }
    // The id at a place in the order.
    quint32 at(qsizetype place, const std::vector<QStringView> &texts);

private:
    // A text with the first bytes of its key from `offset` on, written so that comparing them as numbers
    // orders them as the sort comparison orders the units.
    struct Item
    {
        std::array<quint64, 4> prefix;
        const QChar *key;
        quint32 keySize;
        quint32 id;
    };
    // A part of the order not settled yet: [its begin, end). Its items agree on their keys' units before
    // offset; a tied part's items also agree on their prefixes.
    struct Part
    {
        quint32 end;
        quint32 offset;
        bool tied;
    };

    static qsizetype writePrefix(Item &item, qsizetype offset);
    void refine(quint32 begin, const Part &part, const std::vector<QStringView> &texts);
    void addPart(quint32 begin, quint32 end, quint32 offset, bool tied);

    std::vector<Item> m_items;
    std::map<quint32, Part> m_open; // by begin
    std::minstd_rand m_random;
};

} // namespace kanaleya
