/*
 * The main window ties the printer list and its two buttons to label printing and to the settings
 * dialog. When the program shows it, it centres itself and restores the remembered printer. It
 * then sets the start values and reads the configuration file named on the command line, or the
 * default file. When the settings dialog is set, it receives each setting as the file is read and
 * names the file to read after it closes. Printing reads the layout file into LayoutRegels, checks
 * the address file and hands both, with the settings, to printLabelSheets, keeping the scale it
 * returns.
 */
#include "labels/Hoofd.h"

#include "labels/Instel.h"
#include "labels/LabelPrinting.h"
#include "platform/files/FileNameText.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFiles.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/Placement.h"
#include "platform/gui/WindowRole.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterChoice.h"
#include "platform/print/PrinterError.h"
#include "platform/settings/RegistryKey.h"
#include "platform/text/Cp1252.h"
#include "ui_Hoofd.h"

#include <QShowEvent>

namespace labels {

TfmHoofd::TfmHoofd(platform::Printer& printer, QWidget* parent)
    : QWidget(parent)
    , printer_(printer)
    , ui(std::make_unique<Ui::TfmHoofd>())
{
    platform::reportAsWindow(*this);
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Welmor Etiketten printer    Versie 1.02"));

    // This throws before printerChoice_ exists and before any button is connected, so no window is
    // left half built.
    if (printer_.printers().empty())
        throw platform::PrinterError("There is no default printer currently selected");
    printerChoice_ = std::make_unique<platform::PrinterChoice>(*ui->cbPrinters, printer_, kPrinterSettingsKey);

    // activated: only a pick by the user, not an index set in code.
    connect(ui->cbPrinters, &QComboBox::activated, this, &TfmHoofd::cbPrintersChange);
    connect(ui->bbAfdrukken, &QPushButton::clicked, this, &TfmHoofd::bbAfdrukkenClick);
    connect(ui->bbInstellingen, &QPushButton::clicked, this, &TfmHoofd::bbInstellingenClick);
}

TfmHoofd::~TfmHoofd() = default;

void TfmHoofd::showEvent(QShowEvent* event)
{
    // A show that comes from the window system rather than from the program, such as restoring a
    // minimised window, neither centres the window nor reads the configuration again.
    if (event->spontaneous()) {
        QWidget::showEvent(event);
        return;
    }
    platform::centreOnScreen(*this);
    QWidget::showEvent(event);
    // An error while reading the configuration is shown, and the window is shown all the same.
    try {
        FormShow();
    } catch (const std::exception& error) {
        platform::Application::showException(error);
    }
}

void TfmHoofd::FormShow()
{
    LeesPrinterIndex();
    // The start values are set before the file is read, so the file's values are laid over them.
    ZetStandaardWaarden();
    // An empty command line gives the default file; a text such as "x.cfg" is taken as the path
    // itself.
    InstellingenBestand = Opdrachtregel.empty() ? kDefaultConfigurationFile : Opdrachtregel;
    LeesInstellingen(InstellingenBestand);
}

void TfmHoofd::LeesPrinterIndex()
{
    int index = printer_.printerIndex();
    // A stored index replaces the printer's own; with none stored, the printer's current index is
    // checked and kept.
    if (const auto stored = platform::RegistryKey(kPrinterSettingsKey).readInteger("PrinterIndex"))
        index = *stored;
    // A printer removed since leaves an index past the end: it is ignored without a word.
    if (index < -1 || index >= ui->cbPrinters->count())
        return;
    // An index of -1 passes the check: it clears the list's selection and is handed to the printer
    // as it is.
    ui->cbPrinters->setCurrentIndex(index);
    printer_.setPrinterIndex(index);
}

void TfmHoofd::ZetStandaardWaarden()
{
    labels::ZetStandaardWaarden(instellingen);
}

void TfmHoofd::LeesInstellingen(const std::string& path)
{
    // With the file missing, the settings and the dialog's file field keep what they held.
    if (!platform::fileExists(path)) {
        platform::showMessage(QStringLiteral("Bestand %1 niet gevonden!").arg(platform::shownFileName(path)));
        return;
    }
    // The dialog may not be set yet; the settings are read all the same and only its controls stay
    // unfilled.
    if (fmInstellingen != nullptr)
        fmInstellingen->setConfigurationFile(path);
    InstellingRegels.clear();
    InstellingRegels = platform::readStringList(platform::filePath(path));
    applyConfiguration(InstellingRegels, instellingen, [this](Setting setting, const std::string& value) {
        if (fmInstellingen != nullptr)
            fmInstellingen->showSetting(setting, value);
    });
}

void TfmHoofd::DrukEtikettenAf()
{
    // The configuration's names are Windows-1252 text; the disk's are in the system's encoding.
    const std::string layoutFile = platform::fileNameFromText(instellingen.LayoutBestand);
    if (platform::fileExists(layoutFile)) {
        LayoutRegels = platform::readStringList(platform::filePath(layoutFile));
    } else {
        // Yes prints with the layout of an earlier print, or none at all.
        const auto answer = platform::messageBox(
            this, QStringLiteral("Layoutbestand %1 niet gevonden!\r\rDoorgaan?").arg(platform::shownFileName(layoutFile)),
            QStringLiteral("Bestand niet gevonden"), platform::MessageIcon::None, platform::MessageButtons::YesNo);
        if (answer != platform::MessageResult::Yes)
            return;
    }
    const std::string addressFile = platform::fileNameFromText(instellingen.AdressenBestand);
    // A missing address file stops here, before the printer is touched.
    if (!platform::fileExists(addressFile)) {
        platform::showMessage(QStringLiteral("Adressenbestand %1 niet gevonden").arg(platform::shownFileName(addressFile)));
        return;
    }
    // The settings and layout go as copies, and errors from printing reach the caller; SchaalX and
    // SchaalY change only when the print returns normally.
    const LabelScale scale = printLabelSheets(printer_, instellingen, LayoutRegels, platform::filePath(addressFile));
    SchaalX = scale.SchaalX;
    SchaalY = scale.SchaalY;
}

void TfmHoofd::HerstelWerkmap() const
{
    StartMap.restore();
}

void TfmHoofd::cbPrintersChange()
{
    printerChoice_->takeSelected();
}

void TfmHoofd::bbAfdrukkenClick()
{
    DrukEtikettenAf();
}

void TfmHoofd::bbInstellingenClick()
{
    // Without a dialog the button does nothing.
    if (fmInstellingen == nullptr)
        return;
    fmInstellingen->exec();
    // The file the dialog names is read again however the dialog was closed; an empty name ends in
    // the "not found" message.
    InstellingenBestand = fmInstellingen->configurationFile();
    LeesInstellingen(InstellingenBestand);
}

} // namespace labels
