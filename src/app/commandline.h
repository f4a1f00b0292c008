#pragma once

#include <QStringList>

namespace kanaleya {

// The text that --help or --version asks for (the first of them among the arguments), or an empty text when
// neither is there and the window is to start. Both are answered without a window, so they work where no
// display is.
QString commandLineAnswer(const QStringList &arguments);

} // namespace kanaleya
