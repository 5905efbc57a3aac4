// The look of each city building's room: its ground (grass, sand, snow or paving round the same
// lot and roads), the edge piece under its background node, and the decorations its template
// places (trees of each season, hedges, benches, planters, fountains, lamp styles, houses, towers,
// huts, water). Every room shares the car park's layout: the lot x -6.6..6.6, z -7.8..4.3; the
// roads at x = -8 and 8, z = -9.1 and the top road at z = 5.3 running off to x = 26; the spot
// apron z 6..9.8; the queue's pavement z 10.4..12.4 and up the right at x 3.8..6. Decorations
// keep out of all of it, so they never stand on a road a bus drives.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/json_fields.h"
#include "game/level/scene/car_park.h"

namespace kerbside {

namespace {

using engine::Mesh;
using engine::MeshBuilder;

glm::vec4 Hex(const char* text) {
    // Opaque white is the starting value, so it remains wherever the parser writes nothing.
    glm::vec4 c(1.f);
    engine::ParseHexColor(text, c);
    return c;
}

glm::mat4 At(float x, float y, float z, float yawDegrees = 0.f) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(x, y, z));
    // The rotation is applied on the right of the translation, so a piece turns about its own
    // origin and is then moved to its place.
    return yawDegrees == 0.f ? m : glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

// A low-poly cone standing on y = 0 with flat faces.
Mesh Cone(float radius, float height, int segments, const glm::vec4& color) {
    Mesh m;
    // Nine segments, as the pines use, make 40-degree steps. Four make a square pyramid, which the
    // lantern and pagoda use as a roof.
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        glm::vec3 p0(std::cos(a0) * radius, 0.f, std::sin(a0) * radius);
        glm::vec3 p1(std::cos(a1) * radius, 0.f, std::sin(a1) * radius);
        // Side, then the base, wound as the engine's own shapes are, each with its face normal
        // so the tiers read as facets (a mesh without normals is lit as if facing up).
        const glm::vec3 corners[6] = {p1, p0, glm::vec3(0.f, height, 0.f), p0, p1, glm::vec3(0.f)};
        // The first three corners are the side, the last three its slice of the base. Nothing is
        // shared between faces, so 9 segments push 9 * 2 * 3 = 54 positions.
        for (int t = 0; t < 2; ++t) {
            const glm::vec3* c = corners + 3 * t;
            // The corner order decides the direction: p1, p0, apex points outward and up, while
            // p0, p1, centre points down. Swapping two corners would turn that face's normal
            // inward.
            const glm::vec3 normal = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
            for (int k = 0; k < 3; ++k) {
                m.positions.push_back(c[k]);
                m.normals.push_back(normal);
                m.colors.push_back(color);
            }
        }
    }
    return m;
}

