/*
 * Gives every field of a LabelSettings its start value: a grid of 3 across and 4 down, 8-point
 * type, millimetre measures and default layout and address file names.
 */
#include "labels/LabelSettings.h"

namespace labels {

void ZetStandaardWaarden(LabelSettings& s)
{
    s.AantalHorizontaal = 3;
    s.AantalVerticaal = 4;
    s.LetterGrootte = 8;
    s.RegelAfstand = 4.0f;
    s.PaginaBovenMarge = 12.0f;
    s.PaginaLinkerMarge = 0.0f;
    s.EtiketHoogte = 67.5f;
    s.EtiketBreedte = 69.7f;
    s.EtiketBovenMarge = 0.0f;
    s.EtiketLinkerMarge = 5.0f;
    s.LetterType = "Lucida Console";
    s.AdressenBestand = "Adressen.txt";
    s.LayoutBestand = "Label.txt";
}

} // namespace labels
