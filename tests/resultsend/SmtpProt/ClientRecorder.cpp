/*
 * Hooks the client callbacks a test cares about and stores what each reports, so a test can run
 * the event loop until a given number of completions has come and then compare plain lists. The
 * constructor replaces the client's handlers with lambdas that capture this, so the recorder must
 * outlive every event the client can still deliver.
 */
#include "ClientRecorder.h"

#include "tests/support/EventLoop.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const RequestDone& done)
{
    // The request type is printed as its integer value, so a gtest failure shows which RequestDone
    // differed.
    return out << "{type " << static_cast<int>(done.type) << ", code " << done.code << "}";
}

ClientRecorder::ClientRecorder(smtp::TCustomSmtpClient& client)
{
    client.OnRequestDone = [this](smtp::TCustomSmtpClient&, smtp::TSmtpRequest type, std::uint16_t code) {
        // Each completion also goes into events, which lets tests check the order of connected,
        // done and closed.
        done.push_back({type, code});
        events.push_back("done " + std::to_string(code));
    };
    client.OnCommand = [this](smtp::TCustomSmtpClient&, const std::string& line) { commands.push_back(line); };
    client.OnDisplay = [this](smtp::TCustomSmtpClient&, const std::string& line) { display.push_back(line); };
    client.OnResponse = [this](smtp::TCustomSmtpClient&, const std::string& line) { responses.push_back(line); };
    client.OnSessionConnected = [this](smtp::TCustomSmtpClient&, std::uint16_t e) { events.push_back("connected " + std::to_string(e)); };
    client.OnSessionClosed = [this](smtp::TCustomSmtpClient&, std::uint16_t e) { events.push_back("closed " + std::to_string(e)); };
    client.OnStateChange = [this](smtp::TCustomSmtpClient&) { ++stateChanges; };
}

bool ClientRecorder::waitForDone(std::size_t count, int milliseconds)
{
    // Counts all completions since the recorder was made, not new ones, so callers pass a running
    // total, for example 2 after a second request.
    return waitUntil([&] { return done.size() >= count; }, milliseconds);
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return testing_support::waitUntil(condition, milliseconds);
}
