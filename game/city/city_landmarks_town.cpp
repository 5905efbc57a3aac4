// The landmarks of the town rooms: the bus station (car park), the glasshouse (park), the town
// hall (old town) and the glass tower (downtown). Units are the lot's metres; every landmark
// stands on y = 0 with its front towards -z, where the city's camera looks from.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "game/city/city_landmarks.h"
#include "game/city/city_mesh_kit.h"
#include "game/level/scene/bus_meshes.h"

namespace kerbside::city {

namespace {
// A clock face looking along -z at (x, y, z): a white dial in a dark rim, hands at ten past two.
Mesh ClockFace(float radius) {
    Mesh m;
    const glm::mat4 facing = glm::rotate(glm::mat4(1.f), glm::radians(90.f), glm::vec3(1, 0, 0));
    m.Append(MeshBuilder::Cylinder(radius + 0.12f, 0.1f, 24, true, Hex("#2B2F36")), facing);
    m.Append(MeshBuilder::Cylinder(radius, 0.1f, 24, true, Hex("#FBF7EC")),
             At(0, 0, -0.03f) * facing);
    const glm::vec4 hand = Hex("#2B2F36");
    m.Append(MeshBuilder::Box(glm::vec3(0.08f, radius * 0.8f, 0.04f), hand),
             glm::rotate(At(0, 0, -0.1f), glm::radians(-60.f), glm::vec3(0, 0, 1)) *
                 At(0, radius * 0.38f, 0));
    m.Append(MeshBuilder::Box(glm::vec3(0.1f, radius * 0.55f, 0.04f), hand),
             glm::rotate(At(0, 0, -0.12f), glm::radians(55.f), glm::vec3(0, 0, 1)) *
                 At(0, radius * 0.26f, 0));
    return m;
}

// A parked bus of the lot, its body in `color`, nose towards -z.
Mesh ParkedBus(BusType type, const char* color) {
    Mesh m;
    m.Append(BuildBusMesh(type, false), Scaled(At(0, 0, 0, 90.f), glm::vec3(1.5f)), Hex(color));
    return m;
}
}  // namespace

// A long cream hall with a glass front and a red band, a canopy over three bus bays where buses
// wait, and a clock tower with a red pyramid roof.
Mesh BusStation() {
    Mesh m;
    const glm::vec4 wall = Hex("#F2E3C6"), red = Hex("#D0573F"), glass = Hex("#7FB7E6"),
                    white = Hex("#F4F1E6"), steel = Hex("#8A929C");
    // The hall, x -4..6.
    m.Append(MeshBuilder::Box(glm::vec3(10.f, 4.2f, 5.f), wall), At(1.f, 2.1f, 0.f));
    m.Append(PaneGrid(9.f, 0.4f, 3.4f, -2.53f, 6, 1, glm::vec2(1.2f, 2.4f), glass), At(1, 0, 0));
    m.Append(MeshBuilder::Box(glm::vec3(10.3f, 0.55f, 5.3f), red), At(1.f, 4.45f, 0.f));
    m.Append(MeshBuilder::Box(glm::vec3(9.6f, 0.12f, 4.6f), white), At(1.f, 4.78f, 0.f));
    // The canopy on its posts over the bays, and the bays' buses.
    m.Append(MeshBuilder::RoundedBox(glm::vec3(10.4f, 0.22f, 3.6f), 0.08f, 2, white),
             At(1.f, 3.2f, -4.2f));
    m.Append(MeshBuilder::Box(glm::vec3(10.5f, 0.3f, 0.12f), red), At(1.f, 3.2f, -6.f));
    for (float x : {-3.6f, -0.2f, 3.2f, 5.8f})
        m.Append(MeshBuilder::Cylinder(0.12f, 3.1f, 10, true, steel), At(x, 1.55f, -5.7f));
    m.Append(ParkedBus(BusType::Medium, "#E8383D"), At(-1.9f, 0.f, -4.3f));
    m.Append(ParkedBus(BusType::Small, "#2F7DE1"), At(1.5f, 0.f, -4.f));
    m.Append(ParkedBus(BusType::Medium, "#F7C927"), At(4.6f, 0.f, -4.3f));
    for (float x : {-3.6f, -0.2f, 3.2f})
        m.Append(MeshBuilder::Box(glm::vec3(0.12f, 0.02f, 3.4f), white), At(x, 0.02f, -4.4f));
    // The clock tower at the left end.
    const glm::vec4 tower = Hex("#E9C8A0");
    m.Append(MeshBuilder::Box(glm::vec3(2.8f, 10.f, 2.8f), tower), At(-5.6f, 5.f, 0.f));
    for (float y : {3.f, 6.f, 9.6f})
        m.Append(MeshBuilder::Box(glm::vec3(3.f, 0.3f, 3.f), red), At(-5.6f, y, 0.f));
    m.Append(PaneGrid(1.6f, 3.6f, 5.6f, -1.43f, 2, 2, glm::vec2(0.5f, 0.7f), glass),
             At(-5.6f, 0, 0));
    m.Append(ClockFace(1.0f), At(-5.6f, 7.9f, -1.45f));
    m.Append(ClockFace(1.0f), At(-5.6f - 1.45f, 7.9f, 0.f, 90.f));
    m.Append(HipRoof(3.4f, 3.4f, 2.4f, 0.f, red), At(-5.6f, 10.f, 0.f));
    m.Append(MeshBuilder::Sphere(0.22f, 6, 10, Hex("#F2C94C")), At(-5.6f, 12.4f, 0.f));
    return m;
}

// A palm house: an eight-sided glass rotunda under a glass dome and a white lantern, two
// barrel-vaulted glass wings, white ribs and frames, on a stone plinth.
Mesh Glasshouse() {
    Mesh m;
    const glm::vec4 glass = Hex("#A9DDF1"), pale = Hex("#C9ECF7"), white = Hex("#FAFAF5"),
                    stone = Hex("#D8D2C4");
    m.Append(MeshBuilder::Box(glm::vec3(15.4f, 0.5f, 7.2f), stone), At(0.f, 0.25f, 0.f));
    // The rotunda and its dome.
    m.Append(Frustum(3.2f, 3.2f, 4.6f, 8, glass), At(0.f, 0.5f, 0.f, 22.5f));
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.f * static_cast<float>(i));
        m.Append(MeshBuilder::Box(glm::vec3(0.18f, 4.6f, 0.18f), white),
                 At(std::cos(a) * 3.0f, 2.8f, std::sin(a) * 3.0f));
    }
    m.Append(Band(3.3f, 0.35f, 24, white), At(0.f, 5.0f, 0.f));
    m.Append(Dome(3.2f, 6, 16, pale), At(0.f, 5.1f, 0.f));
    for (float y : {6.4f, 7.4f})
        m.Append(Band(std::sqrt(3.25f * 3.25f - (y - 5.1f) * (y - 5.1f)), 0.12f, 24, white),
                 At(0.f, y, 0.f));
    m.Append(MeshBuilder::Cylinder(0.75f, 1.4f, 12, true, white), At(0.f, 8.9f, 0.f));
    m.Append(Cone(0.95f, 1.1f, 12, Hex("#7FB7E6")), At(0.f, 9.6f, 0.f));
    m.Append(MeshBuilder::Cylinder(0.05f, 0.6f, 6, true, white), At(0.f, 10.9f, 0.f));
    m.Append(MeshBuilder::Sphere(0.16f, 6, 8, Hex("#F2C94C")), At(0.f, 11.2f, 0.f));
    // The wings: glass walls, a vault, white ribs across it.
    for (float side : {-1.f, 1.f}) {
        const float cx = side * 5.2f;
        m.Append(MeshBuilder::Box(glm::vec3(4.4f, 2.8f, 5.f), glass), At(cx, 1.9f, 0.f));
        const glm::mat4 vault =
            glm::rotate(At(cx, 3.3f, 0.f), glm::radians(90.f), glm::vec3(0, 0, 1));
        m.Append(MeshBuilder::Cylinder(2.5f, 4.4f, 20, true, pale), vault);
        for (float dx : {-1.6f, -0.5f, 0.5f, 1.6f})
            m.Append(MeshBuilder::Cylinder(2.56f, 0.12f, 20, false, white),
                     glm::rotate(At(cx + dx, 3.3f, 0.f), glm::radians(90.f), glm::vec3(0, 0, 1)));
        for (float dx : {-2.1f, -1.05f, 0.f, 1.05f, 2.1f})
            m.Append(MeshBuilder::Box(glm::vec3(0.14f, 2.8f, 0.14f), white),
                     At(cx + dx, 1.9f, -2.52f));
        m.Append(MeshBuilder::Box(glm::vec3(4.5f, 0.16f, 5.1f), white), At(cx, 3.3f, 0.f));
    }
    // The porch in front of the rotunda.
    m.Append(MeshBuilder::Box(glm::vec3(2.4f, 2.6f, 1.2f), white), At(0.f, 1.8f, -3.3f));
    m.Append(MeshBuilder::Box(glm::vec3(1.2f, 1.9f, 0.06f), Hex("#5C8F5A")),
             At(0.f, 1.45f, -3.92f));
    m.Append(GableRoof(2.8f, 1.6f, 0.7f, white), At(0.f, 3.1f, -3.3f, 90.f));
    return m;
}

