#pragma once
// Starting the label printer on the address file: the program in the current directory (never
// searched for elsewhere), with the configuration path as its one argument, waiting for its end.

#include <string>

namespace memberlist {

// The label printer's file as it is named on this system.
#ifdef _WIN32
inline constexpr const char* kLabelPrinterFile = "Tessik.exe";
#else
inline constexpr const char* kLabelPrinterFile = "Tessik";
#endif
inline constexpr const char* kLabelPrinterConfiguration = "Data\\Tessik.cfg";

enum class LabelPrinterRun { NotFound, StartFailed, Ended };

// Starts the label printer and waits until it has ended; its exit code is of no interest.
LabelPrinterRun startLabelPrinter();

} // namespace memberlist
