#pragma once
// The pointer: one mouse or one finger, as on a phone. Fed by SDL events from the window, or by
// the injection calls that tests and the bot use; both go through the same rules:
// - the first press wins: while a pointer is down, other fingers (and other presses) are ignored
//   until it lifts;
// - positions are screen pixels with the origin at the bottom-left (see engine/scene/camera.h);
// - every press, move and release of the frame is kept in order, so a press and a release that
//   arrive in the same frame still make a tap;
// - a move counts only while the pointer is down: a phone sees no finger hovering, and the mouse
//   is taken the same way (its position still follows);
// - the devices can be shut out (a replay drives the game alone): their events are swallowed and
//   only the injection calls reach the pointer.
// Call BeginFrame before pumping the frame's events (the frame driver does).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

union SDL_Event;

namespace engine {

struct PointerEvent {
    enum class Kind { Press, Move, Release };
    Kind kind = Kind::Press;
    glm::vec2 position{0.f};
};

class Input {
public:
    static Input& Get();

    // Forgets last frame's events and down/up flags.
    void BeginFrame();
    // Takes one SDL event; true when it was a pointer event.
    bool HandleSdlEvent(const SDL_Event& event);
    // The window's size in SDL's mouse units (it differs from the pixel size on high-density
    // screens). Until set, mouse units are taken to be screen pixels.
    void SetWindowSize(int width, int height);
    // Whether the mouse and the fingers reach the pointer (on by default).
    void SetDevicesEnabled(bool enabled) { devicesEnabled = enabled; }
    bool DevicesEnabled() const { return devicesEnabled; }

    // Injection (screen pixels, origin bottom-left).
    void Press(const glm::vec2& screenPoint);
    void Move(const glm::vec2& screenPoint);
    void Release(const glm::vec2& screenPoint);
    void Tap(const glm::vec2& screenPoint) {
        Press(screenPoint);
        Release(screenPoint);
    }

    glm::vec2 PointerPosition() const { return position; }
    bool IsPressed() const { return source != Source::None; }
    bool PressedThisFrame() const { return downThisFrame; }
    bool ReleasedThisFrame() const { return upThisFrame; }
    const std::vector<PointerEvent>& FrameEvents() const { return events; }

    // Back to no pointer (tests).
    void Reset();

private:
    enum class Source { None, Mouse, Touch, Injected };
    bool DoPress(Source from, const glm::vec2& p);
    void DoMove(Source from, const glm::vec2& p);
    bool DoRelease(Source from, const glm::vec2& p);
    glm::vec2 FromMouse(int x, int y) const;
    glm::vec2 FromTouch(float x, float y) const;

    Source source = Source::None;
    int64_t finger = 0;
    glm::vec2 position{0.f};
    bool downThisFrame = false;
    bool upThisFrame = false;
    std::vector<PointerEvent> events;
    int windowWidth = 0;
    int windowHeight = 0;
    bool devicesEnabled = true;
};

}  // namespace engine
