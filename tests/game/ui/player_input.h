#pragma once
// A player's finger for tests of the whole game: each tap is a press and a release through the
// pointer in the next frame, so it goes where a real one goes (the interface first, then the
// lot's camera ray). Points are the pointer's: pixels from the screen's bottom-left.
#include <deque>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"
#include "game/flow/game_host.h"
#include "game/level/scene/bus_view.h"
#include "game/ui/window_helpers.h"

namespace kerbside::test {

class PlayerInput {
public:
    explicit PlayerInput(GameHost& host) : host(host) {
        host.SetDriver([this](float) {
            if (pending.empty()) return;
            const Touch touch = pending.front();
            pending.pop_front();
            engine::Input& input = engine::Input::Get();
            if (touch.kind == Touch::Press)
                input.Press(touch.point);
            else if (touch.kind == Touch::Release)
                input.Release(touch.point);
            else
                input.Tap(touch.point);
        });
    }
    ~PlayerInput() { host.SetDriver(nullptr); }
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    // Taps at a pointer point in the next frame, and runs that frame.
    void Tap(glm::vec2 point) {
        pending.push_back({Touch::Tap, point});
        host.RunFrames(1);
    }
    // A finger that stays down on a widget (from the next frame) until Lift.
    void Hold(engine::GameObject* widget) {
        held = PointerOf(widget);
        pending.push_back({Touch::Press, held});
        host.RunFrames(1);
    }
    void Lift() {
        pending.push_back({Touch::Release, held});
        host.RunFrames(1);
    }
    void TapWidget(engine::GameObject* widget) { Tap(PointerOf(widget)); }
    void TapBus(const BusView* bus) { Tap(PointerOf(bus)); }

    // The middle of an interface widget, as the pointer counts.
    static glm::vec2 PointerOf(engine::GameObject* widget) {
        const glm::vec3 ui = ui::ScreenCentre(widget);
        return {ui.x, static_cast<float>(engine::Screen::Height()) - ui.y};
    }
    // The top of a bus's collider, as the pointer counts.
    static glm::vec2 PointerOf(const BusView* bus) {
        engine::Camera* camera = engine::Camera::Main();
        if (!bus || !camera || !bus->collider) return glm::vec2(-1.f);
        glm::vec3 centre = bus->collider->WorldCenter();
        const glm::vec3 s = camera->WorldToScreenPoint(centre);
        return {s.x, s.y};
    }

private:
    struct Touch {
        enum Kind { Tap, Press, Release } kind;
        glm::vec2 point;
    };
    GameHost& host;
    std::deque<Touch> pending;
    glm::vec2 held{0.f};
};

}  // namespace kerbside::test
