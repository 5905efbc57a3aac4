// roomgen: writes Room_2 .. Room_N (one per city building in refdata/building.tsv) from the car
// park's Room_1. Each room keeps every node the level plays with exactly where Room_1 has it
// (roads and their colliders, the spots with Start and End, the VIP spot, the queue anchors, the
// patient corner, the rich man's points, the helicopter) so a level plays the same in every room;
// what changes is the look: the ground, the edge piece and decorations under "Root/BJ_{id}_1",
// the first-aid post renamed to "Root/BJ_{id}/BJ_{id}/bandage_BJ", and the colour of the air's
// floating motes.
//
//   roomgen [--resources DIR]     (default: resources)
//
// The meshes named here are built by the game at start-up (room_theme_meshes.cpp).
#include <fmt/format.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/content_args.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// One decoration, standing on the ground at y = 0. The kind only names the node and the mesh
// decides what is seen, so the palms that SideTrees places at the seaside are still called Tree0,
// Tree1 and so on. The yaw is in degrees about the upright axis.
struct Piece {
    const char* kind;  // node name stem: "Tree" gives Tree0, Tree1, ...
    const char* mesh;
    double x, z;
    double yaw = 0.0;
    bool shadow = true;
};

// The motes colour must be written in full as #RRGGBBAA, because MakeRoom cuts it after the
// seventh character to swap the alpha.
struct RoomLook {
    const char* what;   // a few words for the log
    const char* motes;  // colour of the floating motes
    std::vector<Piece> pieces;
};

// The lamp posts stand where the car park has its own, at the road corners and by the queue.
std::vector<Piece> Lamps(const char* mesh) {
    // The posts on the right are turned by 180 degrees, so that they mirror the ones on the left.
    return {{"Lamp", mesh, -9.2, -9.8}, {"Lamp", mesh, 9.2, -9.8, 180.0},
            {"Lamp", mesh, -9.2, 4.2},  {"Lamp", mesh, 9.2, 4.2, 180.0},
            {"Lamp", mesh, -7.6, 10.2}, {"Lamp", mesh, 7.2, 10.2, 180.0}};
}

// Buildings at the edge of the world: left, right and both far corners.
std::vector<Piece> Houses(const char* left, const char* right, const char* farLeft,
                          const char* farRight) {
    return {{"House", left, -15.0, -2.0, 90.0},
            {"House", right, 15.0, -3.0, -90.0},
            {"House", farLeft, -14.0, 20.0, 180.0},
            {"House", farRight, 14.0, 21.0, 180.0}};
}

// Trees along both sides beyond the roads and behind the queue.
std::vector<Piece> SideTrees(const char* a, const char* b) {
    // The two meshes alternate, and passing the same name twice gives a single kind of tree. Each
    // tree has a different yaw, so copies of one mesh don't look alike.
    return {{"Tree", a, -11.5, -7.0, 0.0},  {"Tree", b, -12.0, -1.0, 70.0},
            {"Tree", a, -11.5, 3.5, 140.0}, {"Tree", b, 11.5, -7.0, 30.0},
            {"Tree", a, 12.0, -1.5, 200.0}, {"Tree", b, -9.0, 16.5, 90.0},
            {"Tree", a, 9.0, 16.0, 10.0},   {"Tree", b, -3.0, 18.0, 250.0}};
}

