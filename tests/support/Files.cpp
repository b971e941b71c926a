/*
 * Reads and writes whole files in binary mode, throwing std::runtime_error on failure, and finds
 * the source and build directories from the environment or from the directories the build was
 * configured with.
 */
#include "tests/support/Files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& file, std::string_view bytes)
{
    // Missing parent directories are created first, so writing into a new folder works.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream is checked only after the write, so a failed open and a failed write both throw.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

namespace {
// The variable when it is set, else the directory this build was configured with.
std::filesystem::path fromEnvironment(const char* name, const char* configured)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset.
    if (value == nullptr || *value == '\0')
        return configured;
    return value;
}
} // namespace

std::filesystem::path sourceDir() { return fromEnvironment("WELMOR_SOURCE_DIR", WELMOR_DEFAULT_SOURCE_DIR); }
std::filesystem::path buildDir() { return fromEnvironment("WELMOR_BUILD_DIR", WELMOR_DEFAULT_BUILD_DIR); }
std::filesystem::path fixture(const std::string& relative) { return sourceDir() / "tests" / "fixtures" / relative; }

} // namespace testing_support