// A brick hall under a slate roof with two rows of tall windows, and in its middle a stone
// clock tower with an open belfry and a copper spire.
Mesh TownHall() {
    Mesh m;
    const glm::vec4 brick = Hex("#B5613F"), stone = Hex("#E6D8C0"), slate = Hex("#5B4B45"),
                    glass = Hex("#8FC3EC"), copper = Hex("#4FA38A"), dark = Hex("#3A2F2B");
    m.Append(MeshBuilder::Box(glm::vec3(12.8f, 5.2f, 5.f), brick), At(0.f, 2.6f, 0.f));
    m.Append(MeshBuilder::Box(glm::vec3(13.f, 0.6f, 5.2f), stone), At(0.f, 0.3f, 0.f));
    m.Append(MeshBuilder::Box(glm::vec3(13.1f, 0.3f, 5.3f), stone), At(0.f, 5.2f, 0.f));
    for (float side : {-1.f, 1.f}) {
        const float cx = side * 4.2f;
        for (float y : {1.9f, 3.9f}) {
            m.Append(PaneGrid(4.4f, y - 0.8f, y + 0.8f, -2.54f, 3, 1, glm::vec2(1.0f, 1.5f), stone),
                     At(cx, 0, 0));
            m.Append(
                PaneGrid(4.4f, y - 0.8f, y + 0.8f, -2.58f, 3, 1, glm::vec2(0.74f, 1.24f), glass),
                At(cx, 0, 0));
        }
    }
    m.Append(GableRoof(13.4f, 5.8f, 2.4f, slate), At(0.f, 5.35f, 0.f));
    // The tower stands a little proud of the front.
    const float tz = -0.8f;
    m.Append(MeshBuilder::Box(glm::vec3(3.2f, 10.2f, 3.2f), stone), At(0.f, 5.1f, tz));
    for (float x : {-1.5f, 1.5f})
        m.Append(MeshBuilder::Box(glm::vec3(0.3f, 10.2f, 3.3f), brick), At(x, 5.1f, tz));
    m.Append(MeshBuilder::Box(glm::vec3(1.4f, 2.2f, 0.1f), dark), At(0.f, 1.1f, tz - 1.62f));
    m.Append(MeshBuilder::Cylinder(0.7f, 0.1f, 16, true, dark),
             glm::rotate(At(0.f, 2.2f, tz - 1.62f), glm::radians(90.f), glm::vec3(1, 0, 0)));
    m.Append(PaneGrid(1.2f, 3.4f, 5.6f, tz - 1.63f, 1, 2, glm::vec2(0.6f, 0.9f), glass));
    m.Append(ClockFace(1.05f), At(0.f, 8.3f, tz - 1.65f));
    m.Append(ClockFace(1.05f), At(-1.65f, 8.3f, tz, 90.f));
    m.Append(ClockFace(1.05f), At(1.65f, 8.3f, tz, -90.f));
    // The belfry: corner posts round a dark opening, a cornice, then the spire.
    m.Append(MeshBuilder::Box(glm::vec3(2.6f, 1.6f, 2.6f), dark), At(0.f, 11.f, tz));
    for (float x : {-1.35f, 1.35f})
        for (float z : {-1.35f, 1.35f})
            m.Append(MeshBuilder::Box(glm::vec3(0.4f, 1.6f, 0.4f), stone), At(x, 11.f, tz + z));
    m.Append(MeshBuilder::Box(glm::vec3(3.5f, 0.35f, 3.5f), stone), At(0.f, 11.9f, tz));
    m.Append(HipRoof(3.2f, 3.2f, 4.6f, 0.f, copper), At(0.f, 12.05f, tz));
    m.Append(MeshBuilder::Cylinder(0.05f, 0.7f, 6, true, Hex("#F2C94C")), At(0.f, 16.9f, tz));
    m.Append(MeshBuilder::Sphere(0.2f, 6, 10, Hex("#F2C94C")), At(0.f, 16.85f, tz));
    return m;
}

