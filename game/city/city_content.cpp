/*
 * Builds the city's procedural meshes and materials and enters them by name in the engine's
 * registries, from which scenes pick them up. Building and piggy bank registration both go through
 * RegisterCityContent first, so component factories, materials and shared pieces are in place
 * before their own meshes. Meshes are handed over as builder callbacks, in sets guarded by one
 * name: if that name is known, the whole set is taken as registered. A mesh added to a set
 * therefore belongs behind the same check.
 */
#include "game/city/city_content.h"

#include <fmt/format.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/anim_system.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/camera.h"
#include "game/city/city_landmarks.h"
#include "game/city/city_looks.h"
#include "game/city/city_mesh_kit.h"
#include "game/level/scene/scene_content.h"

namespace kerbside {

namespace city {

// Also the key RegisterBuildingContent tests to see whether a landmark's three meshes are
// registered.
std::string LandmarkMesh(int landmark) {
    return fmt::format("City/Landmark_{}", landmark);
}
std::string ScaffoldMesh(int landmark) {
    return fmt::format("City/Scaffold_{}", landmark);
}
std::string GroundMesh(int landmark) {
    return fmt::format("City/Ground_{}", landmark);
}
// Padded to two digits, unlike the landmark names: colour 3 gives "City/Dancer_body_03".
std::string DancerBodyMesh(int color) {
    return fmt::format("City/Dancer_body_{:02d}", color);
}

namespace {
constexpr const char* SKIN = "#F6D2B4";

// The flying hammer, upright: the grip at the bottom, the head on top.
Mesh Hammer() {
    Mesh m;
    // The grip spans y -0.65 to 0.45 and the head starts at 0.36, so the two overlap and leave no
    // gap.
    m.Append(MeshBuilder::Cylinder(0.09f, 1.1f, 10, true, Hex("#B86B2E")), At(0.f, -0.1f, 0.f));
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.8f, 0.38f, 0.38f), 0.07f, 2, Hex("#7D8CA3")),
             At(0.f, 0.55f, 0.f));
    // Slightly larger than the head on each side (0.82 against 0.8, 0.4 against 0.38), so the
    // band's faces don't coincide with the head's and flicker.
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.82f, 0.16f, 0.4f), 0.05f, 2, Hex("#A9B6C9")),
             At(0.f, 0.68f, 0.f));
    return m;
}

// A dancer's parts: a rounded body, a head with hair, arms and legs that hang from their joints.
Mesh DancerBody(const glm::vec4& color) {
    Mesh m;
    m.Append(MeshBuilder::Capsule(0.26f, 0.78f, 4, 12, color), At(0.f, 0.f, 0.f));
    // Sits at the capsule's radius on the -z side, half sunk into the body; the eyes are on -z
    // too, so that is the dancer's front.
    m.Append(MeshBuilder::Box(glm::vec3(0.34f, 0.06f, 0.05f), glm::vec4(1.f)),
             At(0.f, 0.1f, -0.26f));
    return m;
}

Mesh DancerHead() {
    Mesh m;
    m.Append(MeshBuilder::Sphere(0.22f, 8, 12, Hex(SKIN)), At(0.f, 0.f, 0.f));
    // A little wider than the skull (0.235 against 0.22) to cover it, and moved towards +z, away
    // from the face.
    m.Append(Dome(0.235f, 4, 12, Hex("#5A3A24")),
             Scaled(At(0.f, 0.02f, 0.02f), glm::vec3(1.f, 0.9f, 1.f)));
    for (float x : {-0.08f, 0.08f})
        m.Append(MeshBuilder::Sphere(0.03f, 4, 6, Hex("#2B2F36")), At(x, 0.02f, -0.2f));
    return m;
}

Mesh DancerLimb(float radius, float length, const glm::vec4& color) {
    Mesh m;
    // Lowered by half its length so the origin is at the upper end: turning the node swings the
    // limb from its joint, not its middle.
    m.Append(MeshBuilder::Capsule(radius, length, 3, 8, color), At(0.f, -length * 0.5f, 0.f));
    return m;
}

// The plane that rises with the building: a pale glowing sheet in a bright rim, one unit square
// (the template scales it to the landmark's footprint).
Mesh RevealPlane() {
    Mesh m;
    m.Append(MeshBuilder::Plane(1.f, 1.f, 1, glm::vec4(1.f, 0.95f, 0.7f, 0.28f)), At(0, 0, 0));
    const glm::vec4 rim(1.f, 0.9f, 0.45f, 0.95f);
    // Bars 0.04 wide centred at 0.48 end exactly at 0.5, keeping the rim inside the unit square
    // that gets scaled.
    for (float s : {-0.48f, 0.48f}) {
        m.Append(MeshBuilder::Box(glm::vec3(1.f, 0.02f, 0.04f), rim), At(0.f, 0.01f, s));
        m.Append(MeshBuilder::Box(glm::vec3(0.04f, 0.02f, 1.f), rim), At(s, 0.01f, 0.f));
    }
    return m;
}

