// citygen: writes the city's scene templates from the game's own table of looks
// (game/city/city_looks.h) and pieces (game/city/city_content.h):
//   Prefab/Building/Building_NN.json   one per row of refdata/building.tsv: the landmark and its
//                                      scaffold, seven dancers, the camera and its two poses, the
//                                      reveal plane, the progress bar's ends, two fireworks, the
//                                      glow, and the world round it in its room's look
//   Prefab/Building/PiggyBank.json     the pig, its loose pieces and coins, its hammer, its camera
//   Prefab/Particle/BuildItem.json     the flying hammer with its glow
//
//   citygen [--resources DIR]     (default: resources)
//
// The meshes named here are built by the game (game/city/city_content.cpp).
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/resources/resources.h"
#include "game/city/city_content.h"
#include "game/city/city_looks.h"
#include "game/data/ref_building.h"
#include "game/data/ref_data_mgr.h"
#include "tools/citygen/city_effects.h"
#include "tools/citygen/city_scenery.h"
#include "tools/content_args.h"

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using namespace kerbside::city;
using namespace citygen;

// "#RRGGBB" as [r, g, b, 1] in 0..1.
json Rgb(const char* hex) {
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(hex, "#%02x%02x%02x", &r, &g, &b);
    auto c = [](unsigned v) {
        return std::round(static_cast<double>(v) / 255.0 * 1000.0) / 1000.0;
    };
    return json::array({c(r), c(g), c(b), 1.0});
}

