#include "game/level/scene/scene_content.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/anim_system.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/json_fields.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factories.h"
#include "game/city/no_ads_view.h"
#include "game/level/scene/bus_meshes.h"
#include "game/level/scene/bus_mono.h"
#include "game/level/scene/car_park.h"
#include "game/level/scene/color_aid.h"
#include "game/level/scene/figure_meshes.h"
#include "game/level/scene/level_mono.h"
#include "game/level/scene/plain_garage.h"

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
// ---- The room's meshes. The numbers follow the room template (Prefab/Room/Room_1): the lot
// x -6.6..6.6, z -7.8..4.3 (CarPark); the left and right roads at x = -8 and 8, the back road
// at z = -9.1, the top road at z = 5.3 running off to x = 20; the spots at z = 7.7; the queue
// at z = 11.4.
using engine::Mesh;
using engine::MeshBuilder;

glm::vec4 Hex(const char* text) {
    glm::vec4 c(1.f);
    engine::ParseHexColor(text, c);
    return c;
}

glm::mat4 At(float x, float y, float z, float yawDegrees = 0.f) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(x, y, z));
    return yawDegrees == 0.f ? m : glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

// A flat strip from (x0, z0) to (x1, z1) at height y.
void Strip(Mesh& m, float x0, float z0, float x1, float z1, float y, const glm::vec4& color) {
    m.Append(MeshBuilder::Plane(x1 - x0, z1 - z0, 1, color),
             At((x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f));
}

// A kerb stone edge: a low box along the segment.
void Kerb(Mesh& m, float x0, float z0, float x1, float z1) {
    const glm::vec4 stone = Hex("#D9D4C7");
    float w = std::max(std::abs(x1 - x0), 0.18f), d = std::max(std::abs(z1 - z0), 0.18f);
    m.Append(MeshBuilder::Box(glm::vec3(w, 0.12f, d), stone),
             At((x0 + x1) * 0.5f, 0.06f, (z0 + z1) * 0.5f));
}

// White dashes along a road's centre line.
void Dashes(Mesh& m, bool alongX, float fixed, float from, float to) {
    const glm::vec4 paint = Hex("#F4F1E6");
    for (float t = from; t + 0.8f <= to; t += 1.8f) {
        if (alongX)
            Strip(m, t, fixed - 0.06f, t + 0.8f, fixed + 0.06f, 0.025f, paint);
        else
            Strip(m, fixed - 0.06f, t, fixed + 0.06f, t + 0.8f, 0.025f, paint);
    }
}

Mesh GroundMesh() {
    Mesh m;
    m.Append(MeshBuilder::Plane(90.f, 90.f, 1, Hex("#7CC66A")), At(2.f, -0.01f, 4.f));
    const glm::vec4 asphalt = Hex("#3D424B"), road = Hex("#30343B"), paving = Hex("#C9C2B3");
    Strip(m, CarPark::MIN_X, CarPark::MIN_Z, CarPark::MAX_X, CarPark::MAX_Z, 0.005f, asphalt);
    // The ring of roads, and the top road running off to the right where full buses leave.
    Strip(m, -8.8f, -9.9f, -7.2f, 6.0f, 0.01f, road);
    Strip(m, 7.2f, -9.9f, 8.8f, 4.6f, 0.01f, road);
    Strip(m, -8.8f, -9.9f, 8.8f, -8.3f, 0.012f, road);
    Strip(m, -12.f, 4.6f, 26.f, 6.0f, 0.014f, road);
    Dashes(m, false, -8.f, -8.f, 4.4f);
    Dashes(m, false, 8.f, -8.f, 4.4f);
    Dashes(m, true, -9.1f, -7.f, 7.f);
    Dashes(m, true, 5.3f, -11.f, 25.f);
    // The spot apron and the queue's pavement.
    Strip(m, -7.4f, 6.0f, 7.4f, 9.8f, 0.008f, Hex("#4A4F58"));
    Strip(m, -6.6f, 10.4f, 6.0f, 12.4f, 0.008f, paving);
    Strip(m, 3.8f, 12.4f, 6.0f, 22.f, 0.008f, paving);
    Strip(m, 7.2f, 6.2f, 9.2f, 9.0f, 0.008f, paving);
    // Kerbs round the lot and along the outer edge of the roads.
    {
        constexpr float x0 = CarPark::MIN_X - CarPark::KERB_OUTSIDE,
                        x1 = CarPark::MAX_X + CarPark::KERB_OUTSIDE;
        constexpr float z0 = CarPark::MIN_Z - CarPark::KERB_OUTSIDE,
                        z1 = CarPark::MAX_Z + CarPark::KERB_OUTSIDE;
        Kerb(m, x0, z0, x1, z0);
        Kerb(m, x0, z1, x1, z1);
        Kerb(m, x0, z0, x0, z1);
        Kerb(m, x1, z0, x1, z1);
    }
    Kerb(m, -8.9f, -10.f, 8.9f, -10.f);
    Kerb(m, -8.9f, -10.f, -8.9f, 4.6f);
    Kerb(m, 8.9f, -10.f, 8.9f, 4.5f);
    Kerb(m, -12.f, 6.1f, -7.5f, 6.1f);
    Kerb(m, 7.5f, 6.1f, 26.f, 6.1f);
    Kerb(m, -7.5f, 9.9f, 7.5f, 9.9f);
    return m;
}

Mesh SpotMesh(const glm::vec4& paint) {
    Mesh m;
    // Bay lines: both sides and the far end, open towards the road.
    Strip(m, -0.8f, -1.7f, -0.7f, 1.7f, 0.f, paint);
    Strip(m, 0.7f, -1.7f, 0.8f, 1.7f, 0.f, paint);
    Strip(m, -0.8f, 1.6f, 0.8f, 1.7f, 0.f, paint);
    return m;
}

Mesh VipSpotMesh() {
    Mesh m = SpotMesh(Hex("#FFD23F"));
    m.Append(MeshBuilder::Plane(1.3f, 3.1f, 1, Hex("#FFD23F55")), At(0.f, -0.005f, 0.f));
    return m;
}

Mesh LockSignMesh() {
    Mesh m;
    m.Append(MeshBuilder::RoundedBox(glm::vec3(1.3f, 0.12f, 1.0f), 0.05f, 2, Hex("#2B2F36")),
             At(0, 0.06f, 0));
    // A padlock: body and shackle.
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.5f, 0.12f, 0.4f), 0.06f, 2, Hex("#FFC83D")),
             At(0, 0.16f, -0.1f));
    m.Append(MeshBuilder::Box(glm::vec3(0.08f, 0.1f, 0.25f), Hex("#E6E6E6")),
             At(-0.15f, 0.16f, 0.18f));
    m.Append(MeshBuilder::Box(glm::vec3(0.08f, 0.1f, 0.25f), Hex("#E6E6E6")),
             At(0.15f, 0.16f, 0.18f));
    m.Append(MeshBuilder::Box(glm::vec3(0.38f, 0.1f, 0.08f), Hex("#E6E6E6")), At(0.f, 0.16f, 0.3f));
    return m;
}

