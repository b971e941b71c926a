/*
 * Converts between millimetre layouts and device pixels: a per-millimetre scale, and a position
 * cut to a whole pixel and clamped to the range of int.
 */
#include "platform/print/DeviceUnits.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {

float pixelsPerMillimetre(int devicePixels, int millimetres)
{
    if (millimetres <= 0)
        throw std::invalid_argument("a page length in millimetres must be positive");
    // With 2480 pixels over 210 mm, the scale is about 11.81 pixels per millimetre.
    const long double reciprocal = 1.0L / static_cast<long double>(millimetres);
    return static_cast<float>(static_cast<long double>(devicePixels) * reciprocal);
}

int truncateToPixel(long double position)
{
    if (std::isnan(position))
        return 0;
    const long double whole = std::trunc(position);
    // The clamp applies after truncation: 2.5e9 gives INT_MAX, and -3.7 gives -3.
    if (whole <= static_cast<long double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (whole >= static_cast<long double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

} // namespace platform
