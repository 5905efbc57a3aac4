// The SDL_mixer audio backend.
//
// Players are ours, channels are the mixer's. A player's own sound (music, a per-object loop)
// keeps one channel for the player's whole life, so one-shots can never take it over. One-shots
// take any channel that is neither owned nor sounding; when all are busy the mixer gets more
// channels, up to a limit, and past it the oldest one-shot makes way.
//
// SDL_mixer has no pitch control, so a one-shot at another pitch plays a resampled copy of the
// clip; copies are kept per (clip, pitch to the hundredth), so a sound replayed at the same pitch
// costs nothing after the first time.
//
// Nothing here runs on the mixer's thread: no channel-finished callbacks; whether a channel still
// sounds is asked when needed.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_internal.h"
#include "engine/audio/mixer_library.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using audio_detail::VolumeFade;

// The first growth doubles 32 to 64 and so reaches the limit; after that FreeChannel takes over
// one-shots.
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 64;

// Maps 0..1 onto the mixer's integer scale, whose maximum is 128: 0.5 gives 64.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(audio_detail::Clamp01(volume) * MIX_MAX_VOLUME));
}

// The vectors owner, oneShotOf and startedAt are indexed by mixer channel and keep channelCount
// entries each. A 0 in the first two means no player, which works because player ids start at 1. A
// channel with an owner is passed over when one-shots look for a place.
class SdlAudioDevice final : public AudioDevice {
public:
    // Frequency, format and channels are those the open device reports, because clip lengths and
    // resampling are computed from samples in that form. The function table is held by reference
    // and must outlive the device; Mixer's static table does.
    SdlAudioDevice(const audio_detail::MixerLibrary& mix, bool ownsSdlAudio, int frequency,
                   Uint16 format, int channels)
        : mix(mix),
          ownsSdlAudio(ownsSdlAudio),
          frequency(frequency),
          format(format),
          outChannels(channels) {
        channelCount = mix.AllocateChannels(kStartChannels);
        owner.assign(channelCount, 0);
        oneShotOf.assign(channelCount, 0);
        startedAt.assign(channelCount, 0);
    }