Mesh TreeMesh() {
    Mesh m;
    m.Append(MeshBuilder::Cylinder(0.16f, 1.0f, 10, true, Hex("#8A5A35")), At(0, 0.5f, 0));
    m.Append(MeshBuilder::Sphere(0.9f, 8, 12, Hex("#3F9E4B")), At(0, 1.6f, 0));
    m.Append(MeshBuilder::Sphere(0.6f, 8, 12, Hex("#52B35B")), At(0.3f, 2.2f, -0.1f));
    return m;
}

Mesh LampMesh() {
    Mesh m;
    m.Append(MeshBuilder::Cylinder(0.06f, 2.6f, 8, true, Hex("#5C6370")), At(0, 1.3f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(0.5f, 0.08f, 0.12f), Hex("#5C6370")), At(0.2f, 2.6f, 0));
    m.Append(MeshBuilder::Sphere(0.14f, 6, 10, Hex("#FFF3C4")), At(0.42f, 2.5f, 0));
    return m;
}

Mesh HouseMesh() {
    Mesh m;
    m.Append(MeshBuilder::Box(glm::vec3(4.f, 2.6f, 3.f), Hex("#F2E3C6")), At(0, 1.3f, 0));
    m.Append(MeshBuilder::Extrude({{-2.3f, 0.f}, {2.3f, 0.f}, {0.f, 1.4f}}, 3.2f, Hex("#D0573F")),
             glm::rotate(At(0, 2.6f, 1.6f), glm::radians(90.f), glm::vec3(1, 0, 0)));
    for (float x : {-1.1f, 1.1f})
        m.Append(MeshBuilder::Box(glm::vec3(0.7f, 0.7f, 0.05f), Hex("#7FB7E6")),
                 At(x, 1.5f, -1.52f));
    m.Append(MeshBuilder::Box(glm::vec3(0.7f, 1.3f, 0.05f), Hex("#8A5A35")), At(0, 0.65f, -1.52f));
    return m;
}

