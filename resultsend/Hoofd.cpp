#include "resultsend/Hoofd.h"

#include "platform/files/FileNameText.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFiles.h"
#include "platform/gui/Application.h"
#include "platform/gui/FileNameEdit.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/SingleLineEdit.h"
#include "platform/gui/WindowRole.h"
#include "platform/text/ControlCharacters.h"
#include "platform/text/Cp1252.h"
#include "resultsend/FieldCheck.h"
#include "resultsend/Glyphs.h"
#include "resultsend/MailProperties.h"
#include "resultsend/RaceFile.h"
#include "ui_Hoofd.h"

#include <QCloseEvent>
#include <QMouseEvent>

#include <stdexcept>

namespace resultsend {

namespace {

const QString kConnectionFailed =
    QStringLiteral(" Er kon geen verbinding worden gemaakt\r\rControleer uw internetverbinding\r\r"
                   "Controleer SMTP-server en Accountnaam ");
const QString kCloseWithoutSaving =
    QStringLiteral("\r\rWilt u het programma afsluiten zonder de instellingen op te slaan?");

// A field's background in one of the application's colours, in every state of the field.
void setBackground(QWidget* widget, QPalette::ColorRole colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(colour));
    widget->setPalette(palette);
}

} // namespace

TfmHoofd::TfmHoofd(platform::crypto::SecretStore& secrets, std::chrono::milliseconds watchdogInterval,
                   QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TfmHoofd>())
    , secrets_(secrets)
    , watchdogInterval_(watchdogInterval)
{
    platform::reportAsWindow(*this);
    ui->setupUi(this);
    ui->bbVerzenden->setIcon(envelopeGlyph());
    ui->bbSelecteerBestand->setIcon(openFolderGlyph());
    setBackground(ui->edOntvanger, QPalette::Button);
    setBackground(ui->RichEdit1, QPalette::ToolTipBase);
    ui->StatusBar1->setStyleSheet(QStringLiteral("color: black;"));
    for (QLineEdit* entry : {ui->edSMTP, ui->edUserID, ui->edPoort, ui->edWachtwoord, ui->edNaam, ui->edVerzender})
        platform::dropInsertedLineEnds(*entry);

    OpenDialog1.InitialDir = QStringLiteral("a:\\");

    // The client as the window stores it.
    SmtpCli1.Tag = 0;
    SmtpCli1.LocalAddr = "0.0.0.0";
    SmtpCli1.Port = "smtp";
    SmtpCli1.AuthType = smtp::smtpAuthNone;
    SmtpCli1.CharSet = "iso-8859-1";
    SmtpCli1.SetContentType(smtp::smtpPlainText);
    SmtpCli1.OwnHeaders = false;
    SmtpCli1.OnRequestDone = [this](smtp::TCustomSmtpClient&, smtp::TSmtpRequest RqType, std::uint16_t ErrorCode) {
        platform::runHandler([&] { SmtpCli1RequestDone(RqType, ErrorCode); });
    };
    SmtpCli1.OnSessionConnected = [this](smtp::TCustomSmtpClient&, std::uint16_t Error) {
        platform::runHandler([&] { SmtpCli1SessionConnected(Error); });
    };
    SmtpCli1.OnSessionClosed = [this](smtp::TCustomSmtpClient&, std::uint16_t Error) {
        platform::runHandler([&] { SmtpCli1SessionClosed(Error); });
    };

    Timer3.setInterval(watchdogInterval_);
    connect(&Timer1, &QTimer::timeout, this, [this] { platform::runHandler([this] { Timer1Timer(); }); });
    connect(&Timer3, &QTimer::timeout, this, [this] { platform::runHandler([this] { Timer3Timer(); }); });
    connect(ui->bbVerzenden, &QPushButton::clicked, this, [this] { platform::runHandler([this] { bbVerzendenClick(); }); });
    connect(ui->bbSelecteerBestand, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { bbSelecteerBestandClick(); }); });
    connect(ui->chkAuthenticatieVereist, &QCheckBox::clicked, this, &TfmHoofd::chkAuthenticatieVereistClick);
    // A click into the read-only file field opens the dialog too.
    ui->edBestandsnaam->installEventFilter(this);

    setWindowTitle(QStringLiteral("Uitslag verzender  [Versie %1]").arg(QString::fromStdString(Versie)));

    // A settings file that cannot be read is reported, and the window starts without it.
    platform::runHandler([this] { FormCreate(); });
}

TfmHoofd::~TfmHoofd()
{
    // The client goes before the window's controls; what it reports on its way out is not shown.
    SmtpCli1.OnRequestDone = nullptr;
    SmtpCli1.OnSessionConnected = nullptr;
    SmtpCli1.OnSessionClosed = nullptr;
}

// ---- start-up, settings and close ----------------------------------------------------------------

