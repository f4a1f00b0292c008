#pragma once

class QWidget;

namespace kanaleya {

// The width a window needs to show its whole title beside the title bar's buttons, measured in its own
// font made bold, as title bars mostly draw it.
int widthForTitle(const QWidget *window);

} // namespace kanaleya
