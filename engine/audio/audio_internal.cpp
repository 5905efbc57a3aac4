/*
 * Works out a sound file's length from its raw bytes and supplies the pitch, volume and resampling
 * arithmetic of the audio backends. ReadClipInfo loads the file, picks a parser by its leading
 * signature and returns either a filled ClipInfo or a reason. Both ResampleLinear overloads run
 * one template that limits the pitch through ClampPitch, the same rule PitchKey uses. VolumeFade
 * is a small state machine: Set or Start puts it in a state, and Advance moves it on by elapsed
 * time.
 */
#include "engine/audio/audio_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <type_traits>

namespace engine::audio_detail {
namespace {

// Builds the little-endian value byte by byte, so alignment and host byte order don't matter. Each
// char goes through uint8_t first, or a byte of 0x80 and up would sign-extend over the higher
// bits. The caller checks that at + 4 bytes exist.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}
uint64_t U64(const std::string& b, size_t at) {
    return static_cast<uint64_t>(U32(b, at)) | static_cast<uint64_t>(U32(b, at + 4)) << 32;
}

std::optional<ClipInfo> ReadWav(const std::string& b, std::string* error) {
    int channels = 0, rate = 0, bits = 0;
    size_t dataBytes = 0;
    bool haveFormat = false, haveData = false;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE". Each has a 4-byte id, a 4-byte
    // size and a body, and "fmt " and "data" may come in either order with others between them.
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        size_t size = U32(b, at + 4);
        size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
            channels = U16(b, body + 2);
            rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // A truncated file plays what it has.
            dataBytes = std::min(size, b.size() - body);
            haveData = true;
        }
        if (haveFormat && haveData) break;
        // Chunk bodies are padded to an even length and the size leaves the pad byte out: a 5-byte
        // body advances 6.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData || channels <= 0 || rate <= 0 || bits <= 0 || bits % 8 != 0) {
        *error = "not a sound file we understand (WAV without a usable format or data)";
        return std::nullopt;
    }
    ClipInfo info;
    info.sampleRate = rate;
    info.channels = channels;
    // Bytes divided by bytes per second: 176400 bytes of 16-bit stereo at 44100 Hz give 176400 /
    // (2 * 44100 * 2) = 1 second.
    info.seconds =
        static_cast<double>(dataBytes) / (static_cast<double>(channels) * rate * (bits / 8));
    return info;
}

// An Ogg Vorbis stream: the rate is in the identification header on the first page, the length
// in samples is the granule position of the last page.
std::optional<ClipInfo> ReadOgg(const std::string& b, std::string* error) {
    // The 7-byte signature is followed by a 4-byte version, then the channel count at offset 11
    // and the rate at 12..15, so 16 bytes must be present.
    size_t id = b.find("\x01vorbis");
    if (id == std::string::npos || id + 16 > b.size()) {
        *error = "an Ogg file without a Vorbis header";
        return std::nullopt;
    }
    int channels = static_cast<uint8_t>(b[id + 11]);
    int rate = static_cast<int>(U32(b, id + 12));
    size_t last = b.rfind("OggS");
    if (channels <= 0 || rate <= 0 || last == std::string::npos || last + 14 > b.size()) {
        *error = "an Ogg file without a usable header";
        return std::nullopt;
    }
    uint64_t granule = U64(b, last + 6);
    ClipInfo info;
    info.sampleRate = rate;
    info.channels = channels;
    // All bits set is Ogg's mark for a page on which no packet ends, so it is no sample count and
    // the length is given as 0.
    info.seconds = granule == ~0ull ? 0.0 : static_cast<double>(granule) / rate;
    return info;
}

// Steps through the input at `pitch` frames per output frame and blends the two nearest frames. At
// pitch 2, 4 frames become 2, read at positions 0 and 2; at 0.5 they become 8, read at 0, 0.5 up
// to 3.5.
template <typename Sample>
std::vector<Sample> Resample(const Sample* in, size_t frames, int channels, float pitch) {
    std::vector<Sample> out;
    if (frames == 0 || channels <= 0) return out;
    const double step = ClampPitch(pitch);
    // At least one frame comes out of non-empty input, even where the division truncates to 0 (2
    // frames at pitch 4).
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(frames / step));
    out.resize(outFrames * channels);
    for (size_t i = 0; i < outFrames; i++) {
        double pos = i * step;
        size_t a = std::min(static_cast<size_t>(pos), frames - 1);
        // Past the last frame there is no neighbour, so the last frame is blended with itself.
        size_t b = std::min(a + 1, frames - 1);
        double t = pos - static_cast<double>(a);
        for (int c = 0; c < channels; c++) {
            double v = in[a * channels + c] * (1.0 - t) + in[b * channels + c] * t;
            if constexpr (std::is_integral_v<Sample>)
                out[i * channels + c] = static_cast<Sample>(std::lround(v));
            else
                out[i * channels + c] = static_cast<Sample>(v);
        }
    }
    return out;
}

}  // namespace

float ClampPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0.f) return 1.f;
    return std::clamp(pitch, kMinPitch, kMaxPitch);
}

// Clamping first limits the keys to 10..400; 1.234 gives 123.
int PitchKey(float pitch) {
    return static_cast<int>(std::lround(ClampPitch(pitch) * 100.f));
}

float Clamp01(float v) {
    if (!std::isfinite(v)) return 0.f;
    return std::clamp(v, 0.f, 1.f);
}

// All three values are set together so that nothing of an interrupted fade remains.
void VolumeFade::Set(float v) {
    value = target = from = Clamp01(v);
    active = false;
}

void VolumeFade::Start(float toValue, float seconds) {
    // Written as a negation so that NaN also takes the immediate path.
    if (!(seconds > 0.f)) {
        Set(toValue);
        return;
    }
    // Starts from the current value, so a fade begun in the middle of another continues without a
    // jump.
    from = value;
    target = Clamp01(toValue);
    duration = seconds;
    elapsed = 0.f;
    active = true;
}

bool VolumeFade::Advance(float dt) {
    if (!active || !(dt > 0.f)) return false;
    elapsed += dt;
    // The last step assigns the target itself, so an overshooting dt or rounding can't leave the
    // volume beside it. Before that, a fade from 1 to 0 over 2 s stands at 0.75 after 0.5 s.
    if (elapsed >= duration) {
        value = target;
        active = false;
    } else {
        value = from + (target - from) * (elapsed / duration);
    }
    return true;
}

std::optional<ClipInfo> ReadClipInfo(const std::string& filePath, std::string* error) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        *error = "the file cannot be opened";
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        return ReadWav(bytes, error);
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return ReadOgg(bytes, error);
    *error = "not a WAV or Ogg file";
    return std::nullopt;
}

std::vector<int16_t> ResampleLinear(const int16_t* frames, size_t frameCount, int channels,
                                    float pitch) {
    return Resample(frames, frameCount, channels, pitch);
}

std::vector<float> ResampleLinear(const float* frames, size_t frameCount, int channels,
                                  float pitch) {
    return Resample(frames, frameCount, channels, pitch);
}

}  // namespace engine::audio_detail
