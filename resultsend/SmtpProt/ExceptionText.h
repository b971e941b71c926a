#pragma once
// How the client names an exception in its own "500 ..." texts: the class name and the message.

#include <exception>
#include <string>

namespace smtp {

// The exception's class name without namespaces, e.g. "SocketError".
std::string exceptionClassName(const std::exception& error);
// "<class name>: <message>"
std::string describeException(const std::exception& error);

} // namespace smtp