void Strip(Mesh& m, float x0, float z0, float x1, float z1, float y, const glm::vec4& color) {
    // Takes opposite corners and converts them to a size and a centre: x -8.8 to -7.2 becomes a
    // plane 1.6 wide centred at -8. The first corner must hold the smaller values, or the size
    // turns negative.
    m.Append(MeshBuilder::Plane(x1 - x0, z1 - z0, 1, color),
             At((x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f));
}

// ---- Grounds ----------------------------------------------------------------------------------

struct GroundLook {
    const char* land;  // what lies beyond the roads
    const char* lot;   // the lot's surface
    const char* road;
    const char* apron;   // under the spots
    const char* paving;  // the queue's pavement and the patient corner
    const char* kerb;
    const char* paint;  // centre-line dashes
};

void Kerb(Mesh& m, float x0, float z0, float x1, float z1, const glm::vec4& stone) {
    // A kerb is given as a line, so one of its extents is 0 and is raised to the 0.18 thickness.
    // The box is 0.12 high with its centre at 0.06, which rests it on y = 0.
    float w = std::max(std::abs(x1 - x0), 0.18f), d = std::max(std::abs(z1 - z0), 0.18f);
    m.Append(MeshBuilder::Box(glm::vec3(w, 0.12f, d), stone),
             At((x0 + x1) * 0.5f, 0.06f, (z0 + z1) * 0.5f));
}

void Dashes(Mesh& m, bool alongX, float fixed, float from, float to, const glm::vec4& paint) {
    // Dashes are 0.8 long with gaps of 1.0, and one that would pass the end is left out. From -8
    // to 4.4 they start at -8, -6.2 and so on up to 2.8; the next, at 4.6, would end beyond 4.4.
    for (float t = from; t + 0.8f <= to; t += 1.8f) {
        if (alongX)
            Strip(m, t, fixed - 0.06f, t + 0.8f, fixed + 0.06f, 0.025f, paint);
        else
            Strip(m, fixed - 0.06f, t, fixed + 0.06f, t + 0.8f, 0.025f, paint);
    }
}

Mesh GroundMesh(const GroundLook& look) {
    Mesh m;
    const glm::vec4 road = Hex(look.road), kerb = Hex(look.kerb), paint = Hex(look.paint),
                    paving = Hex(look.paving);
    // The land lies lowest, at -0.01, and spans x -43 to 47 and z -41 to 49. The lot, roads and
    // paint above it use small steps in height so that flat surfaces do not flicker through one
    // another.
    m.Append(MeshBuilder::Plane(90.f, 90.f, 1, Hex(look.land)), At(2.f, -0.01f, 4.f));
    // The lot follows the CarPark constants, but the roads below are plain numbers: a resized lot
    // needs them changed by hand.
    Strip(m, CarPark::MIN_X, CarPark::MIN_Z, CarPark::MAX_X, CarPark::MAX_Z, 0.005f, Hex(look.lot));
    // This road runs on to z 6.0, the far edge of the top road, while the right one stops at 4.6,
    // the near edge.
    Strip(m, -8.8f, -9.9f, -7.2f, 6.0f, 0.01f, road);
    Strip(m, 7.2f, -9.9f, 8.8f, 4.6f, 0.01f, road);
    // At 0.012 the bottom road covers the ends of the side roads at 0.01, and the top road at
    // 0.014 covers the left road where they cross.
    Strip(m, -8.8f, -9.9f, 8.8f, -8.3f, 0.012f, road);
    Strip(m, -12.f, 4.6f, 26.f, 6.0f, 0.014f, road);
    // The side dashes end by 4.4, short of the top road's edge at 4.6, so no paint runs into the
    // junction.
    Dashes(m, false, -8.f, -8.f, 4.4f, paint);
    Dashes(m, false, 8.f, -8.f, 4.4f, paint);
    Dashes(m, true, -9.1f, -7.f, 7.f, paint);
    Dashes(m, true, 5.3f, -11.f, 25.f, paint);
    Strip(m, -7.4f, 6.0f, 7.4f, 9.8f, 0.008f, Hex(look.apron));
    // This strip and the next form an L: they meet at z 12.4 and share the right edge at x 6.0.
    Strip(m, -6.6f, 10.4f, 6.0f, 12.4f, 0.008f, paving);
    Strip(m, 3.8f, 12.4f, 6.0f, 22.f, 0.008f, paving);
    Strip(m, 7.2f, 6.2f, 9.2f, 9.0f, 0.008f, paving);
    // Kerbs round the lot.
    {
        // The kerb lines lie KERB_OUTSIDE beyond the lot's bounds, so the lot keeps its full
        // surface inside them.
        constexpr float x0 = CarPark::MIN_X - CarPark::KERB_OUTSIDE,
                        x1 = CarPark::MAX_X + CarPark::KERB_OUTSIDE;
        constexpr float z0 = CarPark::MIN_Z - CarPark::KERB_OUTSIDE,
                        z1 = CarPark::MAX_Z + CarPark::KERB_OUTSIDE;
        Kerb(m, x0, z0, x1, z0, kerb);
        Kerb(m, x0, z1, x1, z1, kerb);
        Kerb(m, x0, z0, x0, z1, kerb);
        Kerb(m, x1, z0, x1, z1, kerb);
    }
    // The outer kerbs run 0.1 beyond the road edges. With half a thickness of 0.09, the one at x
    // 8.9 covers 8.81 to 8.99 and clears the road's edge at 8.8.
    Kerb(m, -8.9f, -10.f, 8.9f, -10.f, kerb);
    Kerb(m, -8.9f, -10.f, -8.9f, 4.6f, kerb);
    Kerb(m, 8.9f, -10.f, 8.9f, 4.5f, kerb);
    // Together with the next line this leaves x -7.5 to 7.5 open, where the top road meets the
    // apron and buses have to cross.
    Kerb(m, -12.f, 6.1f, -7.5f, 6.1f, kerb);
    Kerb(m, 7.5f, 6.1f, 26.f, 6.1f, kerb);
    Kerb(m, -7.5f, 9.9f, 7.5f, 9.9f, kerb);
    return m;
}

// Rooms 2..8 in building order.
constexpr std::array<GroundLook, 7> GROUNDS = {{
    // 2 the park: deep lawn, warm gravel paths
    {"#63B35A", "#444951", "#34383F", "#4D525B", "#DCCFAE", "#E4DDCB", "#F4F1E6"},
    // 3 the seaside: sand, bleached boardwalk
    {"#EED9A0", "#4A4E55", "#3A3D43", "#545860", "#C9A06A", "#F6F0E0", "#FFFFFF"},
    // 4 the old town in autumn: olive grass, brick paving
    {"#9DAE55", "#43464C", "#33363B", "#4B4E55", "#C0795A", "#D9CBB8", "#F2E9D0"},
    // 5 the winter village: snow, blue-grey stone
    {"#EEF3F8", "#4C5562", "#3C4450", "#56606D", "#C9D6E4", "#FFFFFF", "#FFFFFF"},
    // 6 the desert town: red sand, sandstone
    {"#E2A466", "#4E4948", "#3E3A39", "#58524F", "#EBCB98", "#F1DEC0", "#FFF4DC"},
    // 7 downtown: concrete plazas
    {"#A9B2B9", "#3F444C", "#2F333A", "#484D56", "#D4D7DA", "#E8E9EA", "#FFD75A"},
    // 8 the blossom garden: soft lawn, pale stone
    {"#86C47A", "#474A52", "#373A41", "#50535C", "#E9DCCD", "#F3EDE4", "#F7F2EA"},
}};

// ---- Trees and plants -------------------------------------------------------------------------

Mesh RoundTree(const char* leaves, const char* light) {
    Mesh m;
    m.Append(MeshBuilder::Cylinder(0.16f, 1.0f, 8, true, Hex("#8A5A35")), At(0, 0.5f, 0));
    // The crown reaches down to 1.65 - 0.95 = 0.7, below the trunk's top at 1.0, so no gap shows.
    // Two smaller, lighter balls set off centre break the round outline.
    m.Append(MeshBuilder::Sphere(0.95f, 6, 10, Hex(leaves)), At(0, 1.65f, 0));
    m.Append(MeshBuilder::Sphere(0.62f, 6, 10, Hex(light)), At(0.35f, 2.25f, -0.15f));
    m.Append(MeshBuilder::Sphere(0.55f, 6, 10, Hex(light)), At(-0.45f, 1.95f, 0.3f));
    return m;
}

Mesh Pine(bool snow) {
    Mesh m;
    m.Append(MeshBuilder::Cylinder(0.15f, 0.8f, 8, true, Hex("#7A4E2E")), At(0, 0.4f, 0));
    const glm::vec4 green = Hex("#2F7D4A"), white = Hex("#F7FAFD");
    // The tiers start at y 0.6, 1.35 and 2.1 with radii 1.1, 0.825 and about 0.62, and the tree
    // ends at 3.4. Each tier is turned 17 degrees further so that the facets do not line up.
    float y = 0.6f, r = 1.1f;
    for (int i = 0; i < 3; ++i) {
        m.Append(Cone(r, 1.3f, 9, green), At(0, y, 0, 17.f * static_cast<float>(i)));
        // At 0.72 up, the green cone has narrowed to about 0.45 r, so a cap of 0.55 r hangs over
        // it. The cap's tip, at 1.32, just passes the green tip at 1.3.
        if (snow)
            m.Append(Cone(r * 0.55f, 0.6f, 9, white),
                     At(0, y + 0.72f, 0, 17.f * static_cast<float>(i)));
        y += 0.75f;
        r *= 0.75f;
    }
    return m;
}

Mesh Palm() {
    Mesh m;
    const glm::vec4 bark = Hex("#A77B4F"), frond = Hex("#3FA34D");
    // A trunk of leaning rings, then fronds fanned round the top.
    for (int i = 0; i < 6; ++i)
        m.Append(
            MeshBuilder::Cylinder(0.16f - 0.012f * static_cast<float>(i), 0.5f, 8, true, bark),
            At(0.06f * static_cast<float>(i * i) * 0.2f, 0.25f + 0.48f * static_cast<float>(i), 0));
    // The crown sits by the end of the trunk: the last ring is centred at x 0.3 and reaches y 2.9.
    // Changing the ring count or the lean means changing these two numbers too.
    const float topX = 0.36f, topY = 2.95f;
    for (int i = 0; i < 6; ++i) {
        // The order of transforms matters: turn round the trunk, tilt 22 degrees down, then slide
        // out by 0.8. A frond is 1.6 long, so that slide puts its inner end at the hub.
        glm::mat4 t = At(topX, topY, 0, 60.f * static_cast<float>(i));
        t = glm::rotate(t, glm::radians(-22.f), glm::vec3(0, 0, 1));
        m.Append(MeshBuilder::RoundedBox(glm::vec3(1.6f, 0.06f, 0.42f), 0.03f, 1, frond),
                 t * At(0.8f, 0, 0));
    }
    m.Append(MeshBuilder::Sphere(0.16f, 4, 6, Hex("#7A5230")), At(topX, topY - 0.12f, 0.1f));
    return m;
}

Mesh Cactus() {
    Mesh m;
    const glm::vec4 c = Hex("#4E9A4F");
    m.Append(MeshBuilder::Capsule(0.28f, 2.2f, 4, 10, c), At(0, 1.1f, 0));
    m.Append(MeshBuilder::Capsule(0.18f, 0.9f, 3, 8, c), At(-0.48f, 1.35f, 0));
    // The box joins arm to trunk: it spans x -0.46 to -0.06, from inside the arm to inside the
    // trunk. The box on the right does the same from 0.06 to 0.42.
    m.Append(MeshBuilder::Box(glm::vec3(0.4f, 0.26f, 0.26f), c), At(-0.26f, 1.0f, 0));
    m.Append(MeshBuilder::Capsule(0.16f, 0.7f, 3, 8, c), At(0.44f, 1.6f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(0.36f, 0.22f, 0.22f), c), At(0.24f, 1.35f, 0));
    return m;
}

Mesh Rock(const char* color) {
    Mesh m;
    // Scaling comes after the move in the matrix chain, so the ball is flattened about its own
    // centre, still at y 0.2. It is 0.49 high each way and so sinks 0.29 into the ground.
    m.Append(MeshBuilder::Sphere(0.7f, 3, 6, Hex(color)),
             glm::scale(At(0, 0.2f, 0), glm::vec3(1.3f, 0.7f, 1.f)));
    m.Append(MeshBuilder::Sphere(0.45f, 3, 6, Hex(color)), At(0.7f, 0.15f, 0.3f));
    return m;
}

Mesh Hedge(const char* color) {
    Mesh m;
    m.Append(MeshBuilder::RoundedBox(glm::vec3(4.f, 0.7f, 0.8f), 0.3f, 2, Hex(color)),
             At(0, 0.35f, 0));
    return m;
}

Mesh Planter(const char* pot, const char* flowers) {
    Mesh m;
    m.Append(MeshBuilder::Box(glm::vec3(1.6f, 0.5f, 0.7f), Hex(pot)), At(0, 0.25f, 0));
    // The soil's top is at 0.57, just over the pot's rim at 0.5, so it shows from above.
    m.Append(MeshBuilder::Box(glm::vec3(1.4f, 0.1f, 0.5f), Hex("#6B4A32")), At(0, 0.52f, 0));
    // Five flowers stand 0.28 apart from x -0.56 to 0.56, alternating 0.1 to either side of the
    // middle to look less like a row.
    for (int i = 0; i < 5; ++i)
        m.Append(MeshBuilder::Sphere(0.2f, 4, 6, Hex(flowers)),
                 At(-0.56f + 0.28f * static_cast<float>(i), 0.66f, (i % 2) ? 0.1f : -0.1f));
    return m;
}

// ---- Street furniture -------------------------------------------------------------------------

Mesh Bench() {
    Mesh m;
    const glm::vec4 wood = Hex("#B9794A"), iron = Hex("#3E434B");
    m.Append(MeshBuilder::Box(glm::vec3(1.8f, 0.08f, 0.5f), wood), At(0, 0.45f, 0));
    // The backrest is on the +z side, so the bench faces -z, as the fronts of the buildings below
    // do.
    m.Append(MeshBuilder::Box(glm::vec3(1.8f, 0.4f, 0.07f), wood), At(0, 0.75f, 0.24f));
    for (float x : {-0.75f, 0.75f})
        m.Append(MeshBuilder::Box(glm::vec3(0.08f, 0.45f, 0.5f), iron), At(x, 0.22f, 0));
    return m;
}

Mesh Fountain() {
    Mesh m;
    const glm::vec4 stone = Hex("#D8D2C4"), water = Hex("#5BB8E8");
    m.Append(MeshBuilder::Cylinder(1.5f, 0.45f, 16, true, stone), At(0, 0.22f, 0));
    // The water's top is at 0.465 and the basin's at 0.445; those 0.02 keep the blue disc visible
    // above the solid stone cylinder.
    m.Append(MeshBuilder::Cylinder(1.3f, 0.05f, 16, true, water), At(0, 0.44f, 0));
    m.Append(MeshBuilder::Cylinder(0.2f, 1.0f, 10, true, stone), At(0, 0.9f, 0));
    m.Append(MeshBuilder::Cylinder(0.6f, 0.15f, 12, true, stone), At(0, 1.4f, 0));
    m.Append(MeshBuilder::Sphere(0.3f, 6, 10, Hex("#9ED8F5")), At(0, 1.65f, 0));
    return m;
}

Mesh LampClassic() {
    Mesh m;
    const glm::vec4 iron = Hex("#2F3A33");
    m.Append(MeshBuilder::Cylinder(0.18f, 0.3f, 8, true, iron), At(0, 0.15f, 0));
    m.Append(MeshBuilder::Cylinder(0.06f, 2.4f, 8, true, iron), At(0, 1.4f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(0.34f, 0.42f, 0.34f), Hex("#FFE9A8")), At(0, 2.8f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(0.46f, 0.08f, 0.46f), iron), At(0, 3.05f, 0));
    return m;
}

Mesh LampModern() {
    Mesh m;
    const glm::vec4 steel = Hex("#B8C0C8");
    m.Append(MeshBuilder::Box(glm::vec3(0.14f, 3.2f, 0.14f), steel), At(0, 1.6f, 0));
    // The arm spans x -0.07 to 0.93, starting flush with the back of the post and reaching out
    // over +x, so a yaw decides which way the lamp leans.
    m.Append(MeshBuilder::Box(glm::vec3(1.0f, 0.08f, 0.22f), steel), At(0.43f, 3.2f, 0));
    // The light panel reaches down to 3.13, below the arm's underside at 3.16, so it shows beneath
    // the steel.
    m.Append(MeshBuilder::Box(glm::vec3(0.5f, 0.04f, 0.16f), Hex("#FFFBE6")), At(0.62f, 3.15f, 0));
    return m;
}

// A stone lantern of the blossom garden.
Mesh Lantern() {
    Mesh m;
    const glm::vec4 stone = Hex("#B9B4AA");
    m.Append(MeshBuilder::Box(glm::vec3(0.6f, 0.2f, 0.6f), stone), At(0, 0.1f, 0));
    m.Append(MeshBuilder::Cylinder(0.14f, 0.8f, 8, true, stone), At(0, 0.6f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(0.5f, 0.4f, 0.5f), Hex("#FFE2A0")), At(0, 1.2f, 0));
    // An unturned four-sided cone has its corners on the axes; 45 degrees lines its sides up with
    // the box. The half side is then 0.6 * 0.707 = 0.42 against the box's 0.25, which gives the
    // eaves.
    m.Append(Cone(0.6f, 0.4f, 4, stone), At(0, 1.4f, 0, 45.f));
    return m;
}

Mesh Umbrella(const char* color) {
    Mesh m;
    m.Append(MeshBuilder::Cylinder(0.05f, 2.2f, 6, true, Hex("#F4F1E6")), At(0, 1.1f, 0));
    // The canopy spans y 2.0 to 2.45 and hides the end of the pole, which stops inside it at 2.2.
    m.Append(Cone(1.2f, 0.45f, 8, Hex(color)), At(0, 2.0f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(0.7f, 0.08f, 1.6f), Hex("#F4F1E6")), At(0.9f, 0.25f, 0.4f));
    return m;
}

Mesh Snowman() {
    Mesh m;
    const glm::vec4 snow = Hex("#FBFDFF");
    // The balls overlap: this one reaches 1.05 and the next starts at 0.87, and that one reaches
    // 1.63 where the head starts at 1.53.
    m.Append(MeshBuilder::Sphere(0.55f, 6, 10, snow), At(0, 0.5f, 0));
    m.Append(MeshBuilder::Sphere(0.38f, 6, 10, snow), At(0, 1.25f, 0));
    m.Append(MeshBuilder::Sphere(0.27f, 6, 10, snow), At(0, 1.8f, 0));
    // Turning by -90 degrees about x points the cone along -z. Its base at z -0.22 lies within the
    // head's radius of 0.27, so the nose grows out of the face.
    m.Append(Cone(0.07f, 0.35f, 6, Hex("#F5892A")),
             glm::rotate(At(0, 1.8f, -0.22f), glm::radians(-90.f), glm::vec3(1, 0, 0)));
    m.Append(MeshBuilder::Cylinder(0.22f, 0.3f, 10, true, Hex("#2B2F36")), At(0, 2.12f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(0.7f, 0.1f, 0.12f), Hex("#E8383D")), At(0, 1.5f, 0));
    return m;
}

// ---- Buildings at the edge --------------------------------------------------------------------

Mesh Windows(float width, float height, float front, int columns, int rows,
             const glm::vec4& glass) {
    Mesh m;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Windows stand in the middle of equal columns: a 3.4-wide wall with 3 columns puts
            // them at about -1.13, 0 and 1.13.
            float x = -width * 0.5f +
                      width * (static_cast<float>(c) + 0.5f) / static_cast<float>(columns);
            // Rows share the height between 0.9 above the ground and 0.4 below the top. For a
            // 3.4-high wall with 2 rows the centres are 1.425 and 2.475. A wall of 1.3 or less
            // leaves no room for rows.
            float y =
                0.9f + (height - 1.3f) * (static_cast<float>(r) + 0.5f) / static_cast<float>(rows);
            m.Append(MeshBuilder::Box(glm::vec3(0.55f, 0.6f, 0.05f), glass), At(x, y, front));
        }
    return m;
}

