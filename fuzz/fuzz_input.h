#pragma once
// What every fuzz target shares: the entry points libFuzzer calls, and the input as text.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace kerbside::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The pieces of the input between NUL bytes (several files or arguments in one input).
inline std::vector<std::string_view> SplitAtNul(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\0') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

// The game's log lines are not wanted on the console while fuzzing (they are counted still).
void QuietLog();

}  // namespace kerbside::fuzz
