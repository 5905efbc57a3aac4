// The landmarks of the rooms away from town: the lighthouse (seaside), the winter lodge (winter
// village), the desert palace (desert town) and the pagoda (blossom garden). Units are the lot's
// metres; every landmark stands on y = 0 with its front towards -z.
#include <cmath>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "game/city/city_landmarks.h"
#include "game/city/city_mesh_kit.h"

namespace kerbside::city {

// A red and white striped tower on a heap of rocks, its gallery and glowing lantern under a red
// cap, and the keeper's cottage at its foot.
Mesh Lighthouse() {
    Mesh m;
    const glm::vec4 rock = Hex("#9AA0A6"), rockDark = Hex("#7E858C"), red = Hex("#D9412E"),
                    white = Hex("#FAF7F0"), dark = Hex("#2B2F36");
    const struct {
        float x, z, r, squash;
    } rocks[] = {{0.f, 0.f, 2.9f, 0.45f},   {2.2f, -1.2f, 1.5f, 0.6f}, {-2.3f, -0.8f, 1.6f, 0.55f},
                 {-1.2f, 2.f, 1.8f, 0.5f},  {1.6f, 1.9f, 1.4f, 0.6f},  {-3.1f, 1.4f, 1.1f, 0.6f},
                 {3.2f, -0.2f, 1.0f, 0.7f}, {0.6f, -2.6f, 1.1f, 0.5f}};
    for (size_t i = 0; i < std::size(rocks); ++i) {
        const auto& r = rocks[i];
        m.Append(MeshBuilder::Sphere(r.r, 4, 7, (i % 2) ? rockDark : rock),
                 Scaled(At(r.x, 0.f, r.z, 37.f * static_cast<float>(i + 1)),
                        glm::vec3(1.f, r.squash, 1.f)));
    }
    // Six bands from y 1.2 to 12.2, narrowing as they rise.
    const float foot = 1.2f, top = 12.2f, r0 = 2.0f, r1 = 1.35f;
    for (int b = 0; b < 6; ++b) {
        const float t0 = static_cast<float>(b) / 6.f, t1 = static_cast<float>(b + 1) / 6.f;
        const float y0 = foot + (top - foot) * t0;
        m.Append(Frustum(r0 + (r1 - r0) * t0, r0 + (r1 - r0) * t1, (top - foot) / 6.f, 20,
                         b % 2 ? white : red),
                 At(0.f, y0, 0.f));
    }
    m.Append(MeshBuilder::Box(glm::vec3(0.8f, 1.4f, 0.1f), dark), At(0.f, 1.9f, -1.98f));
    for (float y : {5.2f, 8.4f})
        m.Append(MeshBuilder::Box(glm::vec3(0.45f, 0.7f, 0.1f), Hex("#7FB7E6")),
                 At(0.f, y, -(r0 + (r1 - r0) * (y - foot) / (top - foot)) + 0.02f));
    // The gallery with its rail, the lantern room and its cap.
    m.Append(Frustum(2.05f, 2.05f, 0.3f, 24, dark), At(0.f, top, 0.f));
    for (int k = 0; k < 16; ++k) {
        const float a = glm::radians(22.5f * static_cast<float>(k));
        m.Append(MeshBuilder::Box(glm::vec3(0.07f, 0.6f, 0.07f), white),
                 At(std::cos(a) * 1.95f, top + 0.6f, std::sin(a) * 1.95f));
    }
    m.Append(Band(1.98f, 0.08f, 24, white), At(0.f, top + 0.86f, 0.f));
    m.Append(MeshBuilder::Cylinder(1.1f, 1.6f, 16, true, Hex("#FFE9A0")), At(0.f, top + 1.1f, 0.f));
    for (int k = 0; k < 6; ++k) {
        const float a = glm::radians(60.f * static_cast<float>(k));
        m.Append(MeshBuilder::Box(glm::vec3(0.1f, 1.6f, 0.1f), dark),
                 At(std::cos(a) * 1.12f, top + 1.1f, std::sin(a) * 1.12f));
    }
    m.Append(Frustum(1.3f, 1.3f, 0.15f, 16, red), At(0.f, top + 1.9f, 0.f));
    m.Append(Dome(1.2f, 4, 16, red), At(0.f, top + 2.05f, 0.f));
    m.Append(MeshBuilder::Cylinder(0.06f, 0.9f, 6, true, dark), At(0.f, top + 3.6f, 0.f));
    m.Append(MeshBuilder::Sphere(0.14f, 6, 8, dark), At(0.f, top + 4.1f, 0.f));
    // The keeper's cottage.
    m.Append(MeshBuilder::Box(glm::vec3(3.4f, 2.2f, 2.4f), white), At(3.9f, 1.1f, 1.6f));
    m.Append(GableRoof(3.8f, 2.8f, 1.3f, Hex("#3E6DA8")), At(3.9f, 2.2f, 1.6f));
    m.Append(MeshBuilder::Box(glm::vec3(0.7f, 1.3f, 0.06f), red), At(3.2f, 0.65f, 0.38f));
    m.Append(MeshBuilder::Box(glm::vec3(0.7f, 0.6f, 0.06f), Hex("#7FB7E6")), At(4.6f, 1.3f, 0.38f));
    return m;
}

// A log lodge on a stone base: a wide snowy roof with its gable to the front, a balcony, lit
// windows with green shutters, and a stone chimney.
Mesh WinterLodge() {
    Mesh m;
    const glm::vec4 stone = Hex("#9AA0A6"), logs = Hex("#8A5A35"), logDark = Hex("#6E4526"),
                    roof = Hex("#5A3A24"), snow = Hex("#FBFDFF"), lit = Hex("#FFD98A"),
                    shutter = Hex("#3F7A4A");
    m.Append(MeshBuilder::Box(glm::vec3(10.8f, 1.f, 7.8f), stone), At(0.f, 0.5f, 0.f));
    m.Append(MeshBuilder::Box(glm::vec3(10.f, 3.6f, 7.f), logs), At(0.f, 2.8f, 0.f));
    for (float y = 1.2f; y < 4.6f; y += 0.45f) {
        m.Append(MeshBuilder::Box(glm::vec3(10.06f, 0.09f, 0.06f), logDark), At(0.f, y, -3.51f));
        for (float x : {-5.02f, 5.02f})
            m.Append(MeshBuilder::Box(glm::vec3(0.06f, 0.09f, 7.06f), logDark), At(x, y, 0.f));
    }
    // Windows with shutters and a door on the ground floor.
    for (float x : {-3.2f, 3.2f}) {
        m.Append(MeshBuilder::Box(glm::vec3(1.3f, 1.2f, 0.08f), lit), At(x, 2.7f, -3.53f));
        for (float s : {-0.95f, 0.95f})
            m.Append(MeshBuilder::Box(glm::vec3(0.5f, 1.3f, 0.08f), shutter),
                     At(x + s, 2.7f, -3.54f));
    }
    m.Append(MeshBuilder::Box(glm::vec3(1.5f, 2.3f, 0.1f), logDark), At(0.f, 2.15f, -3.54f));
    // The roof, its gable to the front, under a thick layer of snow.
    m.Append(GableRoof(8.6f, 11.4f, 4.4f, roof), At(0.f, 4.6f, 0.f, 90.f));
    m.Append(GableRoof(9.0f, 11.8f, 4.55f, snow), At(0.f, 4.78f, 0.f, 90.f));
    m.Append(MeshBuilder::Box(glm::vec3(7.6f, 3.2f, 0.1f), logs), At(0.f, 6.2f, -3.5f));
    for (float x : {-1.6f, 1.6f})
        m.Append(MeshBuilder::Box(glm::vec3(1.f, 1.2f, 0.08f), lit), At(x, 6.1f, -3.57f));
    // The balcony across the front, under the upper windows.
    m.Append(MeshBuilder::Box(glm::vec3(7.2f, 0.18f, 1.2f), logDark), At(0.f, 4.9f, -4.1f));
    for (float x = -3.4f; x <= 3.45f; x += 0.62f)
        m.Append(MeshBuilder::Box(glm::vec3(0.1f, 0.8f, 0.1f), logs), At(x, 5.35f, -4.65f));
    m.Append(MeshBuilder::Box(glm::vec3(7.2f, 0.12f, 0.14f), logs), At(0.f, 5.75f, -4.65f));
    // The chimney through the snow on the right slope.
    m.Append(MeshBuilder::Box(glm::vec3(1.1f, 5.4f, 1.1f), stone), At(2.9f, 7.7f, 1.4f));
    m.Append(MeshBuilder::Box(glm::vec3(1.4f, 0.3f, 1.4f), snow), At(2.9f, 10.4f, 1.4f));
    return m;
}

// A sandstone palace on a platform: crenellated walls with a pointed arch, a drum under a
// turquoise onion dome with a golden finial, and two slim towers with small domes.
Mesh DesertPalace() {
    Mesh m;
    const glm::vec4 sand = Hex("#E2B07A"), light = Hex("#F0CFA0"), dark = Hex("#6B4A32"),
                    dome = Hex("#2FB7B0"), gold = Hex("#F2C94C");
    m.Append(MeshBuilder::Box(glm::vec3(11.f, 0.6f, 11.f), light), At(0.f, 0.3f, 0.f));
    m.Append(MeshBuilder::Box(glm::vec3(8.f, 5.f, 8.f), sand), At(0.f, 3.1f, 0.f));
    m.Append(MeshBuilder::Box(glm::vec3(8.3f, 0.3f, 8.3f), light), At(0.f, 5.6f, 0.f));
    for (float t = -3.6f; t <= 3.65f; t += 1.2f) {
        for (float z : {-4.f, 4.f})
            m.Append(MeshBuilder::Box(glm::vec3(0.6f, 0.6f, 0.4f), light), At(t, 6.05f, z));
        for (float x : {-4.f, 4.f})
            m.Append(MeshBuilder::Box(glm::vec3(0.4f, 0.6f, 0.6f), light), At(x, 6.05f, t));
    }
    // The arch: a dark doorway under a pointed top, framed in light stone.
    m.Append(MeshBuilder::Box(glm::vec3(2.6f, 3.9f, 0.1f), light), At(0.f, 2.55f, -4.03f));
    m.Append(MeshBuilder::Box(glm::vec3(1.8f, 2.4f, 0.1f), dark), At(0.f, 1.8f, -4.07f));
    m.Append(HipRoof(1.8f, 0.1f, 0.9f, 0.f, dark), At(0.f, 3.f, -4.07f));
    for (float x : {-2.6f, 2.6f})
        for (float y : {2.0f, 4.0f})
            m.Append(MeshBuilder::Box(glm::vec3(0.7f, 1.1f, 0.08f), dark), At(x, y, -4.04f));
    // The drum and the onion dome.
    m.Append(Frustum(2.6f, 2.6f, 1.2f, 16, light), At(0.f, 5.75f, 0.f));
    m.Append(Dome(3.0f, 6, 20, dome), Scaled(At(0.f, 6.95f, 0.f), glm::vec3(1.f, 1.25f, 1.f)));
    m.Append(Frustum(3.0f, 3.0f, 0.01f, 20, dome), At(0.f, 6.94f, 0.f));
    m.Append(Cone(1.3f, 2.1f, 20, dome), At(0.f, 9.8f, 0.f));
    m.Append(MeshBuilder::Sphere(0.3f, 6, 10, gold), At(0.f, 11.95f, 0.f));
    m.Append(MeshBuilder::Cylinder(0.06f, 1.2f, 6, true, gold), At(0.f, 12.8f, 0.f));
    // The towers at the front corners.
    for (float x : {-4.6f, 4.6f}) {
        m.Append(Frustum(0.85f, 0.65f, 8.6f, 12, light), At(x, 0.6f, -4.6f));
        m.Append(Frustum(1.05f, 1.05f, 0.25f, 12, sand), At(x, 7.1f, -4.6f));
        m.Append(Dome(0.75f, 4, 12, dome), At(x, 9.2f, -4.6f));
        m.Append(MeshBuilder::Cylinder(0.04f, 0.8f, 6, true, gold), At(x, 10.3f, -4.6f));
    }
    return m;
}

// Five tiers on a stepped stone base, each a cream wall with red corner posts under a wide red
// roof, and a golden spire of rings on top.
Mesh Pagoda() {
    Mesh m;
    const glm::vec4 stone = Hex("#B9B4AA"), wall = Hex("#F3E6D2"), red = Hex("#B7413E"),
                    roofEdge = Hex("#8E2F2D"), gold = Hex("#E8B84A"), dark = Hex("#4A3A34");
    m.Append(MeshBuilder::Box(glm::vec3(7.6f, 0.6f, 7.6f), stone), At(0.f, 0.3f, 0.f));
    m.Append(MeshBuilder::Box(glm::vec3(6.6f, 0.5f, 6.6f), stone), At(0.f, 0.85f, 0.f));
    float y = 1.1f;
    for (int k = 0; k < 5; ++k) {
        const float side = 4.6f - 0.55f * static_cast<float>(k);
        const float height = k == 0 ? 2.0f : 1.6f;
        m.Append(MeshBuilder::Box(glm::vec3(side, height, side), wall),
                 At(0.f, y + height * 0.5f, 0.f));
        for (float x : {-1.f, 1.f})
            for (float z : {-1.f, 1.f})
                m.Append(MeshBuilder::Box(glm::vec3(0.3f, height, 0.3f), red),
                         At(x * side * 0.5f, y + height * 0.5f, z * side * 0.5f));
        m.Append(MeshBuilder::Box(glm::vec3(side * 0.36f, height * 0.6f, 0.08f), dark),
                 At(0.f, y + height * 0.4f, -side * 0.5f - 0.02f));
        y += height;
        const float eave = side + 2.4f;
        m.Append(MeshBuilder::Box(glm::vec3(eave, 0.16f, eave), roofEdge), At(0.f, y + 0.08f, 0.f));
        m.Append(HipRoof(eave, eave, k == 4 ? 1.2f : 0.9f, 0.f, red), At(0.f, y + 0.16f, 0.f));
        y += 0.55f;
    }
    // The spire.
    const float base = y - 0.2f;
    m.Append(MeshBuilder::Cylinder(0.13f, 2.9f, 8, true, gold), At(0.f, base + 1.45f, 0.f));
    for (int r = 0; r < 5; ++r)
        m.Append(
            MeshBuilder::Cylinder(0.42f - 0.05f * static_cast<float>(r), 0.12f, 12, true, gold),
            At(0.f, base + 0.7f + 0.4f * static_cast<float>(r), 0.f));
    m.Append(MeshBuilder::Sphere(0.26f, 6, 10, gold), At(0.f, base + 3.05f, 0.f));
    return m;
}

}  // namespace kerbside::city
