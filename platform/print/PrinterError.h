#pragma once
#include <stdexcept>

namespace platform {

// A print job that cannot be started, drawn or handed over, or a printer setting that cannot be
// changed. The message is in English ("Printing in progress", "Printer index out of range", ...).
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
