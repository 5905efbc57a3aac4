/*
 * Builds a fixed parking lot out of procedural meshes once, in the constructor, and then hands the
 * same objects to a renderer. The build steps put meshes and materials into deques and record
 * through Add which mesh stands where, in which material and tint. Submit turns those records into
 * draw items and adds the sparkles as billboards, and Frame supplies the matching camera and
 * light. The records point into the deques, so elements may be appended but not removed while the
 * scene is in use.
 */
#include "lot_scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>

namespace renderdemo {
namespace {

using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;

// The twelve body colours of the buses and their passengers.
constexpr std::array<uint32_t, 12> BODY_COLORS = {0x9AA3AD, 0xE8383D, 0x2F7DE1, 0x3DBE4E,
                                                  0xF7C927, 0x8E4FD6, 0xF5892A, 0x2CC9D6,
                                                  0xF06AB0, 0x8B5A2B, 0x2E3B82, 0xA6E22E};

// Takes red from the top byte of 0xRRGGBB and sets alpha to 1: 0xE8383D gives 232, 56 and 61 over
// 255, about (0.91, 0.22, 0.24).
glm::vec4 Hex(uint32_t rgb) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f,
            float(rgb & 255) / 255.f, 1.f};
}

glm::mat4 At(float x, float y, float z) {
    return glm::translate(glm::mat4(1.f), glm::vec3(x, y, z));
}
// Turns about the upright axis. A bus is modelled with its front at -x, so heading 0 faces -x, 90
// faces +z, 180 faces +x and 270 faces -z.
glm::mat4 Turn(float degrees) {
    return glm::rotate(glm::mat4(1.f), glm::radians(degrees), glm::vec3(0, 1, 0));
}

// A bus whose front is at -x: a white body (the instance colour paints it), a dark window band,
// a roof, bumpers and four wheels. `length` sets the size class.
Mesh BuildBus(float length) {
    const float width = 1.1f, height = 1.f, lift = 0.16f;
    const glm::vec4 glass(0.16f, 0.22f, 0.3f, 1.f), tyre(0.1f, 0.1f, 0.11f, 1.f),
        trim(0.85f, 0.86f, 0.88f, 1.f);
    Mesh bus = MeshBuilder::RoundedBox({length, 0.5f * height, width}, 0.16f, 3);
    bus.name = "bus";
    // Shift the body up so the wheels stand on y = 0.
    Mesh body;
    // The parts overlap a little in height so that no gap shows between them: the body reaches
    // from 0.16 to 0.66, the window band from 0.63 to 0.93 and the roof from 0.91 to 1.01. The
    // arrow placed in BuildBuses relies on that roof height.
    body.Append(bus, At(0.f, lift + 0.25f * height, 0.f));
    // Windows all round, and a roof inset from them so the glass still shows from above.
    body.Append(
        MeshBuilder::RoundedBox({length * 0.96f, 0.3f * height, width * 0.97f}, 0.1f, 2, glass),
        At(0.01f * length, lift + 0.62f * height, 0.f));
    body.Append(
        MeshBuilder::RoundedBox({length * 0.86f - 0.1f, 0.1f * height, width * 0.8f}, 0.05f, 2),
        At(0.03f * length, lift + 0.8f * height, 0.f));
    for (float end : {-1.f, 1.f})
        body.Append(MeshBuilder::Box({0.08f, 0.12f, width * 0.9f}, trim),
                    At(end * length * 0.5f, lift + 0.1f, 0.f));
    // Cylinders are built standing along y; this lays them along z as wheels. With radius 0.17 and
    // their centre at 0.17 they touch y = 0, and at 0.55 to either side they stick out 0.07 beyond
    // the body.
    const glm::mat4 wheel = glm::rotate(glm::mat4(1.f), glm::radians(90.f), glm::vec3(1, 0, 0));
    for (float x : {-0.32f, 0.32f})
        for (float z : {-0.5f, 0.5f})
            body.Append(MeshBuilder::Cylinder(0.17f, 0.14f, 16, true, tyre),
                        At(x * length, 0.17f, z * width) * wheel);
    body.Sanitize();
    return body;
}

// The arrow on the roof, pointing the way out (-x).
Mesh BuildArrow() {
    // The tip lies at x = -0.45, the same side as the front of the bus, so the arrow needs no turn
    // of its own and follows the heading of the bus.
    const std::vector<glm::vec2> outline = {{-0.45f, 0.f},  {0.f, -0.32f}, {0.f, -0.13f},
                                            {0.4f, -0.13f}, {0.4f, 0.13f}, {0.f, 0.13f},
                                            {0.f, 0.32f}};
    return MeshBuilder::Extrude(outline, 0.03f);
}

}  // namespace

