/*
 * Builds a flat sign for each of twelve colours and shows it on a carrier. ColorAidOutline picks a
 * colour's polygons, BuildColorAidMesh extrudes them onto a rimmed plate, and
 * RegisterColorAidMeshes files the builders under the names that ColorAidMono::Show later asks
 * for, so registration belongs before the first Show. The name pattern, the colour numbers 0 to 11
 * and the order of the shape names have to stay in step.
 */
#include "game/level/scene/color_aid.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace kerbside {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
const glm::vec4 PLATE{1.f, 1.f, 1.f, 1.f};
const glm::vec4 RIM{0.16f, 0.2f, 0.3f, 1.f};
const glm::vec4 INK{0.1f, 0.12f, 0.18f, 1.f};
// The shape covers this share of the plate's radius.
constexpr float SHAPE_SCALE = 0.8f;
constexpr char MATERIAL[] = "Material/Bus/Sign";

// The last point stops one step short of the full turn, so the first corner is not repeated and
// the polygon closes by itself.
std::vector<glm::vec2> Disc(float radius, int segments = 32, glm::vec2 centre = glm::vec2(0.f)) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.f * PI * float(i) / float(segments);
        out.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

std::vector<glm::vec2> Rotated(std::vector<glm::vec2> points, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    for (glm::vec2& p : points) p = {c * p.x - s * p.y, s * p.x + c * p.y};
    return points;
}

std::vector<glm::vec2> Plus(float reach, float half) {
    return {{-half, reach}, {half, reach},   {half, half},   {reach, half},
            {reach, -half}, {half, -half},   {half, -reach}, {-half, -reach},
            {-half, -half}, {-reach, -half}, {-reach, half}, {-half, half}};
}

// Corners alternate between the outer and inner radius, starting with a tip at the top (90
// degrees). Five points give ten corners, 36 degrees apart.
std::vector<glm::vec2> Star(float outer, float inner, int points) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = PI * 0.5f + PI * float(i) / float(points);
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back(r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

// A ring, as quads round it (each quad a simple polygon of its own).
AidOutline Ring(float outer, float inner, int segments) {
    AidOutline out;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.f * PI * float(i) / float(segments);
        const float a1 = 2.f * PI * float(i + 1) / float(segments);
        const glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        out.push_back({inner * d0, outer * d0, outer * d1, inner * d1});
    }
    return out;
}

std::vector<glm::vec2> Heart() {
    std::vector<glm::vec2> out;
    for (int i = 0; i < 40; ++i) {
        const float t = 2.f * PI * float(i) / 40.f;
        const float x = 16.f * std::pow(std::sin(t), 3.f);
        const float y = 13.f * std::cos(t) - 5.f * std::cos(2.f * t) - 2.f * std::cos(3.f * t) -
                        std::cos(4.f * t);
        // The shift and the division bring the curve into the unit square: the bottom tip at y =
        // -17 becomes -14.5 / 17.5, about -0.83, and the widest x becomes 16 / 17.5, about 0.91.
        out.push_back(glm::vec2(x, y + 2.5f) / 17.5f);
    }
    return out;
}

