#pragma once
// Reading and writing whole files as bytes, and finding the source tree's test data.

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, std::string_view bytes);

// The source tree and the build tree this build was configured with; the variables
// WELMOR_SOURCE_DIR and WELMOR_BUILD_DIR override them.
std::filesystem::path sourceDir();
std::filesystem::path buildDir();
// tests/fixtures/<relative>
std::filesystem::path fixture(const std::string& relative);

} // namespace testing_support
