#pragma once

#include <QStringList>

namespace kanaleya {

// The order of the drop-down lists and the group menu: Russian alphabetical order whatever the system's
// locale (so that Ё follows Е, and Cyrillic comes before Latin), letter case ignored; texts equal in that
// order fall back to character codes, so the result is always the same.
void sortForLists(QStringList &texts);

} // namespace kanaleya
