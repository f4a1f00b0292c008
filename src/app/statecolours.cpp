#include "statecolours.h"

#include <cmath>

namespace kanaleya {

namespace {

// Relative luminance as the web's contrast guidelines define it: sRGB channels made linear, then weighted.
double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

} // namespace

StateColours stateColours(const QColor &background)
{
    // Black and white contrast equally where (L + 0.05)² = 1.05 × 0.05, at a luminance of about 0.179.
    const bool light = luminance(background) > std::sqrt(1.05 * 0.05) - 0.05;
    return { background, light ? QColor(Qt::black) : QColor(Qt::white) };
}

} // namespace kanaleya
