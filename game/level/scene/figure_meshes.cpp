/*
 * Assembles small meshes out of primitive shapes and publishes them by name. Each builder places
 * coloured parts with At, joins them with Add and returns one Mesh by value, and
 * RegisterFigureMeshes files the results with the materials and component factories that go with
 * them. NumberLabel then works from those names alone: SetText passes a changed text to Rebuild,
 * which maps each character through GlyphMeshName to a registered mesh. Registration therefore has
 * to come before a label draws its first text.
 */
#include "game/level/scene/figure_meshes.h"

// Index:
//   helpers          shapes placed and tinted, seven-segment glyphs
//   figures          passenger, patient, rich man
//   hazards          barrier, bomb, helicopter
//   bubbles          emoji faces
//   NumberLabel      a row of glyphs
//   registration     meshes, materials and template blocks

#include <array>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/transform.h"
#include "game/level/scene/barrier_mono.h"
#include "game/level/scene/fx_cost_proxy.h"
#include "game/level/scene/rich_man_mono.h"

namespace kerbside {

namespace {

using engine::Mesh;
using engine::MeshBuilder;

const glm::vec4 WHITE{1.f};
const glm::vec4 SKIN{1.f, 0.82f, 0.66f, 1.f};
const glm::vec4 DARK{0.18f, 0.19f, 0.23f, 1.f};
const glm::vec4 RED{0.9f, 0.16f, 0.14f, 1.f};
const glm::vec4 YELLOW{1.f, 0.82f, 0.12f, 1.f};
const glm::vec4 GREY{0.55f, 0.57f, 0.6f, 1.f};

// Combines translate * rotate * scale, so a part is scaled along its own axes first, then turned,
// then moved. The position is therefore never affected by the scale or the angles.
glm::mat4 At(const glm::vec3& p, const glm::vec3& eulerDegrees = glm::vec3(0.f),
             const glm::vec3& scale = glm::vec3(1.f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), p);
    m *= glm::mat4_cast(engine::QuatFromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

void Add(Mesh& into, const Mesh& part, const glm::mat4& where, const glm::vec4& tint = WHITE) {
    into.Append(part, where, tint);
}

// ---- helpers: seven-segment glyphs, 0.24 wide and 0.4 tall, in the x-y plane facing -z.
// Segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
Mesh SegmentGlyph(unsigned segments) {
    // w and h measure between the centre lines of the bars, so the thickness t comes on top: the
    // outline is 0.32 by 0.48. At NumberLabel's default advance of 0.32 neighbouring glyphs just
    // meet, and a smaller advance makes them overlap.
    const float w = 0.24f, h = 0.4f, t = 0.08f, depth = 0.04f;
    Mesh horizontal = MeshBuilder::Box({w, t, depth});
    Mesh vertical = MeshBuilder::Box({t, h * 0.5f, depth});
    // The order is that of the mask bits, a to g, so entry i is the place of bit i. Reordering it
    // would scramble every glyph.
    const std::array<glm::vec3, 7> at = {glm::vec3(0.f, h * 0.5f, 0.f),
                                         glm::vec3(w * 0.5f, h * 0.25f, 0.f),
                                         glm::vec3(w * 0.5f, -h * 0.25f, 0.f),
                                         glm::vec3(0.f, -h * 0.5f, 0.f),
                                         glm::vec3(-w * 0.5f, -h * 0.25f, 0.f),
                                         glm::vec3(-w * 0.5f, h * 0.25f, 0.f),
                                         glm::vec3(0.f, 0.f, 0.f)};
    Mesh out;
    for (int i = 0; i < 7; ++i) {
        // Example: the mask 0x06 has bits 1 and 2 set, which leaves just the two right-hand bars
        // and reads as 1; 0x07 adds the top bar and reads as 7.
        if (!(segments & (1u << i))) continue;
        // Segments a, d and g are the horizontal bars; the other four stand upright.
        bool flat = i == 0 || i == 3 || i == 6;
        Add(out, flat ? horizontal : vertical, At(at[static_cast<size_t>(i)]));
    }
    return out;
}

// Bit masks per digit (a = bit 0 ... g = bit 6).
constexpr std::array<unsigned, 10> DIGIT_SEGMENTS = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                     0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// ---- figures. A figure stands on y = 0 facing +z, about 0.75 tall; limbs pivot at their top.
Mesh Limb(float radius, float length, const glm::vec4& color) {
    Mesh out;
    // The centre goes half a length down and half a radius back up, so the origin lies inside the
    // upper end and turning the limb swings it like a joint. An arm of radius 0.05 and length 0.28
    // has its centre at y = -0.115.
    Add(out, MeshBuilder::Capsule(radius, length, 4, 12, color),
        At({0.f, -length * 0.5f + radius * 0.5f, 0.f}));
    return out;
}

// Unlike the suit this body names no colour of its own. The z scale of 0.85 makes it flatter from
// front to back than from side to side.
Mesh ManBody() {
    Mesh out;
    Add(out, MeshBuilder::Capsule(0.16f, 0.44f, 6, 18),
        At({0.f, 0.f, 0.f}, glm::vec3(0.f), {1.f, 1.f, 0.85f}));
    return out;
}

Mesh ManHead() {
    Mesh out;
    Add(out, MeshBuilder::Sphere(0.13f, 10, 18, SKIN), At({0.f, 0.f, 0.f}));
    // Eyes on the side facing forward.
    Mesh eye = MeshBuilder::Sphere(0.022f, 4, 8, DARK);
    // The eye centres lie about 0.125 from the middle of a head of radius 0.13, so each eye is
    // sunk in the skin and only its front bulges out. A larger head needs them moved forward.
    Add(out, eye, At({-0.045f, 0.02f, 0.115f}));
    Add(out, eye, At({0.045f, 0.02f, 0.115f}));
    return out;
}

// Modelled around the head's centre, so it fits when it shares the head's origin. The band's
// radius of 0.138 clears the head's 0.13, and both have to change together.
Mesh Bandage() {
    Mesh out;
    Add(out, MeshBuilder::Cylinder(0.138f, 0.06f, 18, false, WHITE),
        At({0.f, 0.05f, 0.f}, {8.f, 0.f, 0.f}));
    // The red patch is a square turned by 45 degrees, at the front of the band where the eyes are.
    Add(out, MeshBuilder::Box({0.07f, 0.07f, 0.02f}, RED),
        At({0.06f, 0.07f, 0.13f}, {0.f, 0.f, 45.f}));
    return out;
}

// The strip is centred on its own origin with no forward offset, so whoever places it has to bring
// it clear of the body, which is about 0.136 deep on each side.
Mesh Sling() {
    Mesh out;
    Add(out, MeshBuilder::Box({0.3f, 0.06f, 0.02f}, WHITE), At({0.f, 0.f, 0.f}, {0.f, 0.f, -40.f}));
    return out;
}

// The origin is the centre of the brim, so the hat is placed by the height of its brim; the crown
// rises from there to y = 0.2.
Mesh TopHat() {
    Mesh out;
    Add(out, MeshBuilder::Cylinder(0.2f, 0.025f, 20, true, DARK), At({0.f, 0.f, 0.f}));
    Add(out, MeshBuilder::Cylinder(0.12f, 0.2f, 20, true, DARK), At({0.f, 0.1f, 0.f}));
    // The band is 0.002 wider than the crown, since equal radii would make the two surfaces
    // flicker. Its lower edge, 0.03 - 0.0175 = 0.0125, rests on the top of the brim.
    Add(out, MeshBuilder::Cylinder(0.122f, 0.035f, 20, false, RED), At({0.f, 0.03f, 0.f}));
    return out;
}

Mesh Suit() {
    Mesh out;
    Add(out, MeshBuilder::Capsule(0.18f, 0.48f, 6, 18, glm::vec4(0.16f, 0.17f, 0.3f, 1.f)),
        At({0.f, 0.f, 0.f}, glm::vec3(0.f), {1.f, 1.f, 0.85f}));
    // Shirt and tie are layered towards +z: the flattened suit reaches 0.18 * 0.85 = 0.153, the
    // shirt 0.165 and the tie 0.1775. A deeper suit would swallow them unless they move too.
    Add(out, MeshBuilder::Box({0.12f, 0.2f, 0.02f}, WHITE), At({0.f, 0.07f, 0.155f}));
    Add(out, MeshBuilder::Box({0.04f, 0.16f, 0.025f}, RED), At({0.f, 0.05f, 0.165f}));
    Add(out, MeshBuilder::Sphere(0.03f, 4, 8, YELLOW), At({0.11f, -0.05f, 0.14f}));
    return out;
}

// ---- hazards.
// A barrier: two posts and a striped boom, 2.0 wide, boom at 0.8; the hit bar floats above it.
Mesh BarrierPost() {
    Mesh out;
    // Both cylinders are raised by half their height, so the post and its foot start at y = 0 and
    // the origin marks the ground.
    Add(out, MeshBuilder::Cylinder(0.07f, 1.f, 12, true, GREY), At({0.f, 0.5f, 0.f}));
    Add(out, MeshBuilder::Cylinder(0.16f, 0.08f, 14, true, DARK), At({0.f, 0.04f, 0.f}));
    return out;
}

Mesh BarrierBoom() {
    Mesh out;
    // Eight parts of 0.25 have their centres from -0.875 to 0.875, so the boom is centred on its
    // origin. With an even count the colours differ at the two ends: red at -x, white at +x.
    const int stripes = 8;
    const float length = 2.f, part = length / stripes;
    for (int i = 0; i < stripes; ++i)
        Add(out, MeshBuilder::Box({part, 0.16f, 0.1f}, i % 2 == 0 ? RED : WHITE),
            At({-length * 0.5f + part * (i + 0.5f), 0.f, 0.f}));
    return out;
}

Mesh Bar(const glm::vec4& color, float width, float height) {
    // Pivot on the left end so an x scale shortens it from the right.
    Mesh out;
    Add(out, MeshBuilder::Box({width, height, 0.03f}, color), At({width * 0.5f, 0.f, 0.f}));
    return out;
}

// The tilt is baked into the mesh, so a shard looks tumbled even when its object has no rotation.
Mesh Shard(const glm::vec4& color) {
    Mesh out;
    Add(out, MeshBuilder::Box({0.22f, 0.12f, 0.1f}, color), At(glm::vec3(0.f), {20.f, 35.f, 10.f}));
    return out;
}

Mesh BombBody() {
    Mesh out;
    Add(out, MeshBuilder::Sphere(0.28f, 10, 18, DARK), At({0.f, 0.f, 0.f}));
    // The neck spans y = 0.24 to 0.34 and starts inside the sphere of radius 0.28, which hides the
    // joint.
    Add(out, MeshBuilder::Cylinder(0.1f, 0.1f, 12, true, GREY), At({0.f, 0.29f, 0.f}));
    Add(out, MeshBuilder::Sphere(0.05f, 4, 8, WHITE), At({-0.1f, 0.12f, -0.22f}));  // the shine
    return out;
}

Mesh BombFuse() {
    Mesh out;
    // The offset brings the lower end of the tilted fuse close to the origin: half its length,
    // 0.1, leans about 0.042 sideways and 0.091 up, nearly the 0.04 and 0.08 given here. The fuse
    // can thus be turned or scaled from its foot.
    Add(out, MeshBuilder::Cylinder(0.025f, 0.2f, 8, true, glm::vec4(0.85f, 0.72f, 0.5f, 1.f)),
        At({0.04f, 0.08f, 0.f}, {0.f, 0.f, -25.f}));
    return out;
}

Mesh BombMarker() {
    Mesh out;
    Add(out, MeshBuilder::Cylinder(0.3f, 0.03f, 20, true, glm::vec4(1.f, 0.35f, 0.2f, 1.f)),
        At(glm::vec3(0.f)));
    // The inner disc ends at y = 0.0225 and the outer one at 0.015. Without that step the two top
    // faces would share a plane and flicker.
    Add(out, MeshBuilder::Cylinder(0.2f, 0.035f, 20, true, YELLOW), At({0.f, 0.005f, 0.f}));
    return out;
}

Mesh Crater() {
    Mesh out;
    Add(out, MeshBuilder::Cylinder(0.9f, 0.02f, 24, true, glm::vec4(0.1f, 0.09f, 0.08f, 1.f)),
        At(glm::vec3(0.f)));
    // The inner disc is slightly thicker for the same reason as in the marker: its top is at
    // 0.0125 against 0.01 for the outer one.
    Add(out, MeshBuilder::Cylinder(0.55f, 0.025f, 24, true, glm::vec4(0.22f, 0.2f, 0.18f, 1.f)),
        At(glm::vec3(0.f)));
    return out;
}

// The helicopter faces +z: a rounded cabin, a tail boom with a small rotor, skids.
Mesh CopterBody() {
    // CopterTail repeats this colour, so a repaint has to change both or the tail will not match
    // the cabin.
    const glm::vec4 body{0.98f, 0.62f, 0.12f, 1.f};
    const glm::vec4 glass{0.55f, 0.8f, 0.95f, 1.f};
    Mesh out;
    Add(out, MeshBuilder::RoundedBox({1.3f, 1.1f, 1.9f}, 0.45f, 3, body), At({0.f, 0.f, 0.f}));
    // The glass overlaps the cabin and stands out 0.12 at the nose: its front is at z = 1.07, the
    // cabin's at 0.95.
    Add(out, MeshBuilder::RoundedBox({1.1f, 0.6f, 0.7f}, 0.25f, 3, glass), At({0.f, 0.15f, 0.72f}));
    Add(out, MeshBuilder::Cylinder(0.12f, 0.3f, 12, true, DARK), At({0.f, 0.65f, 0.f}));
    Mesh skid = MeshBuilder::Box({0.08f, 0.08f, 1.9f}, DARK);
    Add(out, skid, At({-0.55f, -0.8f, 0.f}));
    Add(out, skid, At({0.55f, -0.8f, 0.f}));
    // A strut runs from y = -0.77 to -0.47, so it sinks into both the skid, whose top is at -0.76,
    // and the cabin, whose underside is at -0.55. No gap shows at either end.
    Mesh strut = MeshBuilder::Box({0.06f, 0.3f, 0.06f}, DARK);
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) Add(out, strut, At({x, -0.62f, z}));
    return out;
}

Mesh CopterTail() {
    const glm::vec4 body{0.98f, 0.62f, 0.12f, 1.f};
    Mesh out;
    // The boom starts at z = 0 and runs back to -1.9, so the origin is the front end, where it
    // joins the cabin.
    Add(out, MeshBuilder::Box({0.22f, 0.22f, 1.9f}, body), At({0.f, 0.f, -0.95f}));
    Add(out, MeshBuilder::Box({0.06f, 0.55f, 0.35f}, body), At({0.f, 0.25f, -1.85f}));
    return out;
}

// The length is measured from tip to tip, and the two crossed blades lie flat in the x-z plane,
// centred on the y axis they spin about. A rotor that should stand upright has to be turned by
// whoever places it.
Mesh Rotor(float length, float width) {
    Mesh out;
    Add(out, MeshBuilder::Box({length, 0.03f, width}, DARK), At(glm::vec3(0.f)));
    Add(out, MeshBuilder::Box({width, 0.03f, length}, DARK), At(glm::vec3(0.f)));
    return out;
}

// ---- bubbles: a white rounded bubble (x-y plane, facing -z) with a face.
Mesh Bubble(int kind) {
    Mesh out;
    // A dark rim behind the white bubble keeps it apart from pale ground.
    Add(out, MeshBuilder::Cylinder(0.47f, 0.04f, 24, true, glm::vec4(0.25f, 0.27f, 0.33f, 1.f)),
        At({0.f, 0.f, 0.04f}, {90.f, 0.f, 0.f}));
    // Cylinders stand along y, so each disc of the bubble is turned 90 degrees about x to show its
    // flat side to the viewer.
    Add(out, MeshBuilder::Cylinder(0.42f, 0.06f, 24, true, WHITE),
        At(glm::vec3(0.f), {90.f, 0.f, 0.f}));
    // The turned square forms the tail of the bubble: its lowest corner reaches y = -0.48, past
    // the rim, which ends near -0.43 at that x.
    Add(out, MeshBuilder::Box({0.14f, 0.14f, 0.05f}, WHITE),
        At({-0.2f, -0.38f, 0.f}, {0.f, 0.f, 45.f}));
    const glm::vec4 face{1.f, 0.8f, 0.2f, 1.f};
    Add(out, MeshBuilder::Cylinder(0.3f, 0.04f, 20, true, face),
        At({0.f, 0.f, -0.035f}, {90.f, 0.f, 0.f}));
    // The layers approach the viewer step by step: the white disc ends at z = -0.03, the yellow
    // face at -0.055 and the mouth box at -0.07. Features placed further back would vanish inside
    // the face.
    const float z = -0.06f;
    Mesh eye = MeshBuilder::Sphere(0.04f, 4, 8, DARK);
    Mesh mouth = MeshBuilder::Box({0.18f, 0.04f, 0.02f}, DARK);
    // The kinds follow the numbers of EmojiType. Any value other than 0, 1 or 2 draws the laughing
    // face, so a new emotion needs its own case.
    switch (kind) {
        case 0:  // Think: eyes up to one side, a flat mouth, thought dots
            Add(out, eye, At({-0.05f, 0.1f, z}));
            Add(out, eye, At({0.1f, 0.1f, z}));
            Add(out, mouth, At({0.03f, -0.12f, z}, {0.f, 0.f, 10.f}, {0.7f, 1.f, 1.f}));
            Add(out, MeshBuilder::Sphere(0.05f, 4, 8, WHITE), At({0.45f, 0.35f, 0.f}));
            Add(out, MeshBuilder::Sphere(0.035f, 4, 8, WHITE), At({0.55f, 0.48f, 0.f}));
            break;
        case 1:  // Angry: frowning brows, turned-down mouth, red cheeks
            Add(out, eye, At({-0.1f, 0.05f, z}));
            Add(out, eye, At({0.1f, 0.05f, z}));
            // The mouth box serves as a brow at 0.6 of its width. The opposite tilts lower the
            // inner ends, which makes the frown.
            Add(out, mouth, At({-0.1f, 0.15f, z}, {0.f, 0.f, -25.f}, {0.6f, 1.f, 1.f}));
            Add(out, mouth, At({0.1f, 0.15f, z}, {0.f, 0.f, 25.f}, {0.6f, 1.f, 1.f}));
            Add(out, mouth, At({0.f, -0.14f, z}));
            Add(out, MeshBuilder::Sphere(0.05f, 4, 8, RED), At({-0.18f, -0.06f, z}));
            Add(out, MeshBuilder::Sphere(0.05f, 4, 8, RED), At({0.18f, -0.06f, z}));
            break;
        case 2:  // Happy2: smiling eyes and a wide smile
            Add(out, mouth, At({-0.1f, 0.08f, z}, {0.f, 0.f, 0.f}, {0.5f, 1.f, 1.f}));
            Add(out, mouth, At({0.1f, 0.08f, z}, {0.f, 0.f, 0.f}, {0.5f, 1.f, 1.f}));
            // Squashing the sphere gives a flat oval 0.24 wide, 0.12 tall and about 0.05 deep.
            Add(out, MeshBuilder::Sphere(0.12f, 6, 12, DARK),
                At({0.f, -0.1f, z}, glm::vec3(0.f), {1.f, 0.5f, 0.2f}));
            break;
        default:  // Laugh2: closed eyes, an open laughing mouth
            // The tilts have the opposite signs to the angry brows, so here the inner ends of the
            // closed eyes are raised.
            Add(out, mouth, At({-0.1f, 0.09f, z}, {0.f, 0.f, 20.f}, {0.5f, 1.f, 1.f}));
            Add(out, mouth, At({0.1f, 0.09f, z}, {0.f, 0.f, -20.f}, {0.5f, 1.f, 1.f}));
            Add(out, MeshBuilder::Sphere(0.14f, 6, 12, glm::vec4(0.55f, 0.1f, 0.12f, 1.f)),
                At({0.f, -0.1f, z}, glm::vec3(0.f), {1.f, 0.75f, 0.2f}));
            break;
    }
    return out;
}

engine::MaterialPtr MakeMaterial(const std::string& name, const glm::vec4& color, bool lit,
                                 const glm::vec3& emission = glm::vec3(0.f)) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->color = color;
    m->lit = lit;
    m->emission = emission;
    return m;
}

}  // namespace

