// The piggy bank in 3D, in the colours of its icon: the whole pig, the pieces it breaks into (a
// shell of rounded shards round its body, the snout, the ears, the legs), the coins it held, the
// hammer that smashes it, and the soft shadow under it. The pig stands on y = 0, its snout
// towards -z.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_renderer.h"
#include "game/city/city_content.h"
#include "game/city/city_mesh_kit.h"

namespace kerbside::city {

namespace {
// The body spans y 0.3 to 2.5 and z -1.5 to 1.5. WholePig() and the shards in PigPieces() both
// follow these two constants, while snout, ears and legs sit at literal positions that have to be
// changed with them.
const glm::vec3 BODY_CENTRE(0.f, 1.4f, 0.f);
const glm::vec3 BODY_RADII(1.25f, 1.1f, 1.5f);

const char* PINK = "#FF8FB1";
const char* SNOUT = "#FF7AA2";
const char* NOSTRIL = "#B8466A";
const char* EYE = "#3B4A63";

// The turn is multiplied on the right of `at`, so the mesh is turned about its own origin first
// and the offset in `at` stays in unturned axes.
glm::mat4 FacingFront(const glm::mat4& at) {
    return glm::rotate(at, glm::radians(90.f), glm::vec3(1, 0, 0));
}

Mesh Snout() {
    Mesh m;
    m.Append(MeshBuilder::Cylinder(0.5f, 0.36f, 20, true, Hex(SNOUT)), FacingFront(At(0, 0, 0)));
    // The snout's front face is at z = -0.18 and the nostrils span -0.20 to -0.14, so they stand
    // 0.02 proud of it and stay visible.
    for (float x : {-0.17f, 0.17f})
        m.Append(MeshBuilder::Cylinder(0.09f, 0.06f, 10, true, Hex(NOSTRIL)),
                 FacingFront(At(x, 0.f, -0.17f)));
    return m;
}

Mesh Ear() {
    Mesh m;
    m.Append(Cone(0.28f, 0.5f, 8, Hex(SNOUT)), Scaled(At(0, -0.2f, 0), glm::vec3(1.f, 1.f, 0.5f)));
    return m;
}

Mesh Leg() {
    Mesh m;
    m.Append(MeshBuilder::Cylinder(0.26f, 0.5f, 12, true, Hex(SNOUT)), At(0, 0, 0));
    // The hoof spans y -0.25 to -0.15, flush with the leg's bottom, and is 0.01 wider so the two
    // side walls do not coincide. The leg's origin is its middle, hence the y of 0.25 wherever it
    // is placed.
    m.Append(MeshBuilder::Cylinder(0.27f, 0.1f, 12, true, Hex(NOSTRIL)), At(0, -0.2f, 0));
    return m;
}

// Snout, ears and legs stand where PigPieces() puts the loose ones (legs at x = 0.6 * 1.1 = 0.66),
// so the swap to pieces does not jump. Move a part in both places.
Mesh WholePig() {
    Mesh m;
    m.Append(MeshBuilder::Sphere(1.f, 12, 20, Hex(PINK)), Scaled(At(BODY_CENTRE), BODY_RADII));
    m.Append(Snout(), At(0.f, 1.35f, -1.58f));
    for (float x : {-0.6f, 0.6f}) {
        m.Append(Ear(), At(x, 2.45f, -0.75f, x < 0 ? 20.f : -20.f));
        m.Append(MeshBuilder::Sphere(0.13f, 6, 10, Hex(EYE)), At(x * 0.7f, 1.8f, -1.3f));
        // The glint is shifted by +0.04 for both eyes, not mirrored, as if one light struck them.
        m.Append(MeshBuilder::Sphere(0.04f, 4, 6, Hex("#FFFFFF")),
                 At(x * 0.7f + 0.04f, 1.85f, -1.42f));
        for (float z : {-0.8f, 0.8f}) m.Append(Leg(), At(x * 1.1f, 0.25f, z));
    }
    // The coin slot's top reaches y = 2.53, just above the body's highest point at 2.5; any lower
    // and it would sink into the back.
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.7f, 0.08f, 0.16f), 0.04f, 2, Hex(NOSTRIL)),
             At(0.f, 2.49f, 0.15f));
    m.Append(MeshBuilder::Sphere(0.16f, 6, 8, Hex(SNOUT)), At(0.f, 1.55f, 1.55f));
    return m;
}

Mesh Shard() {
    return MeshBuilder::RoundedBox(glm::vec3(0.95f, 0.85f, 0.95f), 0.3f, 2, Hex(PINK));
}

Mesh Coin() {
    Mesh m;
    m.Append(MeshBuilder::Cylinder(0.35f, 0.1f, 18, true, Hex("#F2B83A")), At(0, 0, 0));
    // The inner disc is 0.02 thicker than the rim, so it shows on both faces.
    m.Append(MeshBuilder::Cylinder(0.26f, 0.12f, 18, true, Hex("#FFD75A")), At(0, 0, 0));
    return m;
}

