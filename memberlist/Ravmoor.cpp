/*
 * Builds the printer, main window, preview and settings dialog in declaration order, then gives
 * the main window its preview.
 */
#include "memberlist/Ravmoor.h"

namespace memberlist {

Ravmoor::Ravmoor(platform::PrintTarget target)
    : printer(std::move(target))
    , fmHoofd()
    , fmAfdrukScherm(printer, fmPrinterInstellingen, [this] { fmHoofd.HerstelWerkmap(); }, &fmHoofd)
    , fmPrinterInstellingen(printer, &fmAfdrukScherm)
{
    fmHoofd.fmAfdrukScherm = &fmAfdrukScherm;
}

} // namespace memberlist
