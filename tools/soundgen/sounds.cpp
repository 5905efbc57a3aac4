/*
 * Synthesises the game's sound effects and its looping tune from code, with no recorded samples.
 * Each recipe function allocates a buffer of fixed length, describes voices as Tone or Noise
 * values and mixes them in with Add, so start times and lengths have to be chosen to suit that
 * buffer. GameSounds ties each recipe to its name. Render then runs one recipe with a random
 * generator seeded from that name and brings the result to a common loudness. Recipes therefore
 * set only the balance between their own voices; their absolute level is settled afterwards.
 */
#include "tools/soundgen/sounds.h"

#include <algorithm>
#include <cmath>

// Sections: interface and selection blips; boarding and results; vehicles; crashes and
// explosions; the background tune. Every sound is short and soft: sine and triangle voices with
// gentle envelopes, filtered noise for anything that bumps or bursts.

namespace soundgen {
namespace {

constexpr int kRate = 44100;
// Half the effects' rate, so the 19.2 s tune takes 423,360 samples instead of 846,720. Content has
// to stay under 11,025 Hz, half this rate, which the hi-hat's 9000 Hz cutoff does.
constexpr int kMusicRate = 22050;

// A struck, bell-like voice: a sine with a few quickly dying partials.
Tone Bell(double start, double midi, double length, double amp, double decay) {
    Tone t;
    t.start = start;
    t.freq = NoteHz(midi);
    t.length = length;
    t.amp = amp;
    // The caller's decay sets how long the note rings; the very short first value gives the struck
    // onset.
    t.env = {0.002, decay, 0.03};
    // Pairs of frequency multiple and level. The 4.2 is deliberately not a whole multiple: a
    // slightly out-of-tune upper partial is what makes a tone read as metal rather than as a
    // string or pipe.
    t.partials = {{2.0, 0.25}, {3.0, 0.08}, {4.2, 0.05}};
    t.partialDamp = 6.0;
    return t;
}

// A soft mallet voice (marimba-ish): the fourth partial gives the knock, then dies at once.
Tone Mallet(double start, double midi, double length, double amp) {
    Tone t;
    t.start = start;
    t.freq = NoteHz(midi);
    t.length = length;
    t.amp = amp;
    // The decay is fixed here, unlike in Bell, so a longer length lets a note ring out but does
    // not make it fade more slowly.
    t.env = {0.003, 0.28, 0.05};
    t.partials = {{4.0, 0.18}, {10.0, 0.03}};
    t.partialDamp = 9.0;
    return t;
}

// A short pitch sweep from f0 to f1 in Hz, not MIDI numbers as in Bell and Mallet. Glide is left
// at Tone's default; callers that want another sweep time set it on the returned value. Callers
// that want a swell instead of a pluck pass a decay of 0 and replace the whole envelope.
Tone Blip(double start, double f0, double f1, double length, double amp, double decay) {
    Tone t;
    t.start = start;
    t.freq = f0;
    t.freqEnd = f1;
    t.length = length;
    t.amp = amp;
    t.env = {0.002, decay, 0.015};
    return t;
}

// --- Interface and selection ------------------------------------------------------------------

Buffer InterfaceClick(Rng&) {
    Buffer b = MakeBuffer(0.09, kRate);
    Add(b, Blip(0.0, 1500, 900, 0.08, 0.8, 0.018));
    Tone knock = Blip(0.0, 3000, 2600, 0.03, 0.15, 0.006);
    knock.wave = Wave::Triangle;
    Add(b, knock);
    return b;
}

// The pitch rises by a fifth, 660 to 990 Hz (a ratio of 3:2), and the glide is set far shorter
// than the note so that it settles on the upper pitch.
Buffer SelectBus(Rng&) {
    Buffer b = MakeBuffer(0.14, kRate);
    Tone t = Blip(0.0, 660, 990, 0.13, 0.8, 0.06);
    t.glide = 0.035;
    t.partials = {{2.0, 0.15}};
    Add(b, t);
    return b;
}

// Two blips about an octave apart make the body of the tick, and a 10 ms burst of noise between
// 1500 and 6000 Hz gives it a hard edge.
Buffer Countdown(Rng& rng) {
    Buffer b = MakeBuffer(0.15, kRate);
    Add(b, Blip(0.0, 1800, 1750, 0.06, 0.7, 0.012));
    Add(b, Blip(0.0, 900, 880, 0.12, 0.5, 0.025));
    Noise click;
    click.length = 0.01;
    click.amp = 0.4;
    click.env = {0.0005, 0.003, 0.004};
    click.cutoff = 6000;
    click.highpass = 1500;
    Add(b, click, rng);
    return b;
}

Buffer RefreshColours(Rng& rng) {
    Buffer b = MakeBuffer(0.75, kRate);
    const double scale[] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 10; i++) {
        // The lower bound of the pick climbs one step every two notes while the draw adds a little
        // scatter, so the run rises without being a plain scale. With i = 6 and a draw of 0.5 the
        // index is 3 + 1 = 4, which is note 93. The min keeps the index inside the eight entries.
        double midi = scale[std::min(7, i / 2 + static_cast<int>(rng.Uniform() * 3))];
        Tone t = Bell(i * 0.05, midi, 0.16, 0.22, 0.05);
        Add(b, t);
    }
    Noise swish;
    swish.length = 0.6;
    swish.amp = 0.25;
    swish.env = {0.2, 0.0, 0.3};
    swish.cutoff = 2500;
    swish.cutoffEnd = 7000;
    swish.highpass = 1200;
    Add(b, swish, rng);
    return b;
}

// The rising blip runs 10 ms into the first bell, so the pop and the two chimes are heard as one
// gesture. The last bell ends at 0.48 s, just inside the buffer.
Buffer AddNest(Rng&) {
    Buffer b = MakeBuffer(0.5, kRate);
    Add(b, Blip(0.0, 300, 620, 0.08, 0.6, 0.04));
    Add(b, Bell(0.07, 79, 0.2, 0.45, 0.08));
    Add(b, Bell(0.16, 86, 0.32, 0.45, 0.12));
    return b;
}

// --- Boarding and results ---------------------------------------------------------------------

Buffer GetOnBus(Rng&) {
    Buffer b = MakeBuffer(0.16, kRate);
    Tone t = Blip(0.0, 420, 760, 0.15, 0.8, 0.06);
    t.glide = 0.08;
    t.partials = {{2.0, 0.2}};
    Add(b, t);
    return b;
}

// Two notes a fourth apart (76, 81), the second left to ring, with a quiet bell a fifth above it
// (88) starting at the same moment to brighten it.
Buffer BusFull(Rng&) {
    Buffer b = MakeBuffer(0.75, kRate);
    Tone a = Bell(0.0, 76, 0.14, 0.5, 0.1);
    Tone c = Bell(0.12, 81, 0.6, 0.5, 0.22);
    a.wave = c.wave = Wave::Triangle;
    Add(b, a);
    Add(b, c);
    Add(b, Bell(0.12, 88, 0.5, 0.15, 0.15));
    return b;
}

Buffer Coin(Rng&) {
    Buffer b = MakeBuffer(0.5, kRate);
    Add(b, Bell(0.0, 83, 0.08, 0.5, 0.05));   // B5
    Add(b, Bell(0.07, 88, 0.42, 0.6, 0.14));  // E6
    return b;
}

Buffer Success(Rng&) {
    Buffer b = MakeBuffer(1.4, kRate);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; i++) {
        Tone t = Mallet(i * 0.09, notes[i], 0.5, 0.45);
        t.wave = Wave::Triangle;
        Add(b, t);
    }
    // The chord enters at 0.36 s, exactly where a fifth arpeggio note would fall (4 × 0.09). If
    // the arpeggio's spacing changes, this start has to move with it.
    for (double midi : {84.0, 88.0, 91.0}) {
        Tone t = Bell(0.36, midi, 1.0, 0.22, 0.35);
        t.vibratoHz = 5.5;
        t.vibratoSemitones = 0.08;
        Add(b, t);
    }
    return b;
}

