#pragma once
// Audio output behind one interface: the SDL_mixer backend plays for real, the null backend
// (headless runs, tests) keeps the same bookkeeping and plays nothing, so the game's sound logic
// runs the same either way. A new backend starts from the null one: every call has a safe
// answer there (unknown ids are ignored, an unloadable clip is id 0).
#include <memory>
#include <string>

namespace engine {

using ClipId = int;    // 0 = no clip
using PlayerId = int;  // 0 = no player

class AudioDevice {
public:
    static std::unique_ptr<AudioDevice> CreateSdl();  // falls back to null when no device opens
    static std::unique_ptr<AudioDevice> CreateNull();
    virtual ~AudioDevice() = default;

    // Loads a clip from a file path (cached by path). 0 when it cannot be loaded.
    virtual ClipId LoadClip(const std::string& filePath) = 0;
    virtual float ClipLength(ClipId clip) const = 0;  // seconds

    // A player plays one clip at a time (a looping music player, an effects player that overlaps
    // its one-shots, a per-object player).
    virtual PlayerId CreatePlayer() = 0;
    virtual void DestroyPlayer(PlayerId player) = 0;
    // 0..1 (clamped). Applies at once to everything the player is playing and ends a fade.
    virtual void SetVolume(PlayerId player, float volume) = 0;
    virtual float Volume(PlayerId player) const = 0;  // the current value, also mid-fade
    // Moves the volume linearly to `target` over `seconds` of Update time (0: at once). A
    // backend without fades jumps straight to the target.
    virtual void FadeVolume(PlayerId player, float target, float seconds) {
        (void)seconds;
        SetVolume(player, target);
    }
    // Takes effect at the next Play; one-shots never loop.
    virtual void SetLoop(PlayerId player, bool loop) = 0;
    // Plays the clip as the player's own sound (stops what it played before).
    virtual void Play(PlayerId player, ClipId clip) = 0;
    // Plays a one-shot that overlaps whatever else the player plays, at a pitch (1 = as recorded;
    // a higher pitch is also shorter). Pitch is kept within 0.1..4.
    virtual void PlayOneShot(PlayerId player, ClipId clip, float pitch) = 0;
    // Stops the player's own sound and its one-shots.
    virtual void Stop(PlayerId player) = 0;
    // True while the player's own sound or any of its one-shots is still sounding.
    virtual bool IsPlaying(PlayerId player) const = 0;
    // Called once per frame (fades, finished one-shots).
    virtual void Update(float unscaledDt) = 0;
    virtual bool IsNull() const = 0;
};

// Haptic presets of a phone; the desktop backend logs them.
enum class HapticPreset { Selection, LightImpact, HeavyImpact };

class Haptics {
public:
    static std::unique_ptr<Haptics> CreateDesktop();
    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;
};

}  // namespace engine