// The order of these calls decides the node names, since MakeRoom numbers each kind in list order.
// In the park the side trees become Tree0 to Tree7 and the two added next Tree8 and Tree9.
void Add(std::vector<Piece>& to, const std::vector<Piece>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Rooms 2, 3, ... in building order; a building past the list takes the looks again from the top.
std::vector<RoomLook> Looks() {
    // The position in this list picks the room: the first look goes to Room_2, the second to
    // Room_3. Inserting a look in the middle shifts the scenery of all the rooms after it.
    std::vector<RoomLook> looks;
    {
        RoomLook park{"the park: lawns, oaks, a fountain and benches", "#FFF6B0CC", {}};
        Add(park.pieces, SideTrees("Room_TreeOak", "Room_TreeOak"));
        Add(park.pieces, {{"Tree", "Room_TreeOak", -6.5, -12.8},
                          {"Tree", "Room_TreeOak", 6.5, -12.6, 90.0},
                          {"Fountain", "Room_Fountain", 0.0, -11.7},
                          {"Bench", "Room_Bench", -3.4, -11.4, 0.0},
                          {"Bench", "Room_Bench", 3.4, -11.4, 0.0},
                          {"Bench", "Room_Bench", -1.5, 14.6, 180.0},
                          {"Planter", "Room_PlanterRed", -5.0, 15.0},
                          {"Planter", "Room_PlanterRed", 1.6, 15.2}});
        Add(park.pieces, Lamps("Room_LampClassic"));
        Add(park.pieces,
            Houses("Room_Townhouse", "Room_Townhouse", "Room_TownhouseBlue", "Room_Townhouse"));
        looks.push_back(std::move(park));
    }
    {
        // No piece below stands for the sand or the sea. Apart from its pieces a room has just two
        // meshes of its own, Room_Ground_{id} and Room_Edge_{id}, which MakeRoom names by room
        // number and not by look.
        RoomLook sea{
            "the seaside: sand, palms, umbrellas, beach huts and the sea", "#FFFFFFAA", {}};
        Add(sea.pieces, SideTrees("Room_Palm", "Room_Palm"));
        Add(sea.pieces, {{"Umbrella", "Room_Umbrella", -6.0, -11.4},
                         {"Umbrella", "Room_UmbrellaBlue", -2.0, -11.7, 40.0},
                         {"Umbrella", "Room_Umbrella", 2.5, -11.4, 80.0},
                         {"Umbrella", "Room_UmbrellaBlue", 6.5, -11.7, 120.0},
                         {"Hut", "Room_BeachHut", -5.5, 16.6, 180.0},
                         {"Hut", "Room_BeachHutBlue", -1.5, 16.8, 180.0},
                         {"Hut", "Room_BeachHut", 8.2, 18.5, 180.0},
                         {"Rock", "Room_RockGrey", 12.0, -10.5},
                         {"Rock", "Room_RockGrey", -12.5, -10.8, 120.0}});
        Add(sea.pieces, Lamps("Room_LampModern"));
        Add(sea.pieces,
            Houses("Room_Shop", "Room_TownhouseBlue", "Room_TownhouseBlue", "Room_Shop"));
        looks.push_back(std::move(sea));
    }
    {
        // This look has a house of its own ahead of the four from Houses, so that one becomes
        // House0 and the others House1 to House4.
        RoomLook town{"the old town in autumn: red and gold trees, brick walls, town houses",
                      "#FFC07ACC",
                      {}};
        Add(town.pieces, SideTrees("Room_TreeAutumn", "Room_TreeGold"));
        Add(town.pieces, {{"Tree", "Room_TreeGold", -6.0, -12.6},
                          {"Tree", "Room_TreeAutumn", 0.0, -13.0, 60.0},
                          {"Tree", "Room_TreeAutumn", 6.0, -12.6, 120.0},
                          {"Planter", "Room_PlanterYellow", -3.0, -11.3},
                          {"Planter", "Room_PlanterYellow", 3.0, -11.3},
                          {"Bench", "Room_Bench", -3.0, 14.6, 180.0},
                          {"House", "Room_TownhouseBlue", -8.0, 19.0, 180.0},
                          {"Shop", "Room_Shop", -1.5, 19.0, 180.0}});
        Add(town.pieces, Lamps("Room_LampClassic"));
        Add(town.pieces,
            Houses("Room_Townhouse", "Room_Townhouse", "Room_Townhouse", "Room_TownhouseBlue"));
        looks.push_back(std::move(town));
    }
    {
        // The pond has no piece here. The strip in front of the lot, near z = -12, is left empty
        // between the pine at x = -8.6 and the snowman at 6.2.
        RoomLook snow{
            "the winter village: snow, snowy pines, a frozen pond, snowmen", "#FFFFFFDD", {}};
        Add(snow.pieces, SideTrees("Room_PineSnow", "Room_PineSnow"));
        Add(snow.pieces, {{"Tree", "Room_PineSnow", 6.8, -12.2},
                          {"Tree", "Room_PineSnow", 8.4, -13.6, 40.0},
                          {"Tree", "Room_Pine", -8.6, -12.8, 80.0},
                          {"Snowman", "Room_Snowman", 6.2, -11.2, 160.0},
                          {"Snowman", "Room_Snowman", 1.0, 15.6, 200.0},
                          {"Rock", "Room_RockGrey", -11.0, -11.0},
                          {"Bench", "Room_Bench", -4.0, 14.6, 180.0}});
        Add(snow.pieces, Lamps("Room_LampClassic"));
        Add(snow.pieces,
            Houses("Room_TownhouseBlue", "Room_Townhouse", "Room_Townhouse", "Room_TownhouseBlue"));
        looks.push_back(std::move(snow));
    }
    {
        // Goes without SideTrees and sets cacti and rocks along the sides instead, some on the
        // very same spots, such as (-11.5, -7) and (-11.5, 3.5).
        RoomLook desert{
            "the desert town: red sand, cacti, rocks, dunes and clay houses", "#FFE2A8AA", {}};
        Add(desert.pieces, {{"Cactus", "Room_Cactus", -11.5, -7.0},
                            {"Cactus", "Room_Cactus", -11.0, -1.0, 90.0},
                            {"Cactus", "Room_Cactus", 11.5, -6.0, 45.0},
                            {"Cactus", "Room_Cactus", 12.0, -1.0, 200.0},
                            {"Cactus", "Room_Cactus", -6.0, -11.4, 30.0},
                            {"Cactus", "Room_Cactus", 4.0, -11.6, 120.0},
                            {"Cactus", "Room_Cactus", -8.0, 16.0},
                            {"Cactus", "Room_Cactus", 8.5, 16.5, 60.0},
                            {"Rock", "Room_Rock", -11.5, 3.5},
                            {"Rock", "Room_Rock", 11.8, 2.8, 140.0},
                            {"Rock", "Room_Rock", 0.0, -11.6, 60.0},
                            {"Rock", "Room_Rock", 7.0, -11.5, 200.0},
                            {"Palm", "Room_Palm", -3.5, 15.4},
                            {"Palm", "Room_Palm", 0.5, 16.5, 120.0},
                            {"House", "Room_Adobe", -6.5, 18.8, 180.0}});
        Add(desert.pieces, Lamps("Room_LampModern"));
        Add(desert.pieces, Houses("Room_Adobe", "Room_Adobe", "Room_Adobe", "Room_Adobe"));
        looks.push_back(std::move(desert));
    }
    {
        // The street trees stand at x = -10 and 10, closer to the roads than the side trees of
        // other looks. The towers passed to Houses are named House0 to House3; only the two listed
        // here with the kind Tower become Tower0 and Tower1.
        RoomLook city{
            "downtown: towers, shops, street trees in planters, bollards", "#CFE8FFAA", {}};
        Add(city.pieces, {{"Tree", "Room_TreeCity", -10.0, -7.0},
                          {"Tree", "Room_TreeCity", -10.0, -1.5, 90.0},
                          {"Tree", "Room_TreeCity", -10.0, 2.8, 180.0},
                          {"Tree", "Room_TreeCity", 10.0, -7.0, 45.0},
                          {"Tree", "Room_TreeCity", 10.0, -1.5, 135.0},
                          {"Planter", "Room_PlanterRed", -5.0, -11.3},
                          {"Planter", "Room_PlanterRed", 0.0, -11.3},
                          {"Planter", "Room_PlanterRed", 5.0, -11.3},
                          {"Shop", "Room_Shop", -6.0, 17.6, 180.0},
                          {"Shop", "Room_Shop", -1.2, 17.8, 180.0},
                          {"Bench", "Room_Bench", -3.0, 14.6, 180.0},
                          {"Bench", "Room_Bench", 1.0, 14.6, 180.0},
                          {"Tower", "Room_TowerTall", -16.0, -11.0},
                          {"Tower", "Room_TowerTall", 16.0, -11.0}});
        Add(city.pieces, Lamps("Room_LampModern"));
        Add(city.pieces, Houses("Room_Tower", "Room_Tower", "Room_TowerTall", "Room_Tower"));
        looks.push_back(std::move(city));
    }
    {
        // The second side tree is a pine, so blossom and evergreen alternate. The lanterns take
        // the place of lamps, on the same six spots.
        RoomLook garden{
            "the blossom garden: cherry trees, a pond, stone lanterns, pagodas", "#FFD6E8CC", {}};
        Add(garden.pieces, SideTrees("Room_TreeBlossom", "Room_Pine"));
        Add(garden.pieces, {{"Tree", "Room_TreeBlossom", 6.6, -12.6},
                            {"Tree", "Room_TreeBlossom", -8.6, -13.0, 90.0},
                            {"Rock", "Room_RockGrey", 5.2, -13.6},
                            {"Rock", "Room_RockGrey", -7.6, -11.2, 90.0},
                            {"Bench", "Room_Bench", -3.0, 14.6, 180.0},
                            {"House", "Room_Pagoda", -5.5, 18.0, 180.0}});
        Add(garden.pieces, Lamps("Room_Lantern"));
        Add(garden.pieces, Houses("Room_Pagoda", "Room_Pagoda", "Room_Pagoda", "Room_Pagoda"));
        looks.push_back(std::move(garden));
    }
    return looks;
}

// Looks through the direct children only and returns the first one with that name, or null when
// there is none or the node has no children array. The pointer leads into the tree itself, so
// edits through it change the room, and it holds only until that array is resized or replaced.
json* Child(json& node, const std::string& name) {
    if (!node.contains("children") || !node["children"].is_array()) return nullptr;
    for (json& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// The shadow key is written only when it is wanted; without one the block has just its type and
// mesh.
json MeshBlock(const std::string& mesh, bool shadow) {
    json block = {{"type", "MeshRenderer"}, {"mesh", mesh}};
    if (shadow) block["shadow"] = true;
    return block;
}

// Number of buildings: the rows of building.tsv after its two header lines.
int CountBuildings(const fs::path& table) {
    // A table that can't be opened counts as 0 rows, which main reports in the same way as an
    // empty one.
    std::ifstream in(table);
    if (!in) return 0;
    int rows = 0, line = 0;
    // Lines count from 0, so 0 and 1 are the headers. After them a row counts only if it starts
    // with a digit, which passes over blank lines and notes. The result is the number of rows, not
    // the highest id, so the ids are expected to run from 1 without gaps.
    for (std::string text; std::getline(in, text); ++line)
        if (line >= 2 && !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) ++rows;
    return rows;
}

// Copies Room_1 whole and then changes only the nodes that differ, so whatever isn't touched here
// stays as it was. False means Room_1 lacks a node that is needed, and `out` is then half made and
// must not be written.
bool MakeRoom(const json& first, int id, const RoomLook& look, json& out) {
    out = first;
    // Two digits at least, to match the BJ_01 of the first room: 2 gives BJ_02 and 12 gives BJ_12.
    const std::string bj = fmt::format("BJ_{:02d}", id);
    out["name"] = fmt::format("Room_{}", id);
    // All nodes are looked up before any is renamed, because the search goes by Room_1's names.
    // The later edits overwrite nodes in place without resizing the arrays that hold them, so
    // these pointers stay good.
    json* root = Child(out, "Root");
    json* ground = root ? Child(*root, "Ground") : nullptr;
    json* background = root ? Child(*root, "BJ_01_1") : nullptr;
    json* aidOuter = root ? Child(*root, "BJ_01") : nullptr;
    json* aidInner = aidOuter ? Child(*aidOuter, "BJ_01") : nullptr;
    json* fx = root ? Child(*root, "FX") : nullptr;
    json* motes = fx ? Child(*fx, "FireFliesBlue") : nullptr;
    // The motes aren't part of this check: a Room_1 without them still gives a room, just with no
    // colour to set.
    if (!ground || !background || !aidInner || !Child(*aidInner, "bandage_BJ")) {
        std::fprintf(
            stderr,
            "roomgen: Room_1 lacks Root/Ground, Root/BJ_01_1 or Root/BJ_01/BJ_01/bandage_BJ\n");
        return false;
    }
    (*ground)["components"] = json::array({MeshBlock(fmt::format("Room_Ground_{}", id), false)});

    // This list becomes the children of a new background node that replaces the old one entirely,
    // so none of the car park's own decorations are carried over.
    json decorations = json::array();
    std::map<std::string, int> counts;
    for (const Piece& p : look.pieces) {
        // The counter for a kind starts at 0 and goes up after use, so names are unique among the
        // decorations as long as no kind ends in a digit.
        json node = {{"name", fmt::format("{}{}", p.kind, counts[p.kind]++)},
                     {"position", {p.x, 0, p.z}}};
        if (p.yaw != 0.0) node["rotation"] = {0, p.yaw, 0};
        node["components"] = json::array({MeshBlock(p.mesh, p.shadow)});
        decorations.push_back(std::move(node));
    }
    *background = {{"name", bj + "_1"},
                   {"components", json::array({MeshBlock(fmt::format("Room_Edge_{}", id), false)})},
                   {"children", std::move(decorations)}};
    (*aidOuter)["name"] = bj;
    (*aidInner)["name"] = bj;
    if (motes && motes->contains("components") && !(*motes)["components"].empty()) {
        json& particles = (*motes)["components"][0];
        // Keeps the colour and sets the alpha to zero, so the motes fade out without changing hue:
        // #FFF6B0CC ends as #FFF6B000.
        std::string fade = std::string(look.motes).substr(0, 7) + "00";
        particles["startColor"] = look.motes;
        particles["endColor"] = fade;
    }
    return true;
}

}  // namespace

// Exits with 2 when the arguments give no resources folder, with 1 when reading, building or
// writing fails, and with 0 otherwise.
int main(int argc, char** argv) {
    const std::optional<fs::path> root = kerbside::tools::ResourcesFolder(argc, argv, "roomgen");
    if (!root) return 2;
    const fs::path& resources = *root;
    const fs::path folder = resources / "Prefab" / "Room";
    std::ifstream in(folder / "Room_1.json");
    // Parsing with exceptions turned off makes broken or empty input come back as a discarded
    // value, which the test below catches.
    json first = json::parse(in, nullptr, false);
    if (!in || first.is_discarded()) {
        std::fprintf(stderr, "roomgen: cannot read %s\n", (folder / "Room_1.json").c_str());
        return 1;
    }
    const int buildings = CountBuildings(resources / "refdata" / "building.tsv");
    if (buildings < 1) {
        std::fprintf(stderr, "roomgen: no buildings in %s\n",
                     (resources / "refdata" / "building.tsv").c_str());
        return 1;
    }
    const std::vector<RoomLook> looks = Looks();
    // Room_1 is the source and is never written. With a single building the loop doesn't run, and
    // the tool ends well without writing a file.
    for (int id = 2; id <= buildings; ++id) {
        // There are seven looks, so Room_8 takes the last one and Room_9, with (9 - 2) % 7 = 0, is
        // the park again.
        const RoomLook& look = looks[static_cast<size_t>(id - 2) % looks.size()];
        json room;
        // Each room starts from the same Room_1, so a missing node already shows at Room_2, before
        // any file has been written.
        if (!MakeRoom(first, id, look, room)) return 1;
        const fs::path file = folder / fmt::format("Room_{}.json", id);
        std::ofstream out(file);
        // The json type keeps its keys sorted, so the same input gives the same text on every run,
        // indented by one space a level.
        out << room.dump(1) << "\n";
        if (!out) {
            std::fprintf(stderr, "roomgen: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("roomgen: %s: %s (%zu pieces)\n", file.c_str(), look.what, look.pieces.size());
    }
    return 0;
}
