#pragma once
// Internal to engine/audio: pieces both backends share (volume fades, pitch keys, reading a
// clip's length from its file header, resampling for pitch). Not for the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::audio_detail {

constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 4.f;

// A pitch the mixer can honour: NaN and nonsense become 1, the rest is kept within range.
float ClampPitch(float pitch);
// Pitches that round to the same hundredth share one resampled sound.
int PitchKey(float pitch);
float Clamp01(float v);

// A player's volume with an optional linear fade towards a target.
struct VolumeFade {
    float value = 1.f;
    float from = 1.f;
    float target = 1.f;
    float duration = 0.f;
    float elapsed = 0.f;
    bool active = false;

    void Set(float v);
    void Start(float toValue, float seconds);
    // Advances the fade; true when the value changed.
    bool Advance(float dt);
};

// What the header of a sound file says about it.
struct ClipInfo {
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0.0;
};
// Reads a WAV (PCM or float) or Ogg Vorbis file's length without decoding it. Nothing (and the
// reason in `error`) when the file is missing or not a sound file we understand.
std::optional<ClipInfo> ReadClipInfo(const std::string& filePath, std::string* error);

// Linear-interpolation resampling of interleaved frames so that playback at the same rate sounds
// `pitch` times higher (and lasts 1/pitch as long).
std::vector<int16_t> ResampleLinear(const int16_t* frames, size_t frameCount, int channels,
                                    float pitch);
std::vector<float> ResampleLinear(const float* frames, size_t frameCount, int channels,
                                  float pitch);

}  // namespace engine::audio_detail
