#pragma once

#include <QString>
#include <functional>

namespace kanaleya {

// Shortens a path until fits() accepts it, in steps that drop leading folders for "...": with "\"
// separators C:\a\b\c\list.m3u becomes C:\...\b\c\list.m3u, C:\...\c\list.m3u, C:\...\list.m3u,
// ...\list.m3u and list.m3u; a path without a drive ("/a/b/list.m3u") goes the same way with "/".
// The last form is returned even when it does not fit.
QString shortenPath(const QString &path, QChar separator, const std::function<bool(const QString &)> &fits);

} // namespace kanaleya
