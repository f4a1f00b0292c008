/*
 * Stores non-negative 32-bit values in an open-addressing table with linear probing. The slot
 * count is always zero or a power of two, so masking replaces a modulo, and -1 marks a free slot.
 * The table is kept at most half full, which keeps probe runs short and guarantees a free slot for
 * every search to stop at.
 */
#include "identityset.h"

namespace kanaleya {

size_t IdentitySet::slotOf(qint32 value) const
{
    // Fibonacci hashing spreads values that share low bits.
    const auto mixed = quint32(value) * 2654435769u;
    // The mask works only because the slot count is a power of two: 1024, then doubled on each
    // growth.
    return size_t(mixed) & (m_slots.size() - 1);
}

bool IdentitySet::contains(qint32 value) const
{
    // Without slots the mask below would wrap around, so an empty table answers at once.
    if (m_slots.empty())
        return false;
    for (size_t slot = slotOf(value);; slot = (slot + 1) & (m_slots.size() - 1)) {
        if (m_slots[slot] == value)
            return true;
        if (m_slots[slot] == emptySlot)
            return false;
    }
}

bool IdentitySet::insert(qint32 value)
{
    Q_ASSERT(value >= 0);
    // Grows before the table would pass half full. Example: with 1024 slots and 512 values, the
    // 513th insertion needs 1026 > 1024 and doubles the table to 2048.
    if (size_t(m_size + 1) * 2 > m_slots.size())
        grow();
    for (size_t slot = slotOf(value);; slot = (slot + 1) & (m_slots.size() - 1)) {
        if (m_slots[slot] == value)
            return false;
        if (m_slots[slot] == emptySlot) {
            m_slots[slot] = value;
            ++m_size;
            return true;
        }
    }
}

void IdentitySet::grow()
{
    std::vector<qint32> old;
    old.swap(m_slots);
    // Reinsertion into the doubled table never triggers another growth, since the old values fill
    // at most a quarter of it.
    m_slots.assign(old.empty() ? 1024 : old.size() * 2, emptySlot);
    m_size = 0;
    for (const qint32 value : old) {
        if (value != emptySlot)
            insert(value);
    }
}

void IdentitySet::clear()
{
    // Frees the slots; the next insert allocates 1024 again.
    m_slots.clear();
    m_size = 0;
}

} // namespace kanaleya
