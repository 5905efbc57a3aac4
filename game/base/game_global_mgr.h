#pragma once
// Developer switches: none stored, all off in normal play.
#include "game/base/singleton.h"

namespace kerbside {

class GameGlobalMgr : public Singleton<GameGlobalMgr> {
public:
    bool GMMode = false;            // developer mode (top bar button, extra colour checks)
    bool NoHintWin = false;         // the level intro window is not opened
    bool NoAD = false;              // no interstitial or rewarded advert is shown
    bool LevelBusByPrefab = false;  // buses come from the level's template, not its layout file
    bool IsShen = false;            // read by nothing

    void Init() {}
    void Clear() {}
};

}  // namespace kerbside