void TfmHoofd::FormCreate()
{
    LeesInstellingen();
    ui->PageControl1->setCurrentWidget(ui->tsGebruiker);
    Verzonden = false;
    ui->edOntvanger->clear();
}

void TfmHoofd::HerstelWerkmap() const { StartMap.restore(); }

ShownEntries TfmHoofd::shownEntries() const
{
    using platform::typedText;
    return {typedText(*ui->edSMTP), typedText(*ui->edUserID), typedText(*ui->edPoort),
            typedText(*ui->edWachtwoord), typedText(*ui->edNaam), typedText(*ui->edVerzender),
            ui->chkAuthenticatieVereist->isChecked()};
}

void TfmHoofd::showSettings(const StoredSettings& stored)
{
    const SenderSettings& s = stored.settings;
    ui->edSMTP->setText(platform::fromCp1252(s.smtpServer));
    ui->edUserID->setText(platform::fromCp1252(s.accountName));
    ui->edNaam->setText(platform::fromCp1252(s.senderName));
    ui->edVerzender->setText(platform::fromCp1252(s.senderAddress));
    ui->edPoort->setText(platform::fromCp1252(s.serverPort));
    ui->chkAuthenticatieVereist->setChecked(s.authenticationRequired);
    ui->edWachtwoord->setText(platform::fromCp1252(s.password));
    unreadablePassword_ = stored.unreadablePassword;
    if (unreadablePassword_)
        ui->edWachtwoord->setPlaceholderText(QStringLiteral("Opgeslagen wachtwoord onleesbaar: opnieuw invullen"));
}

void TfmHoofd::LeesInstellingen()
{
    InstellingRegels.clear();
    HerstelWerkmap();
    if (platform::fileExists(kSettingsFileName)) {
        InstellingRegels = platform::readStringList(platform::filePath(kSettingsFileName));
        const StoredSettings stored = settingsFromLines(InstellingRegels, secrets_);
        showSettings(stored);
        ZetVerificatieVelden();
        // Everything else is read; the user learns why the password is not.
        if (!stored.passwordProblem.empty())
            platform::Application::showException(std::runtime_error(stored.passwordProblem));
        return;
    }
    ZetVerificatieVelden();
}

void TfmHoofd::SchrijfInstellingen()
{
    // Past this point a character that the code page lacks would be saved as "?", and a line end
    // would split its line.
    const ShownEntries entries = shownEntries();
    if (const QString refusal = refusedEntry(entries); !refusal.isEmpty())
        throw platform::EntryRefused(refusal);
    InstellingRegels.clear();
    InstellingRegels = settingsLines(inCodePage(entries), secrets_, unreadablePassword_);
    HerstelWerkmap();
    platform::saveStringList(InstellingRegels, platform::filePath(kSettingsFileName));
}

void TfmHoofd::ZetVerificatieVelden()
{
    const bool login = ui->chkAuthenticatieVereist->isChecked();
    const QPalette::ColorRole colour = login ? QPalette::Base : QPalette::Button;
    for (QLineEdit* field : {ui->edPoort, ui->edWachtwoord}) {
        field->setEnabled(login);
        setBackground(field, colour);
    }
}

void TfmHoofd::chkAuthenticatieVereistClick() { ZetVerificatieVelden(); }

void TfmHoofd::closeEvent(QCloseEvent* event)
{
    try {
        SchrijfInstellingen();
    } catch (const std::exception& error) {
        // Settings that cannot be saved keep the window open for the next close to try again,
        // unless the user chooses to close without them: a folder that stays read-only or a disk
        // that stays full would otherwise keep the window open for good.
        const auto answer = platform::applicationMessageBox(
            platform::Application::exceptionMessage(error) + kCloseWithoutSaving,
            QCoreApplication::applicationName(), platform::MessageIcon::Error, platform::MessageButtons::YesNo);
        if (answer == platform::MessageResult::Yes)
            event->accept();
        else
            event->ignore();
        return;
    }
    if (Verzonden) {
        event->accept();
        return;
    }
    const auto answer = platform::messageBox(
        nullptr, QStringLiteral("U hebt nog geen email verzonden. \r\rWilt u het programma toch afsluiten?"),
        QStringLiteral("Programma afsluiten?"), platform::MessageIcon::Warning, platform::MessageButtons::YesNo);
    if (answer == platform::MessageResult::Yes)
        event->accept();
    else
        event->ignore();
}

// ---- the race file and the field check -----------------------------------------------------------

bool TfmHoofd::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The window becomes the program's active form once: closing one of its own dialogs or
    // coming back from another program activates it again without that.
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        platform::runHandler([this] { FormActivate(); });
    }
    return handled;
}

bool TfmHoofd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->edBestandsnaam && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        platform::runHandler([this] { bbSelecteerBestandClick(); });
    return QWidget::eventFilter(watched, event);
}

