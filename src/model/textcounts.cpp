/*
 * Keeps counted texts in an open-addressing table with linear probing over a power-of-two slot
 * array. add grows the slots so that at most half are taken, then raises the count of a matching
 * entry or appends the text and a new entry; text finds where a text ends from the next entry's
 * offset. After squeeze the slots are empty, and the next add rebuilds them.
 */
#include "textcounts.h"

#include <algorithm>
#include <limits>

namespace kanaleya {

QStringView TextCounts::text(qsizetype place) const
{
    const qsizetype begin = m_entries[size_t(place)].offset;
    const qsizetype end
        = place + 1 < size() ? m_entries[size_t(place + 1)].offset : qsizetype(m_texts.size());
    return QStringView(m_texts.data() + begin, end - begin);
}

void TextCounts::rehash(size_t slots)
{
    m_slots.assign(slots, -1);
    const size_t mask = slots - 1;
    for (size_t place = 0; place < m_entries.size(); ++place) {
        size_t slot = size_t(m_entries[place].hash) & mask;
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = qint32(place);
    }
}

qsizetype TextCounts::add(QStringView text, quint64 hash, qsizetype n)
{
    // Example: with 7 entries and 16 slots, the 8th add needs 2 * 8 = 16 slots and fits; the 9th
    // needs 18, so the slots double to 32.
    if (2 * (m_entries.size() + 1) > m_slots.size()) {
        if (m_entries.size() >= size_t(std::numeric_limits<qint32>::max()))
            qBadAlloc();
        size_t slots = std::max<size_t>(16, m_slots.size());
        while (slots < 2 * (m_entries.size() + 1))
            slots *= 2;
        rehash(slots);
    }
    const size_t mask = m_slots.size() - 1;
    size_t slot = size_t(hash) & mask;
    for (;; slot = (slot + 1) & mask) {
        const qint32 place = m_slots[slot];
        if (place < 0)
            break;
        if (m_entries[size_t(place)].hash == hash && this->text(place) == text) {
            m_entries[size_t(place)].count += qint32(n);
            return place;
        }
    }
    // Offsets are stored as 32 bits, so the buffer may not grow past the quint32 range.
    if (qsizetype(m_texts.size()) + text.size() > qsizetype(std::numeric_limits<quint32>::max()))
        qBadAlloc();
    const qint32 place = qint32(m_entries.size());
    m_slots[slot] = place;
    m_entries.push_back({ hash, quint32(m_texts.size()), qint32(n) });
    m_texts.insert(m_texts.end(), text.utf16(), text.utf16() + text.size());
    return place;
}

void TextCounts::addAll(const TextCounts &other, qsizetype n)
{
    for (qsizetype place = 0; place < other.size(); ++place)
        add(other.text(place), other.hash(place), other.count(place) * n);
}

void TextCounts::squeeze()
{
    m_slots = {};
    m_texts.shrink_to_fit();
    m_entries.shrink_to_fit();
}

} // namespace kanaleya
