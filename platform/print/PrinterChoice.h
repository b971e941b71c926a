#pragma once
// The printer list of a form: a combo box that shows the installed printers with the current one
// selected; a pick makes that printer current and remembers its index as "PrinterIndex" under
// the form's own settings key, where the form looks for it when it starts.

#include <string>

class QComboBox;

namespace platform {

class Printer;

class PrinterChoice {
public:
    // Fills `list` with the printers of `printer`, in its order, and selects the current one
    // (nothing when no printer is installed).
    PrinterChoice(QComboBox& list, Printer& printer, std::string settingsKey);

    // Takes the printer selected in the list: makes it current (PrinterError "Printing in
    // progress" while a job runs) and writes its index as "PrinterIndex" under the settings key
    // (SettingsError when that cannot be stored).
    void takeSelected();

private:
    QComboBox& list_;
    Printer& printer_;
    std::string settingsKey_;
};

} // namespace platform