// These names have to match the ones RegisterFigureMeshes uses. A new sign needs a case here and a
// mesh there.
std::string GlyphMeshName(char c) {
    if (c >= '0' && c <= '9') return std::string("Glyph_") + c;
    if (c == '-') return "Glyph_minus";
    if (c == '+') return "Glyph_plus";
    if (c == ':') return "Glyph_colon";
    return {};
}

// ---- NumberLabel

void NumberLabel::SetText(std::string_view value) {
    // An unchanged text returns before any work, so a countdown may set its text every frame
    // cheaply. It also means that a new color, glyphWidth or material shows only once the text
    // changes; set them first.
    if (text == value) return;
    text = std::string(value);
    Rebuild();
}

// Glyph objects are reused and the list only grows: going from "100" to "99" hides the third
// object and keeps it for a later, longer text.
void NumberLabel::Rebuild() {
    engine::MaterialPtr mat = engine::Materials::Load(material);
    const size_t count = text.size();
    while (glyphs.size() < count) {
        engine::GameObject* g = engine::GameObject::Create("Glyph", &transform());
        // The layer is copied once, when the glyph is made; moving the label to another layer
        // later does not move glyphs it already has.
        g->SetLayer(gameObject().Layer());
        g->AddComponent<engine::MeshRenderer>();
        glyphs.emplace_back(g);
    }
    // Centres the row on the label's origin. Three characters at 0.32 start at -0.32 and stand at
    // -0.32, 0 and 0.32; two stand at -0.16 and 0.16.
    const float start = -glyphWidth * (static_cast<float>(count) - 1.f) * 0.5f;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        engine::GameObject* g = glyphs[i].Get();
        // A glyph object may have been destroyed apart from the label, so the reference is checked
        // before use.
        if (!g) continue;
        std::string mesh = i < count ? GlyphMeshName(text[i]) : std::string();
        // Covers both surplus objects past the end of the text and characters without a mesh. The
        // latter still count in the width, so a space leaves a gap of one advance.
        if (mesh.empty()) {
            g->SetActive(false);
            continue;
        }
        auto* r = g->GetComponent<engine::MeshRenderer>();
        r->Set(engine::Meshes::Get(mesh), mat);
        r->tint = color;
        g->transform().SetLocalPosition({start + glyphWidth * static_cast<float>(i), 0.f, 0.f});
        g->SetActive(true);
    }
}

