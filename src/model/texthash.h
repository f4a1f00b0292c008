#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>

namespace kanaleya {

using SipKey = std::array<quint64, 2>;

// SipHash-1-3 of size bytes: a keyed hash whose collisions cannot be found without the key.
quint64 sipHash13(const void *data, size_t size, const SipKey &key) noexcept;

// The key of TextHash, drawn from the system's random source once per process.
const SipKey &textHashKey() noexcept;

// A hash of text for the sets and maps that take one entry per row. Their texts come from playlists,
// channels.dat and other files of third parties, so the hash is keyed: nobody who does not know the
// process's key can make texts collide and turn each lookup into a scan of the whole table.
struct TextHash
{
    using is_transparent = void;
    // Deliberately not noexcept: libstdc++ then stores each entry's hash code beside it, so that growing
    // the table and walking a bucket compare stored codes instead of hashing the texts again.
    size_t operator()(QStringView text) const
    {
        return size_t(sipHash13(text.utf16(), size_t(text.size()) * sizeof(char16_t), textHashKey()));
    }
};

using TextSet = std::unordered_set<QString, TextHash, std::equal_to<>>;
template<typename T> using TextMap = std::unordered_map<QString, T, TextHash, std::equal_to<>>;

} // namespace kanaleya
