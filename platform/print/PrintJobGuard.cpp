/*
 * Ties a Printer job to a scope: the constructor begins it, end() hands it over, and the
 * destructor aborts it only if it was not ended and is still running.
 */
#include "platform/print/PrintJobGuard.h"

#include "platform/print/Printer.h"

namespace platform {

PrintJobGuard::PrintJobGuard(Printer& printer)
    : printer_(printer)
{
    printer_.beginDoc();
}

PrintJobGuard::~PrintJobGuard()
{
    if (!ended_ && printer_.printing())
        printer_.abort();
}

void PrintJobGuard::end()
{
    // Set before endDoc, so a failed hand-over is not aborted again.
    ended_ = true;
    printer_.endDoc();
}

} // namespace platform
