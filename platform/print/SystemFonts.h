#pragma once
#include <string>
#include <vector>

namespace platform {

// The font families this system can draw with, as Qt lists them (alphabetically), each family
// once: a family that several foundries provide is listed by its plain name. Needs the
// application object (a QGuiApplication).
std::vector<std::string> systemFontFamilies();

} // namespace platform
