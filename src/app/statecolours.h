#pragma once

#include <QColor>

namespace kanaleya {

// The colours of a cell whose background marks a state: a name the reference list does not know, the cell
// Find found. The backgrounds are fixed light colours whatever the palette, so the text on them is chosen for
// the background, not taken from the palette, whose text is light in a dark desktop theme.
struct StateColours
{
    QColor background;
    QColor text;
};

// The background with black or white text, whichever contrasts more with it.
StateColours stateColours(const QColor &background);

} // namespace kanaleya