LotScene::LotScene() {
    BuildGround();
    BuildBuses();
    BuildPassengers();
    BuildSurroundings();
}

// Keeps the addresses of the mesh and the material, not copies, so both must be elements of the
// scene's deques; a temporary would leave the record pointing at nothing.
void LotScene::Add(const Mesh& mesh, const Material& material, const glm::mat4& model,
                   glm::vec4 tint, bool shadow) {
    objects.push_back({&mesh, &material, model, tint, shadow});
}

void LotScene::BuildGround() {
    Material& grass = materials.emplace_back();
    grass.color = {0.45f, 0.72f, 0.36f, 1.f};
    grass.specular = 0.f;
    grass.rim = 0.f;
    Material& asphalt = materials.emplace_back();
    asphalt.color = {0.27f, 0.28f, 0.31f, 1.f};
    asphalt.specular = 0.05f;
    asphalt.rim = 0.f;
    Material& paint = materials.emplace_back();
    paint.color = {0.95f, 0.95f, 0.92f, 1.f};
    paint.lit = false;
    Material& kerb = materials.emplace_back();
    kerb.color = {0.78f, 0.78f, 0.76f, 1.f};

    // The flat layers lie at slightly different heights so that they don't flicker through each
    // other: grass at -0.03, road at -0.02, lot at 0 and paint at 0.002. Anything new on the
    // ground needs a height of its own, below the 0.004 that Frame gives the shadows.
    const Mesh& field = meshes.emplace_back(MeshBuilder::Plane(80.f, 80.f));
    Add(field, grass, At(0.f, -0.03f, 6.f));
    // One unit square serves both surfaces through scaling. The road covers x -9 to 9 and z -11 to
    // 15, the lot x -7 to 7 and z -8 to 8, so what shows of the road is a border that is widest on
    // the side of the bays.
    const Mesh& road = meshes.emplace_back(MeshBuilder::Plane(1.f, 1.f));
    // The lot, the road round it and the painted bays.
    Add(road, asphalt,
        At(0.f, -0.02f, 2.f) * glm::scale(glm::mat4(1.f), glm::vec3(18.f, 1.f, 26.f)));
    Add(road, asphalt, At(0.f, 0.f, 0.f) * glm::scale(glm::mat4(1.f), glm::vec3(14.f, 1.f, 16.f)));
    const Mesh& line = meshes.emplace_back(MeshBuilder::Plane(1.f, 1.f));
    // Five lines at x = -6, -3, 0, 3 and 6 mark off four bays, 3 wide and running from z = 9.5 to
    // 12.5.
    for (int i = 0; i <= 4; ++i)
        Add(line, paint,
            At(-6.f + 3.f * float(i), 0.002f, 11.f) *
                glm::scale(glm::mat4(1.f), glm::vec3(0.12f, 1.f, 3.f)));
    // The cross line is 12.12 long, the 12 between the outer lines plus one line width, so the
    // corners close.
    Add(line, paint,
        At(0.f, 0.002f, 9.5f) * glm::scale(glm::mat4(1.f), glm::vec3(12.12f, 1.f, 0.12f)));
    for (int i = 0; i < 7; ++i)
        Add(line, paint,
            At(-7.7f, 0.002f, -7.f + 2.4f * float(i)) *
                glm::scale(glm::mat4(1.f), glm::vec3(0.1f, 1.f, 1.2f)));
    // Kerbs round the lot.
    const Mesh& kerbX =
        meshes.emplace_back(MeshBuilder::RoundedBox({14.4f, 0.18f, 0.3f}, 0.05f, 1));
    const Mesh& kerbZ = meshes.emplace_back(MeshBuilder::RoundedBox({0.3f, 0.18f, 16.f}, 0.05f, 1));
    // Kerbs stand on three sides only; the side towards the bays at z = 8 stays open.
    Add(kerbX, kerb, At(0.f, 0.09f, -8.1f));
    Add(kerbZ, kerb, At(-7.1f, 0.09f, 0.f));
    Add(kerbZ, kerb, At(7.1f, 0.09f, 0.f));
}