Mesh SoftDisc() {
    Mesh m;
    // Radius 0.5 makes the disc one unit across, so its scale in a scene is its diameter.
    m.Append(MeshBuilder::Cylinder(0.5f, 0.01f, 24, true, glm::vec4(1.f)), At(0, 0, 0));
    return m;
}

void RegisterMaterial(const std::string& path, const glm::vec4& color, bool lit,
                      const glm::vec3& emission) {
    auto m = std::make_shared<engine::Material>();
    m->name = path;
    m->color = color;
    // Unlit materials count as transparent even at full alpha: Glow has alpha 1 and still gets the
    // flag.
    m->transparent = color.a < 1.f || !lit;
    m->lit = lit;
    m->emission = emission;
    m->specular = 0.f;
    m->rim = 0.f;
    engine::Materials::Register(path, m);
}

void RegisterShared() {
    engine::Meshes::Register("City/Hammer", [] { return Hammer(); });
    for (int c = 1; c <= 11; ++c)
        engine::Meshes::Register(DancerBodyMesh(c), [c] { return DancerBody(SceneColor(c)); });
    engine::Meshes::Register("City/Dancer_head", [] { return DancerHead(); });
    engine::Meshes::Register("City/Dancer_arm", [] { return DancerLimb(0.07f, 0.42f, Hex(SKIN)); });
    engine::Meshes::Register("City/Dancer_leg",
                             [] { return DancerLimb(0.085f, 0.44f, Hex("#2F3A57")); });
    engine::Meshes::Register("City/RevealPlane", [] { return RevealPlane(); });
    engine::Meshes::Register("City/SoftDisc", [] { return SoftDisc(); });
}

void RegisterMaterials() {
    RegisterMaterial("Material/City/Glow", glm::vec4(1.f), false, glm::vec3(0.f));
    RegisterMaterial("Material/City/Shadow", glm::vec4(0.08f, 0.09f, 0.14f, 0.32f), false,
                     glm::vec3(0.f));
    RegisterMaterial("Material/City/Ghost", glm::vec4(0.85f, 0.93f, 1.f, 0.3f), false,
                     glm::vec3(0.f));
}

// The decorations of the rooms, which the landmarks' worlds share.
void RegisterRoomDecorations() {
    // Reached for each newly registered landmark and again for the pig, so the call below has to
    // tolerate repeats.
    RegisterRoomThemeMeshes();
}
}  // namespace

}  // namespace city

void RegisterCityContent() {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderFactories();
    engine::RegisterAnimComponents();
    engine::RegisterCameraComponents();
    city::RegisterMaterials();
    // "City/Hammer" stands for all the shared meshes; RegisterShared must go on registering it.
    // The calls above sit outside this check and run every time.
    if (!engine::Meshes::Has("City/Hammer")) city::RegisterShared();
}

void RegisterBuildingContent(int id) {
    RegisterCityContent();
    // Meshes are keyed by landmark, not building id, so ids that give the same landmark share one
    // set and the later call returns early.
    const int landmark = city::LandmarkOf(id);
    if (engine::Meshes::Has(city::LandmarkMesh(landmark))) return;
    city::RegisterRoomDecorations();
    engine::Meshes::Register(city::LandmarkMesh(landmark),
                             [landmark] { return city::BuildLandmark(landmark); });
    engine::Meshes::Register(city::ScaffoldMesh(landmark),
                             [landmark] { return city::BuildScaffold(landmark); });
    engine::Meshes::Register(city::GroundMesh(landmark),
                             [landmark] { return city::BuildGround(landmark); });
}

void RegisterPiggyBankContent() {
    RegisterCityContent();
    // Relies on RegisterPigMeshes registering "City/Pig"; without that name the set would be
    // registered again on each call.
    if (engine::Meshes::Has("City/Pig")) return;
    city::RegisterRoomDecorations();
    city::RegisterPigMeshes();
    engine::Meshes::Register("City/PigGround", [] { return city::BuildPigGround(); });
}

void RegisterAllCityContent() {
    for (int landmark = 1; landmark <= city::LookCount(); ++landmark)
        RegisterBuildingContent(landmark);
    RegisterPiggyBankContent();
}

}  // namespace kerbside
