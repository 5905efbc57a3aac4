#pragma once
// What the advert rules below the interface ask of it: ShowAdTip [TipText] puts a tip in the
// advert tip window (the not-ready tip of a rewarded advert). It listens from the moment the
// interface is up for the whole run.
#include "game/base/send.h"
#include "game/base/singleton.h"

namespace kerbside {

class AdvertPresenter : public Singleton<AdvertPresenter> {
public:
    void InitMsg();
    void ClearMsg();

private:
    void OnShowAdTip(const MsgArgs& args);
};

}  // namespace kerbside
