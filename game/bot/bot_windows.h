#pragma once
// How the bot meets the windows of play: as a player does, by tapping the button a player would
// press, at its middle, once the window has finished opening and only when nothing covers the
// button. One tap a call; the callers wait a moment between taps.
//
//   the unlock window      "Get" (the free prop flies to its button)
//   the garage's intro     a tap anywhere
//   the win panel          the plain claim (never the advert)
//   the fail panels        "X" to the "level failed" panel, then "try again" (or "X" once more
//                          to give the level up)
//   the home screen        Play
//   the rating prompt,     "No" and the close button (they open after some claims)
//   the ad-removal offer
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace kerbside {

class BotWindows {
public:
    // A window that stands between the bot and the lot during play is up (the unlock window,
    // the garage's intro, a rating or ad-removal prompt): taps its button when it can and
    // returns true; false when the lot is free of them.
    static bool PassPlayWindows();
    // The win panel's plain claim; false while it cannot be tapped yet.
    static bool TapClaim();
    // One step through the fail panels: "try again" on the last panel when `again`, else "X".
    // False while nothing can be tapped yet.
    static bool StepFailPanels(bool again);
    // The fail panels are on their last page ("level failed", with "try again").
    static bool OnLastFailPanel();
    // The home screen's Play; false while it cannot be tapped.
    static bool TapPlay();
    // The home screen is up and takes taps.
    static bool HomeShown();

    // The middle of a button of an open window, when a tap there reaches that button now.
    // (In interface pixels, from the top-left.)
    static std::optional<glm::vec2> ButtonPoint(const std::string& window, const std::string& path);
    // An interface point as the pointer counts it (from the bottom-left).
    static glm::vec2 PointerPoint(glm::vec2 interfacePoint);
    // Taps that button (true when it could).
    static bool TapButton(const std::string& window, const std::string& path);
};

}  // namespace kerbside