Buffer Fail(Rng&) {
    Buffer b = MakeBuffer(1.35, kRate);
    const double notes[] = {67, 64, 60, 55};
    for (int i = 0; i < 4; i++) {
        Tone t;
        t.start = i * 0.22;
        t.freq = NoteHz(notes[i]);
        // The last note is held longer and decays more slowly than the others. It starts at 0.66 s
        // and ends at 1.31 s, which nearly fills the 1.35 s buffer.
        t.length = i == 3 ? 0.65 : 0.3;
        t.amp = 0.45;
        t.wave = Wave::Triangle;
        t.env = {0.01, i == 3 ? 0.35 : 0.18, 0.08};
        if (i == 3) {
            t.vibratoHz = 5.0;
            t.vibratoSemitones = 0.15;
        }
        Add(b, t);
        // Copied after the vibrato is set so that start, length and envelope match the note above.
        // The vibrato is then switched off, leaving a steady octave below the wavering last note.
        Tone sub = t;
        sub.wave = Wave::Sine;
        sub.freq /= 2;
        sub.amp = 0.2;
        sub.vibratoHz = 0;
        Add(b, sub);
    }
    return b;
}

Buffer StartFly(Rng& rng) {
    Buffer b = MakeBuffer(0.7, kRate);
    Noise whoosh;
    whoosh.length = 0.68;
    whoosh.amp = 0.9;
    whoosh.env = {0.3, 0.0, 0.35};
    whoosh.cutoff = 400;
    whoosh.cutoffEnd = 3500;
    Add(b, whoosh, rng);
    Tone rise = Blip(0.05, 300, 1000, 0.6, 0.12, 0.0);
    // Replaces Blip's plucked envelope with a slow swell, so the rising tone grows and fades along
    // with the whoosh.
    rise.env = {0.2, 0.0, 0.3};
    Add(b, rise);
    for (int i = 0; i < 3; i++) Add(b, Bell(0.35 + i * 0.07, 91 + i * 2, 0.2, 0.12, 0.06));
    return b;
}