// The mallet: its grip at the origin, the handle along -x, the head at its far end.
Mesh BigHammer() {
    Mesh m;
    // Turns a cylinder from y to x. It is applied before the offset, so the handle, 2.6 long and
    // centred at -1.3, runs from x = -2.6 to 0.
    const glm::mat4 alongX = glm::rotate(glm::mat4(1.f), glm::radians(90.f), glm::vec3(0, 0, 1));
    m.Append(MeshBuilder::Cylinder(0.12f, 2.6f, 12, true, Hex("#B86B2E")),
             At(-1.3f, 0, 0) * alongX);
    m.Append(MeshBuilder::Cylinder(0.15f, 0.6f, 12, true, Hex("#7A4420")),
             At(-0.2f, 0, 0) * alongX);
    m.Append(MeshBuilder::RoundedBox(glm::vec3(0.8f, 0.8f, 1.5f), 0.12f, 2, Hex("#7D8CA3")),
             At(-2.7f, 0, 0));
    for (float z : {-0.6f, 0.6f})
        m.Append(MeshBuilder::RoundedBox(glm::vec3(0.84f, 0.84f, 0.14f), 0.06f, 2, Hex("#A9B6C9")),
                 At(-2.7f, 0, z));
    return m;
}
}  // namespace

const std::vector<PigPiece>& PigPieces() {
    static const std::vector<PigPiece> pieces = [] {
        std::vector<PigPiece> out;
        // Only the direction of each entry counts, since it is normalised before use. For {0, 1,
        // 0} the shard's centre is y = 1.4 + 0.62 * 1.1 = 2.082, well inside the body's surface.
        const glm::vec3 around[] = {{0, 1, 0},        {0, 0.6f, -0.8f}, {0, 0.6f, 0.8f},
                                    {-1, 0.2f, 0},    {1, 0.2f, 0},     {-0.7f, 0, -0.7f},
                                    {0.7f, 0, -0.7f}, {-0.7f, 0, 0.7f}, {0.7f, 0, 0.7f},
                                    {0, -1, 0},       {-0.7f, 0.7f, 0}, {0.7f, 0.7f, 0}};
        int k = 1;
        for (const glm::vec3& d : around)
            out.push_back({"shard_" + std::to_string(k++),
                           BODY_CENTRE + 0.62f * BODY_RADII * glm::normalize(d),
                           glm::vec3(0.95f, 0.85f, 0.95f), "City/PigShard"});
        out.push_back({"snout", {0.f, 1.35f, -1.58f}, {1.f, 1.f, 0.4f}, "City/PigSnout"});
        for (float x : {-0.6f, 0.6f})
            out.push_back({x < 0 ? "ear_l" : "ear_r",
                           {x, 2.45f, -0.75f},
                           {0.56f, 0.5f, 0.3f},
                           "City/PigEar"});
        // Numbering restarts for the legs: leg_1 and leg_2 are front and back at x = -0.66, leg_3
        // and leg_4 the same at +0.66.
        k = 1;
        for (float x : {-0.66f, 0.66f})
            for (float z : {-0.8f, 0.8f})
                out.push_back({"leg_" + std::to_string(k++),
                               {x, 0.25f, z},
                               {0.54f, 0.5f, 0.54f},
                               "City/PigLeg"});
        // A rising spiral: a step of 137.5 degrees keeps neighbouring coins from lining up. The
        // last one (c = 15) has r = 0.825 and y = 1.75; z is stretched by 1.2, the body's own
        // ratio of 1.5 to 1.25.
        for (int c = 0; c < 16; ++c) {
            const float a = glm::radians(137.5f * static_cast<float>(c));
            const float r = 0.3f + 0.035f * static_cast<float>(c);
            out.push_back(
                {"coin_" + std::to_string(c + 1),
                 {std::cos(a) * r, 0.85f + 0.06f * static_cast<float>(c), std::sin(a) * r * 1.2f},
                 {0.7f, 0.12f, 0.7f},
                 "City/Coin"});
        }
        return out;
    }();
    return pieces;
}

// The names have to match the mesh strings in PigPieces().
void RegisterPigMeshes() {
    engine::Meshes::Register("City/Pig", [] { return WholePig(); });
    engine::Meshes::Register("City/PigShard", [] { return Shard(); });
    engine::Meshes::Register("City/PigSnout", [] { return Snout(); });
    engine::Meshes::Register("City/PigEar", [] { return Ear(); });
    engine::Meshes::Register("City/PigLeg", [] { return Leg(); });
    engine::Meshes::Register("City/Coin", [] { return Coin(); });
    engine::Meshes::Register("City/BigHammer", [] { return BigHammer(); });
}

}  // namespace kerbside::city
