#pragma once
// The main window of the label printer: the printer to print on, "Start afdrukken" and
// "Instellingen". It holds the label settings that the configuration file gives, reads that file,
// and prints the labels.

#include "labels/ConfigurationFile.h"
#include "labels/LabelSettings.h"
#include "platform/files/StartDirectory.h"
#include "platform/text/StringList.h"

#include <QWidget>

#include <memory>
#include <string>

namespace Ui {
class TfmHoofd;
}
namespace platform {
class Printer;
class PrinterChoice;
}

namespace labels {

class TfmInstellingen;

inline constexpr const char* kPrinterSettingsKey = "Software\\Welmor\\Tessik";
inline constexpr const char* kDefaultConfigurationFile = "Tessik.cfg";

class TfmHoofd : public QWidget {
    Q_OBJECT
public:
    // Throws PrinterError "There is no default printer currently selected" when no printer is
    // installed: the program cannot do its work then.
    explicit TfmHoofd(platform::Printer& printer, QWidget* parent = nullptr);
    ~TfmHoofd() override;

    // Device pixels per millimetre of the last print.
    float SchaalX = 0;
    float SchaalY = 0;
    // The configuration file last named by the command line or the settings dialog.
    std::string InstellingenBestand;
    // Counts, measures, font and files; all 0 or empty until the window is first shown.
    LabelSettings instellingen;
    // The layout of the last print that found its layout file. The addresses are read as their
    // labels are printed and not kept.
    platform::StringList LayoutRegels;
    // The lines of the configuration file read last.
    platform::StringList InstellingRegels;
    // The directory and drive that were current when the window was created.
    const platform::StartDirectory StartMap;
    // The command-line text: the path of the configuration file; empty means "Tessik.cfg".
    std::string Opdrachtregel;

    // The settings dialog, whose controls the configuration reader fills.
    TfmInstellingen* fmInstellingen = nullptr;

    // Restores the printer remembered in the settings key when its index is from -1 to the last
    // printer of the list; any other index is ignored.
    void LeesPrinterIndex();
    void ZetStandaardWaarden();
    // Reads the configuration file at `path` into the settings and the dialog's controls, or
    // tells the user that it is missing. A file that exists but cannot be read throws FileError.
    void LeesInstellingen(const std::string& path);
    // Prints one label for every line of the address file.
    void DrukEtikettenAf();
    // Makes the start directory current again.
    void HerstelWerkmap() const;

    Ui::TfmHoofd& controls() { return *ui; }

public slots:
    void FormShow();
    void cbPrintersChange();
    void bbAfdrukkenClick();
    void bbInstellingenClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::Printer& printer_;
    std::unique_ptr<Ui::TfmHoofd> ui;
    std::unique_ptr<platform::PrinterChoice> printerChoice_;
};

} // namespace labels
