#pragma once
// What each application state shows: entering a state closes every window group and opens the
// state's windows through the window service; entering Battle first builds the level
// (BattleMgr.StartBattle):
//   Loading   the loading window
//   Main      the home screen and the top bar
//   Battle    the level screen, the level intro and the top bar
//   GameOver  the top bar and the result window
namespace kerbside {

// Makes GameStateMgr run this policy on every switch (Launch does it when it wakes).
void InstallStateWindows();

}  // namespace kerbside
