#pragma once
// Starts a level: the level model is built by RoomMgr.EnterGame; the scene follows on the message
// the model sends when it is ready.
#include <string>

#include "game/base/game_enums.h"
#include "game/base/singleton.h"

namespace kerbside {

class BattleMgr : public Singleton<BattleMgr> {
public:
    // Hands this manager's piece of the content key to PlayerMgr.
    void Init();
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}
    void StartBattle();

    // The third piece of the content key.
    static const std::string& PART();

    BattleState state = BattleState::Wait;
};

}  // namespace kerbside
