// Each landmark's blocks, its scaffold and the ground round it: a plaza before the landmark, a
// path to it, the land to the horizon with low hills far behind, and the special ground of the
// place (the sea behind the lighthouse, dunes in the desert, a street in downtown, a pond in the
// garden).
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "game/city/city_content.h"
#include "game/city/city_landmarks.h"
#include "game/city/city_looks.h"
#include "game/city/city_mesh_kit.h"

namespace kerbside::city {

Mesh BuildLandmark(int landmark) {
    switch (landmark) {
        case 1:
            return BusStation();
        case 2:
            return Glasshouse();
        case 3:
            return Lighthouse();
        case 4:
            return TownHall();
        case 5:
            return WinterLodge();
        case 6:
            return DesertPalace();
        case 7:
            return GlassTower();
        default:
            return Pagoda();
    }
}

std::vector<Block> LandmarkBlocks(int landmark) {
    switch (landmark) {
        case 1:
            return {{1.f, 0.f, 5.f, 2.5f, 4.8f}, {-5.6f, 0.f, 1.4f, 1.4f, 12.6f}};
        case 2:
            return {{0.f, 0.f, 3.2f, 3.2f, 11.2f},
                    {-5.2f, 0.f, 2.2f, 2.5f, 5.8f},
                    {5.2f, 0.f, 2.2f, 2.5f, 5.8f}};
        case 3:
            return {{0.f, 0.f, 2.1f, 2.1f, 16.4f}, {3.9f, 1.6f, 1.7f, 1.2f, 3.6f}};
        case 4:
            return {{0.f, 0.f, 6.4f, 2.5f, 7.8f}, {0.f, -0.8f, 1.7f, 1.7f, 17.2f}};
        case 5:
            return {{0.f, 0.f, 5.f, 3.5f, 9.2f}, {2.9f, 1.4f, 0.6f, 0.6f, 10.5f}};
        case 6:
            return {{0.f, 0.f, 4.f, 4.f, 13.4f},
                    {-4.6f, -4.6f, 0.9f, 0.9f, 10.6f},
                    {4.6f, -4.6f, 0.9f, 0.9f, 10.6f}};
        case 7:
            return {{0.f, 0.f, 4.6f, 4.f, 3.f}, {0.f, 0.f, 3.f, 2.6f, 25.f}};
        default:
            return {{0.f, 0.f, 3.2f, 3.2f, 15.6f}};
    }
}

namespace {
// Steel tubes round a block a little way out from its walls, rails every LIFT up to just over its
// top, a walkway of boards on every second rail, and braces across the front.
void AddScaffold(Mesh& m, const Block& b) {
    constexpr float GAP = 0.55f, LIFT = 1.6f, TUBE = 0.07f;
    const glm::vec4 steel = Hex("#A7AEB6"), board = Hex("#C99A5E"), brace = Hex("#F2A93B");
    const float x0 = b.x - b.halfX - GAP, x1 = b.x + b.halfX + GAP;
    const float z0 = b.z - b.halfZ - GAP, z1 = b.z + b.halfZ + GAP;
    const float top = b.top + 0.8f;
    auto posts = [&](float a, float c, bool alongX, float fixed) {
        const int n = std::max(1, static_cast<int>(std::ceil((c - a) / 2.f)));
        for (int i = 0; i <= n; ++i) {
            const float t = a + (c - a) * static_cast<float>(i) / static_cast<float>(n);
            m.Append(MeshBuilder::Box(glm::vec3(TUBE, top, TUBE), steel),
                     alongX ? At(t, top * 0.5f, fixed) : At(fixed, top * 0.5f, t));
        }
    };
    posts(x0, x1, true, z0);
    posts(x0, x1, true, z1);
    posts(z0, z1, false, x0);
    posts(z0, z1, false, x1);
    int level = 0;
    for (float y = LIFT; y <= top + 0.01f; y += LIFT, ++level) {
        m.Append(MeshBuilder::Box(glm::vec3(x1 - x0, TUBE, TUBE), steel), At(b.x, y, z0));
        m.Append(MeshBuilder::Box(glm::vec3(x1 - x0, TUBE, TUBE), steel), At(b.x, y, z1));
        m.Append(MeshBuilder::Box(glm::vec3(TUBE, TUBE, z1 - z0), steel), At(x0, y, b.z));
        m.Append(MeshBuilder::Box(glm::vec3(TUBE, TUBE, z1 - z0), steel), At(x1, y, b.z));
        if (level % 2 == 1)
            m.Append(MeshBuilder::Box(glm::vec3(x1 - x0, 0.06f, GAP * 0.9f), board),
                     At(b.x, y - 0.05f, z0 + GAP * 0.5f));
    }
    // Braces: one slanting tube per lift across the front, alternating.
    const float width = x1 - x0;
    const float slope = std::atan2(LIFT, width);
    level = 0;
    for (float y = 0.f; y + LIFT <= top; y += LIFT, ++level) {
        const float len = std::sqrt(width * width + LIFT * LIFT);
        glm::mat4 t = At(b.x, y + LIFT * 0.5f, z0 - 0.05f);
        t = glm::rotate(t, (level % 2 ? slope : -slope), glm::vec3(0, 0, 1));
        m.Append(MeshBuilder::Box(glm::vec3(len, TUBE * 0.8f, TUBE * 0.8f), brace), t);
    }
}

// A flat disc in the xz plane facing up.
Mesh Disc(float radius, int segments, const glm::vec4& color) {
    Mesh m;
    m.Append(MeshBuilder::Cylinder(radius, 0.02f, segments, true, color), At(0.f, -0.01f, 0.f));
    return m;
}

void AddHills(Mesh& m, const glm::vec4& color, float spread) {
    const struct {
        float angle, distance, radius, height;
    } hills[] = {{-60.f, 120.f, 40.f, 10.f}, {-30.f, 140.f, 50.f, 16.f}, {0.f, 130.f, 45.f, 12.f},
                 {25.f, 150.f, 55.f, 18.f},  {55.f, 120.f, 42.f, 11.f},  {80.f, 110.f, 35.f, 8.f},
                 {-85.f, 115.f, 35.f, 9.f}};
    for (const auto& h : hills) {
        const float a = glm::radians(h.angle + 90.f);
        m.Append(MeshBuilder::Sphere(h.radius, 5, 14, color),
                 Scaled(At(std::cos(a) * h.distance * spread, -h.radius * 0.55f,
                           std::sin(a) * h.distance * spread),
                        glm::vec3(1.f, (h.radius * 0.55f + h.height) / h.radius, 0.7f)));
    }
}

void AddPlace(Mesh& m, int landmark) {
    switch (landmark) {
        case 3: {  // The sea behind the lighthouse, a strip of wet sand and the surf.
            m.Append(MeshBuilder::Plane(700.f, 340.f, 1, Hex("#3FA6DA")), At(0.f, 0.02f, 185.f));
            m.Append(MeshBuilder::Plane(700.f, 6.f, 1, Hex("#5BC0EA")), At(0.f, 0.03f, 17.f));
            m.Append(MeshBuilder::Plane(700.f, 1.2f, 1, Hex("#F4FBFF")), At(0.f, 0.035f, 14.2f));
            m.Append(MeshBuilder::Plane(700.f, 3.f, 1, Hex("#D9C08A")), At(0.f, 0.015f, 12.f));
            break;
        }
        case 6:  // Dunes beyond the palace.
            for (float x : {-26.f, -8.f, 12.f, 30.f})
                m.Append(
                    MeshBuilder::Sphere(9.f, 5, 12, Hex("#E9B777")),
                    Scaled(At(x, -3.f, 34.f + std::abs(x) * 0.3f), glm::vec3(1.6f, 0.55f, 0.9f)));
            break;
        case 7: {  // A street along the back, with kerbs and dashes.
            m.Append(MeshBuilder::Plane(300.f, 6.f, 1, Hex("#3D424B")), At(0.f, 0.012f, 12.f));
            for (float z : {8.9f, 15.1f})
                m.Append(MeshBuilder::Box(glm::vec3(300.f, 0.14f, 0.3f), Hex("#E8E9EA")),
                         At(0.f, 0.07f, z));
            for (float x = -40.f; x < 40.f; x += 3.f)
                m.Append(MeshBuilder::Plane(1.4f, 0.16f, 1, Hex("#FFD75A")), At(x, 0.02f, 12.f));
            break;
        }
        case 8: {  // A pond beside the pagoda with stepping stones.
            m.Append(Disc(5.5f, 24, Hex("#4FB3E0")),
                     Scaled(At(-10.f, 0.03f, 4.f), glm::vec3(1.f, 1.f, 0.7f)));
            m.Append(Disc(4.6f, 24, Hex("#3A9BD0")),
                     Scaled(At(-10.f, 0.035f, 4.f), glm::vec3(1.f, 1.f, 0.7f)));
            for (float x : {-7.f, -5.4f, -3.8f})
                m.Append(MeshBuilder::Cylinder(0.45f, 0.12f, 10, true, Hex("#CFC8BC")),
                         At(x, 0.06f, 1.2f + (x + 5.4f) * 0.3f));
            break;
        }
        default:
            break;
    }
}
}  // namespace

Mesh BuildScaffold(int landmark) {
    Mesh m;
    for (const Block& b : LandmarkBlocks(landmark)) AddScaffold(m, b);
    return m;
}

Mesh BuildPigGround() {
    Mesh m;
    m.Append(Disc(420.f, 48, Hex("#7CC66A")));
    m.Append(Disc(4.2f, 40, Hex("#F9E6C8")), At(0.f, 0.01f, 0.f));
    m.Append(Disc(3.7f, 40, Hex("#FFD3E0")), At(0.f, 0.015f, 0.f));
    AddHills(m, Hex("#5FAE5A"), 0.6f);
    return m;
}

Mesh BuildGround(int landmark) {
    const BuildingLook& look = LookOf(landmark);
    Mesh m;
    m.Append(Disc(420.f, 48, Hex(look.land)));
    // The plaza round the landmark in a kerb of darker stone, the path from the front to it, and
    // two flower beds either side of the path.
    const glm::vec4 plaza = Hex(look.plaza),
                    kerb = glm::vec4(glm::vec3(Hex(look.plaza)) * 0.82f, 1.f);
    m.Append(MeshBuilder::RoundedBox(glm::vec3(23.f, 0.05f, 18.f), 1.6f, 3, kerb),
             At(0.f, 0.f, -2.5f));
    m.Append(MeshBuilder::RoundedBox(glm::vec3(22.2f, 0.06f, 17.2f), 1.3f, 3, plaza),
             At(0.f, 0.005f, -2.5f));
    m.Append(MeshBuilder::Plane(5.f, 40.f, 1, kerb), At(0.f, 0.008f, -30.f));
    m.Append(MeshBuilder::Plane(4.4f, 40.f, 1, plaza), At(0.f, 0.012f, -30.f));
    const glm::vec4 bed = glm::vec4(glm::vec3(Hex(look.land)) * 0.8f, 1.f);
    const glm::vec4 flowers[] = {Hex("#F06AB0"), Hex("#F7C927"), Hex("#FFFFFF"), Hex("#E8383D")};
    for (float side : {-1.f, 1.f}) {
        m.Append(MeshBuilder::RoundedBox(glm::vec3(4.4f, 0.3f, 2.2f), 0.12f, 2, bed),
                 At(side * 5.6f, 0.1f, -12.6f));
        for (int i = 0; i < 8; ++i)
            m.Append(MeshBuilder::Sphere(0.22f, 3, 6, flowers[(i + (side > 0 ? 1 : 0)) % 4]),
                     At(side * 5.6f - 1.6f + 0.46f * static_cast<float>(i), 0.32f,
                        -12.6f + ((i % 2) ? 0.45f : -0.45f)));
    }
    AddHills(m, Hex(look.hills), 1.f);
    AddPlace(m, landmark);
    return m;
}

}  // namespace kerbside::city