Buffer Death(Rng&) {
    Buffer b = MakeBuffer(0.9, kRate);
    Tone t;
    t.freq = 440;
    t.freqEnd = 220;
    t.glide = 0.7;
    t.length = 0.88;
    t.amp = 0.5;
    t.wave = Wave::Triangle;
    t.env = {0.02, 0.0, 0.3};
    t.vibratoHz = 6.0;
    t.vibratoSemitones = 0.3;
    Add(b, t);
    return b;
}

// The thud and the noise pad both start at 0.26 s, the moment the falling tone ends. These three
// numbers belong together: change the length of the fall and both landing voices have to move.
Buffer CatDown(Rng& rng) {
    Buffer b = MakeBuffer(0.45, kRate);
    Tone fall = Blip(0.0, 1100, 350, 0.26, 0.45, 0.0);
    fall.env = {0.005, 0.0, 0.05};
    Add(b, fall);
    Add(b, Blip(0.26, 160, 70, 0.16, 0.6, 0.05));
    Noise pad;
    pad.start = 0.26;
    pad.length = 0.08;
    pad.amp = 0.3;
    pad.env = {0.001, 0.02, 0.02};
    pad.cutoff = 900;
    Add(b, pad, rng);
    return b;
}

// --- Vehicles ---------------------------------------------------------------------------------

Buffer Driving(Rng& rng) {
    Buffer b = MakeBuffer(1.6, kRate);
    Tone hum;
    hum.freq = 55;
    hum.freqEnd = 78;
    hum.glide = 0.8;
    hum.length = 1.6;
    hum.amp = 0.5;
    hum.env = {0.15, 0.0, 0.35};
    hum.partials = {{2.0, 0.5}, {3.0, 0.33}, {4.0, 0.2}, {5.0, 0.12}, {6.0, 0.06}};
    hum.tremoloHz = 24;
    hum.tremoloDepth = 0.25;
    Add(b, hum);
    Noise rumble;
    rumble.length = 1.6;
    rumble.amp = 0.5;
    // Same length and envelope as the hum, so the two swell and fade as one engine.
    rumble.env = {0.15, 0.0, 0.35};
    rumble.cutoff = 250;
    Add(b, rumble, rng);
    return b;
}

