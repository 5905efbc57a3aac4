// Test entry: warnings and errors still print, plain log lines stay quiet unless KERBSIDE_LOG=1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const char* verbose = std::getenv("KERBSIDE_LOG");
    engine::Log::SetConsoleLevel(verbose && *verbose == '1' ? engine::LogLevel::Info
                                                            : engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