json Vec(const glm::vec3& v) {
    auto r = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

json Mesh(const std::string& mesh, bool shadow = false, const std::string& material = "") {
    json block = {{"type", "MeshRenderer"}, {"mesh", mesh}};
    if (!material.empty()) block["material"] = material;
    if (shadow) block["shadow"] = true;
    return block;
}

json Node(const std::string& name, const glm::vec3& position = glm::vec3(0.f)) {
    json node = {{"name", name}};
    if (position != glm::vec3(0.f)) node["position"] = Vec(position);
    return node;
}

// Euler angles (degrees: x pitch down, y yaw) that turn a camera at `from` to look at `to`.
glm::vec3 LookAngles(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = glm::normalize(to - from);
    return {glm::degrees(-std::asin(d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.f};
}

// The main camera of a city scene (the game sets its field of view); `sky` its clear colour.
json SceneCamera(float nearClip, const char* sky) {
    return {{"type", "Camera"}, {"fov", 60},    {"near", nearClip},
            {"far", 700},       {"main", true}, {"clear", Rgb(sky)}};
}

json Pose(const std::string& name, const glm::vec3& from, const glm::vec3& to) {
    json node = Node(name, from);
    node["rotation"] = Vec(LookAngles(from, to));
    return node;
}

// ---- Dancers ----------------------------------------------------------------------------------

json Channel(const char* node, const char* property, const char* wave, const glm::vec3& amplitude,
             float phase = 0.f) {
    json c = {
        {"node", node}, {"property", property}, {"wave", wave}, {"amplitude", Vec(amplitude)}};
    if (phase != 0.f) c["phase"] = phase;
    return c;
}

// A list, not a json: `{Channel(...)}` of one channel made an array under GCC but the channel
// itself under clang, which copies a json from a braced list of one json.
json Clip(float length, std::vector<json> channels) {
    return {{"kind", "custom"}, {"length", length}, {"channels", json(std::move(channels))}};
}

// Five dances and a quiet idle, on the dancer's "man" node (paths below it).
json DanceController() {
    json states = json::array();
    states.push_back(
        {{"name", "Idle"},
         {"clips", {{{"kind", "bob"}, {"node", "Body"}, {"amount", 0.03}, {"length", 1.0}}}}});
    // The wave: bouncing, arms swinging up and down in turn.
    states.push_back(
        {{"name", "dance_01"},
         {"clips",
          {Clip(0.5f, {Channel("Body", "position", "abssine", {0, 0.09f, 0}),
                       Channel("Body/ArmL", "rotation", "sine", {0, 0, -75}),
                       Channel("Body/ArmR", "rotation", "sine", {0, 0, -75}, 0.5f)})}}});
    // The sway: the whole dancer rocks, arms out to the sides.
    states.push_back({{"name", "dance_02"},
                      {"clips",
                       {Clip(0.9f, {Channel("", "rotation", "sine", {0, 0, 12}),
                                    Channel("Body", "rotation", "sine", {0, 25, 0}, 0.25f),
                                    Channel("Body/ArmL", "rotation", "abssine", {0, 0, -90}),
                                    Channel("Body/ArmR", "rotation", "abssine", {0, 0, 90})})}}});
    // The spin: turning on the spot with a bounce.
    states.push_back(
        {{"name", "dance_03"},
         {"clips",
          {Clip(1.2f, {Channel("", "rotation", "spin", {0, 360, 0})}),
           Clip(0.4f, {Channel("Body", "position", "abssine", {0, 0.07f, 0}),
                       Channel("Body/ArmL", "rotation", "sine", {40, 0, 0}),
                       Channel("Body/ArmR", "rotation", "sine", {40, 0, 0}, 0.5f)})}}});
    // The jump: hops with both arms flung up.
    states.push_back({{"name", "dance_04"},
                      {"clips",
                       {Clip(0.6f, {Channel("", "position", "abssine", {0, 0.35f, 0}),
                                    Channel("Body/ArmL", "rotation", "abssine", {0, 0, -120}),
                                    Channel("Body/ArmR", "rotation", "abssine", {0, 0, 120}),
                                    Channel("LegL", "rotation", "abssine", {-20, 0, 0}),
                                    Channel("LegR", "rotation", "abssine", {-20, 0, 0})})}}});
    // The twist: hips and shoulders the other way round, knees swinging.
    states.push_back({{"name", "dance_05"},
                      {"clips",
                       {Clip(0.6f, {Channel("Body", "rotation", "sine", {0, 35, 0}),
                                    Channel("LegL", "rotation", "sine", {25, 0, 0}),
                                    Channel("LegR", "rotation", "sine", {25, 0, 0}, 0.5f),
                                    Channel("Body/ArmL", "rotation", "sine", {45, 0, 30}, 0.5f),
                                    Channel("Body/ArmR", "rotation", "sine", {45, 0, -30})})}}});
    return {{"type", "Animator"}, {"controller", {{"states", states}, {"default", "Idle"}}}};
}

json Dancer(int k, const glm::vec3& at, int color) {
    json body = Node("Body", {0.f, 0.95f, 0.f});
    body["components"] = json::array({Mesh(DancerBodyMesh(color), true)});
    json head = Node("Head", {0.f, 0.6f, 0.f});
    head["components"] = json::array({Mesh("City/Dancer_head")});
    json armL = Node("ArmL", {-0.33f, 0.25f, 0.f});
    armL["rotation"] = Vec({0, 0, -10});
    armL["components"] = json::array({Mesh("City/Dancer_arm")});
    json armR = Node("ArmR", {0.33f, 0.25f, 0.f});
    armR["rotation"] = Vec({0, 0, 10});
    armR["components"] = json::array({Mesh("City/Dancer_arm")});
    body["children"] = json::array({head, armL, armR});
    json legL = Node("LegL", {-0.12f, 0.52f, 0.f});
    legL["components"] = json::array({Mesh("City/Dancer_leg")});
    json legR = Node("LegR", {0.12f, 0.52f, 0.f});
    legR["components"] = json::array({Mesh("City/Dancer_leg")});
    json man = Node("man");
    man["scale"] = Vec(glm::vec3(1.3f));
    man["components"] = json::array({DanceController()});
    man["children"] = json::array({body, legL, legR});
    json shine = Node("ShinyFX", {0.f, 1.4f, 0.f});
    shine["active"] = false;
    shine["components"] = json::array({ShineEffect()});
    json person = Node(fmt::format("man_{}", k), at);
    person["children"] = json::array({man, shine});
    return person;
}

// Seven dancers on an arc in front of the landmark, the middle one first, then outwards.
json Dancers(int id, const BuildingLook& look) {
    const float order[] = {0.f, -1.f, 1.f, -2.f, 2.f, -3.f, 3.f};
    const int colors[] = {1, 2, 4, 3, 8, 7, 6};
    json list = json::array();
    for (int k = 0; k < 7; ++k) {
        const float s = order[k];
        const glm::vec3 at(s * 1.9f, 0.f, -(look.halfDepth + 3.6f) - 0.25f * std::abs(s));
        list.push_back(Dancer(k + 1, at, colors[k]));
    }
    json man = Node("man");
    man["children"] = std::move(list);
    json level = Node(fmt::format("level_{:02d}", id));
    level["children"] = json::array({man});
    return level;
}

// ---- The building -----------------------------------------------------------------------------

// How far the camera stands: the landmark a little under half the screen's height, and its width
// well inside a phone's width.
float CameraDistance(const BuildingLook& look) {
    return std::max({look.height * 1.9f, look.halfWidth * 4.8f, 24.f});
}

json Building(int id) {
    const int landmark = LandmarkOf(id);
    const BuildingLook& look = LookOf(id);
    const float h = look.height, d = CameraDistance(look);
    json model = Node("Model");
    model["components"] = json::array({Mesh(LandmarkMesh(landmark), true)});
    // The scaffold, and inside it the faint shape of what is still to be built.
    json ghost = Node("Ghost");
    ghost["components"] = json::array({Mesh(LandmarkMesh(landmark), false, "Material/City/Ghost")});
    json scaffold = Node("Scaffold");
    scaffold["components"] = json::array({Mesh(ScaffoldMesh(landmark))});
    scaffold["children"] = json::array({ghost});
    json building = Node("Building");
    building["children"] = json::array({model, scaffold, Dancers(id, look)});

    // The opening pose looks a little down at the landmark, which stands above the middle of the
    // screen; the closing pose comes in from the right and lower for the fireworks.
    const glm::vec3 target(0.f, h * 0.38f, 0.f);
    const float pitch = glm::radians(17.f);
    const glm::vec3 start = target + d * glm::vec3(0.f, std::sin(pitch), -std::cos(pitch));
    const float yaw = glm::radians(18.f), close = d * 0.9f;
    const glm::vec3 endTarget(0.f, h * 0.48f, 0.f);
    const glm::vec3 end =
        endTarget + close * glm::vec3(std::sin(yaw) * std::cos(glm::radians(6.f)),
                                      std::sin(glm::radians(6.f)),
                                      -std::cos(yaw) * std::cos(glm::radians(6.f)));
    json camera = Pose("Main Camera", start, target);
    camera["components"] = json::array({SceneCamera(0.5f, look.sky)});
    json ground = Node("Ground");
    ground["components"] = json::array({Mesh(GroundMesh(landmark))});
    json scenery = Node("Scenery");
    scenery["children"] = SceneryOf(landmark);
    json plane = Node("dissolution_plane", {0.f, h * 0.5f, 0.f});
    plane["scale"] = Vec({look.halfWidth * 2.f + 2.6f, 1.f, look.halfDepth * 2.f + 2.6f});
    plane["components"] = json::array({Mesh("City/RevealPlane", false, "Material/City/Glow")});
    const float side = std::min(look.halfWidth * 1.1f, d * 0.22f);
    json fireworks = Node("firework");
    fireworks["children"] = json::array({Fireworks("fireworks_01", {-side, h + 1.5f, -1.f}, 0),
                                         Fireworks("fireworks_02", {side, h + 3.f, -1.f}, 1)});
    json glow = Node("Particle", {0.f, 0.3f, 0.f});
    glow["components"] = json::array({GlowEffect(look.halfWidth)});
    json root = Node("BuildingRoot");
    root["children"] = json::array({ground, scenery, camera, Pose("StartPoint", start, target),
                                    Pose("EndPoint", end, endTarget), plane, fireworks, glow});
    json bar = Node("ProgressBar");
    bar["children"] = json::array({Node("Start"), Node("End", {0.f, h, 0.f})});

    json out = {{"name", fmt::format("Building_{:02d}", id)}, {"position", Vec(CITY_ORIGIN)}};
    out["children"] = json::array({building, root, bar});
    return out;
}

// ---- The piggy bank ---------------------------------------------------------------------------

json PiggyBank() {
    json whole = Node("Pig_01");
    whole["components"] = json::array({Mesh("City/Pig", true)});
    json pieces = Node("Pig_02");
    pieces["active"] = false;
    pieces["children"] = json::array();
    for (const PigPiece& p : PigPieces()) {
        json piece = Node(p.name, p.position);
        piece["components"] = json::array(
            {Mesh(p.mesh, true),
             {{"type", "BoxCollider"}, {"size", Vec(p.size)}},
             {{"type", "Rigidbody"}, {"mass", 1.0}, {"isKinematic", true}, {"angularDrag", 0.8}}});
        pieces["children"].push_back(std::move(piece));
    }
    json shadow = Node("shadow", {0.f, 0.03f, 0.f});
    shadow["scale"] = Vec({3.2f, 1.f, 3.8f});
    shadow["components"] = json::array({Mesh("City/SoftDisc", false, "Material/City/Shadow")});
    json burst = Node("Money_bomm", {0.f, 1.4f, 0.f});
    burst["components"] = json::array({PuffEffect()});
    json coins = Node("Money_01", {0.f, 1.8f, 0.f});
    coins["components"] = json::array({CoinEffect()});
    json pig = Node("pig");
    pig["rotation"] = Vec({0.f, -28.f, 0.f});
    pig["children"] = json::array({whole, pieces, shadow, burst, coins});

    // The hammer's grip is held right of the pig; at rest (the end of its swing) its head lies on
    // the ground where the pig stood. The swing lifts it up over the grip and brings it down
    // through the pig.
    json head = Node("Head");
    head["components"] = json::array({Mesh("City/BigHammer", true)});
    json pivot = Node("Pivot");
    pivot["rotation"] = Vec({0.f, 0.f, 7.5f});
    pivot["children"] = json::array({head});
    json hammer = Node("hammer", {3.2f, 0.75f, 0.2f});
    hammer["active"] = false;
    hammer["components"] = json::array({SmashController()});
    hammer["children"] = json::array({pivot});

    const glm::vec3 look(0.f, 0.9f, 0.f), eye(0.f, 4.2f, -10.5f);
    json camera = Pose("Camera", eye, look);
    camera["components"] = json::array({SceneCamera(0.3f, "#FFE3EC")});
    json ground = Node("Ground");
    ground["components"] = json::array({Mesh("City/PigGround")});
    json scenery = Node("Scenery");
    scenery["children"] = PigScenery();
    json out = {{"name", "PiggyBank"}, {"position", Vec(CITY_ORIGIN)}};
    out["children"] = json::array({pig, camera, hammer, ground, scenery});
    return out;
}

// ---- The flying hammer ------------------------------------------------------------------------

json BuildItem() {
    json trail = Node("Trail");
    trail["components"] = json::array({TrailEffect()});
    json hammer = Node("hammer");
    hammer["scale"] = Vec(glm::vec3(1.4f));
    hammer["components"] = json::array(
        {Mesh("City/Hammer", true),
         {{"type", "Animator"},
          {"controller",
           {{"states",
             {{{"name", "Spin"},
               {"clips", {Clip(0.5f, {Channel("", "rotation", "spin", {0, 0, 360})})}}}}}}}}});
    hammer["children"] = json::array({trail});
    json landing = Node("FX_Glow");
    landing["components"] = json::array({LandingEffect()});
    json out = {{"name", "BuildItem"}};
    out["children"] = json::array({hammer, landing});
    return out;
}

// ---- Files ------------------------------------------------------------------------------------

// JSON one member a line, as the rooms are kept, with arrays of plain values on one line.
void Print(std::ostream& out, const json& j, int depth) {
    const std::string pad(static_cast<size_t>(depth), ' '),
        inner(static_cast<size_t>(depth + 1), ' ');
    // Short records of plain values (a vector, a colour, a burst, a channel) stay on one line.
    const bool flat = std::all_of(j.begin(), j.end(), [](const json& v) {
        return v.is_primitive() ||
               (v.is_array() &&
                std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_primitive(); }));
    });
    if (j.is_primitive() || j.empty() || (flat && (j.is_array() || j.dump().size() < 120))) {
        out << j.dump();
        return;
    }
    const bool object = j.is_object();
    out << (object ? "{\n" : "[\n");
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        out << (first ? "" : ",\n") << inner;
        first = false;
        if (object) out << json(it.key()).dump() << ": ";
        Print(out, *it, depth + 1);
    }
    out << "\n" << pad << (object ? "}" : "]");
}

bool Write(const fs::path& file, const json& content) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    Print(out, content, 0);
    out << "\n";
    if (!out) {
        std::fprintf(stderr, "citygen: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("citygen: %s\n", file.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<fs::path> root = kerbside::tools::ResourcesFolder(argc, argv, "citygen");
    if (!root) return 2;
    const fs::path& resources = *root;
    // The building table as the game reads it.
    engine::Resources::SetRoots({resources.string()});
    kerbside::RefDataMgr::Instance().InitBasic();
    if (kerbside::RefBuilding::cacheMap.Empty()) {
        std::fprintf(stderr, "citygen: no buildings in %s\n",
                     (resources / "refdata" / "building.tsv").c_str());
        return 1;
    }
    const fs::path folder = resources / "Prefab" / "Building";
    for (const auto& [id, row] : kerbside::RefBuilding::cacheMap)
        if (!Write(folder / fmt::format("Building_{:02d}.json", id), Building(id))) return 1;
    if (!Write(folder / "PiggyBank.json", PiggyBank())) return 1;
    if (!Write(resources / "Prefab" / "Particle" / "BuildItem.json", BuildItem())) return 1;
    return 0;
}
