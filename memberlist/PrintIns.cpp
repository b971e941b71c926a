/*
 * Sets up the print-settings dialog's spinners and ties the printer combo to the shared printer
 * through a PrinterChoice. It keeps OK enabled only while a printer exists or file output is
 * ticked. FormActivate runs on every show and every window activation, so the OK state is worked
 * out again each time the dialog comes up.
 */
#include "memberlist/PrintIns.h"

#include "platform/print/PrinterChoice.h"
#include "ui_PrintIns.h"

namespace memberlist {

TfmPrinterInstellingen::TfmPrinterInstellingen(platform::Printer& printer, QWidget* parent)
    : QDialog(parent)
    , printer_(printer)
    , ui(std::make_unique<Ui::TfmPrinterInstellingen>())
{
    ui->setupUi(this);
    ui->UpDown2->setAssociate(ui->edLetterGrootte);
    // Font size runs from 6 to 15 and starts at 11; the copies spinner below runs from 1 to 100
    // and starts at 1.
    ui->UpDown2->setRange(6, 15);
    ui->UpDown2->setPosition(11);
    ui->UpDown1->setAssociate(ui->edAantal);
    ui->UpDown1->setRange(1, 100);
    ui->UpDown1->setPosition(1);

    printerChoice_ = std::make_unique<platform::PrinterChoice>(*ui->cbPrinters, printer_, kPrinterSettingsKey);

    connect(ui->bbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->bbAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->chkNaarBestand, &QCheckBox::clicked, this, &TfmPrinterInstellingen::chkNaarBestandClick);
    // activated: only a pick by the user, not an index set in code.
    connect(ui->cbPrinters, &QComboBox::activated, this, &TfmPrinterInstellingen::cbPrintersChange);
}

TfmPrinterInstellingen::~TfmPrinterInstellingen() = default;

bool TfmPrinterInstellingen::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TfmPrinterInstellingen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every showing activates the dialog, also where the platform does not report it.
    FormActivate();
}

void TfmPrinterInstellingen::FormActivate()
{
    // With no printer to choose, output to file is ticked so that OK can still be pressed.
    if (ui->cbPrinters->count() == 0)
        ui->chkNaarBestand->setChecked(true);
    WerkOkKnopBij();
}

void TfmPrinterInstellingen::WerkOkKnopBij()
{
    ui->bbOK->setEnabled(ui->cbPrinters->count() > 0 || ui->chkNaarBestand->isChecked());
}

void TfmPrinterInstellingen::chkNaarBestandClick()
{
    WerkOkKnopBij();
}

void TfmPrinterInstellingen::cbPrintersChange()
{
    printerChoice_->takeSelected();
}

} // namespace memberlist
