#pragma once

#include <QtGlobal>

#include <vector>

namespace kanaleya {

// The row identities in use: non-negative 32-bit numbers in a flat open-addressing table. Reading a
// playlist draws one per row, so this sits on the hot path of opening a file; a general hash set costs
// several times more per insertion.
class IdentitySet
{
public:
    // Adds value (>= 0); false when it was already there.
    bool insert(qint32 value);
    bool contains(qint32 value) const;
    void clear();
    qsizetype size() const { return m_size; }

private:
    static constexpr qint32 emptySlot = -1;
    size_t slotOf(qint32 value) const;
    void grow();

    std::vector<qint32> m_slots;
    qsizetype m_size = 0;
};

} // namespace kanaleya
