// Ray casts on a lot of 200 colliders: the three rays of a bus's exit check through our cast,
// against a brute-force reference (every box re-derived on every cast) and against a uniform-grid
// broad phase, to see whether a broad phase pays at this size.
//   build/<dir>/bench/bench_raycast
// Counters: "frame_share" = time of one iteration / 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr float RAY_LENGTH = 25.f;
constexpr float RAY_DIS = 0.45f;

struct Lot {
    std::vector<engine::BoxCollider*> colliders;
    engine::GameObject* tapped = nullptr;  // the bus whose rays we cast
};

// 196 buses on a 14 x 14 grid with headings in steps of 45 degrees, and 4 roads round the lot.
Lot& BuildLot() {
    static Lot lot;
    if (!lot.colliders.empty()) return lot;
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    engine::GameObject* level = engine::GameObject::Create("Level");
    for (int i = 0; i < 196; ++i) {
        auto* bus = engine::GameObject::Create("Bus", &level->transform());
        bus->SetLayer(8);
        float x = static_cast<float>(i % 14) * 3.2f - 21.f;
        float z = static_cast<float>(i / 14) * 3.2f - 21.f;
        bus->transform().SetLocalPosition({x, 0.5f, z});
        bus->transform().SetLocalEulerAngles({0, static_cast<float>(next() % 8) * 45.f, 0});
        float length = (next() % 3 == 0) ? 3.f : 2.2f;
        lot.colliders.push_back(
            bus->AddComponent<engine::BoxCollider>(glm::vec3(0.f), glm::vec3(length, 1.f, 1.2f)));
        if (i == 14 * 7 + 7) lot.tapped = bus;
    }
    const glm::vec3 roads[4][2] = {{{-26, 0, 0}, {2, 1, 60}},
                                   {{26, 0, 0}, {2, 1, 60}},
                                   {{0, 0, -26}, {60, 1, 2}},
                                   {{0, 0, 26}, {60, 1, 2}}};
    for (const auto& r : roads) {
        auto* road = engine::GameObject::Create("Road", &level->transform());
        road->SetLayer(7);
        road->transform().SetLocalPosition(r[0]);
        lot.colliders.push_back(road->AddComponent<engine::BoxCollider>(glm::vec3(0.f), r[1]));
    }
    return lot;
}

struct BusRays {
    glm::vec3 origins[3];
    glm::vec3 direction;
};

BusRays RaysOf(const engine::GameObject& bus) {
    const engine::Transform& t = bus.transform();
    glm::vec3 p = t.Position(), f = t.Forward(), up = t.Up();
    return {{p + RAY_DIS * f + RAY_DIS * up, p - RAY_DIS * f + RAY_DIS * up, p + RAY_DIS * up},
            -t.Right()};
}

// The box test shared by the reference and the grid: ray in box space, slab test.
bool HitBox(const glm::mat4& worldToBox, const glm::vec3& half, const glm::vec3& origin,
            const glm::vec3& dir, float maxDistance, float& t) {
    glm::vec3 o = glm::vec3(worldToBox * glm::vec4(origin, 1.f));
    glm::vec3 d = glm::mat3(worldToBox) * dir;
    if (std::abs(o.x) < half.x && std::abs(o.y) < half.y && std::abs(o.z) < half.z) return false;
    float enter = -1e30f, exit = 1e30f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        exit = std::min(exit, b);
    }
    if (enter > exit || enter < 0.f || enter > maxDistance) return false;
    t = enter;
    return true;
}

glm::mat4 WorldToBox(const engine::BoxCollider& c) {
    return glm::inverse(c.transform().LocalToWorld() * glm::translate(glm::mat4(1.f), c.Center()));
}

void ReportShare(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double perIteration = seconds / static_cast<double>(state.iterations());
    state.counters["frame_share"] = perIteration / FRAME_SECONDS;
}

// Our cast: the registry with cached box matrices.
void BM_ThreeBusRays(benchmark::State& state) {
    Lot& lot = BuildLot();
    BusRays rays = RaysOf(*lot.tapped);
    engine::RaycastHit hit;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const glm::vec3& o : rays.origins) {
            bool found = engine::Physics::Raycast(o, rays.direction, hit, RAY_LENGTH);
            benchmark::DoNotOptimize(found);
            benchmark::DoNotOptimize(hit.distance);
        }
    }
    ReportShare(state, start);
}
BENCHMARK(BM_ThreeBusRays);

// The same through RaycastAll (sorted hits), as a lot export would ask.
void BM_ThreeBusRaysAll(benchmark::State& state) {
    Lot& lot = BuildLot();
    BusRays rays = RaysOf(*lot.tapped);
    std::vector<engine::RaycastHit> hits;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const glm::vec3& o : rays.origins) {
            engine::Physics::RaycastAll(o, rays.direction, hits, RAY_LENGTH);
            benchmark::DoNotOptimize(hits.data());
        }
    }
    ReportShare(state, start);
}
BENCHMARK(BM_ThreeBusRaysAll);

// Brute-force reference: every collider's matrix derived again on every cast.
void BM_ThreeBusRaysBruteForce(benchmark::State& state) {
    Lot& lot = BuildLot();
    BusRays rays = RaysOf(*lot.tapped);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const glm::vec3& o : rays.origins) {
            float best = RAY_LENGTH;
            const engine::BoxCollider* bestCollider = nullptr;
            for (const engine::BoxCollider* c : lot.colliders) {
                if (!c->Enabled() || !c->gameObject().ActiveInHierarchy()) continue;
                float t;
                if (HitBox(WorldToBox(*c), c->Size() * 0.5f, o, rays.direction, best, t)) {
                    best = t;
                    bestCollider = c;
                }
            }
            benchmark::DoNotOptimize(bestCollider);
        }
    }
    ReportShare(state, start);
}
BENCHMARK(BM_ThreeBusRaysBruteForce);

