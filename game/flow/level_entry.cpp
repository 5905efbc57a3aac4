#include "game/flow/level_entry.h"

#include "game/base/game_state_mgr.h"
#include "game/base/send.h"
#include "game/level/model/room_mgr.h"
#include "game/flow/open_level.h"
#include "game/level/scene/room_view_mgr.h"

namespace kerbside {

void EnterLevel(int level, int subLevel) {
    if (RoomViewMgr::Instance().currentRoomView) Send::SendMsg(SendType::RoomViewClear);
    // As "try again" does: through the loading state into the battle.
    GameStateMgr& states = GameStateMgr::Instance();
    if (states.curState != GameState::Loading) states.SwitchState(GameState::Loading);
    OpenLevel(level > 0 ? level : RoomMgr::Instance().Data.Level(), subLevel > 1 ? subLevel : 1);
}

}  // namespace kerbside
