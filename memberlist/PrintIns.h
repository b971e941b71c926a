#pragma once
// The print-settings dialog "Afdrukken": the printer, the font size, the number of copies and
// the orientation, or output to a file instead. Picking a printer makes it current at once and
// remembers its index.

#include <QDialog>

#include <memory>

namespace Ui {
class TfmPrinterInstellingen;
}
namespace platform {
class Printer;
class PrinterChoice;
}

namespace memberlist {

inline constexpr const char* kPrinterSettingsKey = "Software\\Welmor\\Kadrix";

class TfmPrinterInstellingen : public QDialog {
    Q_OBJECT
public:
    explicit TfmPrinterInstellingen(platform::Printer& printer, QWidget* parent = nullptr);
    ~TfmPrinterInstellingen() override;

    Ui::TfmPrinterInstellingen& controls() { return *ui; }

public slots:
    void FormActivate();
    void WerkOkKnopBij();
    void chkNaarBestandClick();
    void cbPrintersChange();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    platform::Printer& printer_;
    std::unique_ptr<Ui::TfmPrinterInstellingen> ui;
    std::unique_ptr<platform::PrinterChoice> printerChoice_;
};

} // namespace memberlist
