#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace testing_support {

TempDir::TempDir()
    : dir_(QDir::tempPath() + QStringLiteral("/welmor-test-XXXXXX"))
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary directory");
    path_ = std::filesystem::path(dir_.path().toStdString());
}

TempDir::~TempDir()
{
    // QTemporaryDir cannot remove a name that is not UTF-8; std::filesystem takes names as bytes.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

CurrentDirectory::CurrentDirectory(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(directory);
}

CurrentDirectory::~CurrentDirectory()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

} // namespace testing_support
