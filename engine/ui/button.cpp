/*
 * Turns pointer events into listener calls and a temporary change of the node's scale. Press and
 * release callbacks run straight from the pointer events, while a click passes through Click,
 * which checks AcceptsEvents, plays the shared sound and then calls the click listeners. Each list
 * is copied before it runs, so a callback may change it.
 */
#include "engine/ui/button.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

namespace {
std::function<void()>& ClickSoundHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void Button::SetClickSoundHook(std::function<void()> hook) {
    ClickSoundHook() = std::move(hook);
}

int Button::AddListener(Listener listener) {
    int handle = nextHandle++;
    clickListeners.push_back({handle, std::move(listener)});
    return handle;
}

void Button::RemoveListener(int handle) {
    std::erase_if(clickListeners, [handle](const Entry& e) { return e.handle == handle; });
}

void Button::RemoveAllListeners() {
    clickListeners.clear();
}

bool Button::AcceptsEvents() const {
    return interactable && IsActiveAndEnabled() &&
           CanvasGroup::IsInteractableInHierarchy(gameObject());
}

void Button::Click() {
    if (!AcceptsEvents()) return;
    if (playClickSound && ClickSoundHook()) ClickSoundHook()();
    // A listener may close the window that holds this button, or add listeners: run a copy.
    auto listeners = clickListeners;
    for (auto& e : listeners)
        if (e.listener) e.listener();
}

void Button::OnPointerDown(glm::vec2) {
    pressed = true;
    // The rest scale is read only when not yet squeezed: a second press before the release would
    // otherwise store the shrunken scale, and Unpress would then restore 0.92 instead of 1.
    if (!squeezed) {
        squeezed = true;
        restScale = transform().LocalScale();
        transform().SetLocalScale(restScale * pressScale);
    }
    auto listeners = pressListeners;
    for (auto& l : listeners)
        if (l) l();
}

void Button::Unpress() {
    if (!squeezed) return;
    squeezed = false;
    transform().SetLocalScale(restScale);
}

void Button::OnPointerUp(glm::vec2) {
    bool was = pressed;
    pressed = false;
    Unpress();
    // An up with no down before it, or one after OnDisable cleared the flag, tells no listener.
    if (!was) return;
    auto listeners = releaseListeners;
    for (auto& l : listeners)
        if (l) l();
}

void Button::OnPointerClick(glm::vec2) {
    Click();
}

void Button::OnPressCancelled() {
    Unpress();
}

void Button::OnDisable() {
    pressed = false;
    Unpress();
}

}  // namespace engine
