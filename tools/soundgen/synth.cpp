/*
 * Builds sounds by summing voices into a mono float buffer, then shapes the level and writes the
 * result as a WAV file. A caller sizes the buffer first, because the two Add functions mix into
 * existing samples and drop whatever runs past the end. The fade and level functions then rewrite
 * the whole buffer in place, so they belong after the last voice. Noise voices advance the
 * caller's generator, so the same seed and the same order of calls are needed to repeat a sound.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Multiplies the three stages together instead of running them in turn, so the decay already acts
// during the attack. A voice shorter than attack plus release never reaches full level.
double EnvelopeAt(const Envelope& env, double t, double length) {
    if (t < 0.0 || t >= length) return 0.0;
    double a = env.attack > 0.0 ? std::min(1.0, t / env.attack) : 1.0;
    if (env.decay > 0.0) a *= std::exp(-t / env.decay);
    double untilEnd = length - t;
    // The cosine gives 1 when exactly `release` seconds remain and falls to 0 at the end, so it
    // joins the earlier part without a step.
    if (env.release > 0.0 && untilEnd < env.release)
        a *= 0.5 - 0.5 * std::cos(M_PI * untilEnd / env.release);
    return a;
}

double WaveAt(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle: {
            // Wraps to one cycle, then rises from -1 at p = 0 to 1 at p = 0.5 and falls back; p =
            // 0.75 gives 0. Unlike the sine, it starts at its lowest point.
            double p = phase - std::floor(phase);
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        }
    }
    return 0.0;
}

// Shifts out the low byte first, giving the little-endian order RIFF needs whatever the host's
// byte order.
void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; i++) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

}  // namespace

Buffer MakeBuffer(double seconds, int rate) {
    Buffer b;
    b.rate = rate;
    b.samples.assign(static_cast<size_t>(std::lround(seconds * rate)), 0.f);
    return b;
}

uint64_t Rng::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53
    // and never rounds up to 1.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}
double Rng::Bipolar() {
    return Uniform() * 2.0 - 1.0;
}

uint64_t SeedFromName(const std::string& name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // The unsigned char keeps bytes above 127 from being sign-extended, which would make the seed
    // depend on the platform's char type.
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

void Add(Buffer& buffer, const Tone& tone) {
    const double rate = buffer.rate;
    const size_t first = static_cast<size_t>(std::max(0.0, tone.start * rate));
    const size_t count = static_cast<size_t>(tone.length * rate);
    const double glide = tone.glide > 0.0 ? tone.glide : tone.length;
    double phase = 0.0;
    for (size_t i = 0; i < count && first + i < buffer.samples.size(); i++) {
        const double t = i / rate;
        double f = tone.freq;
        // Moves by equal ratios in equal times: 400 Hz to 100 Hz over 1 s passes 200 Hz at 0.5 s.
        // The min holds the target once the glide is over.
        if (tone.freqEnd > 0.0) f *= std::pow(tone.freqEnd / tone.freq, std::min(1.0, t / glide));
        if (tone.vibratoHz > 0.0)
            f *=
                std::pow(2.0, tone.vibratoSemitones / 12.0 * std::sin(kTwoPi * tone.vibratoHz * t));
        double v = WaveAt(tone.wave, phase);
        // With positive damping, higher ratios die sooner: ratio 3 with partialDamp 2 is down to
        // exp(-2), about 0.14, after 0.5 s.
        for (const auto& [ratio, gain] : tone.partials)
            v += gain * std::sin(kTwoPi * phase * ratio) *
                 std::exp(-t * (ratio - 1.0) * tone.partialDamp);
        double a = tone.amp * EnvelopeAt(tone.env, t, tone.length);
        // Only ever lowers the level: a depth of 0.4 swings the gain between 1 and 0.6, starting
        // at 1.
        if (tone.tremoloHz > 0.0)
            a *= 1.0 - tone.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * tone.tremoloHz * t));
        buffer.samples[first + i] += static_cast<float>(a * v);
        // Phase is summed sample by sample because f changes under glide and vibrato; computing it
        // as f * t would bend the pitch wrongly.
        phase += f / rate;
        phase -= std::floor(phase);
    }
}

void Add(Buffer& buffer, const Noise& noise, Rng& rng) {
    const double rate = buffer.rate;
    const size_t first = static_cast<size_t>(std::max(0.0, noise.start * rate));
    const size_t count = static_cast<size_t>(noise.length * rate);
    double lp1 = 0.0, lp2 = 0.0, hp = 0.0;
    for (size_t i = 0; i < count && first + i < buffer.samples.size(); i++) {
        const double t = i / rate;
        double fc = noise.cutoff;
        if (noise.cutoffEnd > 0.0)
            fc *= std::pow(noise.cutoffEnd / noise.cutoff, std::min(1.0, t / noise.length));
        // One-pole smoothing factor for the current cutoff, recomputed per sample so it can glide.
        // 2000 Hz at a rate of 44100 gives about 0.25.
        const double k = 1.0 - std::exp(-kTwoPi * fc / rate);
        lp1 += k * (rng.Bipolar() - lp1);
        lp2 += k * (lp1 - lp2);
        double v = lp2;
        if (noise.highpass > 0.0) {
            // Tracks the slow part of the signal with another one-pole low-pass; subtracting it
            // leaves the highs.
            hp += (1.0 - std::exp(-kTwoPi * noise.highpass / rate)) * (v - hp);
            v -= hp;
        }
        double a = noise.amp * EnvelopeAt(noise.env, t, noise.length);
        if (noise.chopHz > 0.0) {
            // Seconds since the latest pulse began: at 20 Hz, t = 0.06 is 1.2 periods, so 0.01 s.
            // Each pulse ramps up over 4 ms to soften its onset.
            double sincePulse = std::fmod(t * noise.chopHz, 1.0) / noise.chopHz;
            a *= std::min(1.0, sincePulse / 0.004) * std::exp(-sincePulse / noise.chopDecay);
        }
        buffer.samples[first + i] += static_cast<float>(a * v);
    }
}

void FadeEnds(Buffer& buffer, double fadeIn, double fadeOut) {
    const size_t n = buffer.samples.size();
    const size_t in = std::min(n, static_cast<size_t>(fadeIn * buffer.rate));
    const size_t out = std::min(n, static_cast<size_t>(fadeOut * buffer.rate));
    for (size_t i = 0; i < in; i++)
        buffer.samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / in));
    // Runs backwards from the end, so the very last sample is multiplied by 0. In a buffer shorter
    // than both fades together, the two overlap and multiply.
    for (size_t i = 0; i < out; i++)
        buffer.samples[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / out));
}

static double PeakLinear(const Buffer& buffer) {
    double peak = 0.0;
    for (float s : buffer.samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

void Normalize(Buffer& buffer, double peakDb) {
    const double peak = PeakLinear(buffer);
    // Silent and empty buffers stop here, before the division by the peak.
    if (peak <= 0.0) return;
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (float& s : buffer.samples) s = static_cast<float>(s * gain);
}

double PeakDb(const Buffer& buffer) {
    const double peak = PeakLinear(buffer);
    return peak > 0.0 ? 20.0 * std::log10(peak) : -INFINITY;
}

double RmsDb(const Buffer& buffer) {
    if (buffer.samples.empty()) return -INFINITY;
    double sum = 0.0;
    for (float s : buffer.samples) sum += static_cast<double>(s) * s;
    const double rms = std::sqrt(sum / buffer.samples.size());
    return rms > 0.0 ? 20.0 * std::log10(rms) : -INFINITY;
}

// Lowers the peak along with the RMS level, so calling Normalize afterwards could undo the limit.
// An RMS of -12 dB against a limit of -18 gives a gain of about 0.5.
void LimitRms(Buffer& buffer, double rmsDb) {
    const double over = RmsDb(buffer) - rmsDb;
    // Silence measures -INFINITY and returns here; the negated test also catches NaN.
    if (!(over > 0.0)) return;
    const double gain = std::pow(10.0, -over / 20.0);
    for (float& s : buffer.samples) s = static_cast<float>(s * gain);
}

double Seconds(const Buffer& buffer) {
    return static_cast<double>(buffer.samples.size()) / buffer.rate;
}

bool WriteWav(const std::string& path, const Buffer& buffer) {
    std::string data;
    data.reserve(buffer.samples.size() * 2);
    for (float s : buffer.samples) {
        // Clamping first keeps loud mixes from wrapping round in 16 bits; full scale maps to 32767
        // and -32767.
        long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        PutU16(data, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    PutU32(out, static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<uint32_t>(buffer.rate));
    // Bytes per second, at two bytes per mono sample; the next two fields are bytes per frame and
    // bits per sample.
    PutU32(out, static_cast<uint32_t>(buffer.rate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, static_cast<uint32_t>(data.size()));
    out += data;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out;
    return static_cast<bool>(file);
}

double NoteHz(double midi) {
    // Twelve semitones double the frequency, so 81 gives 880 Hz; fractional notes give pitches in
    // between.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace soundgen
