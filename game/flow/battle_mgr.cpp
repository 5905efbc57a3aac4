#include "game/flow/battle_mgr.h"

#include "game/base/content_key.h"
#include "game/base/game_state_mgr.h"
#include "game/base/player_mgr.h"
#include "game/base/tool_mgr.h"
#include "game/level/model/room_mgr.h"

namespace kerbside {

const std::string& BattleMgr::PART() {
    return ContentKey::Piece(2);
}

void BattleMgr::Init() {
    PlayerMgr::Instance().SetPartFull(PART());
    InitMsg();
}

void BattleMgr::InitMsg() {
    Send::RegisterMsg(SendType::LevelRefused, this, &BattleMgr::OnLevelRefused);
}

void BattleMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::LevelRefused, this, &BattleMgr::OnLevelRefused);
}

void BattleMgr::StartBattle() {
    PlayerMgr::Instance().StartBattle();
    RoomMgr::Instance().EnterGame();
    state = RoomMgr::Instance().GetCurRoom() ? BattleState::Game : BattleState::Wait;
}

void BattleMgr::OnLevelRefused(const MsgArgs&) {
    // Refused on entry, no level stands and the battle state sends the game home itself. Refused
    // between sub-levels, the lot still shows the sub-level just won: it is taken down now and
    // the game goes home on the next frame, outside the model's own call.
    if (state != BattleState::Game) return;
    state = BattleState::Wait;
    Send::SendMsg(SendType::RoomViewClear);
    std::weak_ptr<bool> token = alive;
    ToolMgr::Instance().DelayCallBack(
        [token] {
            if (auto a = token.lock(); !a || !*a) return;
            GameStateMgr& states = GameStateMgr::Instance();
            if (states.curState == GameState::Battle) states.SwitchState(GameState::Main);
        },
        0.f);
}

}  // namespace kerbside