// A crescent opening to the right: the outer arc, then the inner arc back.
std::vector<glm::vec2> Crescent() {
    std::vector<glm::vec2> out;
    const float outer = 0.9f, inner = 0.72f;
    const glm::vec2 cut(0.42f, 0.f);
    // Where the two circles meet.
    const float x = (outer * outer - inner * inner + cut.x * cut.x) / (2.f * cut.x);
    const float y = std::sqrt(std::max(0.f, outer * outer - x * x));
    // With these radii the circles meet at about (0.557, 0.707), so the outer arc runs from about
    // 52 to 308 degrees, the long way round through the left side.
    const float from = std::atan2(y, x), to = 2.f * PI - from;
    for (int i = 0; i <= 24; ++i) {
        const float a = from + (to - from) * float(i) / 24.f;
        out.push_back(outer * glm::vec2(std::cos(a), std::sin(a)));
    }
    const float innerFrom = std::atan2(-y, x - cut.x), innerTo = std::atan2(y, x - cut.x);
    // The inner arc goes back the other way, from about -79 down to -281 degrees (the same
    // direction as 79), also through the left side. Both end points are left out because the outer
    // arc already holds them.
    for (int i = 1; i < 24; ++i) {
        const float a = innerFrom - (innerFrom + 2.f * PI - innerTo) * float(i) / 24.f;
        out.push_back(cut + inner * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

}  // namespace

AidOutline ColorAidOutline(ColorEnum color) {
    switch (color) {
        case ColorEnum::Color_0:
            return {Disc(0.82f)};
        case ColorEnum::Color_1:
            return {{{-0.74f, -0.74f}, {0.74f, -0.74f}, {0.74f, 0.74f}, {-0.74f, 0.74f}}};
        case ColorEnum::Color_2:
            return {{{0.f, 0.92f}, {-0.86f, -0.66f}, {0.86f, -0.66f}}};
        case ColorEnum::Color_3:
            return {{{0.f, 0.96f}, {0.7f, 0.f}, {0.f, -0.96f}, {-0.7f, 0.f}}};
        case ColorEnum::Color_4:
            return {Star(0.96f, 0.4f, 5)};
        case ColorEnum::Color_5:
            return {Plus(0.9f, 0.27f)};
        case ColorEnum::Color_6:
            // A ring has a hole, which one simple polygon cannot have, so it is already a list of
            // 24 quads and needs no extra braces.
            return Ring(0.88f, 0.52f, 24);
        case ColorEnum::Color_7:
            return {Heart()};
        case ColorEnum::Color_8:
            return {Crescent()};
        case ColorEnum::Color_9:
            return {Rotated(Plus(0.95f, 0.24f), 45.f)};
        case ColorEnum::Color_10:
            return {{{-0.76f, 0.86f},
                     {0.76f, 0.86f},
                     {0.12f, 0.f},
                     {0.76f, -0.86f},
                     {-0.76f, -0.86f},
                     {-0.12f, 0.f}}};
        case ColorEnum::Color_11:
            return {{{0.2f, 0.96f},
                     {-0.6f, -0.12f},
                     {-0.06f, -0.12f},
                     {-0.24f, -0.96f},
                     {0.6f, 0.16f},
                     {0.06f, 0.16f}}};
    }
    // A value outside the twelve colours has no polygons, so its sign is a bare plate.
    return {};
}

const char* ColorAidShapeName(ColorEnum color) {
    static const char* const NAMES[] = {"circle",   "square", "triangle",  "diamond",
                                        "star",     "plus",   "ring",      "heart",
                                        "crescent", "cross",  "hourglass", "bolt"};
    const int i = static_cast<int>(color);
    return i >= 0 && i < 12 ? NAMES[i] : "?";
}

engine::Mesh BuildColorAidMesh(ColorEnum color) {
    engine::Mesh m = engine::MeshBuilder::Cylinder(0.5f, 0.03f, 28, true, RIM);
    m.Append(engine::MeshBuilder::Cylinder(0.44f, 0.03f, 28, true, PLATE),
             glm::translate(glm::mat4(1.f), {0.f, 0.008f, 0.f}));
    // The shape's outline is drawn in (x, z) with +z up the screen; the extrusion lays the
    // polygon in the xz plane as given.
    const glm::mat4 place =
        glm::translate(glm::mat4(1.f), {0.f, 0.025f, 0.f}) *
        glm::scale(glm::mat4(1.f), glm::vec3(0.44f * SHAPE_SCALE, 1.f, 0.44f * SHAPE_SCALE));
    // The scale is 0.44 x 0.8 = 0.352, so the hourglass corner (0.76, 0.86), 1.148 from the
    // centre, lands at about 0.404, inside the plate's radius of 0.44.
    for (const std::vector<glm::vec2>& part : ColorAidOutline(color))
        m.Append(engine::MeshBuilder::Extrude(part, 0.02f, INK), place);
    m.RecalculateBounds();
    m.name = fmt::format("ColorAid_{:02d}", static_cast<int>(color));
    return m;
}

void RegisterColorAidMeshes() {
    for (int c = 0; c < 12; ++c)
        engine::Meshes::Register(fmt::format("ColorAid_{:02d}", c),
                                 [c] { return BuildColorAidMesh(static_cast<ColorEnum>(c)); });
}

ColorAidMono* ColorAidMono::Create(engine::Transform* parent, const glm::vec3& localPosition,
                                   float size) {
    engine::GameObject* go = engine::GameObject::Create("ColorAid", parent);
    go->transform().SetLocalPosition(localPosition);
    // Only the width and depth are scaled, so the sign's thickness does not grow with size.
    go->transform().SetLocalScale(glm::vec3(size, 1.f, size));
    go->AddComponent<engine::MeshRenderer>()->material = engine::Materials::Load(MATERIAL);
    go->SetActive(false);
    return go->AddComponent<ColorAidMono>();
}

void ColorAidMono::Show(ColorEnum shown, bool show) {
    // Stored even when hiding, so ShownColor reports the last colour passed in, shown or not.
    color = shown;
    if (show)
        if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>())
            renderer->mesh =
                engine::Meshes::Get(fmt::format("ColorAid_{:02d}", static_cast<int>(shown)));
    if (gameObject().ActiveSelf() != show) gameObject().SetActive(show);
    // Turns the sign at once, so it does not keep the carrier's heading until the next update.
    if (show) Update();
}

bool ColorAidMono::IsShown() const {
    // Also false while the carrier itself is inactive, even if the sign is switched on.
    return gameObject().ActiveInHierarchy();
}

void ColorAidMono::Update() {
    // Sets the world rotation to identity (w comes first in the quaternion), which cancels the
    // turn of the carrier.
    transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace kerbside
