#include "memberlist/PrintSch.h"

#include "memberlist/ListPrinting.h"
#include "memberlist/PrintIns.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFiles.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/ScreenCursor.h"
#include "platform/text/Cp1252.h"
#include "platform/text/LineSplitting.h"
#include "platform/text/StringList.h"
#include "ui_PrintIns.h"
#include "ui_PrintSch.h"

#include <QFileDialog>
#include <QTextBlock>

namespace memberlist {

TfmAfdrukScherm::TfmAfdrukScherm(platform::Printer& printer, TfmPrinterInstellingen& fmPrinterInstellingen,
                                 std::function<void()> herstelWerkmap, QWidget* parent)
    : QDialog(parent)
    , printer_(printer)
    , fmPrinterInstellingen_(fmPrinterInstellingen)
    , herstelWerkmap_(std::move(herstelWerkmap))
    , ui(std::make_unique<Ui::TfmAfdrukScherm>())
{
    ui->setupUi(this);
    setWindowState(Qt::WindowMaximized);
    connect(ui->bbAfdrukken, &QPushButton::clicked, this, &TfmAfdrukScherm::bbAfdrukkenClick);
}

TfmAfdrukScherm::~TfmAfdrukScherm() = default;

void TfmAfdrukScherm::setLines(const std::string& text)
{
    // The control keeps its lines apart with line feeds; CR LF and lone CRs end lines too.
    QString shown = platform::fromCp1252(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ui->RichEdit1->setPlainText(shown);
}

std::vector<std::string> TfmAfdrukScherm::lines() const
{
    // Each block of the document is a line, read as it stands: toPlainText() would turn every
    // non-breaking space of the list into a blank. A line break typed into a line (Shift+Enter,
    // U+2028) ends a line, as the preview shows it.
    QStringList blocks;
    for (QTextBlock block = ui->RichEdit1->document()->begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    QString text = blocks.join(QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // The empty line after a final line break is no line of the list.
    return platform::splitLines(platform::toCp1252(text));
}

void TfmAfdrukScherm::bbAfdrukkenClick()
{
    auto& settings = fmPrinterInstellingen_.controls();
    settings.chkNaarBestand->setVisible(true);
    settings.chkNaarBestand->setChecked(false);
    if (fmPrinterInstellingen_.exec() != QDialog::Accepted)
        return;
    if (settings.chkNaarBestand->isChecked()) {
        BewaarAlsBestand();
        return;
    }
    for (int remaining = copiesRequested(platform::toCp1252(settings.edAantal->text())); remaining > 0; --remaining)
        DrukLijstAf();
}

void TfmAfdrukScherm::DrukLijstAf()
{
    auto& settings = fmPrinterInstellingen_.controls();
    const auto orientation = settings.rgAfdrukstand->itemIndex() == 1 ? platform::Orientation::Landscape
                                                                      : platform::Orientation::Portrait;
    memberlist::DrukLijstAf(printer_, lines(), orientation, platform::toCp1252(settings.edLetterGrootte->text()),
                            EersteRegel);
}

void TfmAfdrukScherm::BewaarAlsBestand()
{
    QFileDialog dialog(this, QStringLiteral("Opslaan naar bestand"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The name gets ".txt" whatever it is, and an existing file is replaced without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst() + QStringLiteral(".txt");

    platform::setScreenCursor(platform::Cursor::Hourglass);
    bool saved = false;
    try {
        // As any file the program writes, the list replaces a file of its name in another case.
        const std::filesystem::path name = platform::withFoundCase(platform::chosenFileName(chosen));
        platform::StringList list;
        for (std::string& line : lines())
            list.add(std::move(line));
        platform::saveStringList(list, name);
        herstelWerkmap_();
        saved = true;
    } catch (const std::exception&) {
        // The user is told below; the file layer's reason adds nothing they can act on.
    }
    platform::setScreenCursor(platform::Cursor::Default);
    platform::showMessage(saved ? QStringLiteral("Opslaan bestand is voltooid")
                                : QStringLiteral("Het bestand kon niet worden opgeslagen!"));
}

} // namespace memberlist
