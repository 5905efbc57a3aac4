/*
 * Plays music and effects by name through one shared, replaceable audio device. A name is resolved
 * to a file by LocalAssetMgr, loaded as a clip and started on one of the manager's players; a
 * failed step ends the call quietly. Player and clip ids belong to the device that issued them,
 * with 0 for none, so changing the device means dropping them and creating new ones. The two
 * offset volumes carry the mute state across such a change.
 */
#include "game/services/sound_mgr.h"

#include "engine/core/frame_clock.h"
#include "engine/scene/scene.h"
#include "game/base/local_asset_mgr.h"
#include "game/base/message_payloads.h"
#include "game/services/settings_mgr.h"

namespace kerbside {
namespace {

// Allocated once and not deleted, so a SoundMgr destroyed late can still test the slot.
std::unique_ptr<engine::AudioDevice>& DeviceSlot() {
    static std::unique_ptr<engine::AudioDevice>* slot = new std::unique_ptr<engine::AudioDevice>();
    return *slot;
}

}  // namespace

void SoundMgr::SetDevice(std::unique_ptr<engine::AudioDevice> device) {
    // With an empty slot no device has handed out players yet, so there is no manager to move.
    SoundMgr* running = DeviceSlot() ? engine::Scene::Get().FindComponent<SoundMgr>() : nullptr;
    // Players and music name are noted before LeaveDevice clears them. A manager without a music
    // player has not been through Init, which will create its players on the new device.
    const bool hadPlayers = running && running->bgSource;
    const std::string music = running ? running->musicName : std::string();
    // Must come before the slot is replaced: the old ids can only be destroyed on the old device.
    if (running) running->LeaveDevice();
    DeviceSlot() = std::move(device);
    if (!hadPlayers) return;
    running->CreatePlayers();
    if (!music.empty()) running->PlayMusic(music);
}

void SoundMgr::LeaveDevice() {
    engine::AudioDevice& device = Device();
    for (auto& [id, player] : playSingle) device.DestroyPlayer(player);
    playSingle.clear();
    if (soundSource) device.DestroyPlayer(soundSource);
    if (bgSource) device.DestroyPlayer(bgSource);
    // Zeroed ids make CreatePlayers ask the new device for players; it skips ids that are set.
    soundSource = bgSource = 0;
    musicClip = 0;
    musicName.clear();
}

// Fills an empty slot with a null device, so callers get a valid reference and need no check.
engine::AudioDevice& SoundMgr::Device() {
    if (!DeviceSlot()) DeviceSlot() = engine::AudioDevice::CreateNull();
    return *DeviceSlot();
}

SoundMgr::~SoundMgr() {
    Send::UnregisterMsg(SendType::PlaySound, this, &SoundMgr::OnPlaySound);
    // Without this test Device() would create a null device during destruction just to clean up
    // nothing.
    if (!DeviceSlot()) return;
    for (auto& [id, player] : playSingle) Device().DestroyPlayer(player);
    if (soundSource) Device().DestroyPlayer(soundSource);
    if (bgSource) Device().DestroyPlayer(bgSource);
}

void SoundMgr::Init() {
    if (!transform().Find("musicBg")) engine::GameObject::Create("musicBg", &transform());
    if (!transform().Find("soundGo")) engine::GameObject::Create("soundGo", &transform());
    // Set before CreatePlayers, which applies them. This overwrites an earlier mute, so the saved
    // switches have to be applied after Init.
    offsetBGMVolume = musicValue;
    offsetSoundVolume = soundValue;
    CreatePlayers();
    Send::RegisterMsg(SendType::PlaySound, this, &SoundMgr::OnPlaySound);
}

void SoundMgr::CreatePlayers() {
    engine::AudioDevice& device = Device();
    if (!bgSource) bgSource = device.CreatePlayer();
    if (!soundSource) soundSource = device.CreatePlayer();
    // Applied to existing players too, so after a device change the music loops and both volumes,
    // muted or not, are as before.
    device.SetLoop(bgSource, true);
    device.SetVolume(bgSource, offsetBGMVolume);
    device.SetVolume(soundSource, offsetSoundVolume);
}

void SoundMgr::OnPlaySound(const MsgArgs& args) {
    const SoundRequest request = MsgArg<SoundRequest>(args, 0);
    PlaySound(request.name, request.pitch, request.volume);
}

void SoundMgr::Update() {
    // Unscaled time keeps the device advancing while game time stands still.
    Device().Update(engine::Clock().UnscaledDeltaTime());
}

// Small and Mid are fixed and ignore the mute; only the default case follows offsetSoundVolume.
// Callers therefore check OpenSound before using the result.
float SoundMgr::VolumeOf(SoundVolumType type) const {
    switch (type) {
        case SoundVolumType::Small:
            return 0.2f;
        case SoundVolumType::Mid:
            return 0.4f;
        default:
            return offsetSoundVolume;
    }
}

void SoundMgr::PlaySound(const std::string& name, float pitch, SoundVolumType type) {
    // Real time: while game time stands still (the settings, an advert) every tap still clicks.
    double now = engine::Clock().UnscaledTime();
    auto last = playRecord.find(name);
    // Two requests reading the same time differ by 0, which is below 0.00001, so the second is
    // dropped; one a 60 Hz frame later differs by about 0.017 and plays.
    if (last != playRecord.end() && now - last->second < playCD) return;
    playRecord[name] = now;
    playedCount++;
    engine::AudioDevice& device = Device();
    // With effects off the volume is left alone, so the player keeps the 0 that SetSoundVo gave
    // it.
    if (SettingsMgr::Instance().OpenSound()) device.SetVolume(soundSource, VolumeOf(type));
    std::string file = LocalAssetMgr::Instance().Load_Music(name);
    if (file.empty()) return;
    engine::ClipId clip = device.LoadClip(file);
    if (clip) device.PlayOneShot(soundSource, clip, pitch);
}

// The current music is left as it is when the file or clip can't be had; musicClip and musicName
// change only after a successful load.
void SoundMgr::PlayMusic(const std::string& name) {
    std::string file = LocalAssetMgr::Instance().Load_Music(name);
    if (file.empty()) return;
    engine::AudioDevice& device = Device();
    engine::ClipId clip = device.LoadClip(file);
    if (!clip) return;
    musicClip = clip;
    musicName = name;
    // With music off both the start volume and the fade target are 0, so the track runs silently
    // and can be heard once SetMusicVol raises the volume.
    device.SetVolume(bgSource, SettingsMgr::Instance().OpenMusic() ? musicValue : 0.f);
    device.Play(bgSource, clip);
    device.FadeVolume(bgSource, offsetBGMVolume, 0.2f);
}

float SoundMgr::GetMusicLength() const {
    return musicClip ? Device().ClipLength(musicClip) : 0.f;
}

void SoundMgr::PlaySingleSound(engine::GameObject* target, const std::string& name,
                               SoundVolumType type, bool loop) {
    if (!target) return;
    engine::AudioDevice& device = Device();
    // Indexing adds a 0 for a new object id, which the next line turns into a player. Later sounds
    // of the same object reuse that player.
    engine::PlayerId& player = playSingle[target->Id()];
    if (!player) player = device.CreatePlayer();
    device.SetVolume(player, SettingsMgr::Instance().OpenSound() ? VolumeOf(type) : 0.f);
    std::string file = LocalAssetMgr::Instance().Load_Music(name);
    if (file.empty()) return;
    engine::ClipId clip = device.LoadClip(file);
    if (!clip) return;
    device.SetLoop(player, loop);
    device.Play(player, clip);
}

// The player stays in the map after stopping, ready for the object's next sound.
void SoundMgr::StopSingleSound(engine::GameObject* target) {
    if (!target) return;
    auto it = playSingle.find(target->Id());
    if (it != playSingle.end()) Device().Stop(it->second);
}

void SoundMgr::StopAllSingleSound() {
    for (auto& [id, player] : playSingle) Device().Stop(player);
}

// Unlike StopAllSingleSound this also gives the players back to the device; a later
// PlaySingleSound creates a new one.
void SoundMgr::ClearSingleSound() {
    for (auto& [id, player] : playSingle) {
        Device().Stop(player);
        Device().DestroyPlayer(player);
    }
    playSingle.clear();
}

void SoundMgr::SetSoundVo(bool close) {
    offsetSoundVolume = close ? 0.f : soundValue;
    Device().SetVolume(soundSource, offsetSoundVolume);
}

void SoundMgr::SetMusicVol(bool close) {
    offsetBGMVolume = close ? 0.f : musicValue;
    Device().SetVolume(bgSource, offsetBGMVolume);
}

}  // namespace kerbside