    ~SdlAudioDevice() override {
        // The order matters: -1 halts every channel first, so nothing reads a chunk while it is
        // freed. Chunks go before the mixer closes, and the SDL subsystem goes last, only if
        // CreateSdl started it.
        mix.HaltChannel(-1);
        for (Clip& clip : clips) {
            for (auto& [key, pitched] : clip.pitched) mix.FreeChunk(pitched.chunk);
            if (clip.chunk) mix.FreeChunk(clip.chunk);
        }
        mix.CloseAudio();
        mix.Quit();
        if (ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
    }

    ClipId LoadClip(const std::string& filePath) override {
        if (filePath.empty()) return 0;
        if (auto it = clipByPath.find(filePath); it != clipByPath.end()) return it->second;
        // The final 1 has the mixer close the file source itself.
        Mix_Chunk* chunk = mix.LoadWAV_RW(SDL_RWFromFile(filePath.c_str(), "rb"), 1);
        ClipId id = 0;
        if (chunk) {
            Clip clip;
            clip.chunk = chunk;
            // `alen` counts bytes already converted to the device's format. With 4-byte frames at
            // 44100 Hz, 88200 bytes are 22050 frames, or 0.5 s.
            clip.length = static_cast<float>(static_cast<double>(chunk->alen) /
                                             (static_cast<double>(FrameBytes()) * frequency));
            clips.push_back(std::move(clip));
            // Taken after the push, so the id is the index plus one and 0 stays free.
            id = static_cast<ClipId>(clips.size());
        } else {
            Log::ErrorF("Audio: could not load {}: {}", filePath, SDL_GetError());
        }
        // A failure is stored as 0 as well, so asking for the same path again neither reads the
        // file nor logs a second time.
        clipByPath.emplace(filePath, id);
        return id;
    }

    float ClipLength(ClipId clip) const override {
        return ValidClip(clip) ? clips[clip - 1].length : 0.f;
    }

    PlayerId CreatePlayer() override {
        PlayerId id = nextPlayer++;
        players.emplace(id, Player{});
        return id;
    }

    void DestroyPlayer(PlayerId player) override {
        if (!Find(player)) return;
        // Must come before the erase, as Stop looks the player up. It silences the player's own
        // channel and its one-shots; the loop below then returns the owned channel to the pool.
        Stop(player);
        for (int ch = 0; ch < channelCount; ch++)
            if (owner[ch] == player) owner[ch] = 0;
        players.erase(player);
    }

    void SetVolume(PlayerId player, float volume) override {
        if (Player* p = Find(player)) {
            p->volume.Set(volume);
            ApplyVolume(player, *p);
        }
    }

    float Volume(PlayerId player) const override {
        auto it = players.find(player);
        return it == players.end() ? 0.f : it->second.volume.value;
    }

    void FadeVolume(PlayerId player, float target, float seconds) override {
        if (Player* p = Find(player)) {
            p->volume.Start(target, seconds);
            // Needed for a fade of 0 seconds, where Start has already jumped to the target. For a
            // longer fade this repeats the current volume and Update does the rest.
            ApplyVolume(player, *p);
        }
    }

    void SetLoop(PlayerId player, bool loop) override {
        if (Player* p = Find(player)) p->loop = loop;
    }

    void Play(PlayerId player, ClipId clip) override {
        Player* p = Find(player);
        if (!p || !ValidClip(clip)) return;
        // The channel is taken at the first Play and reused afterwards, so a player that only
        // plays one-shots never ties one up.
        if (p->channel < 0) p->channel = TakeChannel(player);
        // Still negative only when every channel belongs to some player. The sound is dropped, and
        // the next Play tries again.
        if (p->channel < 0) return;
        mix.HaltChannel(p->channel);
        // Set before the sound starts, because a channel keeps the volume its previous user gave
        // it.
        mix.Volume(p->channel, MixerVolume(p->volume.value));
        // A loop count of -1 repeats without end and 0 plays once; the last -1 sets no time limit.
        if (mix.PlayChannelTimed(p->channel, clips[clip - 1].chunk, p->loop ? -1 : 0, -1) < 0)
            Log::WarningF("Audio: could not play a sound: {}", SDL_GetError());
    }

    void PlayOneShot(PlayerId player, ClipId clip, float pitch) override {
        Player* p = Find(player);
        if (!p || !ValidClip(clip)) return;
        Mix_Chunk* chunk = ChunkAtPitch(clips[clip - 1], audio_detail::PitchKey(pitch));
        int ch = FreeChannel();
        if (ch < 0) return;
        mix.Volume(ch, MixerVolume(p->volume.value));
        if (mix.PlayChannelTimed(ch, chunk, 0, -1) < 0) {
            Log::WarningF("Audio: could not play a sound: {}", SDL_GetError());
            return;
        }
        // The channel is tagged only once the sound has started. From then on volume changes, Stop
        // and IsPlaying reach it through the tag.
        oneShotOf[ch] = player;
        // A rising serial gives a strict order of starts, even for one-shots begun in the same
        // frame.
        startedAt[ch] = ++playSerial;
    }

    void Stop(PlayerId player) override {
        Player* p = Find(player);
        if (!p) return;
        // The own channel is halted but stays reserved for the next Play.
        if (p->channel >= 0) mix.HaltChannel(p->channel);
        for (int ch = 0; ch < channelCount; ch++) {
            if (oneShotOf[ch] != player) continue;
            mix.HaltChannel(ch);
            oneShotOf[ch] = 0;
        }
    }

    bool IsPlaying(PlayerId player) const override {
        auto it = players.find(player);
        if (it == players.end()) return false;
        if (it->second.channel >= 0 && mix.Playing(it->second.channel)) return true;
        // The tag alone isn't enough: it stays after a one-shot ends until Update or FreeChannel
        // clears it, so the mixer is asked as well.
        for (int ch = 0; ch < channelCount; ch++)
            if (oneShotOf[ch] == player && mix.Playing(ch)) return true;
        return false;
    }

    void Update(float unscaledDt) override {
        const float dt = std::isfinite(unscaledDt) ? std::max(0.f, unscaledDt) : 0.f;
        // The mixer is told only of volumes that moved; Advance returns false for players without
        // a running fade.
        for (auto& [id, p] : players)
            if (p.volume.Advance(dt)) ApplyVolume(id, p);
        // Drops the tags of finished one-shots, so later volume changes and stops pass those
        // channels by.
        for (int ch = 0; ch < channelCount; ch++)
            if (oneShotOf[ch] != 0 && !mix.Playing(ch)) oneShotOf[ch] = 0;
    }

    bool IsNull() const override { return false; }

    static bool open;

private:
    // The mixer's chunk only refers to the sample bytes and doesn't copy them, so both live
    // together for as long as the clip does.
    struct Pitched {
        std::vector<uint8_t> samples;
        Mix_Chunk* chunk = nullptr;  // points into `samples`
    };
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        float length = 0.f;
        // Keyed by PitchKey, so 150 holds the copy at pitch 1.5.
        std::map<int, Pitched> pitched;
    };
    struct Player {
        VolumeFade volume;
        bool loop = false;
        int channel = -1;  // the player's own channel, kept for its life
    };