Buffer Helicopter(Rng& rng) {
    Buffer b = MakeBuffer(2.2, kRate);
    Noise chop;
    chop.length = 2.2;
    chop.amp = 1.2;
    chop.env = {0.35, 0.0, 0.45};
    chop.cutoff = 700;
    chop.chopHz = 13;
    chop.chopDecay = 0.025;
    Add(b, chop, rng);
    Tone hum;
    hum.freq = 90;
    hum.length = 2.2;
    hum.amp = 0.2;
    hum.env = {0.35, 0.0, 0.45};
    // Matches the noise's chopHz, so hum and blades pulse at the same 13 beats a second. Different
    // rates would drift in and out of step.
    hum.tremoloHz = 13;
    hum.tremoloDepth = 0.6;
    Add(b, hum);
    // Takes over the hum's length and envelope. 720 Hz is eight times the hum's 90 Hz, so the
    // whine stays in tune with it, and zero depth leaves it steady.
    Tone whine = hum;
    whine.freq = 720;
    whine.amp = 0.025;
    whine.tremoloDepth = 0;
    Add(b, whine);
    return b;
}

Buffer Ambulance(Rng&) {
    Buffer b = MakeBuffer(2.4, kRate);
    for (int i = 0; i < 6; i++) {
        Tone t;
        t.start = i * 0.4;
        t.freq = i % 2 == 0 ? 960 : 770;
        // Slightly longer than the 0.4 s step, so neighbouring notes overlap by 20 ms and the
        // siren changes pitch without a gap.
        t.length = 0.42;
        t.amp = 0.35;
        t.wave = Wave::Triangle;
        t.env = {0.02, 0.0, 0.03};
        t.vibratoHz = 7;
        t.vibratoSemitones = 0.05;
        Add(b, t);
    }
    return b;
}

// --- Crashes and explosions -------------------------------------------------------------------

Buffer Crash(Rng& rng) {
    Buffer b = MakeBuffer(0.45, kRate);
    Add(b, Blip(0.0, 140, 55, 0.35, 0.8, 0.09));
    Noise body;
    body.length = 0.3;
    body.amp = 0.9;
    body.env = {0.001, 0.05, 0.05};
    body.cutoff = 1200;
    body.cutoffEnd = 300;
    Add(b, body, rng);
    Noise rattle;
    rattle.start = 0.02;
    rattle.length = 0.12;
    rattle.amp = 0.2;
    rattle.env = {0.001, 0.02, 0.03};
    rattle.cutoff = 3000;
    rattle.highpass = 800;
    Add(b, rattle, rng);
    return b;
}

Buffer ObstacleBurst(Rng& rng) {
    Buffer b = MakeBuffer(0.6, kRate);
    Noise burst;
    burst.length = 0.55;
    burst.amp = 1.0;
    burst.env = {0.002, 0.12, 0.1};
    burst.cutoff = 2500;
    burst.cutoffEnd = 400;
    Add(b, burst, rng);
    Add(b, Blip(0.0, 180, 60, 0.4, 0.5, 0.1));
    for (int i = 0; i < 6; i++) {
        Noise crackle;
        // Scatters the six crackles between 0.05 and 0.35 s. The starts and the noise share one
        // generator, so adding or reordering random voices in this recipe alters the ones after
        // them.
        crackle.start = 0.05 + rng.Uniform() * 0.3;
        crackle.length = 0.02;
        crackle.amp = 0.25;
        crackle.env = {0.0005, 0.005, 0.008};
        crackle.cutoff = 5000;
        crackle.highpass = 1000;
        Add(b, crackle, rng);
    }
    return b;
}

