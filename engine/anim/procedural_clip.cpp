/*
 * Describes movement as formulas instead of keyframes: a clip is a list of channels, each pairing
 * a node and a property with a wave and an amplitude. The functions in Clips assemble ready-made
 * clips through Channel and Make, and ClipFromJson picks one of them by kind or builds a custom
 * clip channel by channel. WaveValue later gives a channel's wave at a clip time; it leaves the
 * amplitude out, so its caller has to apply that.
 */
#include "engine/anim/procedural_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_template.h"

namespace engine {
namespace {

constexpr float TAU = 2.f * std::numbers::pi_v<float>;

// The phase is in the same unit as the clip time, so 0.25 starts a sine at its peak. Ramp, Hop and
// Decay ignore it.
ClipChannel Channel(std::string node, ClipProperty p, ClipWave w, glm::vec3 a, float phase = 0.f) {
    ClipChannel c;
    c.node = std::move(node);
    c.property = p;
    c.wave = w;
    c.amplitude = a;
    c.phase = phase;
    return c;
}

ProceduralClip Make(const char* name, float length, bool loop, std::vector<ClipChannel> ch) {
    ProceduralClip clip;
    clip.name = name;
    // Written so that NaN fails the comparison too: zero, negative and NaN lengths all become
    // 1e-3.
    clip.length = length > 1e-3f ? length : 1e-3f;
    clip.loop = loop;
    clip.channels = std::move(ch);
    return clip;
}

glm::vec3 ReadVec3(const nlohmann::json& j, const char* key, glm::vec3 fallback) {
    auto it = j.find(key);
    float v[3];
    // All or nothing: if JsonFloats refuses the value, the whole fallback is used and v is never
    // read.
    if (it == j.end() || !JsonFloats(*it, v, 3)) return fallback;
    return {v[0], v[1], v[2]};
}

}  // namespace

float ProceduralClip::WaveValue(const ClipChannel& c, float t) {
    // Only the repeating waves and Spin use the shifted time u; the one-shot waves clamp the plain
    // t, so they hold their end value once t passes 1.
    float u = t + c.phase;
    switch (c.wave) {
        case ClipWave::Sine:
            return std::sin(TAU * u);
        case ClipWave::AbsSine:
            // One bump per unit of t, never negative: 0 at t = 0, 1 at 0.5 and 0 again at 1, so it
            // loops without a jump.
            return std::abs(std::sin(TAU * u * 0.5f));
        case ClipWave::Ramp: {
            float r = std::clamp(t, 0.f, 1.f);
            // Eases in and out from 0 to 1: t = 0.25 gives about 0.15, 0.5 gives 0.5, and from 1
            // on it stays at 1.
            return -(std::cos(std::numbers::pi_v<float> * r) - 1.f) * 0.5f;
        }
        case ClipWave::Hop:
            // Half a sine: out to 1 at t = 0.5 and back to 0 at t = 1.
            return std::sin(std::numbers::pi_v<float> * std::clamp(t, 0.f, 1.f));
        case ClipWave::Decay: {
            float r = std::clamp(t, 0.f, 1.f);
            // Three full swings whose height shrinks linearly to 0; the first peak, at t = 1/12,
            // reaches about 0.92.
            return std::sin(3.f * TAU * r) * (1.f - r);
        }
        case ClipWave::Spin:
            // Not wrapped, so the value keeps growing with the time passed in: t = 2.5 without
            // phase gives 2.5 cycles.
            return u;
    }
    return 0.f;
}

namespace Clips {

// Has no channels, so it moves nothing; ClipFromJson also falls back to it for input it can't use.
ProceduralClip Idle() {
    return Make("Idle", 1.f, true, {});
}

// AbsSine keeps the offset on one side: with a positive height the node rises and returns but
// never sinks below its start.
ProceduralClip Bob(std::string node, float height, float period) {
    return Make(
        "Bob", period, true,
        {Channel(std::move(node), ClipProperty::Position, ClipWave::AbsSine, {0, height, 0})});
}

ProceduralClip Sway(std::string node, float degrees, float period) {
    return Make(
        "Sway", period, true,
        {Channel(std::move(node), ClipProperty::Rotation, ClipWave::Sine, {0, 0, degrees})});
}

// The axes move in opposition: at t = 0.25 y gets -amount while x and z get half of it with the
// other sign, and at t = 0.75 the signs are reversed.
ProceduralClip Squash(std::string node, float amount, float period) {
    return Make("Squash", period, true,
                {Channel(std::move(node), ClipProperty::Scale, ClipWave::Sine,
                         {amount * 0.5f, -amount, amount * 0.5f})});
}

// Ramp ends at 1 and the clip doesn't loop, so the end of the clip is the fully open angle; Swing
// is the variant that comes back.
ProceduralClip DoorSwing(std::string node, const glm::vec3& openDegrees, float duration) {
    return Make("DoorSwing", duration, false,
                {Channel(std::move(node), ClipProperty::Rotation, ClipWave::Ramp, openDegrees)});
}

ProceduralClip WalkCycle(std::string leftLeg, std::string rightLeg, std::string leftArm,
                         std::string rightArm, std::string body, float swing, float period) {
    std::vector<ClipChannel> ch;
    // Legs swing opposite each other; each arm opposite its leg; the body dips twice a cycle.
    ch.push_back(
        Channel(std::move(leftLeg), ClipProperty::Rotation, ClipWave::Sine, {swing, 0, 0}));
    // A phase of 0.5 flips the sign of a sine: at t = 0.25 the left leg is at +swing and the right
    // leg at -swing.
    ch.push_back(
        Channel(std::move(rightLeg), ClipProperty::Rotation, ClipWave::Sine, {swing, 0, 0}, 0.5f));
    // Shares the right leg's phase, so the left arm goes with the right leg, at 0.8 of the leg's
    // angle.
    ch.push_back(Channel(std::move(leftArm), ClipProperty::Rotation, ClipWave::Sine,
                         {swing * 0.8f, 0, 0}, 0.5f));
    ch.push_back(
        Channel(std::move(rightArm), ClipProperty::Rotation, ClipWave::Sine, {swing * 0.8f, 0, 0}));
    ch.push_back(
        Channel(std::move(body), ClipProperty::Position, ClipWave::AbsSine, {0, 0.04f, 0}));
    return Make("WalkCycle", period, true, std::move(ch));
}

ProceduralClip Sit(std::string node, float hopHeight, float duration) {
    // A hop up and down into the seat, squashing a little as it lands.
    std::string scaleNode = node;
    // Both channels drive the same node. The second needs its own copy of the name, made
    // beforehand, because the first moves node away.
    return Make("Sit", duration, false,
                {Channel(std::move(node), ClipProperty::Position, ClipWave::Hop, {0, hopHeight, 0}),
                 Channel(std::move(scaleNode), ClipProperty::Scale, ClipWave::Decay,
                         {0.08f, -0.15f, 0.08f})});
}

ProceduralClip Shake(std::string node, float degrees, float duration) {
    return Make("Shake", duration, false,
                {Channel(std::move(node), ClipProperty::Rotation, ClipWave::Decay,
                         {degrees * 0.4f, 0, degrees})});
}

// If the caller wraps t from 1 back to 0, only a multiple of 360 degrees per cycle joins up
// without a visible jump.
ProceduralClip Spin(std::string node, float degreesPerCycle, float period) {
    return Make("Spin", period, true,
                {Channel(std::move(node), ClipProperty::Rotation, ClipWave::Spin,
                         {0, degreesPerCycle, 0})});
}

// The same amount on each axis keeps the proportions, and with a positive amount AbsSine only adds
// to the size.
ProceduralClip Pulse(std::string node, float amount, float period) {
    return Make("Pulse", period, true,
                {Channel(std::move(node), ClipProperty::Scale, ClipWave::AbsSine,
                         {amount, amount, amount})});
}

// Hop reaches the full angle at half the duration and is back at 0 at the end.
ProceduralClip Swing(std::string node, const glm::vec3& degrees, float duration) {
    return Make("Swing", duration, false,
                {Channel(std::move(node), ClipProperty::Rotation, ClipWave::Hop, degrees)});
}

}  // namespace Clips

// Returns a usable clip whatever the input: a value that isn't an object or an unknown kind is
// logged and gives the idle clip.
ProceduralClip ClipFromJson(const nlohmann::json& j, std::string_view where) {
    if (!j.is_object()) {
        Log::ErrorF("Animator: clip in {} is not an object", where);
        return Clips::Idle();
    }
    std::string kind = JsonString(j, "kind", "");
    std::string node = JsonString(j, "node", "");
    float length = JsonFloat(j, "length", 1.f);
    // The unit depends on the kind: a height for bob and sit, degrees for sway, walk, shake and
    // spin, a scale offset for squash and pulse. The default of 0.1 is thus only a tenth of a
    // degree for the rotating kinds.
    float amount = JsonFloat(j, "amount", 0.1f);
    ProceduralClip clip;
    if (kind.empty() || kind == "custom") {
        clip = Make("Custom", length, JsonBool(j, "loop", true), {});
        auto channels = j.find("channels");
        if (channels != j.end() && channels->is_array()) {
            for (const auto& c : *channels) {
                // Entries that aren't objects are skipped without a log line.
                if (!c.is_object()) continue;
                ClipChannel ch;
                ch.node = JsonString(c, "node", "");
                std::string prop = JsonString(c, "property", "position");
                // Any other property name counts as position and isn't logged, unlike an unknown
                // wave.
                ch.property = prop == "rotation" ? ClipProperty::Rotation
                              : prop == "scale"  ? ClipProperty::Scale
                                                 : ClipProperty::Position;
                std::string wave = JsonString(c, "wave", "sine");
                const std::pair<const char*, ClipWave> waves[] = {
                    {"sine", ClipWave::Sine},   {"abssine", ClipWave::AbsSine},
                    {"ramp", ClipWave::Ramp},   {"hop", ClipWave::Hop},
                    {"decay", ClipWave::Decay}, {"spin", ClipWave::Spin}};
                bool known = false;
                for (const auto& [n, w] : waves)
                    if (wave == n) {
                        ch.wave = w;
                        known = true;
                    }
                // The channel is still added after the warning, with the wave that ClipChannel
                // starts with.
                if (!known) Log::WarningF("Animator: unknown wave \"{}\" in {}", wave, where);
                ch.amplitude = ReadVec3(c, "amplitude", glm::vec3(0.f));
                ch.phase = JsonFloat(c, "phase", 0.f);
                clip.channels.push_back(std::move(ch));
            }
        }
    } else if (kind == "idle") {
        clip = Clips::Idle();
    } else if (kind == "bob") {
        clip = Clips::Bob(node, amount, length);
    } else if (kind == "sway") {
        clip = Clips::Sway(node, amount, length);
    } else if (kind == "squash") {
        clip = Clips::Squash(node, amount, length);
    } else if (kind == "door") {
        // Without "degrees" the door turns by amount about z; the swing kind below falls back to x
        // instead.
        clip = Clips::DoorSwing(node, ReadVec3(j, "degrees", {0, 0, amount}), length);
    } else if (kind == "walk") {
        clip = Clips::WalkCycle(JsonString(j, "leftLeg", "LegL"), JsonString(j, "rightLeg", "LegR"),
                                JsonString(j, "leftArm", "ArmL"), JsonString(j, "rightArm", "ArmR"),
                                node, amount, length);
    } else if (kind == "sit") {
        clip = Clips::Sit(node, amount, length);
    } else if (kind == "shake") {
        clip = Clips::Shake(node, amount, length);
    } else if (kind == "spin") {
        clip = Clips::Spin(node, amount, length);
    } else if (kind == "pulse") {
        clip = Clips::Pulse(node, amount, length);
    } else if (kind == "swing") {
        clip = Clips::Swing(node, ReadVec3(j, "degrees", {amount, 0, 0}), length);
    } else {
        Log::ErrorF("Animator: unknown clip kind \"{}\" in {}", kind, where);
        clip = Clips::Idle();
    }
    // Applied after the kind is chosen, so a file can override any builder's choice: "shake" with
    // "loop" true repeats.
    if (j.contains("loop")) clip.loop = JsonBool(j, "loop", clip.loop);
    // Event times are shares of the clip, so 1.5 is clamped to 1. Events keep their authored
    // order, and one without a name is added with an empty name.
    auto events = j.find("events");
    if (events != j.end() && events->is_array())
        for (const auto& e : *events)
            if (e.is_object())
                clip.events.push_back(
                    {std::clamp(JsonFloat(e, "time", 0.f), 0.f, 1.f), JsonString(e, "name", "")});
    return clip;
}

}  // namespace engine
