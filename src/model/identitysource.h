#pragma once

#include <QtGlobal>
#include <array>

namespace kanaleya {

// Row identities: numbers from 0 to 2147483646 that look random and never repeat. Each comes from a
// counter passed through a keyed permutation of that range (a Feistel network, walking cycles to stay in
// range), so distinctness holds by construction: no set of used numbers is kept or searched, which
// matters when a million rows are read at once. The key is drawn from the clock when the source is made.
class IdentitySource
{
public:
    IdentitySource();
    explicit IdentitySource(quint64 seed);

    qint32 next();

    static constexpr quint32 range = 2147483647u; // identities are below this

private:
    quint32 permute(quint32 value) const;

    std::array<quint32, 4> m_keys {};
    quint32 m_counter = 0;
};

} // namespace kanaleya