Buffer Explosion(Rng& rng) {
    Buffer b = MakeBuffer(1.2, kRate);
    Add(b, Blip(0.0, 90, 30, 1.0, 0.9, 0.3));
    Noise blast;
    blast.length = 1.1;
    blast.amp = 1.0;
    blast.env = {0.003, 0.35, 0.3};
    blast.cutoff = 1800;
    blast.cutoffEnd = 150;
    Add(b, blast, rng);
    Noise rumble;
    // Outlasts the blast and decays more slowly, so the low rumble is what remains as the sound
    // dies away.
    rumble.length = 1.18;
    rumble.amp = 0.9;
    rumble.env = {0.01, 0.6, 0.4};
    rumble.cutoff = 200;
    Add(b, rumble, rng);
    return b;
}

// --- The background tune ----------------------------------------------------------------------
//
// 100 beats a minute, eight bars of four (19.2 s), chords C G Am F C G F G, so the last bar leads
// back into the first. Every voice of the last bar has died away before the end, so the loop
// joins without a click and the beat carries straight on.

struct Note {
    int eighth;  // start within the bar
    int midi;
    int eighths;  // length
};

Buffer Bgm(Rng& rng) {
    constexpr double kBeat = 0.6;
    constexpr double kBar = 4 * kBeat;
    constexpr double kEighth = kBeat / 2;
    Buffer b = MakeBuffer(8 * kBar, kMusicRate);

    // The chords are inverted to stay between notes 57 and 67, so the pad moves by small steps. G,
    // for instance, is written B D G.
    const int chords[8][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65},
                              {60, 64, 67}, {59, 62, 67}, {57, 60, 65}, {59, 62, 67}};
    // One bass root per bar, kept apart from the chords because the lowest chord note is often not
    // the root: bar 1 has 59 at the bottom but its root is 43, a G. Edit both tables together.
    const int roots[8] = {36, 43, 45, 41, 36, 43, 41, 43};
    // Within a bar each note starts where the one before it ends, and the lengths fill all eight
    // eighths. The last bar stops after seven, leaving room for its final note to die away before
    // the loop.
    const std::vector<Note> melody[8] = {
        {{0, 76, 2}, {2, 79, 2}, {4, 81, 1}, {5, 79, 1}, {6, 76, 2}},
        {{0, 74, 2}, {2, 79, 2}, {4, 74, 1}, {5, 71, 1}, {6, 74, 2}},
        {{0, 72, 2}, {2, 76, 2}, {4, 81, 2}, {6, 79, 1}, {7, 76, 1}},
        {{0, 77, 3}, {3, 76, 1}, {4, 72, 2}, {6, 69, 2}},
        {{0, 76, 1}, {1, 79, 1}, {2, 84, 2}, {4, 83, 1}, {5, 81, 1}, {6, 79, 2}},
        {{0, 79, 2}, {2, 74, 2}, {4, 71, 2}, {6, 74, 1}, {7, 76, 1}},
        {{0, 77, 2}, {2, 81, 2}, {4, 77, 1}, {5, 76, 1}, {6, 72, 2}},
        {{0, 74, 3}, {3, 71, 1}, {4, 74, 2}, {6, 79, 1}},
    };

    for (int bar = 0; bar < 8; bar++) {
        const double t0 = bar * kBar;
        const bool last = bar == 7;
        // Pad: the chord held softly under everything.
        for (int note : chords[bar]) {
            Tone pad;
            pad.start = t0;
            pad.freq = NoteHz(note);
            pad.length = kBar - 0.02;
            pad.amp = 0.05;
            // The last bar's pad gets a longer release, so it has faded well down by the time the
            // tune wraps around.
            pad.env = {0.35, 0.0, last ? 0.8 : 0.45};
            pad.partials = {{2.0, 0.15}};
            pad.tremoloHz = 0.5;
            pad.tremoloDepth = 0.2;
            Add(b, pad);
        }
        // Bass: the root on beats one and three, a fifth on the "and" of four.
        for (int beat : {0, 2}) {
            Tone bass;
            bass.start = t0 + beat * kBeat;
            bass.freq = NoteHz(roots[bar]);
            bass.length = 2 * kBeat - 0.05;
            bass.amp = 0.28;
            bass.env = {0.01, 0.45, 0.12};
            bass.partials = {{2.0, 0.3}, {3.0, 0.08}};
            bass.partialDamp = 3.0;
            Add(b, bass);
        }
        if (!last) {
            Tone pickup;
            // Starts 2.1 s into the 2.4 s bar and ends at 2.38 s, clear of the next bar's bass
            // note.
            pickup.start = t0 + 3.5 * kBeat;
            pickup.freq = NoteHz(roots[bar] + 7);
            pickup.length = kEighth - 0.02;
            pickup.amp = 0.18;
            pickup.env = {0.01, 0.15, 0.05};
            pickup.partials = {{2.0, 0.3}};
            Add(b, pickup);
        }
        // A soft kick on one and three, a whisper of hi-hat on the off-beats.
        for (int beat : {0, 2}) {
            Tone kick = Blip(t0 + beat * kBeat, 110, 45, 0.16, 0.3, 0.06);
            kick.glide = 0.08;
            Add(b, kick);
        }
        for (int e = 1; e < 8; e += 2) {
            Noise hat;
            hat.start = t0 + e * kEighth;
            hat.length = 0.05;
            // A small random change in level on each hit keeps the hats from sounding mechanical.
            hat.amp = 0.05 + 0.01 * rng.Uniform();
            hat.env = {0.001, 0.015, 0.02};
            hat.cutoff = 9000;
            hat.highpass = 5000;
            Add(b, hat, rng);
        }
        // Melody on a soft mallet.
        for (const Note& n : melody[bar]) {
            // Lets each note ring 0.25 s past its written length, over the start of the next: one
            // eighth lasts 0.3 + 0.25 = 0.55 s.
            double length = n.eighths * kEighth + 0.25;
            const double start = t0 + n.eighth * kEighth;
            // Ends every note of the last bar at least 30 ms before the buffer does. The final
            // note starts at 18.6 s, so it may last 0.57 s at most; its 0.55 s fits, but written
            // as two eighths it would be cut from 0.85 s.
            if (last) length = std::min(length, 8 * kBar - 0.03 - start);
            Add(b, Mallet(start, n.midi, length, 0.22));
        }
    }
    return b;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. A name serves both as the WAV file's name and as the random seed, so renaming an entry