Mesh Townhouse(const char* wall, const char* roof) {
    Mesh m;
    m.Append(MeshBuilder::Box(glm::vec3(3.4f, 3.4f, 3.f), Hex(wall)), At(0, 1.7f, 0));
    // The roof outline is 3.8 wide over walls of 3.4 and 3.2 deep over 3.0, which leaves eaves of
    // 0.2 at the sides and 0.1 at front and back.
    m.Append(MeshBuilder::Extrude({{-1.9f, 0.f}, {1.9f, 0.f}, {0.f, 1.3f}}, 3.2f, Hex(roof)),
             glm::rotate(At(0, 3.4f, 1.6f), glm::radians(90.f), glm::vec3(1, 0, 0)));
    m.Append(Windows(3.4f, 3.4f, -1.52f, 3, 2, Hex("#9CC9EB")));
    // The door's top at 1.2 overlaps the middle lower window, which starts at 1.125. Its centre
    // lies 0.01 further forward, so the door covers the glass there.
    m.Append(MeshBuilder::Box(glm::vec3(0.7f, 1.2f, 0.05f), Hex("#6B3F2A")), At(0, 0.6f, -1.53f));
    return m;
}

Mesh Tower(const char* wall, int floors) {
    Mesh m;
    // Six floors give 1.2 * 6 + 0.8 = 8.0 and nine give 11.6. The extra 0.8 leaves part of the
    // margins that Windows keeps at the bottom and top.
    float h = 1.2f * static_cast<float>(floors) + 0.8f;
    m.Append(MeshBuilder::Box(glm::vec3(3.6f, h, 3.6f), Hex(wall)), At(0, h * 0.5f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(3.8f, 0.25f, 3.8f), Hex("#5D6570")), At(0, h + 0.12f, 0));
    const glm::vec4 glass = Hex("#7FB7E6");
    // The windows are laid out for the -z face and turned in quarter steps. One offset, 1.82, fits
    // all four faces because the footprint is square, with half a side of 1.8.
    for (int side = 0; side < 4; ++side) {
        Mesh w = Windows(3.6f, h, -1.82f, 3, floors, glass);
        m.Append(w, At(0, 0, 0, 90.f * static_cast<float>(side)));
    }
    return m;
}

