/*
 * Demangles a type's runtime name and keeps what follows the last "::".
 */
#include "game/base/singleton.h"

#include <cxxabi.h>

#include <cstdlib>

namespace kerbside {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler's buffer comes from malloc; name already holds its own copy.
    std::free(demangled);
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace kerbside