void LotScene::BuildBuses() {
    Material& body = materials.emplace_back();
    body.specular = 0.35f;
    body.rim = 0.3f;
    Material& glowing = materials.emplace_back(body);
    // The copy takes over all of body's values, so it gets an id of its own to keep the two
    // materials apart.
    glowing.id = Material::NextId();
    glowing.emission = {0.18f, 0.16f, 0.08f};  // a full bus glows before it leaves
    Material& sign = materials.emplace_back();
    sign.color = {1.f, 1.f, 1.f, 1.f};
    sign.lit = false;

    const Mesh* sizes[3] = {&meshes.emplace_back(BuildBus(1.9f)),
                            &meshes.emplace_back(BuildBus(2.6f)),
                            &meshes.emplace_back(BuildBus(3.4f))};
    const Mesh& arrow = meshes.emplace_back(BuildArrow());
    // (x, z, heading in degrees, size, colour): a jam the player has to untangle.
    const struct {
        float x, z, heading;
        int size, color;
    } buses[] = {
        {-4.5f, -5.5f, 90.f, 2, 1},  {-1.6f, -5.8f, 0.f, 1, 2}, {1.8f, -5.2f, 180.f, 0, 3},
        {4.6f, -5.6f, 90.f, 1, 4},   {-4.9f, -1.4f, 0.f, 0, 5}, {-2.2f, -1.8f, 90.f, 2, 6},
        {0.8f, -2.2f, 270.f, 1, 7},  {3.9f, -1.2f, 0.f, 2, 8},  {-4.4f, 2.6f, 270.f, 1, 9},
        {-0.9f, 2.2f, 180.f, 2, 10}, {2.6f, 2.8f, 90.f, 0, 11}, {5.2f, 3.4f, 270.f, 1, 0},
        {-1.5f, 11.f, 90.f, 1, 2},   {1.5f, 11.f, 90.f, 0, 4},
    };
    for (const auto& b : buses) {
        // Repeats the lengths given to BuildBus above, to place the arrow; change both together.
        const float length = b.size == 0 ? 1.9f : b.size == 1 ? 2.6f : 3.4f;
        const glm::mat4 place = At(b.x, 0.f, b.z) * Turn(b.heading);
        // Only the last two rows of the table lie beyond z = 9, in the middle of a bay each. They
        // carry no arrow, and the one in colour 4 glows, while the bus of the same colour on the
        // lot doesn't.
        const bool parked = b.z > 9.f;
        Add(*sizes[b.size], parked && b.color == 4 ? glowing : body, place,
            Hex(BODY_COLORS[size_t(b.color)]), true);
        // Read from right to left: the arrow is enlarged, set just into the roof top at 1.01 and a
        // little towards the front, and only then turned and moved with its bus.
        if (!parked)
            Add(arrow, sign,
                place * At(-0.05f * length, 1.005f, 0.f) *
                    glm::scale(glm::mat4(1.f), glm::vec3(1.2f)));
    }
    // Sparkles over the glowing bus.
    for (int i = 0; i < 14; ++i) {
        engine::Billboard s;
        // Steps of 2.4 radians, about 137.5 degrees, scatter the points round an ellipse centred
        // on the glowing bus at (1.5, 11) without any two falling on the same spot.
        const float a = float(i) * 2.4f;
        s.position = {1.5f + std::cos(a) * 1.2f, 1.3f + 0.12f * float(i % 5),
                      11.f + std::sin(a) * 0.7f};
        s.size = 0.22f + 0.04f * float(i % 3);
        s.color = {1.f, 0.92f, 0.5f, 0.85f};
        sparkles.push_back(s);
    }
}

void LotScene::BuildPassengers() {
    Material& cloth = materials.emplace_back();
    cloth.specular = 0.2f;
    Material& skin = materials.emplace_back();
    skin.color = {0.98f, 0.82f, 0.68f, 1.f};
    skin.specular = 0.15f;
    const Mesh& torso = meshes.emplace_back(MeshBuilder::Capsule(0.17f, 0.55f, 5, 16));
    const Mesh& head = meshes.emplace_back(MeshBuilder::Sphere(0.15f, 10, 18));
    // The queue walks in along the left road and turns towards the bays.
    const int colors[] = {2, 2, 4, 1, 1, 1, 6, 3, 3, 8, 5, 7, 7, 9, 11, 10, 1, 2};
    // The count must match the 18 entries of colors. The first eight stand in a row from x = -5.5
    // to -1.65, the others in a column going back from z = 8 to 3.05, so the passenger nearest the
    // bays is number 7, not number 0.
    for (int i = 0; i < 18; ++i) {
        glm::vec3 p;
        if (i < 8)
            p = {-5.5f + 0.55f * float(i), 0.f, 8.6f};
        else
            p = {-6.4f, 0.f, 8.0f - 0.55f * float(i - 8)};
        // Only the torso casts a shadow, which keeps it to one per passenger.
        Add(torso, cloth, At(p.x, 0.29f, p.z), Hex(BODY_COLORS[size_t(colors[i])]), true);
        Add(head, skin, At(p.x, 0.7f, p.z));
    }
}

