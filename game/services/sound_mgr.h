#pragma once
// Music and sound effects by name from "Sound/". A persistent component on the start-up object:
// a looping music player on its child "musicBg", an effects player on "soundGo" whose one-shots
// overlap, and per-object players for sounds that belong to a scene object (an engine running).
// Switching effects or music off sets that volume to 0; names still play, silently.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/scene/game_object.h"
#include "game/base/game_enums.h"
#include "game/base/send.h"
#include "game/base/singleton.h"

namespace kerbside {

class SoundMgr : public SingletonComponent<SoundMgr> {
public:
    SoundMgr() { wantsUpdate = true; }
    ~SoundMgr() override;

    // The audio output every SoundMgr plays through (a null device until one is set). A device
    // set while the game runs takes over: the players move to it and the music goes on there
    // (the window's sound device opens after the first frame, which it would only delay).
    static void SetDevice(std::unique_ptr<engine::AudioDevice> device);
    static engine::AudioDevice& Device();

    // Creates the two players; current volumes = base values.
    void Init();
    void Update() override;

    // A one-shot effect; the same name twice within playCD (in practice: in one frame) plays
    // once.
    void PlaySound(const std::string& name, float pitch = 1.f,
                   SoundVolumType type = SoundVolumType::Loud);
    void PlayMusic(const std::string& name);
    float GetMusicLength() const;
    void PlaySingleSound(engine::GameObject* target, const std::string& name,
                         SoundVolumType type = SoundVolumType::Loud, bool loop = false);
    void StopSingleSound(engine::GameObject* target);
    void StopAllSingleSound();
    void ClearSingleSound();
    // Effects / music volume: 0 when `close`, else the base value.
    void SetSoundVo(bool close);
    void SetMusicVol(bool close);

    float OffsetSoundVolume() const { return offsetSoundVolume; }
    float OffsetBGMVolume() const { return offsetBGMVolume; }
    engine::PlayerId SoundSource() const { return soundSource; }
    engine::PlayerId BgSource() const { return bgSource; }
    // How many effects were started (each name at most once per playCD) — tests and the
    // developer panel.
    int PlayedCount() const { return playedCount; }

    float musicValue = 0.6f;
    float soundValue = 0.75f;
    double playCD = 0.00001;

private:
    float VolumeOf(SoundVolumType type) const;
    void CreatePlayers();
    // Lets go of every player and clip of the device that is about to be replaced.
    void LeaveDevice();
    // PlaySound [SoundRequest]: an effect asked for by the level rules.
    void OnPlaySound(const MsgArgs& args);

    engine::PlayerId soundSource = 0;
    engine::PlayerId bgSource = 0;
    engine::ClipId musicClip = 0;
    std::string musicName;  // the music playing, to go on with on another device
    std::map<std::string, double> playRecord;
    std::map<uint64_t, engine::PlayerId> playSingle;
    float offsetBGMVolume = 0.6f;
    float offsetSoundVolume = 0.75f;
    int playedCount = 0;
};

}  // namespace kerbside
