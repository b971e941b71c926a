#pragma once
// The preview of the member list: its text, which the user may still edit, and "Afdrukken",
// which prints it on the current printer, once per copy, or saves it as a text file.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TfmAfdrukScherm;
}
namespace platform {
class Printer;
}

namespace memberlist {

class TfmPrinterInstellingen;

class TfmAfdrukScherm : public QDialog {
    Q_OBJECT
public:
    // `herstelWerkmap` makes the start directory current again after a successful save.
    TfmAfdrukScherm(platform::Printer& printer, TfmPrinterInstellingen& fmPrinterInstellingen,
                    std::function<void()> herstelWerkmap, QWidget* parent = nullptr);
    ~TfmAfdrukScherm() override;

    // The index of the list line at which the body font is set.
    const int EersteRegel = 0;

    // The text the preview shows, as lines in Windows-1252.
    void setLines(const std::string& text);
    std::vector<std::string> lines() const;

    // Prints every line once, as one job.
    void DrukLijstAf();
    // Asks for a file name and saves the lines there with ".txt" appended.
    void BewaarAlsBestand();

    Ui::TfmAfdrukScherm& controls() { return *ui; }

public slots:
    void bbAfdrukkenClick();

private:
    platform::Printer& printer_;
    TfmPrinterInstellingen& fmPrinterInstellingen_;
    std::function<void()> herstelWerkmap_;
    std::unique_ptr<Ui::TfmAfdrukScherm> ui;
};

} // namespace memberlist
