/*
 * Builds the bus bodies, the ambulance and the small roof props out of primitive shapes and hands
 * them, with three materials, to the engine's registries. RegisterBusMeshes is the way in: it
 * passes builder functions for the large bodies and finished meshes for the small props. The body
 * builders start from BusSize, add the shared running gear, then stack parts at heights that
 * BeltLine, WindowTop and FloorTop derive from the same dimensions. BusSeatPositions uses those
 * helpers too, so a changed proportion moves the body and the seat points together.
 */
#include "game/level/scene/bus_meshes.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"

namespace kerbside {
namespace {

// Vertex colours: the body takes the material's colour (white here), the rest keeps its own tone
// under any body colour.
const glm::vec4 BODY{1.f, 1.f, 1.f, 1.f};
const glm::vec4 GLASS{0.16f, 0.2f, 0.27f, 1.f};
const glm::vec4 TYRE{0.1f, 0.1f, 0.11f, 1.f};
const glm::vec4 HUB{0.78f, 0.79f, 0.82f, 1.f};
const glm::vec4 TRIM{0.22f, 0.22f, 0.25f, 1.f};
const glm::vec4 LAMP{1.f, 0.97f, 0.8f, 1.f};
const glm::vec4 TAIL{0.9f, 0.15f, 0.12f, 1.f};
const glm::vec4 FLOOR{0.55f, 0.55f, 0.6f, 1.f};
const glm::vec4 SEAT{0.93f, 0.93f, 0.96f, 1.f};
const glm::vec4 CROSS{0.86f, 0.08f, 0.1f, 1.f};
const glm::vec4 BEACON_RED{1.f, 0.15f, 0.15f, 1.f};
const glm::vec4 BEACON_BLUE{0.2f, 0.45f, 1.f, 1.f};

// Also the height of the wheel centres, which is what puts the bottom of the tyres at y = 0.
constexpr float WHEEL_RADIUS = 0.17f;
// Lower than the tops of the tyres (0.34), so the body hides the upper part of each wheel.
constexpr float BODY_BOTTOM = 0.13f;

// Bakes a part into m. The part turns about its own origin first and is then moved to pos; it
// stays unchanged itself, so one part can be added many times.
void Add(engine::Mesh& m, const engine::Mesh& part, const glm::vec3& pos,
         const glm::vec3& eulerDegrees = glm::vec3(0.f)) {
    glm::mat4 t =
        glm::translate(glm::mat4(1.f), pos) * glm::mat4_cast(engine::QuatFromEuler(eulerDegrees));
    m.Append(part, t);
}

// Four wheels with hub caps (six on the long bus), bumpers and lamps.
void AddRunningGear(engine::Mesh& m, const BusDimensions& d) {
    const engine::Mesh tyre = engine::MeshBuilder::Cylinder(WHEEL_RADIUS, 0.14f, 16, true, TYRE);
    const engine::Mesh hub =
        engine::MeshBuilder::Cylinder(WHEEL_RADIUS * 0.5f, 0.02f, 12, true, HUB);
    // Only a length above 3 gets a third axle, just ahead of the rear one. At 3.3 the axles stand
    // at -1.29, 1.29 and 0.87; the rear two are 0.42 apart, which leaves 0.08 between tyres 0.34
    // across.
    std::vector<float> axles = {-d.length * 0.5f + 0.36f, d.length * 0.5f - 0.36f};
    if (d.length > 3.f) axles.push_back(d.length * 0.5f - 0.78f);
    for (float x : axles)
        for (float side : {-1.f, 1.f}) {
            // The tyre is 0.14 wide and its centre lies 0.06 inside the flank, so its outer face
            // stands 0.01 proud of the body.
            float z = side * (d.width * 0.5f - 0.06f);
            // The quarter turn about x lays the cylinder's axis along z, across the bus.
            Add(m, tyre, {x, WHEEL_RADIUS, z}, {90.f, 0.f, 0.f});
            Add(m, hub, {x, WHEEL_RADIUS, z + side * 0.075f}, {90.f, 0.f, 0.f});
        }
    const engine::Mesh bumper =
        engine::MeshBuilder::RoundedBox({0.08f, 0.1f, d.width * 0.96f}, 0.03f, 2, TRIM);
    // Centred 0.01 beyond the end of the body, so 0.05 of the bumper's 0.08 depth shows and the
    // rest is sunk into the shell.
    Add(m, bumper, {-d.length * 0.5f - 0.01f, BODY_BOTTOM + 0.06f, 0.f});
    Add(m, bumper, {d.length * 0.5f + 0.01f, BODY_BOTTOM + 0.06f, 0.f});
    const engine::Mesh lamp =
        engine::MeshBuilder::RoundedBox({0.03f, 0.08f, 0.16f}, 0.01f, 1, LAMP);
    const engine::Mesh tail =
        engine::MeshBuilder::RoundedBox({0.03f, 0.08f, 0.12f}, 0.01f, 1, TAIL);
    for (float side : {-1.f, 1.f}) {
        Add(m, lamp,
            {-d.length * 0.5f - 0.01f, BODY_BOTTOM + 0.2f, side * (d.width * 0.5f - 0.17f)});
        Add(m, tail,
            {d.length * 0.5f + 0.01f, BODY_BOTTOM + 0.2f, side * (d.width * 0.5f - 0.15f)});
    }
}

// Top of the lower body and bottom of the windows. At height 1.0 the belt is at 0.56, the window
// top at 0.86 and the floor at 0.36.
float BeltLine(const BusDimensions& d) {
    return d.height * 0.56f;
}
float WindowTop(const BusDimensions& d) {
    return d.height * 0.86f;
}
// A fixed 0.2 below the belt rather than a share of the height, so the walls of an open bus come
// out equally high for every size.
float FloorTop(const BusDimensions& d) {
    return BeltLine(d) - 0.2f;
}

}  // namespace

// The ambulance shares the small bus's size, and a value outside the enum falls back to it as
// well.
BusDimensions BusSize(BusType type) {
    switch (type) {
        case BusType::Medium:
            return {2.5f, 1.2f, 1.1f};
        case BusType::Large:
            return {3.3f, 1.3f, 1.2f};
        case BusType::Ambulance:
        case BusType::Small:
        default:
            return {1.9f, 1.15f, 1.0f};
    }
}

std::vector<glm::vec3> BusSeatPositions(BusType type) {
    const BusDimensions d = BusSize(type);
    // The enum value doubles as the number of seats.
    const int seats = static_cast<int>(type);
    std::vector<glm::vec3> out;
    // The single seat has to return early: one seat makes zero rows, and the pitch below would
    // divide by zero.
    if (type == BusType::Ambulance) {
        out.push_back({0.35f, FloorTop(d) + 0.1f, 0.f});
        return out;
    }
    const int rows = seats / 2;
    // Leaves 0.42 behind the front end for the steering wheel and 0.14 before the rear end. For
    // four seats at length 1.9 that is -0.53 to 0.81, a pitch of 0.67 and rows at -0.195 and
    // 0.475, each in the middle of its share.
    const float front = -d.length * 0.5f + 0.42f;
    const float back = d.length * 0.5f - 0.14f;
    const float pitch = (back - front) / float(rows);
    for (int r = 0; r < rows; ++r) {
        float x = front + pitch * (float(r) + 0.5f);
        for (float side : {-1.f, 1.f})
            out.push_back({x, FloorTop(d) + 0.12f, side * d.width * 0.23f});
    }
    return out;
}

// BusView::LoadMesh puts the same name together by itself, so a change of the pattern has to be
// made in both places.
std::string BusMeshName(BusType type, bool open) {
    return "Bus1_" + std::to_string(static_cast<int>(type)) + (open ? "_open" : "");
}

// A closed bus is a lower shell, a glass block with pillars and a roof. An open one ends its shell
// at the floor and gets low walls, a steering wheel and seats instead.
engine::Mesh BuildBusMesh(BusType type, bool open) {
    const BusDimensions d = BusSize(type);
    engine::Mesh m;
    m.name = BusMeshName(type, open);
    AddRunningGear(m, d);
    const float belt = BeltLine(d);
    const float winTop = WindowTop(d);
    if (!open) {
        const engine::Mesh lower = engine::MeshBuilder::RoundedBox(
            {d.length, belt - BODY_BOTTOM, d.width}, 0.09f, 3, BODY);
        // Boxes are centred on their origin, so each part goes to the midpoint of the heights it
        // spans. At height 1.0 this one fills 0.13 to 0.56, centred on 0.345.
        Add(m, lower, {0.f, (belt + BODY_BOTTOM) * 0.5f, 0.f});
        // One solid block serves as all the windows; it is 0.025 smaller than the body on each
        // side.
        const engine::Mesh glass =
            engine::MeshBuilder::Box({d.length - 0.05f, winTop - belt, d.width - 0.05f}, GLASS);
        Add(m, glass, {0.f, (belt + winTop) * 0.5f, 0.f});
        // Pillars between the windows, standing just proud of the glass.
        const int panes = std::max(2, static_cast<int>(std::round(d.length / 0.55f)));
        // Each pillar is a slab right across the bus, so one part makes the post on both flanks.
        // It stands 0.015 out from the glass and stays 0.01 inside the body's side.
        const engine::Mesh pillar =
            engine::MeshBuilder::Box({0.07f, winTop - belt, d.width - 0.02f}, BODY);
        for (int i = 0; i <= panes; ++i) {
            // Spreads the pillars evenly between points 0.05 inside the two ends. Length 1.9 gives
            // 3 panes and positions -0.9, -0.3, 0.3 and 0.9, of which -0.3 is skipped.
            float x = -d.length * 0.5f + 0.05f + (d.length - 0.1f) * float(i) / float(panes);
            if (i == 1) continue;  // the windscreen is one wide pane
            Add(m, pillar, {x, (belt + winTop) * 0.5f, 0.f});
        }
        const engine::Mesh roof =
            engine::MeshBuilder::RoundedBox({d.length, d.height - winTop, d.width}, 0.07f, 3, BODY);
        Add(m, roof, {0.f, (winTop + d.height) * 0.5f, 0.f});
        const engine::Mesh hatch = engine::MeshBuilder::RoundedBox(
            {d.length * 0.35f, 0.04f, d.width * 0.5f}, 0.02f, 1, HUB);
        // Sinks 0.01 into the roof and stands 0.03 above it, a little behind the middle.
        Add(m, hatch, {d.length * 0.12f, d.height + 0.01f, 0.f});
    } else {
        const float floorTop = FloorTop(d);
        const engine::Mesh base = engine::MeshBuilder::RoundedBox(
            {d.length, floorTop - BODY_BOTTOM, d.width}, 0.09f, 3, BODY);
        Add(m, base, {0.f, (floorTop + BODY_BOTTOM) * 0.5f, 0.f});
        // The plate is inset by 0.07 while the walls are 0.08 thick, so its edge is tucked 0.01
        // under them and no gap shows.
        const engine::Mesh floor =
            engine::MeshBuilder::Box({d.length - 0.14f, 0.02f, d.width - 0.14f}, FLOOR);
        Add(m, floor, {0.f, floorTop + 0.005f, 0.f});
        // Low walls all round, so the seated passengers show from above.
        const float wallTop = belt + 0.04f;
        // Comes to 0.24 for every size, as the floor lies 0.2 below the belt and the walls end
        // 0.04 above it.
        const float wallH = wallTop - floorTop;
        const engine::Mesh side =
            engine::MeshBuilder::RoundedBox({d.length, wallH, 0.08f}, 0.03f, 2, BODY);
        const engine::Mesh end =
            engine::MeshBuilder::RoundedBox({0.08f, wallH, d.width}, 0.03f, 2, BODY);
        // Set in by half their 0.08 thickness, the walls have their outer faces flush with the
        // body.
        for (float s : {-1.f, 1.f}) {
            Add(m, side, {0.f, floorTop + wallH * 0.5f, s * (d.width * 0.5f - 0.04f)});
            Add(m, end, {s * (d.length * 0.5f - 0.04f), floorTop + wallH * 0.5f, 0.f});
        }
        const engine::Mesh wheel = engine::MeshBuilder::Cylinder(0.1f, 0.03f, 12, true, TRIM);
        // Stands on the -z side, in line with that column of seats and ahead of the first row; the
        // turn about z tilts the rim.
        Add(m, wheel, {-d.length * 0.5f + 0.22f, floorTop + 0.18f, -d.width * 0.23f},
            {0.f, 0.f, 60.f});
        const engine::Mesh cushion =
            engine::MeshBuilder::RoundedBox({0.26f, 0.1f, d.width * 0.36f}, 0.03f, 2, SEAT);
        const engine::Mesh backrest =
            engine::MeshBuilder::RoundedBox({0.06f, 0.22f, d.width * 0.36f}, 0.025f, 2, SEAT);
        // Only x and z of a seat point are used. Its height, floor + 0.12, lies 0.01 above the
        // cushion's top at floor + 0.11, so a change of the cushion height has to be matched in
        // BusSeatPositions.
        for (const glm::vec3& seat : BusSeatPositions(type)) {
            Add(m, cushion, {seat.x, floorTop + 0.06f, seat.z});
            // The bus faces -x, so the backrest goes on the +x side of the cushion.
            Add(m, backrest, {seat.x + 0.14f, floorTop + 0.15f, seat.z});
        }
    }
    // Done after the last part, so that the bounds take in the whole mesh.
    m.RecalculateBounds();
    return m;
}

engine::Mesh BuildAmbulanceMesh() {
    const BusDimensions d = BusSize(BusType::Ambulance);
    engine::Mesh m;
    m.name = "Ambulance";
    AddRunningGear(m, d);
    const float belt = BeltLine(d);
    const float winTop = WindowTop(d);
    // A van: a low cab at the front, a tall box behind it.
    const float cabLength = d.length * 0.3f;
    const float boxLength = d.length - cabLength;
    const engine::Mesh lower =
        engine::MeshBuilder::RoundedBox({d.length, belt - BODY_BOTTOM, d.width}, 0.09f, 3, BODY);
    Add(m, lower, {0.f, (belt + BODY_BOTTOM) * 0.5f, 0.f});
    const engine::Mesh cabGlass =
        engine::MeshBuilder::Box({cabLength - 0.04f, winTop - belt - 0.1f, d.width - 0.06f}, GLASS);
    // The glass fills 0.56 to 0.76 and the cab roof below is centred on 0.8 with a thickness of
    // 0.08, so it rests exactly on the glass. Changing the 0.1 here means moving the roof too.
    Add(m, cabGlass,
        {-d.length * 0.5f + cabLength * 0.5f, belt + (winTop - belt - 0.1f) * 0.5f, 0.f});
    const engine::Mesh cabRoof =
        engine::MeshBuilder::RoundedBox({cabLength, 0.08f, d.width}, 0.04f, 2, BODY);
    Add(m, cabRoof, {-d.length * 0.5f + cabLength * 0.5f, winTop - 0.06f, 0.f});
    // The extra 0.02 of height gives 0.01 of overlap with the lower body and 0.01 above the
    // nominal height; the roof cross is placed to lie on that raised top.
    const engine::Mesh box = engine::MeshBuilder::RoundedBox(
        {boxLength, d.height - belt + 0.02f, d.width}, 0.07f, 3, BODY);
    Add(m, box, {d.length * 0.5f - boxLength * 0.5f, (belt + d.height) * 0.5f, 0.f});
    // Red crosses on both flanks and on the roof, a red stripe along the flanks.
    const float crossX = d.length * 0.5f - boxLength * 0.5f;
    const float crossY = (belt + d.height) * 0.5f;
    const engine::Mesh barV = engine::MeshBuilder::Box({0.1f, 0.3f, 0.01f}, CROSS);
    const engine::Mesh barH = engine::MeshBuilder::Box({0.3f, 0.1f, 0.01f}, CROSS);
    for (float s : {-1.f, 1.f}) {
        // The bars are 0.01 thick, so they are sunk 0.001 into the flank and stand 0.009 out of
        // it, which keeps them from sharing a plane with the body.
        float z = s * (d.width * 0.5f + 0.004f);
        Add(m, barV, {crossX, crossY, z});
        Add(m, barH, {crossX, crossY, z});
        Add(m, engine::MeshBuilder::Box({d.length, 0.05f, 0.01f}, CROSS), {0.f, belt - 0.06f, z});
    }
    const engine::Mesh roofV = engine::MeshBuilder::Box({0.32f, 0.01f, 0.1f}, CROSS);
    const engine::Mesh roofH = engine::MeshBuilder::Box({0.1f, 0.01f, 0.32f}, CROSS);
    Add(m, roofV, {crossX, d.height + 0.015f, 0.f});
    Add(m, roofH, {crossX, d.height + 0.015f, 0.f});
    // The light bar over the cab.
    const engine::Mesh red =
        engine::MeshBuilder::RoundedBox({0.1f, 0.08f, 0.16f}, 0.03f, 2, BEACON_RED);
    const engine::Mesh blue =
        engine::MeshBuilder::RoundedBox({0.1f, 0.08f, 0.16f}, 0.03f, 2, BEACON_BLUE);
    // The beacons' undersides are at 0.84, the top of the cab roof, and a gap of 0.08 stays
    // between the red and the blue one.
    Add(m, red, {-d.length * 0.5f + cabLength * 0.5f, winTop + 0.02f, -0.12f});
    Add(m, blue, {-d.length * 0.5f + cabLength * 0.5f, winTop + 0.02f, 0.12f});
    m.RecalculateBounds();
    return m;
}

void RegisterBusMeshes() {
    // The ambulance is left out of the loop because it has its own mesh and name. The lambda
    // captures by value, as type and open end with each pass of the loop.
    for (BusType type : {BusType::Small, BusType::Medium, BusType::Large})
        for (bool open : {false, true})
            engine::Meshes::Register(BusMeshName(type, open),
                                     [type, open] { return BuildBusMesh(type, open); });
    engine::Meshes::Register("Ambulance", [] { return BuildAmbulanceMesh(); });

    // One half of the split tailgate: hinged at its own origin, the panel reaching up (+y).
    const BusDimensions a = BusSize(BusType::Ambulance);
    // Half the height between the body's bottom and its top, less 0.02 of clearance: (1.0 - 0.13)
    // / 2 - 0.02 = 0.415.
    const float doorH = (a.height - BODY_BOTTOM) * 0.5f - 0.02f;
    engine::Mesh door =
        engine::MeshBuilder::RoundedBox({0.04f, doorH, a.width - 0.12f}, 0.015f, 1, BODY);
    // Lifts the panel so that its lower edge lies at the origin and a turn of its node swings it
    // about that edge. This has to come before the glass is appended, whose position is already
    // measured from the hinge.
    for (glm::vec3& p : door.positions) p.y += doorH * 0.5f;
    door.Append(engine::MeshBuilder::Box({0.01f, doorH * 0.5f, a.width * 0.3f}, GLASS),
                glm::translate(glm::mat4(1.f), {0.02f, doorH * 0.6f, 0.f}));
    door.RecalculateBounds();
    door.name = "AmbulanceDoor";
    engine::Meshes::Register("AmbulanceDoor", std::make_shared<engine::Mesh>(std::move(door)));

    // The roof arrow points along -x (the way the bus drives).
    engine::Mesh arrow = engine::MeshBuilder::Extrude({{-0.3f, 0.f},
                                                       {-0.02f, 0.24f},
                                                       {-0.02f, 0.1f},
                                                       {0.28f, 0.1f},
                                                       {0.28f, -0.1f},
                                                       {-0.02f, -0.1f},
                                                       {-0.02f, -0.24f}},
                                                      0.02f, glm::vec4(1.f));
    arrow.name = "BusArrow";
    engine::Meshes::Register("BusArrow", std::make_shared<engine::Mesh>(std::move(arrow)));

    // "?" lying flat, read from above with its top towards +z: a round plate, the hook, the dot.
    engine::Mesh sign = engine::MeshBuilder::Cylinder(0.36f, 0.03f, 24, true, glm::vec4(1.f));
    const glm::vec4 ink{0.12f, 0.12f, 0.14f, 1.f};
    // A piece is 0.07 long and neighbours on the arc are about 0.058 apart, so they overlap into
    // an unbroken hook.
    const engine::Mesh seg = engine::MeshBuilder::Box({0.07f, 0.02f, 0.06f}, ink);
    constexpr float PI = std::numbers::pi_v<float>;
    for (int i = 0; i <= 8; ++i) {
        // Runs from 180 degrees down to -45 in nine pieces, 28.125 degrees apart. The last one
        // ends near z = 0, where the stem takes over.
        float ang = PI * (1.f - 1.25f * float(i) / 8.f);  // from the left round over the top
        glm::vec3 p{0.12f * std::cos(ang), 0.025f, 0.08f + 0.12f * std::sin(ang)};
        // Keeps each piece along the arc: at the top (90 degrees) the turn is 0 and its long side
        // lies along x.
        Add(sign, seg, p, {0.f, -glm::degrees(ang) + 90.f, 0.f});
    }
    Add(sign, engine::MeshBuilder::Box({0.06f, 0.02f, 0.12f}, ink), {0.f, 0.025f, -0.06f});
    // The stem ends at z = -0.12 and the dot begins at -0.165, which leaves the gap that makes it
    // a question mark.
    Add(sign, engine::MeshBuilder::Box({0.07f, 0.02f, 0.07f}, ink), {0.f, 0.025f, -0.2f});
    sign.RecalculateBounds();
    sign.name = "BusQuestion";
    engine::Meshes::Register("BusQuestion", std::make_shared<engine::Mesh>(std::move(sign)));

    engine::Mesh shadow = engine::MeshBuilder::Plane(1.f, 1.f, 1, glm::vec4(1.f));
    shadow.name = "BusShadow";
    engine::Meshes::Register("BusShadow", std::make_shared<engine::Mesh>(std::move(shadow)));

    auto plain = std::make_shared<engine::Material>();
    plain->name = "Material/Bus/Plain";
    engine::Materials::Register(plain->name, plain);
    auto signMat = std::make_shared<engine::Material>();
    signMat->name = "Material/Bus/Sign";
    // A steady 0.35 of its own light, added to whatever falls on the surface.
    signMat->emission = glm::vec3(0.35f);
    engine::Materials::Register(signMat->name, signMat);
    auto shadowMat = std::make_shared<engine::Material>();
    shadowMat->name = "Material/Bus/Shadow";
    shadowMat->color = glm::vec4(0.f, 0.f, 0.f, 0.35f);
    // Needed for the alpha of 0.35 to blend; with lighting off the black keeps the same depth
    // everywhere.
    shadowMat->transparent = true;
    shadowMat->lit = false;
    engine::Materials::Register(shadowMat->name, shadowMat);
}

}  // namespace kerbside
