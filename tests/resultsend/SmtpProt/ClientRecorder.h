#pragma once
// Records what an SMTP client reports, for the tests to wait for and check.

#include "resultsend/SmtpProt/SmtpProt.h"

#include <string>
#include <vector>

struct RequestDone {
    smtp::TSmtpRequest type;
    std::uint16_t code;
    bool operator==(const RequestDone&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RequestDone& done);

class ClientRecorder {
public:
    explicit ClientRecorder(smtp::TCustomSmtpClient& client);

    std::vector<RequestDone> done;
    std::vector<std::string> commands;    // OnCommand
    std::vector<std::string> display;     // OnDisplay
    std::vector<std::string> responses;   // OnResponse
    std::vector<std::string> events;      // connected, closed, done, in order
    int stateChanges = 0;

    // Processes events until `count` completions have come; false after the time limit.
    bool waitForDone(std::size_t count = 1, int milliseconds = 10000);
};

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000);
