#pragma once
// The desktop's advert: a window over everything (the system layer, behind a dark mask) that
// stands where a phone's advert network would show its video. It counts down on real time; the
// close button is there from the start. A rewarded advert pays only when its countdown ran out
// before the player closed it; in Watch mode the advert closes by itself at the end, in Skip mode
// at once, in Ask mode the player closes it.
//
// The window tells the advert service exactly once that it went, whatever closed it (its button,
// its own end, or a close from outside), and a new advert put up while one shows first ends the
// old one as not watched.
#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/sdk/desktop_ad_network.h"
#include "game/ui/base_window.h"

namespace kerbside {

class AdWindow : public BaseWindowWrapper<AdWindow> {
public:
    AdWindow() { wantsUpdate = true; }

    // Puts the advert up; `closed(watched)` runs once when it goes.
    void Present(const AdScreen::Showing& showing, std::function<void(bool watched)> closed);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;
    // Advances the countdown by real seconds.
    void Tick(float unscaledDt);

    // The countdown ran out (a rewarded advert has earned its reward).
    bool Watched() const { return watched; }
    float SecondsLeft() const;
    const AdScreen::Showing& Current() const { return showing; }
    // The player's close.
    void OnCloseTap();

private:
    void Finish();
    void Refresh();

    engine::Text* txtCountdown = nullptr;
    engine::Button* btnClose = nullptr;
    int closeListener = 0;
    AdScreen::Showing showing;
    std::function<void(bool)> closedCallback;
    float elapsed = 0.f;
    bool watched = false;
    int shownSecond = -1;
};

// The advert service's screen on the desktop: each advert opens the advert window.
class AdWindowScreen : public AdScreen {
public:
    bool Present(const Showing& showing, std::function<void(bool watched)> closed) override;
};

}  // namespace kerbside
