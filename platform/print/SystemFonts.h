#pragma once
// The fonts this system has, and what stands in for a fixed-pitch family it lacks.

#include <string>
#include <vector>

namespace platform {

// The font families this system can draw with, as Qt lists them (alphabetically), each family
// once: a family that several foundries provide is listed by its plain name. Needs the
// application object (a QGuiApplication).
std::vector<std::string> systemFontFamilies();

// The fixed-pitch families of the club's Windows machines that a configuration or a list may name.
inline constexpr const char* kFixedPitchFamilies[] = {"Lucida Console", "Consolas", "Courier", "Courier New",
                                                      "Fixedsys", "Terminal"};
// What draws one of them where it is not installed: a fixed-pitch family (fonts-liberation), so
// that columns of a list or a label keep lining up. Qt's own choice would be a proportional face
// for some of them (DejaVu Sans for "Lucida Console").
inline constexpr const char* kFixedPitchSubstitute = "Liberation Mono";

// Tells Qt's font matching to draw each of kFixedPitchFamilies that is not installed with
// kFixedPitchSubstitute; an installed family is drawn as itself, and a font keeps the name it was
// given. A printing program calls it at its start, after the application object (a
// QGuiApplication) and before any window: it takes effect for fonts resolved afterwards, so a
// window made before it could show such a family otherwise than one made after. Printing itself
// does not call it. Calling it again changes nothing.
void substituteMissingFixedPitchFamilies();

} // namespace platform