void TfmHoofd::FormActivate()
{
    ToonStatus(QStringLiteral("Uitslag verzender, versie %1").arg(QString::fromStdString(Versie)));
    if (Opdrachtregel.empty()) {
        OpenDialog1.InitialDir = QStringLiteral("a:\\");
        return;
    }
    Opdrachtregel = ZonderAanhalingstekens(Opdrachtregel);
    if (!platform::fileExists(Opdrachtregel))
        throw std::runtime_error(raceFileNotFound(Opdrachtregel));
    OpenDialog1.FileName = platform::shownFileName(Opdrachtregel);
    platform::showFileName(*ui->edBestandsnaam, Opdrachtregel);
}

std::string TfmHoofd::ZonderAanhalingstekens(std::string_view text) { return withoutQuotes(text); }

void TfmHoofd::bbSelecteerBestandClick()
{
    if (!OpenDialog1.Execute(this))
        return;
    platform::showFileName(*ui->edBestandsnaam, platform::chosenFileName(OpenDialog1.FileName).string());
    // The rule counts characters as the code page does: one byte each.
    if (isRaceFileName(platform::toCp1252(OpenDialog1.FileName)))
        return;
    platform::showMessage(QStringLiteral("Dit is geen geldig bestand voor verzending"));
    ui->edBestandsnaam->clear();
}

std::string TfmHoofd::raceFileName() const { return platform::fileNameIn(*ui->edBestandsnaam); }

bool TfmHoofd::ControleerVelden()
{
    const ShownEntries shown = shownEntries();
    const SenderSettings entries = inCodePage(shown);
    const std::string list = missingFieldsList(entries, platform::toCp1252(ui->edBestandsnaam->text()));
    if (!list.empty()) {
        platform::messageBox(nullptr, platform::fromCp1252(missingFieldsMessage(list)),
                             platform::fromCp1252(kMissingFieldsTitle), platform::MessageIcon::Error,
                             platform::MessageButtons::Ok);
        return false;
    }
    if (const QString refusal = refusedEntry(shown); !refusal.isEmpty()) {
        platform::messageBox(nullptr, refusal, platform::fromCp1252(kInvalidCharacterTitle),
                             platform::MessageIcon::Error, platform::MessageButtons::Ok);
        return false;
    }
    checkedSend_ = CheckedSend{entries, raceFileName()};
    return true;
}

// ---- the send ----------------------------------------------------------------------------------

void TfmHoofd::ToonStatus(const QString& text)
{
    ui->StatusBar1->showMessage(text);
    ui->StatusBar1->repaint();
    emit statusTextShown(text);
}

void TfmHoofd::bbVerzendenClick()
{
    if (!ControleerVelden())
        return;
    // A file that cannot be read is named now, before the server hears of anything; the
    // attachment looks again when its part is due, for a file that changes in between.
    checkRaceFile(checkedSend_->raceFile);
    MaakVerbinding();
}

void TfmHoofd::MaakVerbinding()
{
    ToonStatus(QStringLiteral("Maken verbinding met SMTP-host..."));
    Timer3.start(watchdogInterval_);
    setConnectionProperties(SmtpCli1, checkedSend_.value().entries);
    SmtpCli1.Open();
}

void TfmHoofd::SmtpCli1RequestDone(smtp::TSmtpRequest RqType, std::uint16_t ErrorCode)
{
    switch (RqType) {
    case smtp::smtpOpen:
        // A failed open goes on to the mail request as well, which then reports the connection.
        Timer3.stop();
        ToonStatus(QStringLiteral("Open verbinding"));
        Timer1.start(kMailDelay);
        break;
    case smtp::smtpMail:
        Timer3.stop();
        if (ErrorCode == 0) {
            ToonStatus(QStringLiteral("Bericht verzonden"));
            platform::showMessage(QStringLiteral("Het bericht is verzonden"));
            Verzonden = true;
        }
        SmtpCli1.Quit();
        break;
    default:
        break;
    }
}

void TfmHoofd::Timer1Timer()
{
    Timer1.stop();
    VerzendBericht();
}

void TfmHoofd::VerzendBericht()
{
    setMessageProperties(SmtpCli1, checkedSend_.value().entries, checkedSend_.value().raceFile, Versie);
    try {
        Timer3.start(watchdogInterval_);
        SmtpCli1.Mail();
    } catch (const std::exception&) {
        // Whatever kept the mail from starting, the user is told to look at the connection.
        throw std::runtime_error(platform::toCp1252(kConnectionFailed));
    }
}

void TfmHoofd::SmtpCli1SessionConnected(std::uint16_t) { ToonStatus(QStringLiteral("Verbonden")); }

void TfmHoofd::SmtpCli1SessionClosed(std::uint16_t) { ToonStatus(QStringLiteral("Verbinding verbroken")); }

void TfmHoofd::Timer3Timer()
{
    Timer3.stop();
    SmtpCli1.Abort();
    ToonStatus(QStringLiteral("Verbinding mislukt"));
}

} // namespace resultsend
