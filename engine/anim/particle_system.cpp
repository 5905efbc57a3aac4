/*
 * Emits, ages and moves the particles of one effect, and tells its owner when it has finished.
 * Play and Stop mostly switch flags; the work happens in Simulate, which ages the live particles,
 * drops expired ones, emits new ones for the elapsed time and then tests whether the effect and
 * those below it are done. The stop callback therefore comes from Simulate, not from Stop. Random
 * values come from one generator that is seeded again when a stopped effect starts, so the same
 * seed and the same steps give the same particles.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/game_object.h"

namespace engine {

void ParticleSystem::Awake() {
    // Xorshift never leaves the state 0, so a zero seed is replaced by 1.
    rng = settings.seed ? settings.seed : 1u;
    if (settings.playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    // An effect that is already playing keeps its clock, debt and random state; a second Play only
    // runs the play callback again and re-arms the stop report.
    if (!playing) {
        playing = true;
        time = 0.f;
        emitDebt = 0.f;
        justPlayed = true;
        rng = settings.seed ? settings.seed : 1u;
    }
    awaitingStop = true;
    if (playCallback) {
        // Calls a copy, because the callback may set a new play callback and so replace the
        // function while it runs.
        std::function<void()> call = playCallback;
        call();
    }
    if (!withChildren) return;
    std::vector<ParticleSystem*> below;
    gameObject().GetComponentsInChildren<ParticleSystem>(below, true);
    for (ParticleSystem* p : below)
        if (p != this) p->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    // awaitingStop stays set, so the stop callback still comes from a later Simulate, even when
    // the particles are cleared here.
    playing = false;
    if (clear) particles.clear();
    if (!withChildren) return;
    std::vector<ParticleSystem*> below;
    gameObject().GetComponentsInChildren<ParticleSystem>(below, true);
    for (ParticleSystem* p : below)
        if (p != this) p->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    particles.clear();
    if (!withChildren) return;
    std::vector<ParticleSystem*> below;
    gameObject().GetComponentsInChildren<ParticleSystem>(below, true);
    for (ParticleSystem* p : below)
        if (p != this) p->particles.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing || !particles.empty()) return true;
    if (!withChildren) return false;
    // Asked every frame while a stopped effect waits for its children's last particles: the
    // list's buffer is kept (nothing here calls back into an effect).
    static std::vector<ParticleSystem*> below;
    below.clear();
    gameObject().GetComponentsInChildren<ParticleSystem>(below, true);
    for (ParticleSystem* p : below)
        if (p != this && (p->playing || !p->particles.empty())) return true;
    return false;
}

float ParticleSystem::Random01() {
    // xorshift32: deterministic per effect, so runs and screenshots repeat.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1; all 32 bits could round up
    // to 1.
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    const Settings& s = settings;
    Transform& t = transform();
    glm::vec3 origin = t.Position();
    glm::vec3 up = t.Up();
    glm::vec3 right = t.Right();
    glm::vec3 forward = t.Forward();
    // At 180 degrees the cosine is -1, so the cosine of the tilt is drawn evenly from -1 to 1 and
    // directions cover the whole sphere without crowding at the pole.
    float cone = glm::radians(std::clamp(s.coneAngle, 0.f, 180.f));
    for (int i = 0; i < count; ++i) {
        // Particles over the limit are dropped for good: Simulate has already taken them off
        // emitDebt.
        if (static_cast<int>(particles.size()) >= std::max(0, s.maxParticles)) return;
        Particle p;
        // A direction within the cone around up: tilt by up to `cone`, any way round.
        float tilt = std::acos(1.f - Random01() * (1.f - std::cos(cone)));
        float turn = Random01() * 2.f * std::numbers::pi_v<float>;
        glm::vec3 dir = up * std::cos(tilt) +
                        (right * std::cos(turn) + forward * std::sin(turn)) * std::sin(tilt);
        // The start offset lies along the flight direction, so a narrow cone also narrows where
        // particles appear.
        p.position = origin + dir * (s.shapeRadius * Random01());
        p.velocity = dir * (s.speedMin + (s.speedMax - s.speedMin) * Random01());
        p.startSize = p.size = s.sizeMin + (s.sizeMax - s.sizeMin) * Random01();
        // The lower bound keeps the division by lifetime in Simulate valid.
        p.lifetime = std::max(1e-3f, s.lifetimeMin + (s.lifetimeMax - s.lifetimeMin) * Random01());
        p.color = s.startColor;
        particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float seconds, std::vector<std::function<void()>>* stopped) {
    // A negative, infinite or NaN step counts as 0, which can still fire bursts due at time 0 or
    // report a stop.
    float dt = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
    const Settings& s = settings;
    // Age and move what is alive.
    glm::vec3 gravity(0.f, -9.81f * s.gravityModifier, 0.f);
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float f = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        // With startSize 0.4 and endSizeScale 0.5, a particle halfway through its life has size
        // 0.3.
        p.size = p.startSize * (1.f + (s.endSizeScale - 1.f) * f);
        p.color = s.startColor + (s.endColor - s.startColor) * f;
    }
    // Expired particles go before emission, so they free room under maxParticles.
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.age >= p.lifetime; }),
                    particles.end());
    // Emit for the time that passed.
    if (playing) {
        float duration = std::max(s.duration, 1e-3f);
        float before = time;
        time += dt;
        // Without looping, emission ends at the duration: with duration 1, a step from 0.9 to 1.2
        // emits for 0.1 s only.
        float end = s.loop ? time : std::min(time, duration);
        float span = std::max(0.f, end - before);
        emitDebt += span * std::max(0.f, s.emissionRate);
        // The fraction is carried over: a debt of 2.5 emits 2 and leaves 0.5, so low rates still
        // emit at short steps.
        int whole = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(whole);
        Emit(whole);
        bool first = justPlayed;
        justPlayed = false;
        int c0 = static_cast<int>(std::floor(before / duration));
        int c1 = s.loop ? static_cast<int>(std::floor(time / duration)) : 0;
        // One step may span several loops: from 0.9 to 2.1 with duration 1, cycles 0, 1 and 2 are
        // checked. The limit of 100 bounds the work when a long step meets a tiny duration.
        for (int c = c0; c <= c1 && c - c0 < 100; ++c) {
            for (const ParticleBurst& b : s.bursts) {
                if (b.time > duration) continue;
                float at = static_cast<float>(c) * duration + b.time;
                // The interval excludes its start and includes its end, so a burst on a step
                // boundary fires once. A burst at 0 would never be after the start, hence the
                // extra test on the first step.
                if ((at > before || (first && at <= 0.f)) && at <= time) Emit(b.count);
            }
        }
        if (!s.loop && time >= duration) playing = false;
    }
    if (awaitingStop && !IsAlive(true)) {
        // Cleared before the callback runs, so a callback that plays the effect again arms a new
        // report.
        awaitingStop = false;
        if (stopCallback) {
            if (stopped)
                stopped->push_back(stopCallback);
            else {
                std::function<void()> call = stopCallback;
                call();
            }
        }
    }
}

}  // namespace engine
