#pragma once
// The root of the running game: the one scene object "Launch". Its five hooks are the engine's
// calls into the game:
//   created      (Awake)              fixes the culture, keeps the screen awake, attaches the
//                                     routine host and the sound manager
//   first frame  (Start)              the state goes to Loading, the tables load, every manager
//                                     starts in its fixed order, the state goes to Main
//   every frame  (Update)             the level's timers, then the view managers and the clocks
//   quit         (OnApplicationQuit)  the preference store is flushed
//   focus        (OnApplicationFocus) losing focus flushes the store; gaining it does nothing
// The manager order matters: the content key is put together piece by piece along it.
#include "game/base/singleton.h"

namespace kerbside {

class Launch : public SingletonComponent<Launch> {
public:
    void Start();
    void Update() override;
    void OnApplicationQuit();
    void OnApplicationFocus(bool hasFocus);

    bool Started() const { return started; }
    // The renderer presents with this swap interval (every frame).
    int VSyncCount() const { return vSyncCount; }

protected:
    void OnSingletonAwake() override;

private:
    void InitClient();
    void InitLogic();
    void InitView();
    void UpdateView();

    bool started = false;
    int vSyncCount = 0;
};

}  // namespace kerbside
