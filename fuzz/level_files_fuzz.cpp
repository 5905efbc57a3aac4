// The level layout and colour readers: the input is a layout file, a NUL, and a colour file.
// Each is read within its bounds; what reads is numbered, written back and read again (the
// designer's export), and the two together are checked as the game checks a level it loads.
#include "fuzz/fuzz_input.h"
#include "game/data/level_check.h"
#include "game/data/ref_json_mgr.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kerbside::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kerbside;
    const std::vector<std::string_view> files = fuzz::SplitAtNul(fuzz::AsText(data, size));
    std::optional<LevelMap> map = RefJsonMgr::Parse<LevelMap>("LevelMap_1_1", files[0]);
    std::optional<LevelColor> color =
        RefJsonMgr::Parse<LevelColor>("LevelColor_1_1", files.size() > 1 ? files[1] : files[0]);
    if (map) {
        (void)NumberBuses(*map);
        LevelMap again;
        std::string error;
        if (!ReadJson(nlohmann::json::parse(WriteJson(*map).dump()), again, error))
            __builtin_trap();
    }
    if (color) (void)WriteJson(*color).dump();
    if (map && color) (void)CheckPlayable(*map, *color);
    return 0;
}