Mesh Shop(const char* wall, const char* awning) {
    Mesh m;
    m.Append(MeshBuilder::Box(glm::vec3(4.f, 2.4f, 3.f), Hex(wall)), At(0, 1.2f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(3.2f, 1.2f, 0.05f), Hex("#A8D4F0")), At(0, 1.0f, -1.52f));
    // Eight slats 0.5 wide, centred from -1.75 to 1.75, cover the 4.0 wall exactly. Even ones take
    // the awning colour and odd ones are white.
    for (int i = 0; i < 8; ++i)
        m.Append(
            MeshBuilder::Box(glm::vec3(0.5f, 0.08f, 0.9f), (i % 2) ? Hex("#FFFFFF") : Hex(awning)),
            glm::rotate(At(-1.75f + 0.5f * static_cast<float>(i), 2.0f, -1.85f), glm::radians(20.f),
                        glm::vec3(1, 0, 0)));
    return m;
}

Mesh BeachHut(const char* stripe) {
    Mesh m;
    // The added 0.3 is the height of the posts below, so the body spans 0.3 to 2.1.
    m.Append(MeshBuilder::Box(glm::vec3(1.8f, 1.8f, 1.6f), Hex("#FFFFFF")), At(0, 0.9f + 0.3f, 0));
    // The stripes are 1.62 deep against the body's 1.6, so they stand out by 0.01 at front and
    // back instead of sharing its surface.
    for (float x : {-0.6f, 0.f, 0.6f})
        m.Append(MeshBuilder::Box(glm::vec3(0.3f, 1.8f, 1.62f), Hex(stripe)), At(x, 1.2f, 0));
    m.Append(MeshBuilder::Extrude({{-1.1f, 0.f}, {1.1f, 0.f}, {0.f, 0.8f}}, 1.8f, Hex("#5B7FA8")),
             glm::rotate(At(0, 2.1f, 0.9f), glm::radians(90.f), glm::vec3(1, 0, 0)));
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.6f, 0.6f})
            m.Append(MeshBuilder::Box(glm::vec3(0.12f, 0.3f, 0.12f), Hex("#9C7A55")),
                     At(x, 0.15f, z));
    return m;
}

