/*
 * The member-list program's main window. On a programmatic show it opens the member table in the
 * command-line directory and the association table. Its buttons read the controls into
 * SelectionCriteria and MemberListOptions. They then build either the member list, shown in the
 * preview when one is set, or "Adressen.txt", after which the label printer is started. Both
 * outputs are built into UitvoerRegels, so each overwrites the other.
 */
#include "memberlist/Hoofd.h"

#include "memberlist/AddressFile.h"
#include "memberlist/LabelPrinterLaunch.h"
#include "memberlist/PrintSch.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFiles.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/ScreenCursor.h"
#include "platform/gui/WindowRole.h"
#include "platform/text/Cp1252.h"
#include "ui_Hoofd.h"
#include "ui_PrintSch.h"

#include <QMouseEvent>
#include <QShowEvent>

namespace memberlist {

TfmHoofd::TfmHoofd(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TfmHoofd>())
{
    platform::reportAsWindow(*this);
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Afdrukmenu leden  [Versie 1.07]"));

    // Only a click into the number chooses the association filter; tabbing into it does not.
    ui->edVernr->installEventFilter(this);
    connect(ui->bbSelecteerLeden, &QPushButton::clicked, this, &TfmHoofd::bbSelecteerLedenClick);
    connect(ui->bbSelecteerEtiketten, &QPushButton::clicked, this, &TfmHoofd::bbSelecteerEtikettenClick);
}

TfmHoofd::~TfmHoofd() = default;

void TfmHoofd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show, such as a restore from the taskbar, does not reopen the tables.
    if (event->spontaneous())
        return;
    // An error while opening the tables is shown, and the window is shown all the same.
    try {
        FormShow();
    } catch (const std::exception& error) {
        platform::Application::showException(error);
    }
}

bool TfmHoofd::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the number sets the filter. The event is passed on either way,
    // so the control still handles the click.
    if (watched == ui->edVernr && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            edVernrClick();
    }
    return QWidget::eventFilter(watched, event);
}

void TfmHoofd::FormShow()
{
    // The table is closed before its directory is set, so a second show reopens it from
    // Opdrachtregel.
    Leden.tbLeden.close();
    Leden.tbLeden.setDatabaseName(Opdrachtregel);
    Leden.tbLeden.open();

    Verenigingen.openCreatingWhenMissing();
}

void TfmHoofd::edVernrClick()
{
    // Item 1 of the association choice is "one association"; selectionCriteria reads it back the
    // same way.
    ui->rgVereniging->setItemIndex(1);
}

SelectionCriteria TfmHoofd::selectionCriteria() const
{
    SelectionCriteria criteria;
    criteria.oneAssociation = ui->rgVereniging->itemIndex() == 1;
    criteria.associationNumber = platform::toCp1252(ui->edVernr->text());
    criteria.voorzitter = ui->chkVoorzitter->isChecked();
    criteria.secretaris = ui->chkSecretaris->isChecked();
    criteria.penningmeester = ui->chkPenningmeester->isChecked();
    criteria.vluchtpenningmeester = ui->chkVluchtpenningmeester->isChecked();
    criteria.basislid = ui->chkBasislid->isChecked();
    criteria.donateur = ui->chkDonateur->isChecked();
    criteria.overig = ui->chkOverig->isChecked();
    criteria.gemarkeerd = ui->chkGemarkeerd->isChecked();
    return criteria;
}

MemberListOptions TfmHoofd::memberListOptions() const
{
    MemberListOptions options;
    // The options are kept by item of the column choice, not by column order, because kColumns
    // lists Fax (item 11) before Mobiel (item 10).
    for (int item = 0; item < kColumnCount; ++item)
        options.itemChecked[static_cast<std::size_t>(item)] = ui->clbVelden->checked(item);
    options.splitPerAssociation = ui->chkSplitsPerVereniging->isChecked();
    return options;
}

void TfmHoofd::bbSelecteerLedenClick()
{
    MaakLedenlijst();
}

void TfmHoofd::MaakLedenlijst()
{
    // The hourglass stays on while the preview is open, unless a save there sets it back.
    platform::setScreenCursor(platform::Cursor::Hourglass);
    // On an error the cursor is set back before the error goes on, since the normal reset below
    // would be skipped.
    try {
        buildMemberList(selectionCriteria(), memberListOptions(), Leden, Verenigingen, UitvoerRegels);
    } catch (...) {
        platform::setScreenCursor(platform::Cursor::Default);
        throw;
    }
    // Without a preview the list is only built into UitvoerRegels.
    if (fmAfdrukScherm != nullptr) {
        fmAfdrukScherm->setLines(UitvoerRegels.text());
        fmAfdrukScherm->setWindowTitle(QStringLiteral("Ledenlijst"));
        // The text can be edited only while the preview is open; it is made read-only again once
        // exec returns.
        fmAfdrukScherm->controls().RichEdit1->setReadOnly(false);
        fmAfdrukScherm->exec();
        fmAfdrukScherm->controls().RichEdit1->setReadOnly(true);
    }
    platform::setScreenCursor(platform::Cursor::Default);
}

void TfmHoofd::MaakAdressenBestand()
{
    // The hourglass is reset when this scope ends, also when building or saving throws.
    platform::HourglassCursor busy;
    buildAddressLines(selectionCriteria(), Leden, UitvoerRegels);
    // filePath takes the bare file name, which the header places in the current directory.
    platform::saveStringList(UitvoerRegels, platform::filePath(kAddressFileName));
}

void TfmHoofd::HerstelWerkmap() const
{
    StartMap.restore();
}

void TfmHoofd::bbSelecteerEtikettenClick()
{
    MaakAdressenBestand();
    const QString program = QString::fromLatin1(kLabelPrinterFile);
    // Every outcome of the run is handled here, so no error of startLabelPrinter reaches the
    // caller.
    switch (startLabelPrinter()) {
    case LabelPrinterRun::NotFound:
        platform::showMessage(QStringLiteral("Het programma \"%1\" kon niet worden gevonden").arg(program));
        break;
    case LabelPrinterRun::StartFailed:
        platform::messageBox(nullptr, QStringLiteral("Fout bij opstarten van %1").arg(program),
                             QStringLiteral("PrintFout!"), platform::MessageIcon::Error, platform::MessageButtons::Ok);
        break;
    case LabelPrinterRun::Ended:
        break;
    }
}

} // namespace memberlist
