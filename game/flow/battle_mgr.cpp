#include "game/flow/battle_mgr.h"

#include "game/base/content_key.h"
#include "game/base/player_mgr.h"
#include "game/level/model/room_mgr.h"

namespace kerbside {

const std::string& BattleMgr::PART() {
    return ContentKey::Piece(2);
}

void BattleMgr::Init() {
    PlayerMgr::Instance().SetPartFull(PART());
}

void BattleMgr::StartBattle() {
    PlayerMgr::Instance().StartBattle();
    RoomMgr::Instance().EnterGame();
    state = BattleState::Game;
}

}  // namespace kerbside