Mesh Adobe() {
    Mesh m;
    const glm::vec4 clay = Hex("#D98E5B"), beam = Hex("#7A4A2A");
    m.Append(MeshBuilder::RoundedBox(glm::vec3(3.6f, 2.4f, 3.f), 0.2f, 2, clay), At(0, 1.2f, 0));
    // The upper block starts at 2.3, 0.1 inside the lower one, which hides its rounded bottom
    // edge.
    m.Append(MeshBuilder::RoundedBox(glm::vec3(2.0f, 1.2f, 2.0f), 0.15f, 2, clay),
             At(0.6f, 2.9f, 0.3f));
    // The beams lie along z from -1.8 to -1.3. The wall's face is at -1.5, so 0.3 sticks out and
    // the rest is buried.
    for (float x : {-1.4f, -0.7f, 0.f, 0.7f, 1.4f})
        m.Append(MeshBuilder::Cylinder(0.07f, 0.5f, 6, true, beam),
                 glm::rotate(At(x, 2.1f, -1.55f), glm::radians(90.f), glm::vec3(1, 0, 0)));
    m.Append(MeshBuilder::Box(glm::vec3(0.8f, 1.3f, 0.05f), Hex("#4A7FA8")),
             At(-0.8f, 0.65f, -1.52f));
    return m;
}

