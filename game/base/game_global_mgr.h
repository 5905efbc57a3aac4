#pragma once
// Developer switches: none stored, all off in normal play.
//
// GMMode and NoAD exist in development builds only (KERBSIDE_DEV_BUILD, a CMake option on for
// Debug and the sanitizer build, off for Release): in a release build they are constants that are
// always false, so nothing can turn them on and the code behind them is compiled out. The other
// switches serve the developer entry and the level designer, which release builds keep.
#include "game/base/singleton.h"

#ifndef KERBSIDE_DEV_BUILD
#define KERBSIDE_DEV_BUILD 0
#endif

namespace kerbside {

class GameGlobalMgr : public Singleton<GameGlobalMgr> {
public:
#if KERBSIDE_DEV_BUILD
    bool GMMode = false;  // developer mode (top bar button, extra colour checks)
    bool NoAD = false;    // no interstitial or rewarded advert is shown
#else
    static constexpr bool GMMode = false;
    static constexpr bool NoAD = false;
#endif
    static constexpr bool IsDevBuild = KERBSIDE_DEV_BUILD != 0;
    bool NoHintWin = false;         // the level intro window is not opened
    bool LevelBusByPrefab = false;  // buses come from the level's template, not its layout file
    bool IsShen = false;            // read by nothing

    void Init() {}
    void Clear() {}
};

}  // namespace kerbside
