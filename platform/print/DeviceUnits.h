#pragma once
// The two conversions that both printing programs apply between their millimetre layouts and
// device pixels, in the precision their layouts are specified in.

namespace platform {

// Device pixels per millimetre on a page that is `devicePixels` across (or down) and taken to be
// `millimetres` long: the pixels times the reciprocal of the millimetres, both formed in extended
// precision, the result kept in single precision. `millimetres` must be positive.
float pixelsPerMillimetre(int devicePixels, int millimetres);

// A position in device pixels cut toward zero to a whole pixel. Values beyond the range of int
// stop at its ends, and a value that is not a number gives 0, so that a runaway layout draws off
// the page instead of failing.
int truncateToPixel(long double position);

} // namespace platform
