#pragma once
// Every error of the piece reads "<file>: <problem>", the file's name (in the system's
// encoding) turned into the Windows-1252 text of every message.

#include "platform/paradox/Table.h"
#include "platform/files/FileNameText.h"

#include <string>
#include <string_view>

namespace platform::paradox {

[[noreturn]] inline void fail(std::string_view file, std::string_view problem)
{
    std::string message = fileNameInMessage(file);
    message.append(": ").append(problem);
    throw ParadoxError(message);
}

} // namespace platform::paradox
