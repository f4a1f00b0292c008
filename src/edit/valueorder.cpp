#include "valueorder.h"

#include "model/cellcompare.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>

namespace kanaleya {

namespace {

constexpr int prefixBytes = 32;
// Parts this small are sorted whole when one of their places is asked for.
constexpr quint32 sortedWhole = 256;

} // namespace

void ValueOrder::close()
{
    // Room may have been taken for many more texts than came.
    if (m_items.capacity() / 2 > m_items.size())
        m_items.shrink_to_fit();
    m_random.seed(QRandomGenerator::global()->generate());
    addPart(0, quint32(m_items.size()), 0, false);
}

// The key's units from offset on, each Latin letter folded, as bytes: a unit below 0x7F as one byte (its
// value + 1), one below 0x3F7F as two bytes from 0x80 on, any other as 0xBF and two bytes. Bytes so
// written order as the units do, and a key that ends leaves zeros, which order before any unit, as a
// shorter key orders before a longer one that begins with it. No unit begins with a zero byte, so a key
// that ends before the last byte differs from every other key in its prefix.
ValueOrder::Written ValueOrder::writePrefix(Item &item, qsizetype offset)
{
    unsigned char bytes[prefixBytes + 2] {};
    int n = 0;
    const QChar *key = item.key;
    const qsizetype size = item.keySize;
    qsizetype unit = offset;
    // Most keys are ASCII: a byte a unit, each written whole.
    for (const qsizetype end = std::min(size, offset + prefixBytes);
         unit < end && key[unit].unicode() < 0x7F;)
        bytes[n++] = static_cast<unsigned char>(foldLatinChar(key[unit++].unicode()) + 1);
    qsizetype whole = unit - offset;
    while (n < prefixBytes && unit < size) {
        const char16_t c = foldLatinChar(key[unit++].unicode());
        if (c < 0x7F) {
            bytes[n++] = static_cast<unsigned char>(c + 1);
        } else if (c < 0x7F + 0x3F00) {
            const unsigned v = c - 0x7F;
            bytes[n++] = static_cast<unsigned char>(0x80 + (v >> 8));
            bytes[n++] = static_cast<unsigned char>(v & 0xFF);
        } else {
            const unsigned v = c - (0x7F + 0x3F00);
            bytes[n++] = 0xBF;
            bytes[n++] = static_cast<unsigned char>(v >> 8);
            bytes[n++] = static_cast<unsigned char>(v & 0xFF);
        }
        if (n <= prefixBytes)
            whole = unit - offset;
    }
    for (size_t word = 0; word < item.prefix.size(); ++word)
        item.prefix[word] = qFromBigEndian<quint64>(bytes + word * 8);
    return { whole, unit == size && n < prefixBytes };
}

ValueOrder ValueOrder::subset(const std::vector<bool> &keep) const
{
    ValueOrder kept;
    kept.m_random.seed(QRandomGenerator::global()->generate());
    kept.m_items.reserve(size_t(std::count(keep.begin(), keep.end(), true)));
    auto part = m_open.begin();
    for (size_t place = 0; place < m_items.size();) {
        // Settled places up to the next part keep their order; a part's kept items form a part of their own.
        const size_t end = part == m_open.end() ? m_items.size() : part->first;
        for (; place < end; ++place) {
            if (keep[m_items[place].id])
                kept.m_items.push_back(m_items[place]);
        }
        if (part == m_open.end())
            break;
        const auto begin = quint32(kept.m_items.size());
        for (; place < part->second.end; ++place) {
            if (keep[m_items[place].id])
                kept.m_items.push_back(m_items[place]);
        }
        kept.addPart(begin, quint32(kept.m_items.size()), part->second.offset, part->second.tied);
        ++part;
    }
    return kept;
}

void ValueOrder::addPart(quint32 begin, quint32 end, quint32 offset, bool tied)
{
    if (end - begin > 1)
        m_open.emplace(begin, Part { end, offset, tied });
}

quint32 ValueOrder::at(qsizetype place, const std::vector<QStringView> &texts)
{
    for (;;) {
        auto part = m_open.upper_bound(quint32(place));
        if (part == m_open.begin())
            break;
        --part;
        if (qsizetype(part->second.end) <= place)
            break;
        const quint32 begin = part->first;
        const Part open = part->second;
        m_open.erase(part);
        refine(begin, open, quint32(place), texts);
    }
    return m_items[size_t(place)].id;
}

// Splits a part into smaller ones, or settles it, the place asked for in it first.
void ValueOrder::refine(quint32 begin, const Part &part, quint32 asked, const std::vector<QStringView> &texts)
{
    const auto first = m_items.begin() + begin;
    const auto last = m_items.begin() + part.end;
    if (part.tied) {
        // The keys agree on what the prefixes hold: go on after it, or, where every key ended there,
        // order the texts. A key the prefix holds is equal to every key it agrees with.
        quint32 next = 0;
        if (first->key) {
            Item probe = *first;
            next = part.offset + quint32(writePrefix(probe, part.offset).whole);
        }
        if (first->key
            && std::any_of(first, last, [next](const Item &item) { return item.keySize > next; })) {
            for (auto item = first; item != last; ++item) {
                constexpr int ahead = 16;
                if (last - item > ahead)
                    __builtin_prefetch((item + ahead)->key + next);
                writePrefix(*item, next);
            }
            addPart(begin, part.end, next, false);
        } else {
            std::sort(
                first, last, [&texts](const Item &a, const Item &b) { return texts[a.id] < texts[b.id]; });
        }
        return;
    }
    const auto byPrefix = [](const Item &a, const Item &b) { return a.prefix < b.prefix; };
    if (part.end - begin <= sortedWhole) {
        std::sort(first, last, byPrefix);
        for (auto run = first; run != last;) {
            const auto end
                = std::find_if(run, last, [run](const Item &item) { return item.prefix != run->prefix; });
            addPart(quint32(run - m_items.begin()), quint32(end - m_items.begin()), part.offset, true);
            run = end;
        }
        return;
    }
    // The pivot is drawn at random, so that no input makes the parts shrink slowly: of a few items drawn,
    // the one whose rank among them is a little beyond the rank asked for, so that the place asked for
    // most often falls among the few items below it and the rest is left whole for later.
    constexpr quint32 drawn = 31;
    std::array<const std::array<quint64, 4> *, drawn> sample;
    for (auto &prefix : sample)
        prefix = &(first + qsizetype(m_random() % quint32(last - first)))->prefix;
    std::sort(sample.begin(), sample.end(), [](const auto *a, const auto *b) { return *a < *b; });
    const quint64 rank
        = std::min<quint64>(drawn - 1, quint64(asked - begin) * drawn / (part.end - begin) + 2);
    const std::array<quint64, 4> pivot = *sample[rank];
    const auto less = std::partition(first, last, [&pivot](const Item &item) { return item.prefix < pivot; });
    const auto place = [this](auto item) { return quint32(item - m_items.begin()); };
    addPart(begin, place(less), part.offset, false);
    if (asked < place(less)) {
        addPart(place(less), part.end, part.offset, false);
        return;
    }
    // Three ways: the items equal to the pivot agree on their prefixes.
    const auto equal
        = std::partition(less, last, [&pivot](const Item &item) { return item.prefix == pivot; });
    addPart(place(less), place(equal), part.offset, true);
    addPart(place(equal), part.end, part.offset, false);
}

} // namespace kanaleya