    // Bytes in one sample for every output channel: 16-bit stereo gives 2 * (16 / 8) = 4.
    int FrameBytes() const { return outChannels * (SDL_AUDIO_BITSIZE(format) / 8); }

    bool ValidClip(ClipId clip) const {
        return clip > 0 && clip <= static_cast<ClipId>(clips.size()) && clips[clip - 1].chunk;
    }
    Player* Find(PlayerId player) {
        auto it = players.find(player);
        return it == players.end() ? nullptr : &it->second;
    }

    // Covers the player's own channel and each channel tagged with its one-shots, so a fade also
    // lowers effects that are already sounding.
    void ApplyVolume(PlayerId id, const Player& p) {
        int v = MixerVolume(p.volume.value);
        if (p.channel >= 0) mix.Volume(p.channel, v);
        for (int ch = 0; ch < channelCount; ch++)
            if (oneShotOf[ch] == id) mix.Volume(ch, v);
    }

    // The chunk to play for a pitch key (100 = as recorded).
    Mix_Chunk* ChunkAtPitch(Clip& clip, int key) {
        if (key == 100) return clip.chunk;
        if (auto it = clip.pitched.find(key); it != clip.pitched.end()) return it->second.chunk;
        // The pitch is rebuilt from the key, not taken from the caller, so the cached copy is the
        // same whichever pitch of that hundredth came first.
        const float pitch = key / 100.f;
        const size_t frameBytes = static_cast<size_t>(FrameBytes());
        const size_t frames = clip.chunk->alen / frameBytes;
        Pitched pitched;
        if (format == AUDIO_S16SYS) {
            auto out = audio_detail::ResampleLinear(
                reinterpret_cast<const int16_t*>(clip.chunk->abuf), frames, outChannels, pitch);
            pitched.samples.resize(out.size() * sizeof(int16_t));
            std::memcpy(pitched.samples.data(), out.data(), pitched.samples.size());
        } else if (format == AUDIO_F32SYS) {
            auto out = audio_detail::ResampleLinear(
                reinterpret_cast<const float*>(clip.chunk->abuf), frames, outChannels, pitch);
            pitched.samples.resize(out.size() * sizeof(float));
            std::memcpy(pitched.samples.data(), out.data(), pitched.samples.size());
        } else {
            return clip.chunk;  // a device format we do not resample: play as recorded
        }
        // A clip shorter than one frame resamples to nothing; the original chunk is played
        // instead.
        if (pitched.samples.empty()) return clip.chunk;
        pitched.chunk =
            mix.QuickLoad_RAW(pitched.samples.data(), static_cast<Uint32>(pitched.samples.size()));
        if (!pitched.chunk) return clip.chunk;
        Mix_Chunk* chunk = pitched.chunk;
        // Moving the vector hands over its buffer without relocating the bytes, so the chunk's
        // pointer into them stays valid inside the map.
        clip.pitched.emplace(key, std::move(pitched));
        return chunk;
    }

