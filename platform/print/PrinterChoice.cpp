/*
 * Fills a combo box from a Printer, in the printer's order. When the user's selection is taken, it
 * makes that printer current and stores its index under the form's settings key.
 */
#include "platform/print/PrinterChoice.h"

#include "platform/print/Printer.h"
#include "platform/settings/RegistryKey.h"
#include "platform/text/Cp1252.h"

#include <QComboBox>

namespace platform {

PrinterChoice::PrinterChoice(QComboBox& list, Printer& printer, std::string settingsKey)
    : list_(list)
    , printer_(printer)
    , settingsKey_(std::move(settingsKey))
{
    for (const std::string& name : printer_.printers())
        list_.addItem(fromCp1252(name));
    // An empty combo box is left with no selection. Otherwise printerIndex is a valid row.
    if (list_.count() > 0)
        list_.setCurrentIndex(printer_.printerIndex());
}

void PrinterChoice::takeSelected()
{
    const int index = list_.currentIndex();
    printer_.setPrinterIndex(index);
    // Written only after setPrinterIndex accepted the index, so a refused choice is not
    // remembered. With no row selected the index is -1, which makes the default current and stores
    // -1.
    RegistryKey(settingsKey_).writeInteger("PrinterIndex", index);
}

} // namespace platform