// A glass tower on a concrete podium: glass floors between white bands and steel mullions, a
// set-back crown, and an antenna with a red light.
Mesh GlassTower() {
    Mesh m;
    const glm::vec4 concrete = Hex("#C9CED6"), glass = Hex("#6FA9DC"), band = Hex("#E4E8EC"),
                    steel = Hex("#9AA3AD"), shop = Hex("#9FD0F0");
    m.Append(MeshBuilder::Box(glm::vec3(9.2f, 3.f, 8.f), concrete), At(0.f, 1.5f, 0.f));
    m.Append(MeshBuilder::Box(glm::vec3(8.4f, 2.f, 0.06f), shop), At(0.f, 1.3f, -4.02f));
    m.Append(MeshBuilder::Box(glm::vec3(4.f, 0.18f, 1.6f), Hex("#2CC9D6")), At(0.f, 2.6f, -4.7f));
    // The shaft, y 3..19.
    m.Append(MeshBuilder::Box(glm::vec3(6.f, 16.f, 5.2f), glass), At(0.f, 11.f, 0.f));
    for (float y = 3.6f; y < 19.f; y += 1.3f)
        m.Append(MeshBuilder::Box(glm::vec3(6.1f, 0.16f, 5.3f), band), At(0.f, y, 0.f));
    for (float x : {-3.f, -1.5f, 0.f, 1.5f, 3.f})
        m.Append(MeshBuilder::Box(glm::vec3(0.1f, 16.f, 5.26f), steel), At(x, 11.f, 0.f));
    for (float z : {-1.3f, 1.3f})
        m.Append(MeshBuilder::Box(glm::vec3(6.06f, 16.f, 0.1f), steel), At(0.f, 11.f, z));
    // The crown and the antenna.
    m.Append(MeshBuilder::Box(glm::vec3(6.3f, 0.4f, 5.5f), band), At(0.f, 19.2f, 0.f));
    m.Append(MeshBuilder::Box(glm::vec3(4.4f, 2.6f, 3.8f), Hex("#8CC1E8")), At(0.f, 20.7f, 0.f));
    m.Append(MeshBuilder::Box(glm::vec3(4.7f, 0.35f, 4.1f), Hex("#5D6570")), At(0.f, 22.15f, 0.f));
    m.Append(MeshBuilder::Cylinder(0.12f, 2.6f, 8, true, steel), At(0.f, 23.6f, 0.f));
    m.Append(MeshBuilder::Sphere(0.2f, 6, 10, Hex("#E8383D")), At(0.f, 24.9f, 0.f));
    return m;
}

}  // namespace kerbside::city
