#pragma once
// A very small offline synthesiser: tones (sine/triangle with glides, vibrato, tremolo and extra
// partials) and filtered noise, each with its own envelope, mixed into a mono buffer that is then
// faded at both ends, normalised and written as a 16-bit WAV. Everything is deterministic: the
// noise comes from a seeded generator of our own, never from the standard distributions (whose
// output differs between libraries).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace soundgen {

struct Buffer {
    int rate = 44100;
    std::vector<float> samples;
};
Buffer MakeBuffer(double seconds, int rate);

// splitmix64: tiny, fast and the same on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t Next();
    double Uniform();  // [0, 1)
    double Bipolar();  // [-1, 1)

private:
    uint64_t state;
};
uint64_t SeedFromName(const std::string& name);

// How loud a voice is over its life: a linear attack, an exponential decay (time constant in
// seconds; 0 = holds), and a raised-cosine release over the last `release` seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.02;
};

enum class Wave { Sine, Triangle };

struct Tone {
    double start = 0.0;   // seconds into the buffer
    double length = 0.2;  // seconds, release included
    double freq = 440.0;
    double freqEnd = 0.0;  // glide target (exponential); 0 = no glide
    double glide = 0.0;    // glide time; 0 = the whole length
    double amp = 0.5;
    Wave wave = Wave::Sine;
    Envelope env;
    double vibratoHz = 0.0, vibratoSemitones = 0.0;
    double tremoloHz = 0.0, tremoloDepth = 0.0;
    // Extra sine partials: (frequency ratio, gain). Each fades faster by `partialDamp` per unit
    // of ratio above 1, as struck bars and bells do.
    std::vector<std::pair<double, double>> partials;
    double partialDamp = 0.0;
};
void Add(Buffer& buffer, const Tone& tone);

struct Noise {
    double start = 0.0;
    double length = 0.2;
    double amp = 0.5;
    Envelope env;
    double cutoff = 2000.0;  // low-pass, Hz (two poles)
    double cutoffEnd = 0.0;  // glide target; 0 = fixed
    double highpass = 0.0;   // Hz; 0 = none
    // Chopped noise (rotor blades): a sharp pulse `chopHz` times a second, each dying away
    // with time constant `chopDecay`.
    double chopHz = 0.0, chopDecay = 0.02;
};
void Add(Buffer& buffer, const Noise& noise, Rng& rng);

// Raised-cosine fades at the start and the end, so nothing starts or stops with a click.
void FadeEnds(Buffer& buffer, double fadeIn, double fadeOut);
// Scales the buffer so its peak sits at `peakDb` dBFS (silence stays silence).
void Normalize(Buffer& buffer, double peakDb);
// Scales the buffer down (never up) so its RMS level is at most `rmsDb` dBFS.
void LimitRms(Buffer& buffer, double rmsDb);
double PeakDb(const Buffer& buffer);
double RmsDb(const Buffer& buffer);
double Seconds(const Buffer& buffer);

// 16-bit mono PCM; false when the file could not be written.
bool WriteWav(const std::string& path, const Buffer& buffer);

// MIDI note number to frequency (69 = A4 = 440 Hz).
double NoteHz(double midi);

}  // namespace soundgen
