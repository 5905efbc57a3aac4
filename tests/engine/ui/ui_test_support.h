#pragma once
// Helpers for interface tests: a fresh scene with one root canvas at the reference size.
#include <gtest/gtest.h>

#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_renderer.h"
#include "engine/ui/ui_system.h"

namespace engine::testing {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef KERBSIDE_SYSTEM_FONT_FOLDERS
        // The sample lines of these tests go beyond the game's texts: the full fonts fill in.
        TextRenderer::Get().SetFallbackFontFolders({KERBSIDE_SYSTEM_FONT_FOLDERS});
#endif
        Scene::Get().Clear();
        UiSystem::Get().Reset();
        UiSystem::Get().SetScreenSize(1080, 1920);
        root = GameObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
    }
    void TearDown() override {
        Scene::Get().Clear();
        UiSystem::Get().Reset();
    }
    // A child node with a rect anchored at `anchor` of its parent.
    static GameObject* Node(const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position = glm::vec2(0.f)) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<RectTransform>()->SetAnchored(anchor, size, position);
        return go;
    }
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
