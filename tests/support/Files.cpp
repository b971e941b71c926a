#include "tests/support/Files.h"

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
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::filesystem::path sourceDir() { return WELMOR_CONFIGURED_SOURCE_DIR; }
std::filesystem::path buildDir() { return WELMOR_CONFIGURED_BUILD_DIR; }
std::filesystem::path fixture(const std::string& relative) { return sourceDir() / "tests" / "fixtures" / relative; }

} // namespace testing_support
