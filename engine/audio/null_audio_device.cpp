// The null audio backend: plays nothing but keeps every player's state as a real device would,
// with time advanced by Update, so the game's sound logic can be tested without a sound card.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_internal.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using audio_detail::ClampPitch;
using audio_detail::VolumeFade;

// Time passes only in Update: a sound that has been started counts as playing until an Update
// reaches its end or Stop or DestroyPlayer removes it.
class NullAudioDevice final : public AudioDevice {
public:
    ClipId LoadClip(const std::string& filePath) override {
        if (filePath.empty()) return 0;
        if (auto it = clipByPath.find(filePath); it != clipByPath.end()) return it->second;
        std::string error;
        std::optional<audio_detail::ClipInfo> info = audio_detail::ReadClipInfo(filePath, &error);
        ClipId id = 0;
        if (info) {
            // Ids are the index in clipLengths plus one, which keeps 0 free for "no clip". Entries
            // are never removed, so an id stays valid for the device's life.
            id = static_cast<ClipId>(clipLengths.size()) + 1;
            clipLengths.push_back(static_cast<float>(info->seconds));
        } else {
            Log::ErrorF("Audio: could not load {}: {}", filePath, error);
        }
        // Failures are remembered too, so a broken file is reported once.
        clipByPath.emplace(filePath, id);
        return id;
    }

    float ClipLength(ClipId clip) const override {
        return ValidClip(clip) ? clipLengths[clip - 1] : 0.f;
    }

    PlayerId CreatePlayer() override {
        // Ids only count up, so the id of a destroyed player isn't handed to a new one and calls
        // with it find nothing.
        PlayerId id = nextPlayer++;
        players.emplace(id, Player{});
        return id;
    }

    void DestroyPlayer(PlayerId player) override { players.erase(player); }

    void SetVolume(PlayerId player, float volume) override {
        if (Player* p = Find(player)) p->volume.Set(volume);
    }

    float Volume(PlayerId player) const override {
        auto it = players.find(player);
        return it == players.end() ? 0.f : it->second.volume.value;
    }

    void FadeVolume(PlayerId player, float target, float seconds) override {
        // With a positive duration the value stays as it is until Update advances it; otherwise it
        // jumps here.
        if (Player* p = Find(player)) p->volume.Start(target, seconds);
    }

    void SetLoop(PlayerId player, bool loop) override {
        if (Player* p = Find(player)) p->loop = loop;
    }

    void Play(PlayerId player, ClipId clip) override {
        Player* p = Find(player);
        // An invalid clip returns before any state changes, so what the player was playing goes
        // on.
        if (!p || !ValidClip(clip)) return;
        p->clip = clip;
        // The loop flag is copied at the start, so a later SetLoop leaves the current sound alone.
        p->looping = p->loop;
        p->elapsed = 0.f;
        p->playing = true;
    }

    void PlayOneShot(PlayerId player, ClipId clip, float pitch) override {
        Player* p = Find(player);
        if (!p || !ValidClip(clip)) return;
        // A higher pitch plays faster: a 2 s clip lasts 1 s at pitch 2 and 4 s at 0.5. ClampPitch
        // keeps the divisor above zero.
        p->oneShotsLeft.push_back(ClipLength(clip) / ClampPitch(pitch));
    }

    void Stop(PlayerId player) override {
        if (Player* p = Find(player)) {
            p->playing = false;
            p->oneShotsLeft.clear();
        }
    }

    bool IsPlaying(PlayerId player) const override {
        auto it = players.find(player);
        if (it == players.end()) return false;
        return it->second.playing || !it->second.oneShotsLeft.empty();
    }

    void Update(float unscaledDt) override {
        // NaN, infinite and negative steps count as 0, so time never runs backwards and no timer
        // is spoiled.
        const float dt = std::isfinite(unscaledDt) ? std::max(0.f, unscaledDt) : 0.f;
        for (auto& [id, p] : players) {
            p.volume.Advance(dt);
            if (p.playing) {
                float length = ClipLength(p.clip);
                p.elapsed += dt;
                // A loop wraps and keeps the remainder: with a 2 s clip, 1.9 s plus a step of 0.3
                // s gives 0.2 s. A clip of length 0 goes to the other branch even when looping,
                // since fmod by zero is NaN, and stops there.
                if (p.looping && length > 0.f)
                    p.elapsed = std::fmod(p.elapsed, length);
                else if (p.elapsed >= length)
                    p.playing = false;
            }
            // Every one-shot is counted down before the finished ones are erased, so the list
            // isn't changed while it is walked. A zero-length one-shot goes at the next Update,
            // even with a step of 0.
            for (float& left : p.oneShotsLeft) left -= dt;
            std::erase_if(p.oneShotsLeft, [](float left) { return left <= 0.f; });
        }
    }

    bool IsNull() const override { return true; }

private:
    struct Player {
        VolumeFade volume;
        bool loop = false;     // for the next Play
        bool looping = false;  // the sound playing now
        ClipId clip = 0;
        float elapsed = 0.f;
        bool playing = false;
        std::vector<float> oneShotsLeft;  // seconds each one-shot still sounds
    };

    bool ValidClip(ClipId clip) const {
        // Rejects 0 and negative ids as well as those past the end, which makes the `clip - 1`
        // index valid for callers.
        return clip > 0 && clip <= static_cast<ClipId>(clipLengths.size());
    }
    Player* Find(PlayerId player) {
        auto it = players.find(player);
        return it == players.end() ? nullptr : &it->second;
    }

    std::map<std::string, ClipId> clipByPath;
    std::vector<float> clipLengths;
    std::map<PlayerId, Player> players;
    PlayerId nextPlayer = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::CreateNull() {
    return std::make_unique<NullAudioDevice>();
}

}  // namespace engine