Mesh Pagoda() {
    Mesh m;
    const glm::vec4 wall = Hex("#F3E6D2"), roof = Hex("#B7413E");
    m.Append(MeshBuilder::Box(glm::vec3(2.6f, 1.6f, 2.6f), wall), At(0, 0.8f, 0));
    // As on the lantern, 45 degrees squares the roof with the walls: the half side is 2.5 * 0.707
    // = 1.77 against 1.3, an overhang of about 0.47.
    m.Append(Cone(2.5f, 0.8f, 4, roof), At(0, 1.6f, 0, 45.f));
    // The upper storey starts at 1.75, inside the lower roof, which spans 1.6 to 2.4, so no gap
    // opens between them. Its own roof then begins at its top, 2.85.
    m.Append(MeshBuilder::Box(glm::vec3(1.8f, 1.1f, 1.8f), wall), At(0, 2.3f, 0));
    m.Append(Cone(1.9f, 0.8f, 4, roof), At(0, 2.85f, 0, 45.f));
    return m;
}

// ---- Edge pieces under the background node ----------------------------------------------------

Mesh Water(float width, float depth) {
    Mesh m;
    m.Append(MeshBuilder::Plane(width, depth, 1, Hex("#4FB3E0")), At(0, 0.002f, 0));
    // The darker inner plane leaves a lighter rim 0.6 wide on each side and lies 0.004 higher.
    // Both sides must exceed 1.2 for an inner plane to remain.
    m.Append(MeshBuilder::Plane(width - 1.2f, depth - 1.2f, 1, Hex("#3A9BD0")), At(0, 0.006f, 0));
    return m;
}

Mesh EdgePark() {
    Mesh m;
    const glm::vec4 hedge = Hex("#3F9550");
    // This hedge spans x -6.7 to 2.3 behind the queue, so it ends before the pavement that leads
    // up at x 3.8. The side hedges run z -9 to 3 and stay short of the top road.
    m.Append(MeshBuilder::RoundedBox(glm::vec3(9.f, 0.7f, 0.8f), 0.3f, 2, hedge),
             At(-2.2f, 0.35f, 13.4f));
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.8f, 0.7f, 12.f), 0.3f, 2, hedge),
             At(-10.2f, 0.35f, -3.f));
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.8f, 0.7f, 12.f), 0.3f, 2, hedge),
             At(10.2f, 0.35f, -3.f));
    return m;
}

