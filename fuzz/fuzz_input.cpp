#include "fuzz/fuzz_input.h"

#include "engine/core/log.h"

namespace kerbside::fuzz {

void QuietLog() {
    // Above every level: nothing reaches stderr (a line a run is a slow run).
    engine::Log::SetConsoleLevel(
        static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
}

}  // namespace kerbside::fuzz
