#pragma once
// Procedural clips: small functions of time that move nodes around their rest pose. A clip is a
// set of channels; each channel drives one property of one node (found by a path below the
// animated object) with a wave. The named builders give the motions the game uses: bob, sway,
// squash, door swing, walk cycle, sit, shake, spin, pulse, swing.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class ClipProperty { Position, Rotation, Scale };

enum class ClipWave {
    Sine,     // sin(2 pi (t + phase)): back and forth about the rest pose
    AbsSine,  // |sin(2 pi (t + phase))|: bounces on one side (bob, hop)
    Ramp,     // 0 to 1 with an in-out-sine ease over the clip, then holds (door swing)
    Hop,      // sin(pi t): up once and back over the clip
    Decay,    // sin(6 pi t) fading to 0: a jolt that settles (struck, shake)
    Spin,     // t: a full turn of `amplitude` per clip length (spin)
};

struct ClipChannel {
    std::string node;  // path below the animated object; empty: the object itself
    ClipProperty property = ClipProperty::Position;
    ClipWave wave = ClipWave::Sine;
    glm::vec3 amplitude{0.f};  // units, degrees or share of the rest scale
    float phase = 0.f;         // share of a cycle
};

struct ClipEvent {
    float time = 0.f;  // share of the clip, 0..1
    std::string name;
};

struct ProceduralClip {
    std::string name;
    float length = 1.f;  // seconds per cycle
    bool loop = true;
    std::vector<ClipChannel> channels;
    std::vector<ClipEvent> events;

    // The wave's value at `timeInClip` seconds (already wrapped or clamped by the caller).
    static float WaveValue(const ClipChannel& channel, float normalizedTime);
};

// Builders for the game's motions.
namespace Clips {
ProceduralClip Idle();
ProceduralClip Bob(std::string node, float height, float period);
ProceduralClip Sway(std::string node, float degrees, float period);
ProceduralClip Squash(std::string node, float amount, float period);
ProceduralClip DoorSwing(std::string node, const glm::vec3& openDegrees, float duration);
ProceduralClip WalkCycle(std::string leftLeg, std::string rightLeg, std::string leftArm,
                         std::string rightArm, std::string body, float swingDegrees, float period);
ProceduralClip Sit(std::string node, float hopHeight, float duration);
ProceduralClip Shake(std::string node, float degrees, float duration);
ProceduralClip Spin(std::string node, float degreesPerCycle, float period);
ProceduralClip Pulse(std::string node, float amount, float period);
ProceduralClip Swing(std::string node, const glm::vec3& degrees, float duration);
}  // namespace Clips

// Reads a clip from content:
//   { "kind": "bob", "node": "Body", "amount": 0.05, "length": 0.8 }   (a named motion)
//   { "length": 1, "loop": true, "channels": [ { "node": "Arm", "property": "rotation",
//     "wave": "sine", "amplitude": [30,0,0], "phase": 0.5 } ], "events": [ {"time":0.5,
//     "name":"Hit"} ] }
// Unknown kinds and bad fields are logged (naming `where`) and give an idle clip or defaults.
ProceduralClip ClipFromJson(const nlohmann::json& j, std::string_view where);

}  // namespace engine
