#pragma once

namespace kanaleya {

// Makes the bundled icons available. The icons are compiled into a static library, whose resource
// registration the linker drops unless something refers to it; every widget that shows icons calls this.
void initIconResources();

} // namespace kanaleya
