/*
 * Lays out the scenery round the city's landmarks and round the pig as JSON scene nodes. Look
 * picks fixed tables of pieces by landmark number, partly through shared sets of trees, lamps and
 * houses, and Build turns such a list into an array of named mesh nodes; PigScenery hands its own
 * short list straight to Build. Nothing is random and no state outlives a call, so the same number
 * gives the same nodes in the same order. That order matters, because node names are numbered by
 * it.
 */
#include "tools/citygen/city_scenery.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace citygen {

using json = nlohmann::ordered_json;

namespace {
// One mesh standing on the ground. The tables fill it by position, so the field order is part of
// every row: the third and fourth values are x and z, with no height between them. The strings are
// borrowed, not copied; the rows pass literals, which live as long as the program.
struct Piece {
    const char* kind;  // node name stem: "Tree" gives Tree0, Tree1, ...
    const char* mesh;
    // Negative x is the left side, and z grows from the plaza's front towards the back: the front
    // lamps stand at z -11.2, the houses behind at 28 and 30.
    float x, z;
    // Degrees about the vertical axis.
    float yaw = 0.f;
    // Uniform on all three axes. Rows that stop at the yaw, such as those in Trees, get 1.5.
    float scale = 1.5f;
};
using Pieces = std::vector<Piece>;

// Appends copies and keeps their order, which Build's numbering depends on. `more` must not be
// `to` itself, since a vector cannot insert its own range; the callers pass fresh temporaries.
void Add(Pieces& to, const Pieces& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Trees down both sides of the plaza and in rows behind the landmark.
Pieces Trees(const char* a, const char* b) {
    // The two meshes alternate, so of the 13 trees `a` gets seven and `b` six. Any further "Tree"
    // piece added after this set is named from Tree13 on.
    return {{"Tree", a, -14.f, -7.f, 0.f},   {"Tree", b, -13.5f, 1.f, 70.f},
            {"Tree", a, 14.5f, -6.f, 30.f},  {"Tree", b, 13.f, 2.5f, 200.f},
            {"Tree", a, -10.f, 11.f, 90.f},  {"Tree", b, 10.f, 12.f, 10.f},
            {"Tree", a, -4.5f, 16.f, 250.f}, {"Tree", b, 5.f, 17.f, 120.f},
            {"Tree", a, -19.f, 9.f, 40.f},   {"Tree", b, 19.5f, 10.f, 160.f},
            {"Tree", a, 0.5f, 23.f, 300.f},  {"Tree", b, -24.f, 22.f, 80.f},
            {"Tree", a, 24.f, 23.f, 20.f}};
}

// Lamps at the plaza's front corners and its sides.
Pieces Lamps(const char* mesh) {
    // The right-hand lamps are turned by 180 degrees so that each pair mirrors across the plaza.
    return {{"Lamp", mesh, -9.4f, -11.2f, 0.f, 1.4f},
            {"Lamp", mesh, 9.4f, -11.2f, 180.f, 1.4f},
            {"Lamp", mesh, -11.8f, -3.f, 0.f, 1.4f},
            {"Lamp", mesh, 11.8f, -3.f, 180.f, 1.4f}};
}

// Houses on the far sides, turned to the plaza.
Pieces Houses(const char* left, const char* right, const char* farLeft, const char* farRight) {
    // The yaw follows the side: 90 at negative x, -90 at positive x and 180 for the two at the
    // back. `left` and `right` are each used twice, the far meshes once.
    return {
        {"House", left, -22.f, -2.f, 90.f, 1.4f},     {"House", right, 22.f, 0.f, -90.f, 1.4f},
        {"House", farLeft, -16.f, 28.f, 180.f, 1.4f}, {"House", farRight, 15.f, 30.f, 180.f, 1.4f},
        {"House", left, -28.f, 12.f, 90.f, 1.4f},     {"House", right, 28.f, 14.f, -90.f, 1.4f}};
}

// Numbers 1 to 7 have their own look and any other value, 0 and negatives included, gets the
// garden of the default case, so the list is never empty. The tables keep the middle open for the
// landmark: a piece with x between -5.5 and 5.5 stands at z 11.5 or further back. Keep to that
// when adding rows.
Pieces Look(int landmark) {
    Pieces p;
    switch (landmark) {
        case 1:  // the car park's green: oaks, hedges, benches, town houses
            Add(p, Trees("Room_TreeOak", "Room_TreeCity"));
            Add(p, Lamps("Room_LampClassic"));
            Add(p, Houses("Room_Townhouse", "Room_TownhouseBlue", "Room_TownhouseBlue",
                          "Room_Townhouse"));
            // The braced rows become a temporary Pieces list. Rows of a kind that a shared set
            // also uses continue its numbers; a new kind starts at 0.
            Add(p, {{"Hedge", "Room_Hedge", -12.4f, 6.f, 90.f, 1.3f},
                    {"Hedge", "Room_Hedge", 12.4f, 7.f, 90.f, 1.3f},
                    {"Bench", "Room_Bench", -10.5f, -7.5f, 90.f, 1.4f},
                    {"Bench", "Room_Bench", 10.5f, -7.5f, -90.f, 1.4f},
                    {"Planter", "Room_PlanterRed", -8.6f, 5.5f, 0.f, 1.4f},
                    {"Planter", "Room_PlanterRed", 9.f, 5.5f, 0.f, 1.4f}});
            break;
        case 2:  // the park: oaks, a fountain, benches and flower beds
            Add(p, Trees("Room_TreeOak", "Room_TreeOak"));
            Add(p, Lamps("Room_LampClassic"));
            Add(p,
                Houses("Room_Townhouse", "Room_Townhouse", "Room_TownhouseBlue", "Room_Townhouse"));
            Add(p, {{"Fountain", "Room_Fountain", 11.5f, -9.5f, 0.f, 1.4f},
                    {"Bench", "Room_Bench", -10.8f, -8.f, 90.f, 1.4f},
                    {"Bench", "Room_Bench", 8.4f, 6.f, 180.f, 1.4f},
                    {"Planter", "Room_PlanterRed", -9.f, 6.f, 0.f, 1.4f},
                    {"Planter", "Room_PlanterYellow", -6.f, 7.f, 20.f, 1.4f},
                    {"Planter", "Room_PlanterRed", 5.5f, 7.f, -20.f, 1.4f}});
            break;
        case 3:  // the seaside: the sea behind, palms, umbrellas and beach huts on the sand
            // No shared trees or houses here, so the palms, huts and rocks have to fill both sides
            // and the back themselves.
            Add(p, {{"Palm", "Room_Palm", -11.f, -8.f, 0.f, 1.6f},
                    {"Palm", "Room_Palm", -13.5f, 0.f, 80.f, 1.6f},
                    {"Palm", "Room_Palm", 12.f, -7.f, 160.f, 1.6f},
                    {"Palm", "Room_Palm", 14.f, 2.f, 240.f, 1.6f},
                    {"Palm", "Room_Palm", -8.f, 8.f, 300.f, 1.5f},
                    {"Palm", "Room_Palm", 9.f, 9.f, 40.f, 1.5f},
                    {"Umbrella", "Room_Umbrella", -8.5f, -9.5f, 0.f, 1.4f},
                    {"Umbrella", "Room_UmbrellaBlue", 9.5f, -3.f, 60.f, 1.4f},
                    {"Umbrella", "Room_Umbrella", -10.f, 3.5f, 120.f, 1.4f},
                    {"Hut", "Room_BeachHut", -17.f, -3.f, 90.f, 1.4f},
                    {"Hut", "Room_BeachHutBlue", -17.5f, 2.f, 90.f, 1.4f},
                    {"Hut", "Room_BeachHut", 17.f, -1.f, -90.f, 1.4f},
                    {"Rock", "Room_RockGrey", 6.5f, 11.f, 0.f, 1.8f},
                    {"Rock", "Room_RockGrey", -5.f, 11.5f, 80.f, 1.6f},
                    {"Rock", "Room_RockGrey", 12.f, 11.f, 200.f, 1.5f}});
            Add(p, Lamps("Room_LampModern"));
            break;
        case 4:  // the old town in autumn: red and gold trees, rows of town houses
            Add(p, Trees("Room_TreeAutumn", "Room_TreeGold"));
            Add(p, Lamps("Room_LampClassic"));
            Add(p,
                Houses("Room_Townhouse", "Room_Townhouse", "Room_Townhouse", "Room_TownhouseBlue"));
            // Houses has already placed six, so these two become House6 and House7. They stand
            // nearer the plaza, at x -17 and 17 against 22 and 28, and close the gaps in the rows.
            Add(p, {{"House", "Room_TownhouseBlue", -17.f, 6.f, 90.f, 1.4f},
                    {"House", "Room_Townhouse", 17.f, 7.f, -90.f, 1.4f},
                    {"Shop", "Room_Shop", -18.f, -8.f, 90.f, 1.4f},
                    {"Shop", "Room_Shop", 18.f, -7.f, -90.f, 1.4f},
                    {"Planter", "Room_PlanterYellow", -9.f, -8.f, 0.f, 1.4f},
                    {"Planter", "Room_PlanterYellow", 9.f, -8.f, 0.f, 1.4f},
                    {"Bench", "Room_Bench", -10.5f, 2.f, 90.f, 1.4f}});
            break;
        case 5:  // the winter village: snowy pines, snowmen, rocks under snow
            Add(p, Trees("Room_PineSnow", "Room_PineSnow"));
            Add(p, Lamps("Room_LampClassic"));
            Add(p, Houses("Room_TownhouseBlue", "Room_Townhouse", "Room_Townhouse",
                          "Room_TownhouseBlue"));
            // The two pines at the end share the kind of the 13 snowy ones and become Tree13 and
            // Tree14, though their mesh differs.
            Add(p, {{"Snowman", "Room_Snowman", -9.f, -9.f, 20.f, 1.5f},
                    {"Snowman", "Room_Snowman", 10.f, -7.5f, -30.f, 1.5f},
                    {"Rock", "Room_RockGrey", -11.f, 6.f, 40.f, 1.5f},
                    {"Rock", "Room_RockGrey", 11.5f, 7.f, 120.f, 1.4f},
                    {"Tree", "Room_Pine", -17.f, -9.f, 10.f, 1.6f},
                    {"Tree", "Room_Pine", 17.f, -8.f, 70.f, 1.6f}});
            break;
        case 6:  // the desert town: palms, cacti, rocks, clay houses
            Add(p, {{"Palm", "Room_Palm", -10.5f, -7.f, 0.f, 1.6f},
                    {"Palm", "Room_Palm", 10.5f, -6.f, 120.f, 1.6f},
                    {"Palm", "Room_Palm", -9.f, 9.f, 200.f, 1.6f},
                    {"Palm", "Room_Palm", 9.5f, 10.f, 280.f, 1.6f},
                    {"Cactus", "Room_Cactus", -13.5f, 0.f, 30.f, 1.6f},
                    {"Cactus", "Room_Cactus", 13.5f, 2.f, 150.f, 1.6f},
                    {"Cactus", "Room_Cactus", -5.f, 15.f, 60.f, 1.6f},
                    {"Cactus", "Room_Cactus", 6.f, 16.f, 100.f, 1.6f},
                    {"Cactus", "Room_Cactus", -17.f, 12.f, 0.f, 1.6f},
                    {"Rock", "Room_Rock", -12.f, -10.f, 30.f, 1.6f},
                    {"Rock", "Room_Rock", 12.5f, -10.5f, 90.f, 1.5f},
                    {"Rock", "Room_Rock", 15.f, 12.f, 200.f, 1.8f}});
            Add(p, Lamps("Room_LampModern"));
            Add(p, Houses("Room_Adobe", "Room_Adobe", "Room_Adobe", "Room_Adobe"));
            break;
        case 7:  // downtown: towers on every side, street trees in planters, shops
            // The street trees are listed here instead of taken from Trees, whose back rows would
            // stand among the towers: its tree at (-10, 11) and those behind it share that ground.
            Add(p, {{"Tree", "Room_TreeCity", -11.f, -8.f, 0.f, 1.5f},
                    {"Tree", "Room_TreeCity", 11.f, -8.f, 60.f, 1.5f},
                    {"Tree", "Room_TreeCity", -11.f, 0.f, 120.f, 1.5f},
                    {"Tree", "Room_TreeCity", 11.f, 0.f, 180.f, 1.5f},
                    {"Planter", "Room_PlanterRed", -8.f, -10.5f, 0.f, 1.4f},
                    {"Planter", "Room_PlanterRed", 8.f, -10.5f, 0.f, 1.4f},
                    {"Bench", "Room_Bench", -10.f, 5.f, 90.f, 1.4f},
                    {"Shop", "Room_Shop", -17.f, -6.f, 90.f, 1.4f},
                    {"Shop", "Room_Shop", 17.f, -5.f, -90.f, 1.4f},
                    {"Tower", "Room_TowerTall", -17.f, 5.f, 0.f, 1.3f},
                    {"Tower", "Room_Tower", 17.f, 6.f, 0.f, 1.3f},
                    {"Tower", "Room_Tower", -10.f, 22.f, 0.f, 1.4f},
                    {"Tower", "Room_TowerTall", 11.f, 24.f, 0.f, 1.5f},
                    {"Tower", "Room_TowerTall", -24.f, 20.f, 0.f, 1.6f},
                    {"Tower", "Room_Tower", 25.f, 18.f, 0.f, 1.5f},
                    {"Tower", "Room_TowerTall", 2.f, 34.f, 0.f, 1.7f}});
            Add(p, Lamps("Room_LampModern"));
            break;
        default:  // the blossom garden: cherry trees, pines, stone lanterns, small pagodas
            Add(p, Trees("Room_TreeBlossom", "Room_Pine"));
            Add(p, Lamps("Room_Lantern"));
            Add(p, Houses("Room_Pagoda", "Room_Pagoda", "Room_Pagoda", "Room_Pagoda"));
            Add(p, {{"Rock", "Room_RockGrey", -14.f, 5.f, 20.f, 1.5f},
                    {"Rock", "Room_RockGrey", -6.5f, 7.f, 140.f, 1.3f},
                    {"Tree", "Room_TreeBlossom", 9.f, -9.5f, 30.f, 1.4f},
                    {"Bench", "Room_Bench", 11.f, 4.f, -90.f, 1.4f}});
            break;
    }
    return p;
}

// Makes one node per piece, in list order; an empty list gives an empty array, not null.
json Build(const Pieces& pieces) {
    json out = json::array();
    // Keyed by std::string so that kinds match by their text, not by the address of the literal. A
    // kind seen for the first time starts at 0, and the map is local, so names are unique only
    // within one result.
    std::map<std::string, int> counts;
    for (const Piece& p : pieces) {
        // Trees, a bench and a tree in that order give Tree0, Bench0 and Tree1. The mesh plays no
        // part in the name. The height is fixed at 0.
        json node = {{"name", fmt::format("{}{}", p.kind, counts[p.kind]++)},
                     {"position", json::array({p.x, 0, p.z})}};
        // Yaw 0 and scale 1 are left out to keep the output short; the exact comparison works
        // because these are values written in the tables, not computed ones.
        if (p.yaw != 0.f) node["rotation"] = json::array({0, p.yaw, 0});
        if (p.scale != 1.f) node["scale"] = json::array({p.scale, p.scale, p.scale});
        // The outer braces are the array's, the inner ones the object's: components stay a list
        // even with a single entry.
        node["components"] =
            json::array({{{"type", "MeshRenderer"}, {"mesh", p.mesh}, {"shadow", true}}});
        out.push_back(std::move(node));
    }
    return out;
}
}  // namespace

// Takes any number; see Look for the ones without a case.
json SceneryOf(int landmark) {
    return Build(Look(landmark));
}

json PigScenery() {
    // A smaller set, pulled in closer than a landmark's: the planters stand at x -4 and 4.2.
    // Numbering starts afresh, so these are Tree0 to Tree3 and Planter0 to Planter1, names that a
    // landmark's scenery can also hold.
    return Build({{"Tree", "Room_TreeOak", -6.5f, 5.f, 0.f, 1.3f},
                  {"Tree", "Room_TreeBlossom", 6.f, 6.f, 60.f, 1.3f},
                  {"Tree", "Room_TreeOak", -11.f, 12.f, 120.f, 1.4f},
                  {"Tree", "Room_TreeBlossom", 10.f, 13.f, 200.f, 1.4f},
                  {"Planter", "Room_PlanterRed", -4.f, 3.5f, 20.f, 1.1f},
                  {"Planter", "Room_PlanterYellow", 4.2f, 3.8f, -20.f, 1.1f}});
}

}  // namespace citygen