    // Once `owner` is set, FreeChannel skips the channel even while it is silent, which keeps it
    // for the player until DestroyPlayer.
    int TakeChannel(PlayerId player) {
        int ch = FreeChannel();
        if (ch >= 0) {
            owner[ch] = player;
            oneShotOf[ch] = 0;
        }
        return ch;
    }

    // A channel nobody owns and nothing sounds on; more channels, or the oldest one-shot's.
    int FreeChannel() {
        for (int ch = 0; ch < channelCount; ch++)
            if (owner[ch] == 0 && !mix.Playing(ch)) {
                // Clears the tag of a one-shot that ended since the last Update; otherwise its old
                // player could still stop or change the volume of the new sound.
                oneShotOf[ch] = 0;
                return ch;
            }
        if (channelCount < kMaxChannels) {
            // The old count is the index of the first added channel, which is unused and can be
            // returned directly. If the mixer adds none, the search falls through to the oldest
            // one-shot.
            int first = channelCount;
            channelCount = mix.AllocateChannels(std::min(kMaxChannels, channelCount * 2));
            owner.resize(channelCount, 0);
            oneShotOf.resize(channelCount, 0);
            startedAt.resize(channelCount, 0);
            if (first < channelCount) return first;
        }
        int oldest = -1;
        // Every unowned channel is sounding at this point, so the lowest serial marks the one-shot
        // that started first. With serials 7, 3 and 9 the channel holding 3 is taken. The result
        // stays -1 when all channels are owned.
        for (int ch = 0; ch < channelCount; ch++)
            if (owner[ch] == 0 && (oldest < 0 || startedAt[ch] < startedAt[oldest])) oldest = ch;
        if (oldest >= 0) {
            mix.HaltChannel(oldest);
            oneShotOf[oldest] = 0;
        }
        return oldest;
    }

    const audio_detail::MixerLibrary& mix;
    // True when CreateSdl initialised SDL's audio subsystem; if the program had done so already,
    // it is left running.
    bool ownsSdlAudio;
    int frequency;
    Uint16 format;
    int outChannels;
    int channelCount = 0;
    std::vector<PlayerId> owner;      // per channel: the player whose own channel it is
    std::vector<PlayerId> oneShotOf;  // per channel: whose one-shot plays there
    std::vector<uint64_t> startedAt;  // per channel: when its one-shot started (a serial)
    uint64_t playSerial = 0;
    std::vector<Clip> clips;
    std::map<std::string, ClipId> clipByPath;
    std::map<PlayerId, Player> players;
    PlayerId nextPlayer = 1;
};

bool SdlAudioDevice::open = false;

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::CreateSdl() {
    // SDL_mixer has one device for the whole process, so a second request gets the null backend.
    // The destructor clears the flag, after which a device can be opened again.
    if (SdlAudioDevice::open) {
        Log::Warning("Audio: the sound device is already open; this one plays nothing");
        return CreateNull();
    }
    // The mixer and its decoders load now, with the first device (see mixer_library.h).
    const audio_detail::MixerLibrary* mixer = audio_detail::Mixer();
    if (!mixer) return CreateNull();
    const audio_detail::MixerLibrary& mix = *mixer;
    bool ownsSdlAudio = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::WarningF("Audio: no sound device ({}); playing nothing", SDL_GetError());
            return CreateNull();
        }
        ownsSdlAudio = true;
    }
    mix.Init(MIX_INIT_OGG);
    // Asks for 44100 Hz, signed 16-bit stereo and a buffer of 1024 frames, about 23 ms.
    if (mix.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::WarningF("Audio: could not open the sound device ({}); playing nothing",
                      SDL_GetError());
        // Undoes the steps so far in reverse order, leaving SDL as it was found.
        mix.Quit();
        if (ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return CreateNull();
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may have settled on other values than those requested, so the real ones are read
    // back for the length and pitch arithmetic.
    mix.QuerySpec(&frequency, &format, &channels);
    // Set only after opening has succeeded, so a failed attempt doesn't block a later one.
    SdlAudioDevice::open = true;
    return std::make_unique<SdlAudioDevice>(mix, ownsSdlAudio, frequency, format, channels);
}

}  // namespace engine
