#pragma once
// Every error of the piece reads "<file>: <problem>".

#include "platform/paradox/Table.h"

#include <string>
#include <string_view>

namespace platform::paradox {

[[noreturn]] inline void fail(std::string_view file, std::string_view problem)
{
    std::string message;
    message.reserve(file.size() + 2 + problem.size());
    message.append(file).append(": ").append(problem);
    throw ParadoxError(message);
}

} // namespace platform::paradox
