#include "game/level/scene/scene_content.h"

#include <fmt/format.h>

#include <array>
#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_factories.h"
#include "game/level/scene/level_mono.h"

namespace kerbside {

namespace {
// Saturated and far apart in hue and lightness, in ColorEnum order. 00 is a neutral grey: the
// hidden look shares it, with the "?" sign on top.
constexpr std::array<const char*, 12> COLOR_HEX = {"#9AA3AD", "#E8383D", "#2F7DE1", "#3DBE4E",
                                                   "#F7C927", "#8E4FD6", "#F5892A", "#2CC9D6",
                                                   "#F06AB0", "#8B5A2B", "#2E3B82", "#A6E22E"};

void RegisterColorMaterials() {
    for (int i = 0; i < static_cast<int>(COLOR_HEX.size()); ++i) {
        auto m = std::make_shared<engine::Material>();
        m->name = fmt::format("{:02d}", i);
        m->color = SceneColor(i);
        m->specular = 0.3f;
        m->rim = 0.3f;
        engine::Materials::Register("Material/Bus+Man/" + m->name, m);
    }
}
}  // namespace

glm::vec4 SceneColor(int color) {
    glm::vec4 out(0.6f, 0.64f, 0.68f, 1.f);
    if (color >= 0 && color < static_cast<int>(COLOR_HEX.size()))
        engine::ParseHexColor(COLOR_HEX[static_cast<size_t>(color)], out);
    return out;
}

void RegisterSceneContent() {
    RegisterColorMaterials();
    LevelMono::RegisterFactory();
}

void EnsureMainCamera() {
    if (engine::Camera::Main()) return;
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    engine::Camera* camera = go->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 60.f;
    camera->nearClip = 0.5f;
    camera->farClip = 200.f;
    camera->clearColor = glm::vec4(0.56f, 0.78f, 0.93f, 1.f);
    // From the player's side (-z) and above, looking down at about 60 degrees across the lot
    // towards the spots and the queue.
    go->transform().SetPosition(glm::vec3(0.f, 24.f, -13.f));
    go->transform().SetEulerAngles(glm::vec3(60.f, 0.f, 0.f));
}

}  // namespace kerbside
