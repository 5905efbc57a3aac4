/*
 * Enters a level through the Battle state and then passes sub-levels until the wanted one is in
 * play. The level is stored first, because entering Battle builds the room and its scene from it;
 * both are then checked before any sub-level is passed.
 */
#include "game/flow/open_level.h"

#include "engine/core/log.h"
#include "game/base/game_global_mgr.h"
#include "game/base/game_state_mgr.h"
#include "game/level/model/room_mgr.h"
#include "game/level/scene/room_view.h"
#include "game/level/scene/room_view_mgr.h"

namespace kerbside {

bool OpenLevel(int level, int subLevel) {
    if (level < 1 || subLevel < 1) {
        engine::Log::ErrorF("OpenLevel: there is no level {}:{}", level, subLevel);
        return false;
    }
    RoomMgr& rooms = RoomMgr::Instance();
    rooms.Data.SetLevel(level);
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    RoomInfo* room = rooms.GetCurRoom();
    if (!room) return false;  // refused: the model said why
    if (!RoomViewMgr::Instance().currentRoomView) {
        engine::Log::ErrorF("OpenLevel: level {} has no scene", level);
        return false;
    }
    if (subLevel > room->SubMax) {
        engine::Log::ErrorF("OpenLevel: level {} has {} sub-levels; playing the last", level,
                            room->SubMax);
        subLevel = room->SubMax;
    }
    // Earlier sub-levels are passed without the slide and the intro window.
    GameGlobalMgr& flags = GameGlobalMgr::Instance();
    // Kept so that it can be put back after the loop: a caller that had the hint window off
    // already still has it off.
    const bool noHint = flags.NoHintWin;
    flags.NoHintWin = true;
    while (room->SubLv < subLevel && !room->Refused()) room->SubLevelPass();
    flags.NoHintWin = noHint;
    engine::Log::InfoF("OpenLevel: level {} sub-level {} on the lot", level, room->SubLv);
    return RoomViewMgr::Instance().currentRoomView != nullptr;
}

}  // namespace kerbside
