#pragma once
// The per-frame step of animators and particle effects, and their template blocks.
#include <nlohmann/json_fwd.hpp>

namespace engine {

class FrameClock;

// Advances every animator and particle effect of the scene by the frame's time (scaled, or
// real time for those set to unscaled). Animators on inactive objects do not move; effects run
// their clocks regardless (see particle_system.h). Stop callbacks run after all have moved.
void UpdateAnimation(const FrameClock& clock);
void UpdateAnimation(float scaledSeconds, float unscaledSeconds);

// Lets scene templates carry
//   { "type": "Animator", "controller": { ...see AnimatorController::FromJson... } }
//   { "type": "ParticleSystem", "duration": 1, "loop": false, "playOnAwake": false,
//     "lifetime": [0.6, 1], "speed": [1, 2], "size": [0.2, 0.4], "endSizeScale": 1,
//     "startColor": [1,1,1,1], "endColor": [1,1,1,0], "rate": 10,
//     "bursts": [ {"time": 0, "count": 20} ], "radius": 0, "cone": 25, "gravity": 0,
//     "maxParticles": 200, "seed": 1, "texture": "Particle/soft", "additive": false }
void RegisterAnimComponents();

}  // namespace engine
