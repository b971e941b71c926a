#pragma once
// The label printer's objects, made in the order the program makes them: the printer object,
// then the main window and the settings dialog.

#include "labels/Hoofd.h"
#include "labels/Instel.h"
#include "platform/print/Printer.h"

namespace labels {

struct Tessik {
    // Throws PrinterError when no printer is installed (see TfmHoofd).
    explicit Tessik(platform::PrintTarget target);

    platform::Printer printer;
    TfmHoofd fmHoofd;
    TfmInstellingen fmInstellingen;
};

} // namespace labels