Mesh EdgeSea() {
    Mesh m;
    // The sea along the bottom, with a boardwalk rail along the top of the beach.
    m.Append(Water(60.f, 20.f), At(2.f, 0.f, -22.4f));
    // The strip covers z -12.7 to -11.9 and so hides the water's straight edge at -12.4. Its
    // height of 0.008 puts it over both water layers.
    m.Append(MeshBuilder::Plane(60.f, 0.8f, 1, Hex("#FFF4D6")), At(2.f, 0.008f, -12.3f));
    // Steps of 1.5 are exact in floating point, so the loop does reach 9 and sets 13 posts.
    for (float x = -9.f; x <= 9.f; x += 1.5f)
        m.Append(MeshBuilder::Box(glm::vec3(0.12f, 0.8f, 0.12f), Hex("#C9A06A")),
                 At(x, 0.4f, 13.4f));
    m.Append(MeshBuilder::Box(glm::vec3(18.2f, 0.1f, 0.12f), Hex("#C9A06A")), At(0, 0.8f, 13.4f));
    return m;
}

Mesh EdgeTown() {
    Mesh m;
    // A low brick wall with stone caps behind the queue and along the sides.
    const glm::vec4 brick = Hex("#A9563E"), cap = Hex("#D9CBB8");
    // The cap is 0.1 larger than the bricks in both directions, an overhang of 0.05 on each side,
    // and rests on their top at 0.6. The three calls pass a centre and then a size.
    auto wall = [&](float x, float z, float w, float d) {
        m.Append(MeshBuilder::Box(glm::vec3(w, 0.6f, d), brick), At(x, 0.3f, z));
        m.Append(MeshBuilder::Box(glm::vec3(w + 0.1f, 0.1f, d + 0.1f), cap), At(x, 0.65f, z));
    };
    wall(-2.2f, 13.4f, 9.f, 0.4f);
    wall(-10.2f, -3.f, 0.4f, 12.f);
    wall(10.2f, -3.f, 0.4f, 12.f);
    return m;
}

Mesh EdgeSnow() {
    Mesh m;
    // Snowbanks pushed to the sides of the roads, and a frozen pond below.
    const glm::vec4 snow = Hex("#FFFFFF");
    // Each mound is 2.56 long after scaling and the next follows at 2.4, so they merge into a
    // bank. The right side is shifted by 1.2 so that the two banks do not mirror each other.
    for (float z = -9.f; z <= 3.f; z += 2.4f) {
        m.Append(MeshBuilder::Sphere(0.8f, 4, 8, snow),
                 glm::scale(At(-9.9f, 0.f, z), glm::vec3(1.f, 0.45f, 1.6f)));
        m.Append(MeshBuilder::Sphere(0.8f, 4, 8, snow),
                 glm::scale(At(9.9f, 0.f, z + 1.2f), glm::vec3(1.f, 0.45f, 1.6f)));
    }
    m.Append(MeshBuilder::Plane(12.f, 3.2f, 1, Hex("#BFE3F5")), At(-1.f, 0.004f, -12.6f));
    return m;
}

Mesh EdgeDesert() {
    Mesh m;
    // Dunes beyond the roads.
    const glm::vec4 dune = Hex("#E9B777");
    // Flattened to a half height of 1.05 and sunk by 0.6, these balls show as low rises of 0.45.
    // They cover z -17.4 to -12.6, well behind the bottom road's kerb at -10.
    for (float x : {-13.f, -4.f, 6.f, 14.f})
        m.Append(MeshBuilder::Sphere(3.f, 5, 10, dune),
                 glm::scale(At(x, -0.6f, -15.f), glm::vec3(1.4f, 0.35f, 0.8f)));
    m.Append(MeshBuilder::Sphere(3.f, 5, 10, dune),
             glm::scale(At(-13.f, -0.6f, -4.f), glm::vec3(0.6f, 0.3f, 1.6f)));
    return m;
}

Mesh EdgeDowntown() {
    Mesh m;
    // Pavement round the block with a grass verge, and street bollards along the queue.
    const glm::vec4 verge = Hex("#7DBA6A"), bollard = Hex("#3E434B");
    // The verge spans x -10.6 to -9.4, outside the road's kerb, which ends at 8.99. At y 0.003 it
    // lies just above the land.
    m.Append(MeshBuilder::Plane(1.2f, 13.f, 1, verge), At(-10.f, 0.003f, -3.2f));
    m.Append(MeshBuilder::Plane(1.2f, 13.f, 1, verge), At(10.f, 0.003f, -3.2f));
    // Gives eight bollards from x -6.2 to 2.2, since the next would be at 3.4. They stand at z
    // 12.8, 0.4 behind the pavement's edge.
    for (float x = -6.2f; x <= 3.2f; x += 1.2f)
        m.Append(MeshBuilder::Cylinder(0.12f, 0.7f, 8, true, bollard), At(x, 0.35f, 12.8f));
    return m;
}

Mesh EdgeGarden() {
    Mesh m;
    // A pond with stepping stones at the bottom, bamboo fence behind the queue.
    m.Append(Water(11.f, 3.6f), At(-1.5f, 0.f, -12.8f));
    // The middle stone is set 0.4 aside to bend the path. Comparing floats with == works here
    // because x is taken unchanged from the same literal.
    for (float x : {-5.f, -3.6f, -2.2f})
        m.Append(MeshBuilder::Cylinder(0.35f, 0.1f, 10, true, Hex("#CFC8BC")),
                 At(x, 0.05f, -12.8f + (x == -3.6f ? 0.4f : 0.f)));
    const glm::vec4 bamboo = Hex("#A7B862");
    for (float x = -6.6f; x <= 3.4f; x += 0.35f)
        m.Append(MeshBuilder::Cylinder(0.08f, 1.0f, 6, true, bamboo), At(x, 0.5f, 13.4f));
    // The rail runs from x -6.7 to 3.5, so it covers the whole row of canes, which starts at -6.6
    // and ends by 3.4.
    m.Append(MeshBuilder::Box(glm::vec3(10.2f, 0.08f, 0.12f), Hex("#6E7A3E")),
             At(-1.6f, 0.8f, 13.4f));
    return m;
}

}  // namespace

