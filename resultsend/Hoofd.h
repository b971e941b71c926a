#pragma once
// The main window of the result sender: the user's server, account and sender details on the
// first tab (kept in "Pellora.cfg" in the start directory), the race file on the second, and the
// send itself: an SMTP session driven from the event loop, with a 100 ms step between the open
// and the mail request and a watchdog that aborts a request that takes too long.

#include "platform/crypto/SecretStore.h"
#include "platform/files/StartDirectory.h"
#include "platform/text/StringList.h"
#include "resultsend/FieldCheck.h"
#include "resultsend/OpenDialog.h"
#include "resultsend/SenderSettings.h"
#include "resultsend/SmtpProt/SmtpProt.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Ui {
class TfmHoofd;
}

namespace resultsend {

// How long the open request and the mail request may take before the watchdog aborts them.
inline constexpr std::chrono::milliseconds kWatchdogInterval{40000};
// The step between the completion of the open request and the start of the mail request.
inline constexpr std::chrono::milliseconds kMailDelay{100};

class TfmHoofd : public QWidget {
    Q_OBJECT
public:
    // `secrets` protects the password line of the settings file. `watchdogInterval` is there for
    // the tests, which cannot wait 40 seconds; the program keeps the default.
    explicit TfmHoofd(platform::crypto::SecretStore& secrets,
                      std::chrono::milliseconds watchdogInterval = kWatchdogInterval, QWidget* parent = nullptr);
    ~TfmHoofd() override;

    // The version text: part of the caption and of the mail's text.
    const std::string Versie = "3.01";
    // The directory (and drive) that was current when the window was created; the settings file
    // is read and written there.
    const platform::StartDirectory StartMap;
    // A mail has been reported sent; from then on a close asks nothing.
    bool Verzonden = false;
    // The lines of the settings file while it is read or written.
    platform::StringList InstellingRegels;
    // The command-line text: the race file to preselect, perhaps in double quotes.
    std::string Opdrachtregel;

    smtp::TSmtpCli SmtpCli1;
    OpenDialog OpenDialog1;
    QTimer Timer1;   // the step from the open request to the mail request
    QTimer Timer3;   // the watchdog

    Ui::TfmHoofd& controls() { return *ui; }

    // The entries of the first tab as the fields hold them, composed as typed.
    ShownEntries shownEntries() const;

    void LeesInstellingen();
    // Raises platform::FileError when the file cannot be written, SecretStoreError when the
    // password cannot be protected and platform::EntryRefused (a std::invalid_argument) when an
    // entry holds a control character or a character that Windows-1252 lacks; nothing is
    // written then.
    void SchrijfInstellingen();
    void HerstelWerkmap() const;
    void ZetVerificatieVelden();
    static std::string ZonderAanhalingstekens(std::string_view text);
    // True when every required field is filled and no entry holds a control character or a
    // character that Windows-1252 lacks; otherwise shows the list of empty fields, or names the
    // first entry with such a character. What it passed is what MaakVerbinding and
    // VerzendBericht then use (checkedSend()), whatever the fields hold by then.
    bool ControleerVelden();
    void MaakVerbinding();
    void VerzendBericht();

    // The entries and the race file that the last passed check took, in Windows-1252 and in the
    // system's encoding.
    struct CheckedSend {
        SenderSettings entries;
        std::string raceFile;
    };
    const std::optional<CheckedSend>& checkedSend() const { return checkedSend_; }

    // Shows `text` in the status bar at once, before the caller goes on.
    void ToonStatus(const QString& text);

signals:
    // Each status text as it is shown.
    void statusTextShown(const QString& text);

public slots:
    void FormCreate();
    void FormActivate();
    void chkAuthenticatieVereistClick();
    void bbSelecteerBestandClick();
    void bbVerzendenClick();
    void Timer1Timer();
    void Timer3Timer();

public:
    void SmtpCli1RequestDone(smtp::TSmtpRequest RqType, std::uint16_t ErrorCode);
    void SmtpCli1SessionConnected(std::uint16_t Error);
    void SmtpCli1SessionClosed(std::uint16_t Error);

protected:
    bool event(QEvent* event) override;
    // FormClose: saves the settings at every close request, then asks while nothing was sent.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSettings(const StoredSettings& stored);
    // The race file that edBestandsnaam shows, in the system's encoding.
    std::string raceFileName() const;

    std::unique_ptr<Ui::TfmHoofd> ui;
    platform::crypto::SecretStore& secrets_;
    std::chrono::milliseconds watchdogInterval_;
    // A protected password line that could not be read at the start, kept so that a save
    // without a new password does not lose it.
    std::optional<std::string> unreadablePassword_;
    std::optional<CheckedSend> checkedSend_;
    bool activated_ = false;
};

} // namespace resultsend
