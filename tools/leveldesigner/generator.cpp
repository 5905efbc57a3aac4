/*
 * Builds a random level from its parameters, or the fixed first tutorial level, and sums up a
 * map's mechanics in a line. Generate places garages and then lot buses against one shared list of
 * taken ground, clears dead ends, and only then gives out colours, hidden marks, barriers and bomb
 * markers, since those depend on which buses are left and on their rounds. It is a single try: an
 * empty result means the draw missed a requirement, and the caller may call again with the same
 * random generator, which has moved on.
 */
#include "tools/leveldesigner/generator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "tools/leveldesigner/lot_geometry.h"

namespace kerbside::designer {

namespace {

constexpr float BUS_GAP = 0.15f;  // clear ground between two buses
// Colours are the numbers 1 to 11 cast to ColorEnum, so the enum must have a value for each.
constexpr int MAX_COLOURS = 11;

// Rounds to steps of 0.05: 1.234 becomes 24.68, then 25, then 1.25.
float Snap(float v) {
    return std::round(v * 20.f) / 20.f;
}

// A lot bus while it is being placed, before Assemble makes a BusAttr of it; the type is kept
// because the box holds only a size.
struct Placed {
    GroundBox box;
    BusType type;
};

float Uniform(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}
// Gives 0 to n - 1. n must be at least 1, so callers make sure their list is not empty.
int Pick(std::mt19937& rng, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

// The gap applies between boxes only; the lot's edge is tested without it.
bool Fits(const GroundBox& box, const std::vector<GroundBox>& taken, float gap) {
    if (!InsideLot(box)) return false;
    for (const GroundBox& t : taken)
        if (Overlaps(box, t, gap)) return false;
    return true;
}

// Garages stand at the lot's corners (the places the level scene gives them), bottom ones first,
// their buses driving up the lot.
std::vector<ChekuAttr> PlaceGarages(const GenParams& p, std::mt19937& rng,
                                    std::vector<GroundBox>& taken) {
    std::vector<ChekuAttr> out;
    // Asking for more garages than there are places gives fewer here, and Generate then turns the
    // level down.
    for (int g = 0; g < std::min(p.garages, GARAGE_PLACES); ++g) {
        ChekuAttr garage;
        garage.ID = g + 1;
        const glm::vec2 exit = GarageExit(g);
        for (int i = 0; i < p.garageBuses; ++i) {
            BusAttr bus;
            // The buses of a garage share the exit's position.
            bus.Pos = {exit.x, 0.f, exit.y};
            bus.RotationY = GARAGE_HEADING;
            bus.Type = Pick(rng, 3) == 0 ? BusType::Medium : BusType::Small;
            garage.BusList.push_back(bus);
        }
        // Both boxes are taken before any lot bus is placed, so the building and the way out stay
        // free. The exit box is made from the garage, hence after its bus list is filled.
        taken.push_back(GarageBuilding(g));
        taken.push_back(GarageExitBox(g, garage));
        out.push_back(garage);
    }
    return out;
}

// A new bus beside or behind one already placed, squared to it: lots fill up in tight rows and
// columns, the way a jammed car park looks.
std::optional<GroundBox> Beside(const GroundBox& a, BusType type, bool diagonal,
                                std::mt19937& rng) {
    const Footprint f = LotFootprint(type);
    const bool sameAxis = Pick(rng, 10) < 6;
    GroundBox box;
    box.size = f;
    // The new bus faces the same or the opposite way, or stands square across, in steps from the
    // neighbour's own heading; a 270 neighbour turned by 180 comes to 450 and fmod brings it to
    // 90.
    const float turn = sameAxis ? (Pick(rng, 2) ? 0.f : 180.f) : (Pick(rng, 2) ? 90.f : 270.f);
    box.rotationY =
        std::fmod(a.rotationY + turn + (diagonal && Pick(rng, 4) == 0 ? 45.f : 0.f), 360.f);
    // Half the new bus's size measured on the neighbour's axes, so width and length swap when it
    // stands square across. The extra 45 degrees are not counted in, which is one reason the
    // caller must still test the box with Fits.
    const float across = sameAxis ? f.width * 0.5f : f.length * 0.5f;
    const float along = sameAxis ? f.length * 0.5f : f.width * 0.5f;
    const glm::vec3 fw = TravelDirection(a.rotationY), sd = SideDirection(a.rotationY);
    const glm::vec2 alongAxis(fw.x, fw.z), acrossAxis(sd.x, sd.z);
    const float gap = BUS_GAP + Uniform(rng, 0.02f, 0.25f);
    const float sign = Pick(rng, 2) ? 1.f : -1.f;
    // Two times in three the new bus goes beside the neighbour, otherwise before or behind it. The
    // centres lie half of each size plus the gap apart: two buses 2 wide with a gap of 0.2 stand
    // 2.2 apart.
    if (Pick(rng, 3) != 0) {
        // Side by side, roughly level with each other.
        const float slide =
            Uniform(rng, -0.5f, 0.5f) * std::max(0.2f, a.size.length * 0.5f + along - 0.6f);
        box.centre = a.centre + acrossAxis * (sign * (a.size.width * 0.5f + across + gap)) +
                     alongAxis * slide;
    } else {
        const float slide = Uniform(rng, -0.3f, 0.3f);
        box.centre = a.centre + alongAxis * (sign * (a.size.length * 0.5f + along + gap)) +
                     acrossAxis * slide;
    }
    // Snapping can move the centre by up to 0.025 on each axis, so the gap above is not exact.
    box.centre = {Snap(box.centre.x), Snap(box.centre.y)};
    return box;
}

// Places the buses in shuffled order, so no type gets first pick of the ground. A bus that finds
// no place in 800 tries is left out, and the result can be shorter than asked; Generate decides
// whether enough are left.
std::vector<Placed> PlaceLotBuses(const GenParams& p, std::mt19937& rng,
                                  std::vector<GroundBox>& taken) {
    std::vector<BusType> types;
    for (int i = 0; i < p.large; ++i) types.push_back(BusType::Large);
    for (int i = 0; i < p.medium; ++i) types.push_back(BusType::Medium);
    for (int i = 0; i < p.small; ++i) types.push_back(BusType::Small);
    for (int i = 0; i < p.ambulances; ++i) types.push_back(BusType::Ambulance);
    std::shuffle(types.begin(), types.end(), rng);
    std::vector<Placed> out;
    const int headings = p.diagonal ? 8 : 4;
    for (BusType type : types) {
        std::optional<GroundBox> chosen;
        for (int attempt = 0; attempt < 800 && !chosen; ++attempt) {
            GroundBox box;
            // A higher packing means fewer scattered buses: at 0.5 a draw must pass 0.8, about one
            // in five. The first bus has no neighbour and must scatter.
            const bool scatter = out.empty() || Uniform(rng, 0.f, 1.f) > p.packing + 0.3f;
            if (scatter) {
                box.rotationY =
                    360.f / static_cast<float>(headings) * static_cast<float>(Pick(rng, headings));
                box.size = LotFootprint(type);
                // Lots fill from the middle outwards.
                const float spread = out.empty() ? 0.3f : 1.f;
                // The first bus lands within 0.3 * 6 = 1.8 of the middle in x and 0.3 * 5.5 = 1.65
                // in z; later scattered ones use the full range, where Fits throws out those that
                // reach past the lot.
                const float cx = (LOT_MIN_X + LOT_MAX_X) * 0.5f,
                            cz = (LOT_MIN_Z + LOT_MAX_Z) * 0.5f;
                box.centre = {Snap(cx + Uniform(rng, -6.f, 6.f) * spread),
                              Snap(cz + Uniform(rng, -5.5f, 5.5f) * spread)};
            } else {
                // Beside returns a box in every case and out is not empty here, so both the
                // dereference and the Pick hold.
                box = *Beside(out[static_cast<size_t>(Pick(rng, static_cast<int>(out.size())))].box,
                              type, p.diagonal, rng);
            }
            if (Fits(box, taken, BUS_GAP)) chosen = box;
        }
        if (!chosen) continue;
        taken.push_back(*chosen);
        out.push_back({*chosen, type});
    }
    return out;
}

// Colours, rounds and marks are left at their defaults for the later steps of Generate. Belt buses
// get no position, and the third of every three is a Medium.
LevelMap Assemble(const GenParams& p, const std::vector<Placed>& lot,
                  const std::vector<ChekuAttr>& garages) {
    LevelMap map;
    map.LevelID = p.level;
    map.LevelSubID = p.sub;
    for (const Placed& pl : lot) {
        BusAttr bus;
        bus.Pos = {pl.box.centre.x, 0.f, pl.box.centre.y};
        bus.RotationY = pl.box.rotationY;
        bus.Type = pl.type;
        map.Normal.push_back(bus);
    }
    map.Cheku = garages;
    for (int i = 0; i < p.conveyorBuses; ++i) {
        BusAttr bus;
        bus.RotationY = GARAGE_HEADING;  // the belt turns its buses up the lot
        bus.Type = (i % 3 == 2) ? BusType::Medium : BusType::Small;
        map.Conveyor.push_back(bus);
    }
    return map;
}

// Turns round, then takes away, buses that no order of departures frees, until none is left.
void RemoveDeadEnds(LevelMap& map, std::mt19937& rng) {
    // Runs parallel to map.Normal, so a bus taken out below must leave both lists at the same
    // index.
    std::vector<bool> turned(map.Normal.size(), false);
    // Each turn makes at most one change and works the rounds out afresh, since freeing one bus
    // can free others. After 200 turns it stops even with dead ends left; the last ComputeRounds
    // in Generate catches that.
    for (int guard = 0; guard < 200; ++guard) {
        LevelMap probe = map;
        RoundsResult r = ComputeRounds(probe);
        if (!r.deadEnd) return;
        // The stuck ones: lot or garage buses no order of departures frees.
        std::vector<size_t> stuckLot;
        bool stuckGarage = false;
        // Ids start at 1 with the lot buses first: id 3 is Normal[2], and an id past the lot's
        // count is taken for a garage bus.
        for (int id : r.stuck) {
            if (id <= static_cast<int>(probe.Normal.size()))
                stuckLot.push_back(static_cast<size_t>(id - 1));
            else
                stuckGarage = true;
        }
        if (stuckLot.empty()) {
            // Only garage buses are stuck: something stands for ever before the garage; drop it.
            if (stuckGarage && !map.Cheku.empty()) map.Cheku.pop_back();
            continue;
        }
        const size_t i =
            stuckLot[static_cast<size_t>(Pick(rng, static_cast<int>(stuckLot.size())))];
        // A half turn about its centre leaves a bus on the same ground, so nothing new can
        // overlap. A bus picked again after its turn is removed.
        if (!turned[i]) {
            turned[i] = true;
            map.Normal[i].RotationY = std::fmod(map.Normal[i].RotationY + 180.f, 360.f);
        } else {
            map.Normal.erase(map.Normal.begin() + static_cast<long>(i));
            turned.erase(turned.begin() + static_cast<long>(i));
        }
    }
}

// The pointers lead into the map's own lists and hold only while no bus is added or removed.
std::vector<BusAttr*> AllBuses(LevelMap& map) {
    std::vector<BusAttr*> out;
    for (BusAttr& b : map.Normal) out.push_back(&b);
    for (BusAttr& b : map.Conveyor) out.push_back(&b);
    for (ChekuAttr& c : map.Cheku)
        for (BusAttr& b : c.BusList) out.push_back(&b);
    return out;
}

// Each bus gets the colour with the fewest seats so far, so the colours stay about even.
void ShareColours(LevelMap& map, int colours, std::mt19937& rng) {
    std::vector<int> palette;
    for (int c = 1; c <= MAX_COLOURS; ++c) palette.push_back(c);
    std::shuffle(palette.begin(), palette.end(), rng);
    // Cutting the shuffled list short picks the colours at random, at least 1 and at most 11 of
    // them.
    palette.resize(static_cast<size_t>(std::clamp(colours, 1, MAX_COLOURS)));
    std::vector<int> seats(palette.size(), 0);
    std::vector<BusAttr*> buses = AllBuses(map);
    std::shuffle(buses.begin(), buses.end(), rng);
    for (BusAttr* b : buses) {
        // An ambulance takes a random colour of the palette and leaves the seat counts alone.
        if (b->Type == BusType::Ambulance) {
            b->Color = static_cast<ColorEnum>(
                palette[static_cast<size_t>(Pick(rng, static_cast<int>(palette.size())))]);
            continue;
        }
        // With 8, 4 and 6 seats so far the second colour takes the next bus; a tie goes by the
        // toss of a coin. The value of the BusType is added as its number of seats.
        size_t best = 0;
        for (size_t c = 1; c < palette.size(); ++c)
            if (seats[c] < seats[best] || (seats[c] == seats[best] && Pick(rng, 2) == 0)) best = c;
        seats[best] += static_cast<int>(b->Type);
        b->Color = static_cast<ColorEnum>(palette[best]);
    }
}

// Needs the rounds already written into the map and the buses in their final places, and must run
// after the last removal of buses. It may place fewer barriers than asked.
void AddBarriers(LevelMap& map, const GenParams& p, std::mt19937& rng) {
    std::vector<GroundBox> taken;
    for (const BusAttr& b : map.Normal)
        taken.push_back({GroundPoint(b.Pos), b.RotationY, LotFootprint(b.Type)});
    for (size_t g = 0; g < map.Cheku.size(); ++g) {
        taken.push_back(GarageBuilding(static_cast<int>(g)));
        taken.push_back(GarageExitBox(static_cast<int>(g), map.Cheku[g]));
    }
    // Going through the buses in random order keeps the barriers from gathering at the front of
    // the list.
    std::vector<size_t> order(map.Normal.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    int placed = 0;
    for (size_t i : order) {
        if (placed >= p.barriers) break;
        BusAttr& bus = map.Normal[i];
        // Only buses free at the start get a barrier before them; ambulances and buses that
        // already carry a marker are passed over.
        if (bus.Round != 0 || bus.Type == BusType::Ambulance || bus.Guide >= 0) continue;
        const glm::vec3 f = TravelDirection(bus.RotationY);
        // Across the bus's way, a little ahead of its nose.
        const float ahead = LotFootprint(bus.Type).length * 0.5f + BARRIER_FOOTPRINT.width * 0.5f +
                            Uniform(rng, 0.3f, 0.9f);
        // The quarter turn lays the barrier's width along the bus's way, so half that width goes
        // into ahead. For a bus 4 long, a barrier 1 wide and a draw of 0.5, the centre is 2 + 0.5
        // + 0.5 = 3 ahead.
        GroundBox box{GroundPoint(bus.Pos) + glm::vec2(f.x, f.z) * ahead,
                      std::fmod(bus.RotationY + 90.f, 360.f), BARRIER_FOOTPRINT};
        box.centre = {Snap(box.centre.x), Snap(box.centre.y)};
        // The bus itself is in taken, and the draw of at least 0.3 keeps the barrier clear of it
        // even after snapping. The gap of 0.1 is smaller than the one between buses.
        if (!Fits(box, taken, 0.1f)) continue;
        taken.push_back(box);
        BarrierAttr barrier;
        barrier.Pos = {box.centre.x, 0.f, box.centre.y};
        barrier.RotationY = box.rotationY;
        map.Barrier.push_back(barrier);
        // The tutorial marker goes to the bus behind the first barrier placed, not to the barrier.
        if (p.barrierGuide && placed == 0) bus.Guide = 0;
        ++placed;
    }
}

}  // namespace

std::optional<Candidate> Generate(const GenParams& p, std::mt19937& rng) {
    std::vector<GroundBox> taken;
    std::vector<ChekuAttr> garages = PlaceGarages(p, rng, taken);
    std::vector<Placed> lot = PlaceLotBuses(p, rng, taken);
    LevelMap map = Assemble(p, lot, garages);
    RemoveDeadEnds(map, rng);
    KeepRaysClear(map);
    // KeepRaysClear may have changed the map, so dead ends are looked for a second time.
    RemoveDeadEnds(map, rng);
    const int asked = p.small + p.medium + p.large + p.ambulances;
    // In whole numbers, at least six tenths must be left: of 20 asked, 12 pass (120 against 120)
    // and 11 do not.
    if (static_cast<int>(map.Normal.size()) * 10 < asked * 6) return std::nullopt;  // lost too many
    // RemoveDeadEnds can drop garages, so they are counted here and not after PlaceGarages.
    if (static_cast<int>(map.Cheku.size()) < p.garages) return std::nullopt;
    int ambulances = 0;
    for (const BusAttr& b : map.Normal) ambulances += b.Type == BusType::Ambulance;
    if (ambulances < p.ambulances) return std::nullopt;
    ShareColours(map, p.colours, rng);

    Candidate c;
    // Called for the Round values it writes into the map, which the hidden marks, AddBarriers and
    // the bomb markers below read; the result itself is not used.
    ComputeRounds(map);
    // Buses of rounds 0 and 1 stay visible, as CheckSubLevel refuses a hidden bus of wave 1 and a
    // hidden ambulance.
    for (BusAttr& b : map.Normal)
        if (b.Round >= 2 && b.Type != BusType::Ambulance && Uniform(rng, 0.f, 1.f) < p.hiddenShare)
            b.IsHide = true;
    AddBarriers(map, p, rng);
    // A crowded lot may take fewer barriers than asked, but a barrier level keeps one at least.
    if (p.barriers > 0 && map.Barrier.empty()) return std::nullopt;
    // Numbers the first fitting lot buses 1, 2, 3 and so on in list order, skipping those free at
    // the start; too few of them drops the level.
    if (p.guideBombs > 0) {
        int n = 0;
        for (BusAttr& b : map.Normal)
            if (n < p.guideBombs && b.Round != 0 && b.Type != BusType::Ambulance) b.GuideBomb = ++n;
        if (n < p.guideBombs) return std::nullopt;
    }
    // Worked out again on the finished map, now with barriers and marks, so the candidate's rounds
    // and passengers belong to the map it carries.
    c.rounds = ComputeRounds(map);
    if (c.rounds.deadEnd) return std::nullopt;
    c.color = c.rounds.color;
    c.map = std::move(map);
    return c;
}

// Uses no random numbers: four buses side by side, carrying the markers 0 to 3 from left to right
// that CheckSubLevel demands of level 1. Nothing here tests for overlaps or dead ends, so after
// moving a bus the level has to go through that check.
Candidate TutorialLevelOne() {
    LevelMap map;
    map.LevelID = 1;
    map.LevelSubID = 1;
    const struct {
        float x;
        BusType type;
        ColorEnum color;
    } buses[] = {{-4.2f, BusType::Small, ColorEnum::Color_1},
                 {-1.6f, BusType::Medium, ColorEnum::Color_2},
                 {1.1f, BusType::Medium, ColorEnum::Color_3},
                 {4.0f, BusType::Large, ColorEnum::Color_4}};
    int marker = 0;
    for (const auto& b : buses) {
        BusAttr bus;
        bus.Pos = {b.x, 0.f, -1.5f};
        bus.RotationY = 90.f;  // up the lot, towards the spots
        bus.Type = b.type;
        bus.Color = b.color;
        bus.Guide = marker++;
        map.Normal.push_back(bus);
    }
    Candidate c;
    // Must come before the map is moved into the candidate, and after the colours are set.
    c.rounds = ComputeRounds(map);
    c.color = c.rounds.color;
    c.map = std::move(map);
    return c;
}

// Hidden, bomb and tutorial counts cover lot buses only, not those in garages or on the belt, nor
// markers on barriers. A map with three hidden buses and one garage gives "hidden 3, garage 1",
// and one with no mechanics gives "-".
std::string MechanicsOf(const LevelMap& map) {
    int hidden = 0, bombs = 0, guides = 0;
    for (const BusAttr& b : map.Normal) {
        hidden += b.IsHide;
        bombs += b.GuideBomb > 0;
        guides += b.Guide >= 0;
    }
    std::string out;
    auto add = [&](const std::string& s) { out += (out.empty() ? "" : ", ") + s; };
    if (guides) add(fmt::format("tutorial {}", guides));
    if (hidden) add(fmt::format("hidden {}", hidden));
    if (!map.Cheku.empty()) add(fmt::format("garage {}", map.Cheku.size()));
    if (!map.Conveyor.empty()) add(fmt::format("belt {}", map.Conveyor.size()));
    if (!map.Barrier.empty()) add(fmt::format("barrier {}", map.Barrier.size()));
    if (map.LevelType == LevelType::Ambulance)
        add(fmt::format("ambulance (BlockNum {})", map.BlockNum));
    if (bombs) add(fmt::format("tutorial bomb {}", bombs));
    return out.empty() ? "-" : out;
}

}  // namespace kerbside::designer