// renames its file and can also change the noise in it.
const std::vector<SoundRecipe>& GameSounds() {
    static const std::vector<SoundRecipe> sounds = {
        {"LnterfaceClick", InterfaceClick},
        {"BGM", Bgm},
        {"StartFly", StartFly},
        {"Fail", Fail},
        {"Success", Success},
        {"金币", Coin},
        {"上车", GetOnBus},
        {"满员", BusFull},
        {"撞车", Crash},
        {"刷新颜色", RefreshColours},
        {"行驶音效", Driving},
        {"障碍物爆炸", ObstacleBurst},
        {"选择车辆", SelectBus},
        {"直升机", Helicopter},
        {"爆炸", Explosion},
        {"死亡", Death},
        {"救护车", Ambulance},
        {"倒计时", Countdown},
        {"CatDown", CatDown},
        {"AddNest", AddNest},
    };
    return sounds;
}

// A fresh generator for each recipe makes a sound independent of the others, so adding or
// reordering table entries leaves the rest unchanged. The order of the steps matters: the fades
// come first so that the peak is measured on the final shape, and the average is limited last,
// because normalising afterwards could raise a held tone again.
Buffer Render(const SoundRecipe& recipe) {
    Rng rng(SeedFromName(recipe.name));
    Buffer b = recipe.make(rng);
    FadeEnds(b, 0.004, 0.02);
    Normalize(b, -6.0);
    // Held tones (a siren, an engine) peak no higher than a blip but sound far louder: keep the
    // average level of every sound down as well.
    LimitRms(b, -16.0);
    return b;
}

}  // namespace soundgen
