/*
 * Computes SipHash-1-3 over any byte range and supplies the process-wide random key that TextHash
 * passes to it. SipState carries the four state words through round and compress. sipHash13 feeds
 * it whole little-endian words, then a last word of leftover bytes and length, and finishes with
 * three rounds.
 */
#include "texthash.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <cstring>

namespace kanaleya {

namespace {

constexpr quint64 rotl(quint64 x, int b)
{
    // Every call passes b from 13 to 32, so neither shift reaches 64.
    return (x << b) | (x >> (64 - b));
}

struct SipState
{
    quint64 v0, v1, v2, v3;

    void round()
    {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    }

    void compress(quint64 m)
    {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

quint64 loadLittleEndian(const unsigned char *p, size_t size)
{
    quint64 value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= quint64(p[i]) << (8 * i);
    return value;
}

} // namespace

quint64 sipHash13(const void *data, size_t size, const SipKey &key) noexcept
{
    // The key is mixed into four fixed SipHash constants: key[0] into v0 and v2, key[1] into v1
    // and v3.
    SipState s { key[0] ^ 0x736f6d6570736575ull, key[1] ^ 0x646f72616e646f6dull,
        key[0] ^ 0x6c7967656e657261ull, key[1] ^ 0x7465646279746573ull };
    const auto *p = static_cast<const unsigned char *>(data);
    const size_t whole = size - size % 8;
    for (size_t at = 0; at < whole; at += 8) {
        quint64 m;
        std::memcpy(&m, p + at, sizeof m);
        s.compress(qFromLittleEndian(m));
    }
    // The last word holds the 0 to 7 leftover bytes, with the length's low byte in the top byte.
    // For 10 bytes, bytes 8 and 9 fill its low 16 bits and 10 sits in bits 56 to 63. With size 0
    // no byte is read.
    s.compress(loadLittleEndian(p + whole, size % 8) | (quint64(size) << 56));
    s.v2 ^= 0xff;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

const SipKey &textHashKey() noexcept
{
    // A function-local static is initialised once even when threads race, so every hash in the
    // process uses one key.
    static const SipKey key = [] {
        SipKey drawn;
        QRandomGenerator::system()->generate(drawn.begin(), drawn.end());
        return drawn;
    }();
    return key;
}

} // namespace kanaleya
