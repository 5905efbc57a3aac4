/*
 * Jumps the game straight into a level: it clears the room on screen, stores the requested level,
 * loads the battle scene and then passes sub-levels one by one until the requested one is reached.
 */
#include "game/bot/level_entry.h"

#include "engine/core/log.h"
#include "game/core/game_state_mgr.h"
#include "game/core/load_scene_mgr.h"
#include "game/core/send.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/room_view_mgr.h"

namespace kerbside {

void EnterLevel(int level, int subLevel) {
    if (RoomViewMgr::Instance().currentRoomView) Send::SendMsg(SendType::RoomViewClear);
    RoomMgr& rooms = RoomMgr::Instance();
    // Zero or a negative level keeps the stored one.
    if (level > 0) rooms.Data.SetLevel(level);
    LoadSceneMgr::Instance().LoadScene("Battle", GameState::Battle, true);
    if (subLevel > 1) engine::Log::InfoF("Kerbside: entering level {} at sub-level {}", rooms.Data.Level(), subLevel);
    // Later sub-levels are reached by passing the earlier ones, as in play.
    for (int s = 1; s < subLevel; ++s)
        if (RoomInfo* info = rooms.GetCurRoom(); info && info->SubLv < info->SubMax) info->GmPassSubLv();
}

}  // namespace kerbside