Mesh SceneryMesh() {
    Mesh m;
    // Low hedges behind the queue and along the sides.
    const glm::vec4 hedge = Hex("#4FA85A");
    m.Append(MeshBuilder::RoundedBox(glm::vec3(10.f, 0.6f, 0.7f), 0.25f, 2, hedge),
             At(-2.f, 0.3f, 13.2f));
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.7f, 0.6f, 14.f), 0.25f, 2, hedge),
             At(-10.f, 0.3f, -2.f));
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.7f, 0.6f, 14.f), 0.25f, 2, hedge),
             At(10.f, 0.3f, -3.f));
    return m;
}

Mesh FirstAidMesh() {
    Mesh m;
    m.Append(MeshBuilder::Cylinder(0.05f, 1.6f, 8, true, Hex("#5C6370")), At(0, 0.8f, 0));
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.9f, 0.9f, 0.1f), 0.1f, 2, Hex("#FFFFFF")),
             At(0, 1.9f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(0.6f, 0.18f, 0.12f), Hex("#E8383D")), At(0, 1.9f, -0.01f));
    m.Append(MeshBuilder::Box(glm::vec3(0.18f, 0.6f, 0.12f), Hex("#E8383D")), At(0, 1.9f, -0.01f));
    return m;
}

Mesh CopterMesh() {
    Mesh m;
    m.Append(MeshBuilder::Capsule(0.7f, 2.6f, 6, 16, Hex("#F2F2F2")),
             glm::rotate(At(0, 0.2f, 0), glm::radians(90.f), glm::vec3(0, 0, 1)));
    m.Append(MeshBuilder::Box(glm::vec3(2.2f, 0.2f, 0.2f), Hex("#E8383D")), At(-1.9f, 0.4f, 0));
    m.Append(MeshBuilder::Sphere(0.45f, 8, 12, Hex("#7FB7E6")), At(0.9f, 0.35f, 0));
    for (float z : {-0.5f, 0.5f})
        m.Append(MeshBuilder::Box(glm::vec3(2.f, 0.08f, 0.08f), Hex("#5C6370")), At(0, -0.6f, z));
    return m;
}

Mesh RotorMesh() {
    Mesh m;
    m.Append(MeshBuilder::Box(glm::vec3(4.2f, 0.05f, 0.22f), Hex("#3A3F47")), At(0, 0, 0));
    m.Append(MeshBuilder::Box(glm::vec3(0.22f, 0.05f, 4.2f), Hex("#3A3F47")), At(0, 0, 0));
    return m;
}

