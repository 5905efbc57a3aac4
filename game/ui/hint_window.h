#pragma once
// The level intro: "LEVEL n" and the passenger count pop up, hold, and fly into the HUD's
// progress bar; then the level becomes playable: the tutorial's step follows, and on the first
// stage what is new on the level is presented (the props by their unlock window; at the garage
// level the garage's introduction, which presents them when it closes). A stage of 300 passengers
// or more is announced with the "very tough" banner once per level: the first stage after its
// intro, a later stage (opened by OpenByPlayHard when it is built) with the banner alone.
// Taps on the lot are ignored while the intro plays.
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/level_window.h"

namespace kerbside {

class RoomInfo;

class HintWindow : public LevelWindow<HintWindow> {
public:
    // A stage from this many passengers on is announced as very tough.
    static constexpr int HARD_PEOPLE_NUM = 300;
    static constexpr float BANNER_SECONDS = 2.f;

    // After a passed stage: opens the intro (banner only) when the new stage is very tough and
    // its banner was not shown yet.
    void OpenByPlayHard();

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;

    bool IsBannerShown() const { return veryToughTR && veryToughTR->ActiveSelf(); }

private:
    void Refresh();
    void PlayIntro();
    void IntroEnd();
    void ShowBanner();
    void StartPlay();
    // The first stage's end: the garage's introduction or the new props.
    void PresentLevel();
    // A stage with nothing to show: play starts on the next frame.
    void EndSoon();
    void StopAnimations();

    RoomInfo* roomInfo = nullptr;
    engine::GameObject* levelTip = nullptr;
    engine::GameObject* levelBG = nullptr;
    engine::CanvasGroup* levelTipCG = nullptr;
    engine::CanvasGroup* levelBGCG = nullptr;
    engine::GameObject* imgSkull = nullptr;
    engine::Text* txtLv = nullptr;
    engine::Text* txtNum = nullptr;
    engine::GameObject* veryToughTR = nullptr;
    engine::Text* txtVeryTough = nullptr;
    glm::vec2 startPosition{0.f};
    glm::vec2 tipStartPosition{0.f};
    engine::TweenPtr sequence;
    engine::TweenPtr bannerPulse;
};

}  // namespace kerbside
