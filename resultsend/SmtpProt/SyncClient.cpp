// TSyncSmtpCli: each request run to its end on the calling thread, with a time limit.
#include "resultsend/SmtpProt/SmtpProt.h"

#include "platform/net/AsyncSocket.h"
#include "platform/net/MessagePump.h"

#include <QCoreApplication>
#include <QTimer>

namespace smtp {

TSyncSmtpCli::TSyncSmtpCli() { platform::net::watchApplicationQuit(); }

void TSyncSmtpCli::extendDeadline()
{
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(Timeout);
}

bool TSyncSmtpCli::WaitUntilReady()
{
    extendDeadline();
    // Wakes a wait that no other event would end, once the time limit has passed.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    while (true) {
        if (State() == smtpReady)
            return RequestResult() == 0;
        const auto now = std::chrono::steady_clock::now();
        if (platform::net::applicationQuitRequested() || (Timeout > 0 && now > deadline_)) {
            Abort();
            setErrorMessage("426 Timeout");
            setStatusCode(426);
            return false;
        }
        if (Timeout > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - now).count() + 1;
            wakeUp.start(static_cast<int>(std::min<long long>(left, 24LL * 3600 * 1000)));
        }
        // Blocks until events arrive and handles them all: no polling, no spinning.
        if (MultiThreaded)
            platform::net::TAsyncSocket::ProcessMessages(true);
        else
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool TSyncSmtpCli::Synchronize(void (TCustomSmtpClient::*Proc)())
{
    try {
        (this->*Proc)();
        return WaitUntilReady();
    } catch (const std::exception&) {
        // The failing step has left its texts in ErrorMessage and LastResponse.
        return false;
    }
}

void TSyncSmtpCli::TriggerGetData(int LineNum, char* MsgLine, int MaxLen, bool& More)
{
    TSmtpCli::TriggerGetData(LineNum, MsgLine, MaxLen, More);
    // While a message goes out, the limit runs from the last line handed over.
    if (Timeout > 0)
        extendDeadline();
}

bool TSyncSmtpCli::ConnectSync() { return Synchronize(&TCustomSmtpClient::Connect); }
bool TSyncSmtpCli::HeloSync() { return Synchronize(&TCustomSmtpClient::Helo); }
bool TSyncSmtpCli::EhloSync() { return Synchronize(&TCustomSmtpClient::Ehlo); }
bool TSyncSmtpCli::AuthSync() { return Synchronize(&TCustomSmtpClient::Auth); }
bool TSyncSmtpCli::VrfySync() { return Synchronize(&TCustomSmtpClient::Vrfy); }
bool TSyncSmtpCli::MailFromSync() { return Synchronize(&TCustomSmtpClient::MailFrom); }
bool TSyncSmtpCli::RcptToSync() { return Synchronize(&TCustomSmtpClient::RcptTo); }
bool TSyncSmtpCli::DataSync() { return Synchronize(&TCustomSmtpClient::Data); }
bool TSyncSmtpCli::QuitSync() { return Synchronize(&TCustomSmtpClient::Quit); }
bool TSyncSmtpCli::RsetSync() { return Synchronize(&TCustomSmtpClient::Rset); }
bool TSyncSmtpCli::AbortSync() { return Synchronize(&TCustomSmtpClient::Abort); }
bool TSyncSmtpCli::OpenSync() { return Synchronize(&TCustomSmtpClient::Open); }
bool TSyncSmtpCli::MailSync() { return Synchronize(&TCustomSmtpClient::Mail); }

} // namespace smtp
