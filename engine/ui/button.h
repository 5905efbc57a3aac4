#pragma once
// A button: click, press and release events, an interactable switch, a small squeeze while it is
// held, and a click sound through a hook the game installs (every button of the game plays the
// same click).
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/pointer_target.h"

namespace engine {

class Button : public PointerTarget {
public:
    using Listener = std::function<void()>;

    bool interactable = true;
    // Scale of the node while pressed (1: no feedback).
    float pressScale = 0.92f;
    bool playClickSound = true;

    // Listeners run in the order they were added. Returns a handle for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int handle);
    void RemoveAllListeners();
    size_t ListenerCount() const { return clickListeners.size(); }
    void OnPress(Listener listener) { pressListeners.push_back(std::move(listener)); }
    void OnRelease(Listener listener) { releaseListeners.push_back(std::move(listener)); }

    // Runs the click as if tapped (sound and listeners), when interactable.
    void Click();
    bool IsPressed() const { return pressed; }

    // The sound every click plays; empty: silent. Replaced by the game at start-up.
    static void SetClickSoundHook(std::function<void()> hook);

    bool HandlesPress() const override { return true; }
    bool AcceptsEvents() const override;
    void OnPointerDown(glm::vec2 screen) override;
    void OnPointerUp(glm::vec2 screen) override;
    void OnPointerClick(glm::vec2 screen) override;
    void OnPressCancelled() override;
    void OnDisable() override;

private:
    void Unpress();
    struct Entry {
        int handle;
        Listener listener;
    };
    std::vector<Entry> clickListeners;
    std::vector<Listener> pressListeners;
    std::vector<Listener> releaseListeners;
    int nextHandle = 1;
    bool pressed = false;   // between pointer down and up
    bool squeezed = false;  // drawn at pressScale
    glm::vec3 restScale{1.f};
};

}  // namespace engine
