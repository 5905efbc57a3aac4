#pragma once
// The authored settings of a window, on the window template's root object: its layer, its open
// and close animations, the tap-outside close, the dimming mask and its exclusivity group.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/component.h"
#include "game/base/game_enums.h"

namespace kerbside {

enum class OpenAnimType : int {
    None = 0,
    Position = 1,
    Scale = 2,
    Alpha = 3,
    ScaleAndAlpha = 4,
    Custom = 5
};

class WindowInfo : public engine::Component {
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;  // seconds of real time, for opening and for closing
    // A tap outside the window's content closes it.
    bool closeOnEmpty = false;
    bool mask = false;
    float maskAlpha = 0.38f;
    // Where the Position animation starts from (and returns to), and where the open window sits.
    glm::vec3 defaultPos{0.f};
    glm::vec3 openPos{0.f};
    // Opening a window of a non-zero group first closes the other open windows of that group.
    int group = 0;
    static constexpr int MAX_GROUP = 4;
    // An opaque picture over the whole screen (the splash): while it is fully open nothing behind
    // it is drawn, so the first frame builds none of the scene's shader programs.
    bool coversScreen = false;

    // Reads a "WindowInfo" template block; bad values log and keep the defaults.
    void Read(const nlohmann::json& block);
};

}  // namespace kerbside
