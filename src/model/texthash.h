#pragma once

#include <QString>

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace kanaleya {

// A hash of text for sets and maps that take one entry per row of a large list. Qt's own hash of
// strings is keyed against flooding and, on a plain x86-64 build, several times slower; the texts here
// come from the user's own files.
struct TextHash
{
    using is_transparent = void;
    size_t operator()(QStringView text) const noexcept
    {
        return std::hash<std::u16string_view>{}(std::u16string_view(text.utf16(), size_t(text.size())));
    }
};

using TextSet = std::unordered_set<QString, TextHash, std::equal_to<>>;
template<typename T>
using TextMap = std::unordered_map<QString, T, TextHash, std::equal_to<>>;

} // namespace kanaleya
