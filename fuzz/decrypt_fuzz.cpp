// The level-file decryptor: any text as an encrypted content file (Base64 of IV and ciphertext)
// under a fixed content key, and what decrypts read as a colour file.
#include "fuzz/fuzz_input.h"
#include "game/data/ref_json_mgr.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kerbside::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kerbside;
    // The key the seeds of this target were written with (32 bytes of 7).
    static const std::vector<uint8_t> KEY(32, 7);
    std::optional<std::string> plain =
        RefJsonMgr::Decrypt("LevelColor_1_1", fuzz::AsText(data, size), KEY);
    if (plain) (void)RefJsonMgr::Parse<LevelColor>("LevelColor_1_1", *plain);
    return 0;
}
