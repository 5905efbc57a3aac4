/*
 * Turns SDL mouse and finger events into one pointer in screen pixels and records what it did this
 * frame. HandleSdlEvent filters and converts device events, the injection calls arrive already in
 * pixels, and both end in DoPress, DoMove or DoRelease. These share source, which tells who holds
 * the pointer and is None while it is up; a release from another source is dropped. BeginFrame
 * empties the event list and flags but leaves source and position, so a press can last over many
 * frames.
 */
#include "engine/input/input.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include "engine/scene/camera.h"

namespace engine {

Input& Input::Get() {
    static Input input;
    return input;
}

void Input::BeginFrame() {
    events.clear();
    downThisFrame = upThisFrame = false;
}

void Input::Reset() {
    BeginFrame();
    devicesEnabled = true;
    source = Source::None;
    finger = 0;
    position = glm::vec2(0.f);
}

void Input::SetWindowSize(int width, int height) {
    // Zero stands for an unknown size, which FromMouse answers with a scale of 1 instead of
    // dividing by it.
    windowWidth = width > 0 ? width : 0;
    windowHeight = height > 0 ? height : 0;
}

// Scales window units to pixels and flips y, as SDL counts it from the top. With a 400x800 window
// on an 800x1600 screen, (100, 200) becomes (200, 1600 - 400) = (200, 1200).
glm::vec2 Input::FromMouse(int x, int y) const {
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    float sx = windowWidth > 0 ? w / static_cast<float>(windowWidth) : 1.f;
    float sy = windowHeight > 0 ? h / static_cast<float>(windowHeight) : 1.f;
    return {static_cast<float>(x) * sx, h - static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window, so no window size is needed: (0.25, 0.25)
// on an 800x1600 screen is (200, 1200).
glm::vec2 Input::FromTouch(float x, float y) const {
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    return {x * w, (1.f - y) * h};
}

bool Input::DoPress(Source from, const glm::vec2& p) {
    if (source != Source::None) return false;  // the first pointer down wins
    source = from;
    position = p;
    downThisFrame = true;
    events.push_back({PointerEvent::Kind::Press, p});
    return true;
}

void Input::DoMove(Source from, const glm::vec2& p) {
    if (source != Source::None && source != from) return;
    if (source == Source::None && from == Source::Touch) return;  // a finger is only seen down
    position = p;
    // Hovering is no event: nothing in the game answers a move without a press.
    if (source != Source::None) events.push_back({PointerEvent::Kind::Move, p});
}

bool Input::DoRelease(Source from, const glm::vec2& p) {
    // Also drops a release whose press was ignored, for instance a mouse button let go while a
    // finger holds the pointer.
    if (source != from) return false;
    source = Source::None;
    position = p;
    upThisFrame = true;
    events.push_back({PointerEvent::Kind::Release, p});
    return true;
}

void Input::Press(const glm::vec2& p) {
    DoPress(Source::Injected, p);
}
void Input::Move(const glm::vec2& p) {
    DoMove(Source::Injected, p);
}
void Input::Release(const glm::vec2& p) {
    DoRelease(Source::Injected, p);
}

bool Input::HandleSdlEvent(const SDL_Event& e) {
    if (!devicesEnabled) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                return true;  // swallowed
            default:
                return false;
        }
    }
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            DoPress(Source::Mouse, FromMouse(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            DoRelease(Source::Mouse, FromMouse(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            DoMove(Source::Mouse, FromMouse(e.motion.x, e.motion.y));
            return true;
        case SDL_FINGERDOWN:
            // The id is stored only when the press won, so a second finger cannot replace the one
            // being followed.
            if (DoPress(Source::Touch, FromTouch(e.tfinger.x, e.tfinger.y)))
                finger = static_cast<int64_t>(e.tfinger.fingerId);
            return true;
        case SDL_FINGERMOTION:
            // The source is checked too, because finger keeps its old id after the lift.
            if (source == Source::Touch && static_cast<int64_t>(e.tfinger.fingerId) == finger)
                DoMove(Source::Touch, FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            if (source == Source::Touch && static_cast<int64_t>(e.tfinger.fingerId) == finger)
                DoRelease(Source::Touch, FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        default:
            return false;
    }
}

}  // namespace engine
