#pragma once
// The lot's input lock: while it is held, taps on buses and spots do nothing.
//
// Several things hold the lot still, each for its own time: the level intro until it has flown
// into the bar, the prop purchase pop-up while it asks, the result screen while it is up, the
// shuffle until its animation ends, the settings window, the tutorial's steps, the unlock and
// garage windows. With one flag that each sets and clears, the first to finish frees the lot under
// the others (closing the settings over the result screen made the lot tappable behind it). Here
// each holder has its own mark, holding twice is holding once, and the lot takes taps again only
// when no mark is left.
//
// A new level starts with the level's own holds gone (the shuffle of the level before never ends
// its animation); windows let go when they close, whatever closes them.
#include <cstdint>

namespace kerbside {

enum class OperateHolder : uint8_t {
    Intro = 0,      // the level intro (HintWindow)
    PropPopup = 1,  // the prop purchase pop-up of the HUD
    Result = 2,     // the result screen (GameOverWindow)
    Shuffle = 3,    // the shuffle prop, until the scene's animation ends
    Settings = 4,   // the settings window over a level
    Tutorial = 5,   // a tutorial step that waits for its own tap
    Unlock = 6,     // the window presenting a newly available prop
    Garage = 7,     // the garage introduction
    Developer = 8,  // the developer panel
};

class OperateLock {
public:
    void Hold(OperateHolder who) { marks |= Bit(who); }
    void Release(OperateHolder who) { marks &= ~Bit(who); }
    // Every mark goes (a fresh game).
    void ReleaseAll() { marks = 0; }
    bool Held() const { return marks != 0; }
    bool HeldBy(OperateHolder who) const { return (marks & Bit(who)) != 0; }

private:
    static uint32_t Bit(OperateHolder who) { return 1u << static_cast<uint32_t>(who); }
    uint32_t marks = 0;
};

}  // namespace kerbside
