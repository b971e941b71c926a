#include "memberlist/LabelPrinterLaunch.h"

#include "platform/files/Paths.h"
#include "platform/process/RunProgram.h"

namespace memberlist {

LabelPrinterRun startLabelPrinter()
{
    if (!platform::fileExists(kLabelPrinterFile))
        return LabelPrinterRun::NotFound;
    try {
        const platform::RunResult result = platform::runAndWait(platform::filePath(kLabelPrinterFile),
                                                                kLabelPrinterConfiguration);
        return result.started ? LabelPrinterRun::Ended : LabelPrinterRun::StartFailed;
    } catch (const std::exception&) {
        // A start that raises is reported like one that fails: the user sees the same box.
        return LabelPrinterRun::StartFailed;
    }
}

} // namespace memberlist
