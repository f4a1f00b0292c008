#pragma once

#include <QIcon>

namespace kanaleya {

// Makes the bundled icons available. The icons are compiled into a static library, whose resource
// registration the linker drops unless something refers to it; every widget that shows icons calls this.
void initIconResources();

// The program's own icon: every window shows it, and it is installed for the desktop's menu.
QIcon applicationIcon();

} // namespace kanaleya