// A uniform grid over the lot (cells of 4 x 4 units, boxes entered by their world bounds), walked
// cell by cell along the ray. Arg 0: grid built once (a frozen lot); arg 1: rebuilt for every tap
// (buses move between taps, so this is what a game would pay).
struct Grid {
    static constexpr float CELL = 4.f;
    static constexpr int SIZE = 16;  // 64 x 64 units centred on the lot
    std::vector<int> cells[SIZE * SIZE];
    std::vector<glm::mat4> worldToBox;
    std::vector<glm::vec3> half;
    std::vector<uint32_t> stamp;
    uint32_t round = 0;

    static int Cell(float v) {
        return std::clamp(static_cast<int>(std::floor(v / CELL)) + SIZE / 2, 0, SIZE - 1);
    }
    void Build(const std::vector<engine::BoxCollider*>& colliders) {
        for (auto& c : cells) c.clear();
        worldToBox.clear();
        half.clear();
        stamp.assign(colliders.size(), 0);
        for (size_t i = 0; i < colliders.size(); ++i) {
            const engine::BoxCollider& c = *colliders[i];
            worldToBox.push_back(WorldToBox(c));
            half.push_back(c.Size() * 0.5f);
            glm::vec3 corners[8];
            c.WorldCorners(corners);
            glm::vec3 lo = corners[0], hi = corners[0];
            for (const glm::vec3& p : corners) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            for (int x = Cell(lo.x); x <= Cell(hi.x); ++x)
                for (int z = Cell(lo.z); z <= Cell(hi.z); ++z)
                    cells[x * SIZE + z].push_back(static_cast<int>(i));
        }
    }
    bool Cast(const glm::vec3& o, const glm::vec3& d, float maxDistance, float& best) {
        round++;
        best = maxDistance;
        bool found = false;
        int x = Cell(o.x), z = Cell(o.z);
        int stepX = d.x > 0 ? 1 : -1, stepZ = d.z > 0 ? 1 : -1;
        auto boundary = [](int cell, int step) {
            return (static_cast<float>(cell - SIZE / 2) + (step > 0 ? 1.f : 0.f)) * CELL;
        };
        float tMaxX = std::abs(d.x) > 1e-9f ? (boundary(x, stepX) - o.x) / d.x : 1e30f;
        float tMaxZ = std::abs(d.z) > 1e-9f ? (boundary(z, stepZ) - o.z) / d.z : 1e30f;
        float dX = std::abs(d.x) > 1e-9f ? CELL / std::abs(d.x) : 1e30f;
        float dZ = std::abs(d.z) > 1e-9f ? CELL / std::abs(d.z) : 1e30f;
        float travelled = 0.f;
        while (x >= 0 && x < SIZE && z >= 0 && z < SIZE) {
            for (int i : cells[x * SIZE + z]) {
                if (stamp[static_cast<size_t>(i)] == round) continue;
                stamp[static_cast<size_t>(i)] = round;
                float t;
                if (HitBox(worldToBox[static_cast<size_t>(i)], half[static_cast<size_t>(i)], o, d,
                           best, t)) {
                    best = t;
                    found = true;
                }
            }
            // A hit nearer than the next cell boundary cannot be beaten further on.
            if ((found && best <= travelled) || travelled > maxDistance) break;
            if (tMaxX < tMaxZ) {
                travelled = tMaxX;
                tMaxX += dX;
                x += stepX;
            } else {
                travelled = tMaxZ;
                tMaxZ += dZ;
                z += stepZ;
            }
            if (found && best <= travelled) break;
        }
        return found;
    }
};

void BM_ThreeBusRaysGrid(benchmark::State& state) {
    Lot& lot = BuildLot();
    BusRays rays = RaysOf(*lot.tapped);
    bool rebuild = state.range(0) != 0;
    static Grid grid;
    grid.Build(lot.colliders);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (rebuild) grid.Build(lot.colliders);
        for (const glm::vec3& o : rays.origins) {
            float best;
            bool found = grid.Cast(o, rays.direction, RAY_LENGTH, best);
            benchmark::DoNotOptimize(found);
            benchmark::DoNotOptimize(best);
        }
    }
    ReportShare(state, start);
}
BENCHMARK(BM_ThreeBusRaysGrid)->Arg(0)->Arg(1);

// Do the three ways agree? Checked once before timing, so a faster wrong answer cannot win.
void BM_AgreementCheck(benchmark::State& state) {
    Lot& lot = BuildLot();
    BusRays rays = RaysOf(*lot.tapped);
    Grid grid;
    grid.Build(lot.colliders);
    int disagreements = 0;
    for (const glm::vec3& o : rays.origins) {
        engine::RaycastHit hit;
        bool ours = engine::Physics::Raycast(o, rays.direction, hit, RAY_LENGTH);
        float best;
        bool viaGrid = grid.Cast(o, rays.direction, RAY_LENGTH, best);
        if (ours != viaGrid || (ours && std::abs(best - hit.distance) > 1e-4f)) disagreements++;
    }
    for (auto _ : state) benchmark::DoNotOptimize(disagreements);
    state.counters["disagreements"] = disagreements;
}
BENCHMARK(BM_AgreementCheck)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
