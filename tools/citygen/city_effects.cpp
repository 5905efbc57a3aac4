#include "tools/citygen/city_effects.h"

namespace citygen {

using json = nlohmann::ordered_json;

namespace {
json Color(float r, float g, float b, float a) {
    return json::array({r, g, b, a});
}

// A burst-only effect (no steady emission): `count` particles at each time given.
json Burst(float duration, std::initializer_list<std::pair<float, int>> bursts) {
    json list = json::array();
    for (const auto& [time, count] : bursts) list.push_back({{"time", time}, {"count", count}});
    return {{"type", "ParticleSystem"},
            {"duration", duration},
            {"loop", false},
            {"rate", 0},
            {"bursts", list}};
}

json Child(const std::string& name, const glm::vec3& at, json effect) {
    return {{"name", name},
            {"position", json::array({at.x, at.y, at.z})},
            {"components", json::array({std::move(effect)})}};
}

json Shell(float start, const json& from, const json& to, int seed) {
    // Drawn over the sky as they are, not added to it, so a bright day does not wash them white.
    json e = Burst(start + 1.8f, {{start, 80}});
    e["lifetime"] = {1.0, 1.7};
    e["speed"] = {4.0, 6.8};
    e["size"] = {0.45, 0.8};
    e["endSizeScale"] = 0.3;
    e["cone"] = 180;
    e["gravity"] = 0.3;
    e["startColor"] = from;
    e["endColor"] = to;
    e["maxParticles"] = 90;
    e["seed"] = seed;
    return e;
}
}  // namespace

json Fireworks(const std::string& name, const glm::vec3& at, int palette) {
    const json colors[2][3] = {
        {Color(1.f, 0.35f, 0.3f, 1.f), Color(1.f, 0.85f, 0.3f, 1.f), Color(0.45f, 0.8f, 1.f, 1.f)},
        {Color(0.7f, 0.45f, 1.f, 1.f), Color(0.4f, 1.f, 0.55f, 1.f),
         Color(1.f, 0.55f, 0.85f, 1.f)}};
    auto fade = [](const json& c) { return Color(c[0], c[1], c[2], 0.f); };
    const json* c = colors[palette % 2];
    json node = Child(name, at, Shell(0.f, c[0], fade(c[0]), 11 + palette));
    node["children"] = json::array(
        {Child("burst_2", {2.4f, 1.6f, 0.5f}, Shell(0.45f, c[1], fade(c[1]), 23 + palette)),
         Child("burst_3", {-2.2f, 2.4f, 0.3f}, Shell(0.9f, c[2], fade(c[2]), 37 + palette))});
    return node;
}

json GlowEffect(float radius) {
    json e = Burst(0.6f, {{0.f, 46}});
    e["lifetime"] = {0.6, 1.1};
    e["speed"] = {2.0, 4.5};
    e["size"] = {0.18, 0.36};
    e["endSizeScale"] = 0.2;
    e["radius"] = radius;
    e["cone"] = 20;
    e["startColor"] = Color(1.f, 0.9f, 0.45f, 1.f);
    e["endColor"] = Color(1.f, 0.7f, 0.2f, 0.f);
    e["additive"] = true;
    e["maxParticles"] = 60;
    return e;
}

json ShineEffect() {
    json e = Burst(0.6f, {{0.f, 26}});
    e["lifetime"] = {0.35, 0.8};
    e["speed"] = {0.6, 1.6};
    e["size"] = {0.12, 0.24};
    e["radius"] = 0.6;
    e["cone"] = 180;
    e["startColor"] = Color(1.f, 0.97f, 0.7f, 1.f);
    e["endColor"] = Color(1.f, 0.8f, 0.3f, 0.f);
    e["additive"] = true;
    e["maxParticles"] = 30;
    return e;
}

json TrailEffect() {
    return {{"type", "ParticleSystem"},
            {"duration", 1},
            {"loop", true},
            {"playOnAwake", true},
            {"rate", 45},
            {"lifetime", {0.25, 0.5}},
            {"speed", {0.1, 0.5}},
            {"size", {0.22, 0.4}},
            {"endSizeScale", 0.2},
            {"radius", 0.25},
            {"cone", 180},
            {"startColor", Color(1.f, 0.92f, 0.5f, 0.9f)},
            {"endColor", Color(1.f, 0.7f, 0.2f, 0.f)},
            {"additive", true},
            {"maxParticles", 40}};
}

json LandingEffect() {
    json e = Burst(0.45f, {{0.f, 28}});
    e["lifetime"] = {0.25, 0.5};
    e["speed"] = {1.5, 3.5};
    e["size"] = {0.2, 0.42};
    e["endSizeScale"] = 0.2;
    e["cone"] = 180;
    e["startColor"] = Color(1.f, 0.95f, 0.6f, 1.f);
    e["endColor"] = Color(1.f, 0.75f, 0.25f, 0.f);
    e["additive"] = true;
    e["maxParticles"] = 32;
    return e;
}

json PuffEffect() {
    json e = Burst(0.6f, {{0.f, 40}});
    e["lifetime"] = {0.3, 0.7};
    e["speed"] = {2.5, 5.5};
    e["size"] = {0.5, 0.9};
    e["endSizeScale"] = 1.6;
    e["radius"] = 0.6;
    e["cone"] = 180;
    e["startColor"] = Color(1.f, 0.97f, 0.85f, 0.95f);
    e["endColor"] = Color(1.f, 0.8f, 0.6f, 0.f);
    e["maxParticles"] = 48;
    return e;
}

json CoinEffect() {
    json e = Burst(1.2f, {{0.f, 36}, {0.15f, 24}});
    e["lifetime"] = {0.9, 1.4};
    e["speed"] = {4.0, 7.0};
    e["size"] = {0.2, 0.34};
    e["cone"] = 40;
    e["gravity"] = 1.0;
    e["startColor"] = Color(1.f, 0.82f, 0.25f, 1.f);
    e["endColor"] = Color(1.f, 0.7f, 0.15f, 0.2f);
    e["additive"] = true;
    e["maxParticles"] = 70;
    return e;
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
