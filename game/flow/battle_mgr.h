#pragma once
// Starts a level: the level model is built by RoomMgr.EnterGame; the scene follows on the message
// the model sends when it is ready.
#include <memory>
#include <string>

#include "game/base/game_enums.h"
#include "game/base/send.h"
#include "game/base/singleton.h"

namespace kerbside {

class BattleMgr : public Singleton<BattleMgr> {
public:
    // Hands this manager's piece of the content key to PlayerMgr.
    // Listens for a refused level (LevelRefused) from then on.
    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();
    // Builds the level model; `state` is Game when a level stands, Wait when it was refused.
    void StartBattle();

    // The third piece of the content key.
    static const std::string& PART();

    BattleState state = BattleState::Wait;

private:
    void OnLevelRefused(const MsgArgs& a);
    // Delayed steps hold this weakly: a manager that has gone (tests replace it) is never touched.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace kerbside
