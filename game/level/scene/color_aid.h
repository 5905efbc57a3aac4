#pragma once
// The colour-blind aid: each of the twelve bus colours has its own simple shape (circle, square,
// triangle, ...), so a colour never has to be told by its hue alone. When the player turns the aid
// on (the settings' switch, SettingsMgr::ColorAid) every bus on the lot carries its colour's shape
// on a small white sign on its roof, in the place of its rear arrow (the front arrow still shows
// the way out), and every passenger who has not sat down yet carries it above the head. A hidden
// bus ("?") shows none: its colour is the secret.
//
// The signs lie flat and keep one world orientation whatever the bus's heading, so a square
// never turns into a diamond on a bus parked askew.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "game/base/game_enums.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace kerbside {

// The shape of a colour, as simple polygons in the sign's plane: points (x, z), +z the top of the
// screen, within the unit square (the sign's plate holds a disc of radius 1.25 of these units).
using AidOutline = std::vector<std::vector<glm::vec2>>;
AidOutline ColorAidOutline(ColorEnum color);
// "circle", "square", ... (logs and tests).
const char* ColorAidShapeName(ColorEnum color);
// The sign of a colour: a white plate one unit across with the shape on it ("ColorAid_00"..).
engine::Mesh BuildColorAidMesh(ColorEnum color);
// Registers the twelve signs (once at start-up; again is harmless).
void RegisterColorAidMeshes();

// A sign on a bus or a passenger. It shows one colour's shape, or nothing.
class ColorAidMono : public engine::Component {
public:
    ColorAidMono() { wantsUpdate = true; }

    // Makes the sign (hidden) under `parent` at `localPosition`, `size` units across.
    static ColorAidMono* Create(engine::Transform* parent, const glm::vec3& localPosition,
                                float size);
    // Shows the colour's shape when `show`, else hides the sign.
    void Show(ColorEnum color, bool show);
    bool IsShown() const;
    ColorEnum ShownColor() const { return color; }

    // Keeps the sign flat and upright whatever its carrier's heading.
    void Update() override;

private:
    ColorEnum color = ColorEnum::Color_0;
};

}  // namespace kerbside
