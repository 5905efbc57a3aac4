#include "tools/citygen/city_effects.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace citygen {

using json = nlohmann::ordered_json;

namespace {
using Rgba = std::array<float, 4>;

// One particle effect as the engine's "ParticleSystem" block reads it. Bursts only, unless a rate
// is given (then it emits steadily, round and round).
struct Particles {
    float duration = 1.f;
    std::vector<std::pair<float, int>> bursts;  // (time, count)
    float rate = 0.f;
    std::pair<float, float> lifetime, speed, size;
    float endSize = 1.f;
    float radius = 0.f;
    float cone = 180.f;
    float gravity = 0.f;
    Rgba from{1.f, 1.f, 1.f, 1.f}, to{1.f, 1.f, 1.f, 0.f};
    bool additive = true;
    int max = 40;
    int seed = 1;
};

// Numbers as written in a template: three decimals, no float noise.
double Num(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

json Range(const std::pair<float, float>& r) {
    return json::array({Num(r.first), Num(r.second)});
}

json Color(const Rgba& c) {
    return json::array({Num(c[0]), Num(c[1]), Num(c[2]), Num(c[3])});
}

json Effect(const Particles& s) {
    json e = {{"type", "ParticleSystem"}, {"duration", Num(s.duration)}};
    if (s.rate > 0.f) {
        e["loop"] = true;
        e["playOnAwake"] = true;
    } else {
        e["loop"] = false;
    }
    e["rate"] = Num(s.rate);
    if (!s.bursts.empty()) {
        json list = json::array();
        for (const auto& [time, count] : s.bursts)
            list.push_back({{"time", Num(time)}, {"count", count}});
        e["bursts"] = std::move(list);
    }
    e["lifetime"] = Range(s.lifetime);
    e["speed"] = Range(s.speed);
    e["size"] = Range(s.size);
    if (s.endSize != 1.f) e["endSizeScale"] = Num(s.endSize);
    if (s.radius > 0.f) e["radius"] = Num(s.radius);
    e["cone"] = Num(s.cone);
    if (s.gravity != 0.f) e["gravity"] = Num(s.gravity);
    e["startColor"] = Color(s.from);
    e["endColor"] = Color(s.to);
    if (s.additive) e["additive"] = true;
    e["maxParticles"] = s.max;
    if (s.seed != 1) e["seed"] = s.seed;
    return e;
}

Rgba Faded(const Rgba& c) {
    return {c[0], c[1], c[2], 0.f};
}

json Child(const std::string& name, const glm::vec3& at, json effect) {
    return {{"name", name},
            {"position", json::array({Num(at.x), Num(at.y), Num(at.z)})},
            {"components", json::array({std::move(effect)})}};
}

// A shell of the fireworks, drawn over the sky as it is, not added to it, so a bright day does
// not wash it white.
json Shell(float start, const Rgba& color, int seed) {
    return Effect({.duration = start + 1.8f,
                   .bursts = {{start, 80}},
                   .lifetime = {1.0f, 1.7f},
                   .speed = {4.0f, 6.8f},
                   .size = {0.45f, 0.8f},
                   .endSize = 0.3f,
                   .gravity = 0.3f,
                   .from = color,
                   .to = Faded(color),
                   .additive = false,
                   .max = 90,
                   .seed = seed});
}

// The sparks of gold: where a hammer lands, round a dancer who joins, round the landmark's foot.
Particles Sparks(float duration, int count, float lifetime, float speed, float size) {
    return {.duration = duration,
            .bursts = {{0.f, count}},
            .lifetime = {lifetime * 0.5f, lifetime},
            .speed = {speed * 0.4f, speed},
            .size = {size * 0.5f, size},
            .endSize = 0.2f,
            .from = {1.f, 0.95f, 0.6f, 1.f},
            .to = {1.f, 0.75f, 0.25f, 0.f},
            .max = count + 4};
}
}  // namespace

json Fireworks(const std::string& name, const glm::vec3& at, int palette) {
    const Rgba colors[2][3] = {
        {Rgba{0.95f, 0.2f, 0.25f, 1.f}, Rgba{1.f, 0.78f, 0.1f, 1.f}, Rgba{0.2f, 0.5f, 0.95f, 1.f}},
        {Rgba{0.6f, 0.25f, 0.9f, 1.f}, Rgba{0.15f, 0.8f, 0.35f, 1.f}, Rgba{1.f, 0.4f, 0.7f, 1.f}}};
    const Rgba* c = colors[palette % 2];
    json node = Child(name, at, Shell(0.f, c[0], 11 + palette));
    node["children"] =
        json::array({Child("burst_2", {2.4f, 1.6f, 0.5f}, Shell(0.45f, c[1], 23 + palette)),
                     Child("burst_3", {-2.2f, 2.4f, 0.3f}, Shell(0.9f, c[2], 37 + palette))});
    return node;
}

json GlowEffect(float radius) {
    Particles s = Sparks(0.6f, 46, 1.1f, 4.5f, 0.36f);
    s.radius = radius;
    s.cone = 20.f;
    return Effect(s);
}

json ShineEffect() {
    Particles s = Sparks(0.6f, 26, 0.8f, 1.6f, 0.24f);
    s.radius = 0.6f;
    s.endSize = 1.f;
    return Effect(s);
}

json TrailEffect() {
    Particles s = Sparks(1.f, 0, 0.5f, 0.5f, 0.4f);
    s.bursts.clear();
    s.rate = 45.f;
    s.radius = 0.25f;
    s.from[3] = 0.9f;
    return Effect(s);
}

json LandingEffect() {
    return Effect(Sparks(0.45f, 28, 0.5f, 3.5f, 0.42f));
}

json PuffEffect() {
    return Effect({.duration = 0.6f,
                   .bursts = {{0.f, 40}},
                   .lifetime = {0.3f, 0.7f},
                   .speed = {2.5f, 5.5f},
                   .size = {0.5f, 0.9f},
                   .endSize = 1.6f,
                   .radius = 0.6f,
                   .from = {1.f, 0.97f, 0.85f, 0.95f},
                   .to = {1.f, 0.8f, 0.6f, 0.f},
                   .additive = false,
                   .max = 48});
}

json CoinEffect() {
    return Effect({.duration = 1.2f,
                   .bursts = {{0.f, 36}, {0.15f, 24}},
                   .lifetime = {0.9f, 1.4f},
                   .speed = {4.0f, 7.0f},
                   .size = {0.2f, 0.34f},
                   .cone = 40.f,
                   .gravity = 1.f,
                   .from = {1.f, 0.82f, 0.25f, 1.f},
                   .to = {1.f, 0.7f, 0.15f, 0.2f},
                   .max = 70});
}

json SmashController() {
    // The lift and fall: a hop of the grip's turn (fastest as it comes down); the state's second
    // clip only carries the events, over the time the pieces take to fly and settle. The head
    // meets the pig's back a little before it reaches the ground.
    json swing = {{"kind", "custom"},
                  {"length", 0.8},
                  {"loop", false},
                  {"channels", json::array({{{"node", "Pivot"},
                                             {"property", "rotation"},
                                             {"wave", "hop"},
                                             {"amplitude", json::array({0, 0, -100})}}})}};
    json events = {{"kind", "custom"},
                   {"length", 2.2},
                   {"loop", false},
                   {"channels", json::array()},
                   {"events", json::array({{{"time", 0.7 / 2.2}, {"name", "Start"}},
                                           {{"time", 1.0}, {"name", "End"}}})}};
    json states = json::array({{{"name", "Idle"}, {"clips", json::array()}},
                               {{"name", "Smash"}, {"clips", json::array({swing, events})}}});
    return {{"type", "Animator"}, {"controller", {{"states", states}, {"default", "Idle"}}}};
}

}  // namespace citygen
