#pragma once
// What the label printer needs besides the printer: the grid of labels on a sheet, the measures
// (millimetres, single precision), the font and the two files.

#include <string>

namespace labels {

struct LabelSettings {
    int AantalHorizontaal = 0;      // labels across
    int AantalVerticaal = 0;        // labels down
    int LetterGrootte = 0;          // points
    float RegelAfstand = 0;         // line spacing
    float PaginaBovenMarge = 0;
    float PaginaLinkerMarge = 0;
    float EtiketHoogte = 0;
    float EtiketBreedte = 0;
    float EtiketBovenMarge = 0;     // inside a label
    float EtiketLinkerMarge = 0;    // inside a label
    std::string LetterType;
    std::string LayoutBestand;
    std::string AdressenBestand;
};

// The start values, in force until a configuration file says otherwise.
void ZetStandaardWaarden(LabelSettings& settings);

} // namespace labels