Mesh FigureMesh(const glm::vec4& body) {
    Mesh m;
    m.Append(MeshBuilder::Capsule(0.24f, 0.9f, 4, 12, body), At(0, 0.75f, 0));
    m.Append(MeshBuilder::Sphere(0.2f, 8, 12, Hex("#F6D2B4")), At(0, 1.42f, 0));
    m.Append(MeshBuilder::Cylinder(0.24f, 0.12f, 12, true, Hex("#2B2F36")), At(0, 1.62f, 0));
    m.Append(MeshBuilder::Cylinder(0.34f, 0.03f, 12, true, Hex("#2B2F36")), At(0, 1.56f, 0));
    return m;
}

// A bus garage, door towards +z, its plinth as big as the garage's uncut ground (PlainGarage; the
// level object squeezes it to the ground left after the cut). The camera sees mostly the roof, so
// that is where it tells itself from a box: a shallow arched roof with ribs over a red band, a red
// canopy over the door, a hazard-striped door frame, windows, and the post of the sign that
// carries the garage's counter at 2.3 m.
Mesh GarageMesh() {
    Mesh m;
    const glm::vec4 wall = Hex("#E8E3D8"), trim = Hex("#8A929C"), band = Hex("#D9482B"),
                    edge = Hex("#F4F1E6");
    const glm::vec4 glass = Hex("#8FC3EC"), dark = Hex("#2B2F36"), hazard = Hex("#FFC83D"),
                    roof = Hex("#6F7A88");
    constexpr float W = PlainGarage::BODY_SIZE.x - 0.12f, D = PlainGarage::BODY_SIZE.y - 0.12f;
    constexpr float TOP = 1.65f, RISE = 0.3f;  // the arch rises RISE x its half width
    // Plinth, walls and the corner posts on the back.
    m.Append(MeshBuilder::Box(glm::vec3(W + 0.12f, 0.1f, D + 0.12f), trim), At(0, 0.05f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(W, TOP - 0.1f, D), wall),
             At(0, 0.1f + (TOP - 0.1f) * 0.5f, 0));
    for (float x : {-W * 0.5f, W * 0.5f})
        m.Append(MeshBuilder::Box(glm::vec3(0.16f, TOP, 0.16f), trim),
                 At(x, TOP * 0.5f, -D * 0.5f));
    // Windows along both sides, and a window and a service door on the back.
    for (float x : {-W * 0.5f - 0.01f, W * 0.5f + 0.01f})
        for (float z : {-1.1f, 0.f, 1.1f})
            m.Append(MeshBuilder::Box(glm::vec3(0.04f, 0.38f, 0.6f), glass), At(x, 0.8f, z));
    m.Append(MeshBuilder::Box(glm::vec3(0.7f, 0.38f, 0.04f), glass),
             At(-0.5f, 0.8f, -D * 0.5f - 0.01f));
    m.Append(MeshBuilder::Box(glm::vec3(0.5f, 0.95f, 0.04f), Hex("#5C6370")),
             At(0.55f, 0.575f, -D * 0.5f - 0.01f));
    // The red band under the eaves, a white line below it, then the arched roof and its ribs.
    m.Append(MeshBuilder::Box(glm::vec3(W + 0.12f, 0.22f, D + 0.08f), band), At(0, TOP - 0.09f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(W + 0.04f, 0.05f, D + 0.04f), edge), At(0, TOP - 0.24f, 0));
    const glm::mat4 arch = glm::scale(At(0, TOP, 0), glm::vec3(1.f, RISE, 1.f)) *
                           glm::rotate(glm::mat4(1.f), glm::radians(90.f), glm::vec3(1, 0, 0));
    m.Append(MeshBuilder::Cylinder(W * 0.5f, D, 24, true, roof), arch);
    for (float z : {-1.35f, -0.45f, 0.45f, 1.35f})
        m.Append(MeshBuilder::Cylinder(W * 0.5f + 0.03f, 0.09f, 24, false, edge),
                 arch * At(0, z, 0));
    // The door: a dark opening, the rolled-up shutter at its top, a frame of yellow and black
    // stripes, and a canopy in the band's red.
    m.Append(MeshBuilder::Box(glm::vec3(1.8f, 1.3f, 0.04f), dark), At(0, 0.75f, D * 0.5f + 0.01f));
    for (float y : {1.22f, 1.32f})
        m.Append(MeshBuilder::Box(glm::vec3(1.8f, 0.05f, 0.06f), trim), At(0, y, D * 0.5f + 0.02f));
    for (float x : {-1.0f, 1.0f})
        m.Append(MeshBuilder::Box(glm::vec3(0.22f, 1.5f, 0.2f), hazard),
                 At(x, 0.75f, D * 0.5f + 0.06f));
    m.Append(MeshBuilder::Box(glm::vec3(2.3f, 0.26f, 0.22f), hazard),
             At(0, 1.5f, D * 0.5f + 0.06f));
    for (float x = -0.9f; x < 1.f; x += 0.4f)
        m.Append(MeshBuilder::Box(glm::vec3(0.18f, 0.27f, 0.23f), dark),
                 At(x, 1.5f, D * 0.5f + 0.06f));
    for (float y : {0.35f, 1.0f})
        for (float x : {-1.0f, 1.0f})
            m.Append(MeshBuilder::Box(glm::vec3(0.23f, 0.18f, 0.21f), dark),
                     At(x, y, D * 0.5f + 0.06f));
    m.Append(MeshBuilder::Box(glm::vec3(W + 0.12f, 0.07f, 0.5f), band),
             At(0, TOP + 0.05f, D * 0.5f + 0.25f));
    m.Append(MeshBuilder::Box(glm::vec3(W + 0.12f, 0.09f, 0.06f), edge),
             At(0, TOP + 0.05f, D * 0.5f + 0.5f));
    // The post of the roof sign; the board itself turns with the counter (Room_CounterSign).
    m.Append(MeshBuilder::Box(glm::vec3(0.08f, 0.4f, 0.08f), trim),
             At(0, TOP + RISE * 1.2f + 0.05f, 0.05f));
    return m;
}

