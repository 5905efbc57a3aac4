#pragma once
// Programmer errors: a failed check names what to fix. The handler can be replaced (tests turn
// it into a thrown failure); the default prints and aborts. Bad data never goes through here.
#include <string_view>

namespace engine {

using AssertHandler = void (*)(const char* expr, std::string_view message, const char* file,
                               int line);
void SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* expr, std::string_view message, const char* file,
                               int line);

}  // namespace engine

#define ENGINE_ASSERT(expr, message)                                             \
    do {                                                                         \
        if (!(expr)) ::engine::AssertFailed(#expr, message, __FILE__, __LINE__); \
    } while (0)
