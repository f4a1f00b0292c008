#include "identitysource.h"

#include <QDateTime>

namespace kanaleya {

namespace {

// A murmur-style finaliser: every input bit reaches every output bit.
quint32 mix(quint32 h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

quint64 clockSeed()
{
    return quint64(QDateTime::currentMSecsSinceEpoch()) ^ (quint64(quintptr(&clockSeed)) << 17);
}

} // namespace

IdentitySource::IdentitySource()
    : IdentitySource(clockSeed())
{ }

IdentitySource::IdentitySource(quint64 seed)
{
    for (quint32 &key : m_keys) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        key = quint32(seed >> 32);
    }
}

quint32 IdentitySource::permute(quint32 value) const
{
    quint32 left = value >> 16;
    quint32 right = value & 0xFFFF;
    for (const quint32 key : m_keys) {
        const quint32 next = left ^ (mix(right ^ key) & 0xFFFF);
        left = right;
        right = next;
    }
    return (left << 16) | right;
}

qint32 IdentitySource::next()
{
    // A permutation of all 32-bit values; values outside the range are permuted again until one falls
    // inside, which keeps the mapping one-to-one on the range itself.
    quint32 value = permute(m_counter++ % range);
    while (value >= range)
        value = permute(value);
    return qint32(value);
}

} // namespace kanaleya
