#pragma once
// The child processes of this test, found by their program name, for a test that must end a
// program that a form under test started and waits for.

#include <sys/types.h>

#include <string_view>
#include <vector>

namespace testing_support {

// The running children of this process whose command name is `name`.
std::vector<pid_t> childProcesses(std::string_view name);

} // namespace testing_support
