#pragma once
// The member-list program's objects, made in the order the program makes them: the printer
// object, then the main window, the preview and the print-settings dialog.

#include "memberlist/Hoofd.h"
#include "memberlist/PrintIns.h"
#include "memberlist/PrintSch.h"
#include "platform/print/Printer.h"

namespace memberlist {

struct Ravmoor {
    explicit Ravmoor(platform::PrintTarget target);

    platform::Printer printer;
    TfmHoofd fmHoofd;
    TfmAfdrukScherm fmAfdrukScherm;
    TfmPrinterInstellingen fmPrinterInstellingen;
};

} // namespace memberlist
