#pragma once

#include <QString>
#include <array>
#include <map>
#include <random>
#include <vector>

namespace kanaleya {

// Distinct texts put in the order of the sort comparison of their keys (Latin letters folded), texts with
// equal keys in the order of their code units. The order is settled lazily: asking for a place partitions
// only the part of the order that holds it, around pivots drawn near the place, so the first screen of a
// million values costs little more than one pass over them instead of a whole sort, and each later place
// little more than the part around it.
//
// Each text is known by its id, the order in which it was appended, an index into the caller's texts,
// which must stay as they are for as long as the order is used.
class ValueOrder
{
public:
    ValueOrder() = default;

    // The next text's key, which need not stay where it is. When the order needs more of it than its
    // first bytes, keep(key) is called for a copy that stays as long as the order.
    template<typename Keep> void append(QStringView key, Keep &&keep)
    {
        Item &item = m_items.emplace_back();
        item.key = key.data();
        item.keySize = quint32(key.size());
        item.id = quint32(m_items.size() - 1);
        item.key = writePrefix(item, 0).ended ? nullptr : keep(key).data();
    }
    void reserve(size_t count) { m_items.reserve(count); }
    // Opens the order to be settled, once every text is in.
    void close();

    // The same order among the texts whose ids keep holds (keep is indexed by id), keeping what is
    // settled: a search that narrows a list orders only what this order has not ordered yet.
    ValueOrder subset(const std::vector<bool> &keep) const;

    qsizetype size() const { return qsizetype(m_items.size()); }
    // The id at a place in the order.
    quint32 at(qsizetype place, const std::vector<QStringView> &texts);

private:
    // A text with the first bytes of its key from `offset` on, written so that comparing them as numbers
    // orders them as the sort comparison orders the units. A key that the prefix holds whole, with room
    // to spare, is not kept: no other key can agree with all of its bytes unless it is the same key.
    struct Item
    {
        std::array<quint64, 4> prefix;
        const QChar *key; // null when the prefix holds it
        quint32 keySize;
        quint32 id;
    };
    struct Written
    {
        qsizetype whole; // units written whole (the last one may be cut off)
        bool ended; // the key ended with room to spare
    };
    // A part of the order not settled yet: [its begin, end). Its items agree on their keys' units before
    // offset; a tied part's items also agree on their prefixes.
    struct Part
    {
        quint32 end;
        quint32 offset;
        bool tied;
    };

    static Written writePrefix(Item &item, qsizetype offset);
    void refine(quint32 begin, const Part &part, quint32 asked, const std::vector<QStringView> &texts);
    void addPart(quint32 begin, quint32 end, quint32 offset, bool tied);

    std::vector<Item> m_items;
    std::map<quint32, Part> m_open; // by begin
    std::minstd_rand m_random;
};

} // namespace kanaleya
