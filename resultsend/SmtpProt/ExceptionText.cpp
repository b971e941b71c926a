/*
 * Names an exception by its dynamic type, demangled when possible and cut after the last "::", and
 * joins that name to its message.
 */
#include "resultsend/SmtpProt/ExceptionText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace smtp {

std::string exceptionClassName(const std::exception& error)
{
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangler returns malloc'd memory, which std::free releases; it returns null on failure,
    // so the mangled name is kept.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string describeException(const std::exception& error)
{
    return exceptionClassName(error) + ": " + error.what();
}

} // namespace smtp