Mesh BeltMesh() {
    Mesh m;
    m.Append(MeshBuilder::Box(glm::vec3(22.f, 0.2f, 2.2f), Hex("#3A3F47")), At(0, 0.1f, 0));
    for (float x = -10.5f; x <= 10.5f; x += 1.5f)
        m.Append(MeshBuilder::Box(glm::vec3(0.12f, 0.03f, 2.f), Hex("#8C939E")), At(x, 0.21f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(22.f, 0.35f, 0.15f), Hex("#FFC83D")), At(0, 0.17f, -1.15f));
    m.Append(MeshBuilder::Box(glm::vec3(22.f, 0.35f, 0.15f), Hex("#FFC83D")), At(0, 0.17f, 1.15f));
    // The sign behind the belt's counter (its digits stand at (6.6, 2.0, -1.3), tilted to the
    // camera): a dark board in a yellow frame on two posts clear of the longest bus.
    const glm::mat4 board =
        glm::rotate(At(6.6f, 1.965f, -1.28f), glm::radians(60.f), glm::vec3(1, 0, 0));
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.94f, 0.7f, 0.04f), 0.06f, 2, Hex("#FFC83D")),
             board * At(0, 0, 0.02f));
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.82f, 0.58f, 0.04f), 0.05f, 2, Hex("#2B2F36")),
             board);
    for (float x : {6.22f, 6.98f})
        m.Append(MeshBuilder::Box(glm::vec3(0.07f, 1.95f, 0.07f), Hex("#5C6370")),
                 At(x, 0.975f, -1.72f));
    return m;
}

// The board behind a counter's digits, in the counter's own frame (the digits face -z): a dark
// panel in a red frame. It is a child of the counter so it keeps facing the camera with it.
Mesh CounterSignMesh() {
    Mesh m;
    m.Append(MeshBuilder::RoundedBox(glm::vec3(1.05f, 0.74f, 0.04f), 0.06f, 2, Hex("#D9482B")),
             At(0, 0, 0.08f));
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.92f, 0.6f, 0.04f), 0.05f, 2, Hex("#2B2F36")),
             At(0, 0, 0.05f));
    return m;
}

