/*
 * Finds the scene's animators and particle effects once a frame and steps them, and turns template
 * JSON blocks into those components. The step moves all animators first, then the effects, and
 * runs the effects' stop callbacks last. The template half registers one builder per block type.
 * Each builder reads fields over built-in defaults and clamps some numbers, so a sparse block
 * still gives a working component.
 */
#include "engine/anim/anim_system.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/frame_clock.h"
#include "engine/scene/game_object.h"
#include "engine/scene/json_fields.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_template.h"

namespace engine {
namespace {

// Accepts 2 (lo and hi both 2) or a pair in either order: [3, 1] gives lo 1 and hi 3. A missing
// key or an unreadable value leaves lo and hi as the caller set them, which here means the default
// settings.
void ReadRange(const nlohmann::json& b, const char* key, float& lo, float& hi) {
    auto it = b.find(key);
    if (it == b.end()) return;
    float v[2];
    if (JsonToFloat(*it, v[0])) {
        lo = hi = v[0];
    } else if (JsonFloats(*it, v, 2)) {
        lo = std::min(v[0], v[1]);
        hi = std::max(v[0], v[1]);
    } else {
        LogBadJsonField(key, "should be a number or two numbers within ±1e6");
    }
}

}  // namespace

void UpdateAnimation(const FrameClock& clock) {
    UpdateAnimation(clock.DeltaTime(), clock.UnscaledDeltaTime());
}

void UpdateAnimation(float scaled, float unscaled) {
    Scene& scene = Scene::Get();
    // Kept between frames so a frame allocates nothing once they have their size.
    static std::vector<Animator*> animators;
    static std::vector<ParticleSystem*> effects;
    scene.FindComponents(animators);
    for (Animator* a : animators)
        if (a->IsActiveAndEnabled()) a->Advance(a->unscaledTime ? unscaled : scaled);
    // Callbacks are collected while the effects move and called after the loop, because a callback
    // may create or destroy objects while the loop still walks raw pointers.
    std::vector<std::function<void()>> stopped;
    scene.FindComponents(effects);
    for (ParticleSystem* p : effects)
        if (p->Enabled() && !p->gameObject().PendingDestroy())
            p->Simulate(p->settings.unscaledTime ? unscaled : scaled, &stopped);
    for (auto& call : stopped) call();
}

void RegisterAnimComponents() {
    ComponentFactories::Register("Animator", [](GameObject& object, const nlohmann::json& b) {
        std::string where = "Animator on " + object.Name();
        auto it = b.find("controller");
        // Without a "controller" field an empty object is parsed. That gives a controller with no
        // states, and such an animator stands still without an error in the log.
        auto controller =
            AnimatorController::FromJson(it != b.end() ? *it : nlohmann::json::object(), where);
        Animator* a = object.AddComponent<Animator>(std::move(controller));
        a->speed = JsonFloat(b, "speed", 1.f);
        a->unscaledTime = JsonBool(b, "unscaled", false);
    });
    ComponentFactories::Register("ParticleSystem", [](GameObject& object, const nlohmann::json& b) {
        ParticleSystem::Settings s;
        s.duration = std::max(1e-3f, JsonFloat(b, "duration", s.duration));
        s.loop = JsonBool(b, "loop", s.loop);
        s.playOnAwake = JsonBool(b, "playOnAwake", s.playOnAwake);
        s.unscaledTime = JsonBool(b, "unscaled", s.unscaledTime);
        ReadRange(b, "lifetime", s.lifetimeMin, s.lifetimeMax);
        ReadRange(b, "speed", s.speedMin, s.speedMax);
        ReadRange(b, "size", s.sizeMin, s.sizeMax);
        s.endSizeScale = JsonFloat(b, "endSizeScale", s.endSizeScale);
        s.startColor = JsonColor(b, "startColor", s.startColor);
        s.endColor = JsonColor(b, "endColor", s.endColor);
        s.emissionRate = std::max(0.f, JsonFloat(b, "rate", s.emissionRate));
        // Entries that are not objects are skipped. {"time": -1} becomes a burst at time 0 with
        // the default count of 10.
        if (auto it = b.find("bursts"); it != b.end() && it->is_array())
            for (const auto& burst : *it)
                if (burst.is_object())
                    s.bursts.push_back({std::max(0.f, JsonFloat(burst, "time", 0.f)),
                                        std::max(0, JsonInt(burst, "count", 10))});
        s.shapeRadius = std::max(0.f, JsonFloat(b, "radius", s.shapeRadius));
        s.coneAngle = JsonFloat(b, "cone", s.coneAngle);
        s.gravityModifier = JsonFloat(b, "gravity", s.gravityModifier);
        s.maxParticles = std::clamp(JsonInt(b, "maxParticles", s.maxParticles), 0, 10000);
        // Zero and negative seeds become 1, so the cast to unsigned cannot wrap.
        s.seed = static_cast<uint32_t>(std::max(1, JsonInt(b, "seed", 1)));
        s.texture = JsonString(b, "texture", s.texture);
        s.additive = JsonBool(b, "additive", s.additive);
        // Settings go in before Awake so play-on-awake sees them: build, then attach.
        auto* p = object.AddComponent<ParticleSystem>();
        // Read before the settings are replaced, so an effect that began playing when it was
        // attached is not started a second time.
        bool wasPlaying = p->IsPlaying();
        p->settings = s;
        if (s.playOnAwake && !wasPlaying) p->Play(false);
    });
}

}  // namespace engine
