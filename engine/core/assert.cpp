/*
 * Passes a failed check to the installed handler first; one that throws skips the print and abort,
 * while one that returns still ends in abort.
 */
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
AssertHandler g_handler = nullptr;
}

void SetAssertHandler(AssertHandler handler) {
    g_handler = handler;
}

void AssertFailed(const char* expr, std::string_view message, const char* file, int line) {
    if (g_handler) g_handler(expr, message, file, line);
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %.*s\n", file, line, expr,
                 static_cast<int>(message.size()), message.data());
    std::abort();
}

}  // namespace engine
