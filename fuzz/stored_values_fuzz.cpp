// Stored lists and values: the input puts values of any kind under the game's keys (each piece
// between NULs: a key byte, a kind byte, then the value), and every key is then read the way its
// owner reads it, the level progress through RoomData itself.
#include <cstring>

#include "engine/store/pref_store.h"
#include "fuzz/fuzz_input.h"
#include "game/data/local_save.h"
#include "game/level/model/level_item.h"
#include "game/level/model/room_data.h"

namespace {

// A record of the purchase ledger's shape: text, two 64-bit stamps, two ints.
struct LedgerRecord {
    std::string IapID;
    int64_t LimitStart = 0;
    int64_t BuyTime = 0;
    int BuyNum = 0;
    int Version = 0;
};
KERBSIDE_SAVE_RECORD(LedgerRecord, IapID, LimitStart, BuyTime, BuyNum, Version)

void ReadAs(const kerbside::SaveKeyInfo& info, const std::string& key) {
    using namespace kerbside;
    switch (info.kind) {
        case SaveKind::Int:
        case SaveKind::Bool:
            (void)LocalSave::GetIntIn(key, 0, 0, limits::MAX_COUNT);
            (void)LocalSave::GetBool(key, true);
            break;
        case SaveKind::Text:
            (void)LocalSave::GetString(key, "None");
            break;
        case SaveKind::Long:
            (void)LocalSave::GetLongIn(key, 0, 0, INT64_MAX);
            break;
        case SaveKind::Date:
            (void)LocalSave::GetDate(key, DateTime::Today());
            break;
        case SaveKind::IntList:
            (void)LocalSave::GetList<int>(key);
            break;
        case SaveKind::TextList:
            LocalSave::SetList(key, LocalSave::GetList<std::string>(key));
            break;
        case SaveKind::RecordList:
            (void)LocalSave::GetList<LevelItem>(key);
            (void)LocalSave::GetList<LedgerRecord>(key);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kerbside::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kerbside;
    engine::SetPrefs(engine::PrefStore::OpenInMemory());
    const std::vector<SaveKeyInfo>& keys = SaveKeyInventory();
    auto keyOf = [&](const SaveKeyInfo& info) {
        std::string key(info.key);
        if (key.find("{0}") != std::string::npos) key.replace(key.find("{0}"), 3, "1");
        return key;
    };
    for (std::string_view piece : fuzz::SplitAtNul(fuzz::AsText(data, size))) {
        if (piece.size() < 2) continue;
        const std::string key = keyOf(keys[static_cast<uint8_t>(piece[0]) % keys.size()]);
        const std::string_view value = piece.substr(2);
        switch (static_cast<uint8_t>(piece[1]) % 3) {
            case 0: {
                int32_t n = 0;
                std::memcpy(&n, value.data(), std::min(value.size(), sizeof n));
                engine::Prefs().SetInt(key, n);
                break;
            }
            case 1: {
                float f = 0.f;
                std::memcpy(&f, value.data(), std::min(value.size(), sizeof f));
                engine::Prefs().SetFloat(key, f);
                break;
            }
            default:
                engine::Prefs().SetString(key, value);
                break;
        }
    }
    for (const SaveKeyInfo& info : keys) ReadAs(info, keyOf(info));
    RoomData progress;
    (void)progress.Level();
    return 0;
}
