#pragma once
// Particle effects: billboard particles (position, size, colour, life) that the renderer draws
// as camera-facing quads. Particles live in world space: an effect that moves leaves its older
// particles behind.
//
// Play starts the effect (and, by default, the effects on nodes below it); a non-looping effect
// emits for `duration` and then lets its particles die. The stop callback runs once the effect
// and the effects below it have finished: nothing emitting, no particle alive. That moment comes
// on the effect's own clock even while its object is hidden, so a chain that waits for an
// effect to end (a full bus leaves when its glow has faded) never stalls.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    glm::vec4 color{1.f};
    float size = 1.f;
    float startSize = 1.f;
    float age = 0.f;
    float lifetime = 1.f;
};

struct ParticleBurst {
    float time = 0.f;  // seconds after the start
    int count = 10;
};

class ParticleSystem : public Component {
public:
    struct Settings {
        float duration = 1.f;
        bool loop = false;
        bool playOnAwake = false;
        bool unscaledTime = false;
        float lifetimeMin = 0.6f, lifetimeMax = 1.f;
        float speedMin = 1.f, speedMax = 2.f;
        float sizeMin = 0.2f, sizeMax = 0.4f;
        float endSizeScale = 1.f;  // size at the end of life, as a share of the start
        glm::vec4 startColor{1.f};
        glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};  // colour at the end of life (fade out)
        float emissionRate = 10.f;               // particles per second while emitting
        std::vector<ParticleBurst> bursts;
        float shapeRadius = 0.f;      // particles start within this sphere
        float coneAngle = 25.f;       // degrees around the object's up axis; 180: all round
        float gravityModifier = 0.f;  // share of world gravity
        int maxParticles = 200;
        uint32_t seed = 1;
        std::string texture = "Particle/soft";  // what the renderer draws each particle with
        bool additive = false;
    } settings;

    void Play(bool withChildren = true);
    // Stops emitting; with `clear` the live particles vanish too.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return playing; }  // within its emission time
    bool IsEmitting() const { return playing; }
    // Playing, or particles still alive (here or, with children, below).
    bool IsAlive(bool withChildren = true) const;
    float Time() const { return time; }

    // Runs once each time the effect finishes after a Play.
    void SetStopCallback(std::function<void()> callback) { stopCallback = std::move(callback); }
    // Runs each time the effect is played.
    void SetPlayCallback(std::function<void()> callback) { playCallback = std::move(callback); }

    const std::vector<Particle>& Particles() const { return particles; }

    // Advances the effect by `seconds`. The animation system calls it once per frame; the stop
    // callback is handed to `stopped` rather than run, so it runs after every effect has moved.
    void Simulate(float seconds, std::vector<std::function<void()>>* stopped = nullptr);

    void Awake() override;

private:
    void Emit(int count);
    float Random01();

    bool playing = false;
    bool awaitingStop = false;  // played since the last stop report
    float time = 0.f;
    float emitDebt = 0.f;
    bool justPlayed = false;  // bursts at time 0 are still due
    uint32_t rng = 1;
    std::vector<Particle> particles;
    std::function<void()> stopCallback;
    std::function<void()> playCallback;
};

}  // namespace engine
