#pragma once
// What the level's rules and its scene ask of the interface, answered here. The level model and
// the 3D scene lie below the windows and never call them; they send ShowTip, WarningShow,
// ShowFailWindow, CloseFailWindow, ShowShopUnlock, CloseShopUnlock, ShowLevelIntro and the
// tutorial's OpenHandGuide and CloseGuide, and the presenter turns each into the window that shows
// it. It listens from the moment the interface is
// up (UIRootTwoD::Init) for the whole run.
#include "game/base/send.h"
#include "game/base/singleton.h"

namespace kerbside {

class LevelPresenter : public Singleton<LevelPresenter> {
public:
    void InitMsg();
    void ClearMsg();

private:
    struct Handler {
        SendType type;
        void (LevelPresenter::*method)(const MsgArgs&);
    };
    static const Handler HANDLERS[];

    void OnShowTip(const MsgArgs& args);
    void OnWarningShow(const MsgArgs& args);
    void OnShowFailWindow(const MsgArgs&);
    // A revive or bought spots lift the failure: back from the failure screen to the level's.
    void OnCloseFailWindow(const MsgArgs&);
    void OnShowShopUnlock(const MsgArgs&);
    void OnCloseShopUnlock(const MsgArgs&);
    void OnShowLevelIntro(const MsgArgs&);
    void OnOpenHandGuide(const MsgArgs& args);
    void OnCloseGuide(const MsgArgs&);
};

}  // namespace kerbside
