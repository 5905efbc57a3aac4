// The room manager's developer tools: the automatic play-through that writes or checks every
// level's files, filling the endless pool's used list, and the report of colour stages per
// sub-level. None of them runs in normal play.
#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/base/game_global_mgr.h"
#include "game/base/tool_mgr.h"
#include "game/data/ref_data_mgr.h"
#include "game/data/ref_json_mgr.h"
#include "game/data/ref_level.h"
#include "game/level/model/room_mgr.h"

namespace kerbside {

// Both flags are set before EnterGame, since the steps that follow read them: createConfig decides
// whether a step exports the layout, and NoHintWin holds back the intro window.
void RoomMgr::GMConfigAuto(bool isCheck) {
    GameGlobalMgr& global = GameGlobalMgr::Instance();
    global.NoHintWin = true;
    createConfig = !isCheck;
#if KERBSIDE_DEV_BUILD
    if (isCheck) global.GMMode = true;
#endif
    Data.SetLevelPass(2);
    EnterGame();
    GMDelayCallPass();
}

void RoomMgr::GMEnterGame() {
    EnterGame();
    GMDelayCallPass();
}

// Schedules one step of the play-through, a second from now. The step either passes a sub-level or
// goes on to the next level, and both ways schedule the next step, so the chain runs itself.
void RoomMgr::GMDelayCallPass() {
    std::weak_ptr<bool> token = alive;
    ToolMgr::Instance().DelayCallBack(
        [this, token] {
            // The token is tested first: curRoomInfo is reached through `this`, which may no
            // longer exist when the call comes.
            if (token.expired() || !curRoomInfo) return;
            // Exports before passing, while the sub-level is still the current one.
            if (createConfig && createConfigHook) createConfigHook();
            const RefLevel* row = RefLevel::GetRef(curRoomInfo->Level);
            const int lastSub = row ? row->subNum : curRoomInfo->SubMax;
            // With subNum 3, sub-levels 1 and 2 are passed here and 3 goes on to the level's end.
            // GMPassSub schedules the next step itself, so the return keeps a second chain from
            // starting.
            if (curRoomInfo->SubLv < lastSub) {
                GMPassSub();
                return;
            }
            Send::SendMsg(SendType::RoomViewClear);
            Data.LevelPass();
            // The chain stops at the first stored level that has no row in the table.
            if (RefLevel::cacheMap.Contains(Data.Level())) {
                EnterGame();
                GMDelayCallPass();
            }
        },
        1.f);
}

void RoomMgr::GMPassSub() {
    if (curRoomInfo) curRoomInfo->GmPassSubLv();
    GMDelayCallPass();
}

void RoomMgr::GMAddLoopLevel() {
    std::vector<LevelItem> used;
    for (int i = 0; i < 2 * (MaxLv - RANDOM_START_LV); ++i)
        for (int s = 1; s <= RoomInfo::RANDOM_SUBLV_MAX; ++s)
            used.push_back({RANDOM_START_LV + i, s});
    // Counted before the move, which leaves `used` with unspecified contents.
    const size_t count = used.size();
    Data.SetRandomUseLv(std::move(used));
    engine::Log::InfoF("{0} -- {1}", count, 3 * MaxLv - 135);
}

void RoomMgr::GMLevelRoundColorCount() {
    // Run from the developer panel, possibly before start-up read the tables.
    if (RefLevel::cacheMap.Empty()) RefDataMgr::Instance().InitBasic();
    for (const auto& [level, row] : RefLevel::cacheMap)
        for (int sub = 1; sub <= row.subNum; ++sub) {
            // A sub-level without a colour record is logged and skipped, and the report goes on.
            if (std::optional<LevelColor> color = RefLevelColor::LoaderLevel(level, sub))
                ToolMgr::WriteLog("colorCount.txt",
                                  fmt::format("{0},{1},{2}", level, sub, color->ColorStage.size()));
            else
                engine::Log::InfoF("关卡{0}-{1}无配置", level, sub);
        }
}

}  // namespace kerbside
