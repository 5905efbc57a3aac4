// The command line: the input is the argument list, NUL between arguments; what parses is
// turned into the host's settings.
#include <string>

#include "app/options.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kerbside::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kerbside;
    std::vector<std::string> args;
    for (std::string_view a : fuzz::SplitAtNul(fuzz::AsText(data, size))) args.emplace_back(a);
    std::string error;
    if (std::optional<GameOptions> o = ParseOptions(args, &error)) {
        const HostOptions host = HostOptionsOf(*o);
        // What parsed is within the bounds the game relies on.
        if (o->fixedDt != 0.f && (o->fixedDt < MIN_FIXED_DT || o->fixedDt > MAX_FIXED_DT))
            __builtin_trap();
        if (host.maxFrames > MAX_FRAMES || o->botFirst < 1 || o->botLast < o->botFirst)
            __builtin_trap();
    }
    return 0;
}