// Registers the meshes the rooms of buildings 2..8 name: "Room_Ground_N" and "Room_Edge_N" per
// room, and the shared decorations ("Room_TreeOak", "Room_Pine", "Room_Bench", ...).
void RegisterRoomThemeMeshes() {
    // The city's worlds share these pieces and may have built them already.
    if (engine::Meshes::Has("Room_TreeOak")) return;
    // Index 0 holds room 2, hence the + 2: i = 6 registers "Room_Ground_8". The lambda copies i,
    // so a builder run after the loop still reads its own entry.
    for (size_t i = 0; i < GROUNDS.size(); ++i)
        engine::Meshes::Register(fmt::format("Room_Ground_{}", i + 2),
                                 [i] { return GroundMesh(GROUNDS[i]); });
    // These numbers must match the ground numbers above, so that a room's edge piece suits its
    // ground.
    engine::Meshes::Register("Room_Edge_2", [] { return EdgePark(); });
    engine::Meshes::Register("Room_Edge_3", [] { return EdgeSea(); });
    engine::Meshes::Register("Room_Edge_4", [] { return EdgeTown(); });
    engine::Meshes::Register("Room_Edge_5", [] { return EdgeSnow(); });
    engine::Meshes::Register("Room_Edge_6", [] { return EdgeDesert(); });
    engine::Meshes::Register("Room_Edge_7", [] { return EdgeDowntown(); });
    engine::Meshes::Register("Room_Edge_8", [] { return EdgeGarden(); });

    // The round trees share one builder and differ in two colours, so a change of shape in
    // RoundTree reaches all five names.
    engine::Meshes::Register("Room_TreeOak", [] { return RoundTree("#3E9A4A", "#55B25C"); });
    engine::Meshes::Register("Room_TreeAutumn", [] { return RoundTree("#D9762B", "#EFA23A"); });
    engine::Meshes::Register("Room_TreeGold", [] { return RoundTree("#C9A227", "#E6C443"); });
    engine::Meshes::Register("Room_TreeBlossom", [] { return RoundTree("#EFA3C4", "#F8C8DC"); });
    engine::Meshes::Register("Room_TreeCity", [] { return RoundTree("#4E9A55", "#67B06A"); });
    engine::Meshes::Register("Room_Pine", [] { return Pine(false); });
    engine::Meshes::Register("Room_PineSnow", [] { return Pine(true); });
    engine::Meshes::Register("Room_Palm", [] { return Palm(); });
    engine::Meshes::Register("Room_Cactus", [] { return Cactus(); });
    engine::Meshes::Register("Room_Rock", [] { return Rock("#B08A6A"); });
    engine::Meshes::Register("Room_RockGrey", [] { return Rock("#9AA0A6"); });
    engine::Meshes::Register("Room_Hedge", [] { return Hedge("#3F9550"); });
    engine::Meshes::Register("Room_PlanterRed", [] { return Planter("#8C939E", "#E8383D"); });
    engine::Meshes::Register("Room_PlanterYellow", [] { return Planter("#C0795A", "#F7C927"); });
    engine::Meshes::Register("Room_Bench", [] { return Bench(); });
    engine::Meshes::Register("Room_Fountain", [] { return Fountain(); });
    engine::Meshes::Register("Room_LampClassic", [] { return LampClassic(); });
    engine::Meshes::Register("Room_LampModern", [] { return LampModern(); });
    engine::Meshes::Register("Room_Lantern", [] { return Lantern(); });
    engine::Meshes::Register("Room_Umbrella", [] { return Umbrella("#E8383D"); });
    engine::Meshes::Register("Room_UmbrellaBlue", [] { return Umbrella("#2F7DE1"); });
    engine::Meshes::Register("Room_Snowman", [] { return Snowman(); });
    engine::Meshes::Register("Room_Townhouse", [] { return Townhouse("#E9C8A0", "#9C4A36"); });
    engine::Meshes::Register("Room_TownhouseBlue", [] { return Townhouse("#BFD3E6", "#4A5A7A"); });
    engine::Meshes::Register("Room_Tower", [] { return Tower("#C9CED6", 6); });
    // The floor count sets the height as well as the window rows: this tower is 11.6 high, the one
    // above 8.0.
    engine::Meshes::Register("Room_TowerTall", [] { return Tower("#AEB8C4", 9); });
    engine::Meshes::Register("Room_Shop", [] { return Shop("#F2E3C6", "#2CC9D6"); });
    engine::Meshes::Register("Room_BeachHut", [] { return BeachHut("#E8383D"); });
    engine::Meshes::Register("Room_BeachHutBlue", [] { return BeachHut("#2F7DE1"); });
    engine::Meshes::Register("Room_Adobe", [] { return Adobe(); });
    engine::Meshes::Register("Room_Pagoda", [] { return Pagoda(); });
}

}  // namespace kerbside
