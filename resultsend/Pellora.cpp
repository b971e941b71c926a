/*
 * The members are built in the order they are declared, so the secret store exists before the
 * window that keeps a reference to it.
 */
#include "resultsend/Pellora.h"

namespace resultsend {

Pellora::Pellora() : Pellora(platform::crypto::SecretStore::userKeyFile("Pellora"), kWatchdogInterval) {}

Pellora::Pellora(std::filesystem::path keyFile, std::chrono::milliseconds watchdogInterval)
    : secretStore(std::move(keyFile))
    , fmHoofd(secretStore, watchdogInterval)
{
}

} // namespace resultsend