void RegisterRoomMeshes() {
    engine::Meshes::Register("Room_Ground", [] { return GroundMesh(); });
    engine::Meshes::Register("Room_Spot", [] { return SpotMesh(Hex("#F4F1E6")); });
    engine::Meshes::Register("Room_SpotVip", [] { return VipSpotMesh(); });
    engine::Meshes::Register("Room_LockSign", [] { return LockSignMesh(); });
    engine::Meshes::Register("Room_Tree", [] { return TreeMesh(); });
    engine::Meshes::Register("Room_Lamp", [] { return LampMesh(); });
    engine::Meshes::Register("Room_House", [] { return HouseMesh(); });
    engine::Meshes::Register("Room_Scenery", [] { return SceneryMesh(); });
    engine::Meshes::Register("Room_FirstAid", [] { return FirstAidMesh(); });
    engine::Meshes::Register("Room_Copter", [] { return CopterMesh(); });
    engine::Meshes::Register("Room_Rotor", [] { return RotorMesh(); });
    engine::Meshes::Register("Room_RichMan", [] { return FigureMesh(Hex("#7A4FD6")); });
    engine::Meshes::Register("Room_CountdownPad", [] {
        Mesh m = MeshBuilder::RoundedBox(glm::vec3(2.4f, 0.05f, 1.0f), 0.2f, 2);
        return m;
    });
    engine::Meshes::Register("Room_PatientPad", [] {
        Mesh m = MeshBuilder::Plane(2.2f, 2.6f, 1, Hex("#F4F1E6"));
        m.Append(MeshBuilder::Box(glm::vec3(0.5f, 0.02f, 0.16f), Hex("#E8383D")),
                 At(0.f, 0.01f, 0));
        m.Append(MeshBuilder::Box(glm::vec3(0.16f, 0.02f, 0.5f), Hex("#E8383D")),
                 At(0.f, 0.01f, 0));
        return m;
    });
    engine::Meshes::Register("Room_Garage", [] { return GarageMesh(); });
    engine::Meshes::Register("Room_CounterSign", [] { return CounterSignMesh(); });
    engine::Meshes::Register("Room_Belt", [] { return BeltMesh(); });
}
}  // namespace

glm::vec4 SceneColor(int color) {
    glm::vec4 out(0.6f, 0.64f, 0.68f, 1.f);
    if (color >= 0 && color < static_cast<int>(COLOR_HEX.size()))
        engine::ParseHexColor(COLOR_HEX[static_cast<size_t>(color)], out);
    return out;
}

void RegisterSceneContent() {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderFactories();
    engine::RegisterAnimComponents();
    engine::RegisterUiComponentFactories();
    RegisterColorMaterials();
    RegisterRoomMeshes();
    RegisterRoomThemeMeshes();
    RegisterBusMeshes();
    BusMono::RegisterFactory();
    RegisterFigureMeshes();
    RegisterColorAidMeshes();
    LevelMono::RegisterFactory();
    // The city's advert television (shown behind the ad-removal offer).
    View::RegisterNoAdsContent();
}

void SetSceneLabel(engine::Transform* node, std::string_view text) {
    if (!node) return;
    engine::GameObject& go = node->gameObject();
    if (engine::Text* t = go.GetComponent<engine::Text>()) t->SetText(text);
    if (NumberLabel* n = go.GetComponent<NumberLabel>()) n->SetText(text);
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
    // From the player's side (-z) and above, looking down at 57 degrees across the lot towards the
    // spots and the queue. Far enough back that on a 9:16 phone everything from the bottom road to
    // the last passenger of the queue sits between the top bar (coins, level, progress) and the
    // prop bar; taller phones and tablets get a wider field of view from CameraViewMgr and more
    // room.
    go->transform().SetPosition(glm::vec3(0.f, 28.f, -15.8f));
    go->transform().SetEulerAngles(glm::vec3(57.f, 0.f, 0.f));
}

}  // namespace kerbside
