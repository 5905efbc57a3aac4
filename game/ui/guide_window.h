#pragma once
// The tutorial's window: a pointing hand over the step's target (one tap, or several), or a
// spotlight that closes in on it, holds and opens again, and a caption. The scripts of the level
// scene ask for it through OpenHandGuide and CloseGuide (answered by the level presenter).
//
// Nothing of it takes a tap: the hand and the spotlight only show the way, the lot under them
// stays playable (a bomb may be counting down while the spotlight shows it).
//
// Placement: a target in the world is projected by the main camera and the hand's fingertip (the
// spotlight's centre) is put there, 10 units left and 30 up on a 750-wide layout, which is
// 14.4 left and 43.2 up on our 1080-wide canvas. The hand and the spotlight follow their target
// every layout, so a resized screen or a moving bus keeps them on it.
//
// The spotlight runs on game time, so it waits while something covers the game, and it belongs to
// the window: closing the window stops it, and a stopped spotlight never reports its end.
#include <string>

#include <glm/glm.hpp>

#include "engine/tween/tween.h"
#include "engine/ui/hollow_out.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/base/guide_point.h"
#include "game/ui/level_window.h"
#include "game/ui/ui_hollow_out_image.h"

namespace kerbside {

class GuideWindow : public LevelWindow<GuideWindow> {
public:
    // The layout the step offsets are given on, and the offsets.
    static constexpr float LAYOUT_WIDTH = 750.f;
    static constexpr glm::vec2 LAYOUT_OFFSET{-10.f, 30.f};
    static constexpr float FOCUS_SCALE = 8.f;
    static constexpr float FOCUS_IN = 0.5f;
    static constexpr float FOCUS_HOLD = 2.f;
    static constexpr float FOCUS_OUT = 0.5f;

    // Shows the step: its caption, and the hand or the spotlight at the target. A world target
    // that is behind the camera (or no camera) shows nothing.
    void OpenHandGuide(const GuidePoint& point, const glm::vec3& position);
    // The step's offset on a canvas of this width.
    static glm::vec2 CanvasOffset(float canvasWidth);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;

    bool IsHandShown() const;
    bool IsSpotlightShown() const;
    bool IsCaptionShown() const;
    const GuidePoint& ShownPoint() const { return shown; }
    // The hand's fingertip (or the spotlight's centre) in screen pixels, from the last layout.
    glm::vec2 PointerScreenPosition() const;
    bool IsFocusRunning() const { return focus != nullptr; }

private:
    // Puts the node's follower on the step's target; false when there is nothing to follow.
    bool Follow(engine::GameObject* node, const GuidePoint& point, const glm::vec3& position);
    void StartFocus();
    // Tells the script its step is over, as a spotlight that has run (GuideClickAuto).
    void ReportFocusEnd();
    void StopAnimations();

    GuidePoint shown;
    engine::GameObject* hand = nullptr;
    engine::GameObject* imgTxtBG = nullptr;
    engine::Text* txtGuide = nullptr;
    UIHollowOutImage* hollowOut = nullptr;
    engine::RectTransform* imgRootRT = nullptr;
    engine::TweenPtr focus;
    engine::TweenPtr handPulse;
};

}  // namespace kerbside
