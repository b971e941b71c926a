#pragma once
// The result sender's objects: the user's secret store, then the main window.

#include "resultsend/Hoofd.h"

#include <chrono>
#include <filesystem>

namespace resultsend {

struct Pellora {
    // The program: the key file in the user's configuration folder, the 40-second watchdog.
    Pellora();
    // For tests: another key file and a shorter watchdog.
    Pellora(std::filesystem::path keyFile, std::chrono::milliseconds watchdogInterval);

    platform::crypto::SecretStore secretStore;
    TfmHoofd fmHoofd;
};

} // namespace resultsend
