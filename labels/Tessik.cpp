/*
 * Makes the printer, the main window and the settings dialog in member order, then points the
 * window at the dialog.
 */
#include "labels/Tessik.h"

namespace labels {

Tessik::Tessik(platform::PrintTarget target)
    : printer(std::move(target))
    , fmHoofd(printer)
    , fmInstellingen(printer, fmHoofd, &fmHoofd)
{
    fmHoofd.fmInstellingen = &fmInstellingen;
}

} // namespace labels