// ---- registration

void RegisterFigureMeshes() {
    // Glyphs.
    for (int d = 0; d < 10; ++d)
        engine::Meshes::Register(GlyphMeshName(static_cast<char>('0' + d)), [d] {
            // d is captured by value, so the builder still makes the right digit if it runs after
            // the loop has moved on.
            return SegmentGlyph(DIGIT_SEGMENTS[static_cast<size_t>(d)]);
        });
    // 0x40 is bit 6 alone, the middle bar.
    engine::Meshes::Register("Glyph_minus", [] { return SegmentGlyph(0x40); });
    {
        // The plus is the minus with an upright added; at 0.24 the upright is as long as the bar,
        // so the arms are equal.
        Mesh plus = SegmentGlyph(0x40);
        Add(plus, MeshBuilder::Box({0.06f, 0.24f, 0.04f}), At(glm::vec3(0.f)));
        engine::Meshes::Register("Glyph_plus", std::move(plus));
        Mesh colon;
        Add(colon, MeshBuilder::Box({0.06f, 0.06f, 0.04f}), At({0.f, 0.1f, 0.f}));
        Add(colon, MeshBuilder::Box({0.06f, 0.06f, 0.04f}), At({0.f, -0.1f, 0.f}));
        engine::Meshes::Register("Glyph_colon", std::move(colon));
    }

    // Figures.
    engine::Meshes::Register("Figure/man_body", [] { return ManBody(); });
    engine::Meshes::Register("Figure/man_head", [] { return ManHead(); });
    engine::Meshes::Register("Figure/man_arm", [] { return Limb(0.05f, 0.28f, WHITE); });
    engine::Meshes::Register("Figure/man_leg", [] { return Limb(0.06f, 0.26f, DARK); });
    engine::Meshes::Register("Figure/bandage", [] { return Bandage(); });
    engine::Meshes::Register("Figure/sling", [] { return Sling(); });
    engine::Meshes::Register("Figure/rich_hat", [] { return TopHat(); });
    engine::Meshes::Register("Figure/rich_suit", [] { return Suit(); });
    // The sleeve repeats the colour written in Suit; change both together.
    engine::Meshes::Register("Figure/rich_arm",
                             [] { return Limb(0.055f, 0.3f, glm::vec4(0.16f, 0.17f, 0.3f, 1.f)); });

    // Hazards.
    engine::Meshes::Register("Figure/barrier_post", [] { return BarrierPost(); });
    engine::Meshes::Register("Figure/barrier_boom", [] { return BarrierBoom(); });
    // Back and fill both start at x = 0, so the fill, 0.06 shorter, needs a shift of 0.03 to get
    // an even border. They are equally thick, so it must also stand nearer the viewer to be seen.
    engine::Meshes::Register("Figure/bar_back", [] { return Bar(DARK, 1.2f, 0.16f); });
    engine::Meshes::Register("Figure/bar_fill",
                             [] { return Bar(glm::vec4(0.3f, 0.85f, 0.3f, 1.f), 1.14f, 0.11f); });
    engine::Meshes::Register("Figure/shard_red", [] { return Shard(RED); });
    engine::Meshes::Register("Figure/shard_white", [] { return Shard(WHITE); });
    engine::Meshes::Register("Figure/shard_dark", [] { return Shard(DARK); });
    engine::Meshes::Register("Figure/bomb", [] { return BombBody(); });
    engine::Meshes::Register("Figure/bomb_fuse", [] { return BombFuse(); });
    engine::Meshes::Register("Figure/bomb_marker", [] { return BombMarker(); });
    engine::Meshes::Register("Figure/crater", [] { return Crater(); });
    engine::Meshes::Register("Figure/copter_body", [] { return CopterBody(); });
    engine::Meshes::Register("Figure/copter_tail", [] { return CopterTail(); });
    engine::Meshes::Register("Figure/copter_rotor", [] { return Rotor(3.4f, 0.16f); });
    engine::Meshes::Register("Figure/copter_tail_rotor", [] { return Rotor(0.6f, 0.06f); });
    {
        // The backdrop of a countdown: a red disc with a pale rim, facing the camera (-z).
        Mesh disc;
        Add(disc, MeshBuilder::Cylinder(0.36f, 0.03f, 28, true, glm::vec4(0.93f, 0.3f, 0.29f, 1.f)),
            At({0.f, 0.f, 0.f}, {90.f, 0.f, 0.f}));
        // The rim sits behind the red disc and is 0.05 larger in radius, so only a ring of that
        // width shows around it.
        Add(disc, MeshBuilder::Cylinder(0.41f, 0.02f, 28, true, glm::vec4(1.f, 0.93f, 0.85f, 1.f)),
            At({0.f, 0.f, 0.02f}, {90.f, 0.f, 0.f}));
        engine::Meshes::Register("Figure/label_disc", std::move(disc));
    }
    // In spite of the names these are straight bars, pivoted on the left end like the hit bar.
    engine::Meshes::Register("Figure/ring_back",
                             [] { return Bar(glm::vec4(0.1f, 0.1f, 0.12f, 1.f), 1.f, 0.14f); });
    engine::Meshes::Register("Figure/ring_fill", [] { return Bar(YELLOW, 0.94f, 0.09f); });

    // Bubbles.
    engine::Meshes::Register("Figure/Emoji_Think", [] { return Bubble(0); });
    engine::Meshes::Register("Figure/Emoji_Angry", [] { return Bubble(1); });
    engine::Meshes::Register("Figure/Emoji_Happy2", [] { return Bubble(2); });
    engine::Meshes::Register("Figure/Emoji_Laugh2", [] { return Bubble(3); });

    // Materials of the figures that are not tinted by a colour: vertex colours show as they are.
    engine::Materials::Register("Material/Figure/plain", MakeMaterial("Figure/plain", WHITE, true));
    // NumberLabel names this material as its default. It is unlit and slightly emissive, so
    // numbers do not darken with the scene's light.
    engine::Materials::Register("Material/Figure/label",
                                MakeMaterial("Figure/label", WHITE, false, glm::vec3(0.3f)));
    engine::Materials::Register("Material/Figure/bubble",
                                MakeMaterial("Figure/bubble", WHITE, false));

    // Template blocks of the figures' components.
    engine::ComponentFactories::Register(
        "NumberLabel", [](engine::GameObject& object, const nlohmann::json& b) {
            auto* label = object.AddComponent<NumberLabel>();
            // A missing key keeps the default from the class. All settings are read before
            // SetText, because that call builds the glyphs from them.
            label->glyphWidth = engine::JsonFloat(b, "glyphWidth", label->glyphWidth);
            label->material = engine::JsonString(b, "material", label->material);
            // A colour that cannot be parsed is logged and the label is still built.
            if (b.contains("color") && !engine::ParseColor(b["color"], label->color))
                engine::Log::ErrorF("NumberLabel colour of {} is no colour", object.Name());
            label->SetText(engine::JsonString(b, "text", ""));
        });
    engine::ComponentFactories::Register("FxCostProxy",
                                         [](engine::GameObject& object, const nlohmann::json&) {
                                             // The block carries no settings; the component looks
                                             // up its animator and label in the object's own tree.
                                             object.AddComponent<FxCostProxy>();
                                         });
    RegisterBarrierMonoFactory();
    RegisterRichManMonoFactory();
}

}  // namespace kerbside