void LotScene::BuildSurroundings() {
    Material& bark = materials.emplace_back();
    bark.color = {0.45f, 0.3f, 0.2f, 1.f};
    Material& leaves = materials.emplace_back();
    leaves.color = {0.25f, 0.58f, 0.3f, 1.f};
    leaves.specular = 0.05f;
    Material& wall = materials.emplace_back();
    wall.color = {0.96f, 0.9f, 0.8f, 1.f};
    Material& roof = materials.emplace_back();
    roof.color = {0.82f, 0.35f, 0.3f, 1.f};
    const Mesh& trunk = meshes.emplace_back(MeshBuilder::Cylinder(0.12f, 0.8f, 10));
    const Mesh& crown = meshes.emplace_back(MeshBuilder::Sphere(0.7f, 10, 16));
    const glm::vec2 trees[] = {{-10.5f, -6.f}, {-10.f, -1.f}, {-11.f, 4.f},  {10.5f, -5.f},
                               {10.f, 0.5f},   {11.f, 5.5f},  {-9.5f, 13.f}, {9.5f, 13.5f},
                               {-10.f, 9.f},   {10.2f, 9.5f}};
    // The trunk stands from 0 to 0.8 and the crown reaches from 0.6 to 2, hiding the trunk's upper
    // end. The shadow comes from the crown alone.
    for (glm::vec2 t : trees) {
        Add(trunk, bark, At(t.x, 0.4f, t.y), glm::vec4(1.f), false);
        Add(crown, leaves, At(t.x, 1.3f, t.y), glm::vec4(1.f), true);
    }
    const Mesh& house = meshes.emplace_back(MeshBuilder::Box({2.4f, 1.6f, 2.f}));
    // A triangle raised along y, then stood up: the outline's z becomes the roof's height.
    const Mesh& gable = meshes.emplace_back(
        MeshBuilder::Extrude({{-1.45f, 0.f}, {1.45f, 0.f}, {0.f, 0.95f}}, 2.3f));
    // Turning by -90 degrees about x sends z to y and y to -z. The 2.3 long roof therefore runs
    // back from z = 17.15 to 14.85, overhanging the house, which spans 15 to 17, by 0.15 at both
    // ends.
    const glm::mat4 standUp = glm::rotate(glm::mat4(1.f), glm::radians(-90.f), glm::vec3(1, 0, 0));
    for (float x : {-4.f, 0.f, 4.f}) {
        Add(house, wall, At(x, 0.8f, 16.f), glm::vec4(1.f), true);
        Add(gable, roof, At(x, 1.6f, 17.15f) * standUp);
    }
}

// The draw items point at the scene's meshes and materials, so the scene has to outlive the frame
// it is submitted to.
void LotScene::Submit(engine::Renderer& renderer) const {
    for (const Object& o : objects) {
        engine::DrawItem d;
        d.mesh = o.mesh;
        d.material = o.material;
        d.model = o.model;
        d.color = o.tint;
        d.castShadow = o.shadow;
        renderer.Submit(d);
    }
    renderer.SubmitBillboards(sparkles.data(), sparkles.size(), nullptr,
                              engine::BillboardBlend::Additive);
}

engine::FrameSettings LotScene::Frame(float aspect) const {
    engine::FrameSettings s;
    const glm::vec3 target(0.f, 0.f, 2.2f);
    const float distance = 29.f, pitch = glm::radians(60.f);
    // Puts the eye at about (0, 25.1, -12.3), looking towards +z. With the left-handed matrices +x
    // is on the right of the picture and the bays lie in its upper part.
    const glm::vec3 eye = target + glm::vec3(0.f, std::sin(pitch), -std::cos(pitch)) * distance;
    s.view = glm::lookAtLH(eye, target, glm::vec3(0.f, 1.f, 0.f));
    s.projection = glm::perspectiveLH_NO(glm::radians(50.f), aspect, 0.5f, 200.f);
    s.background = {0.56f, 0.78f, 0.93f, 1.f};
    s.light.direction = {0.35f, -1.f, 0.45f};
    s.shadows.groundY = 0.004f;
    return s;
}

}  // namespace renderdemo
