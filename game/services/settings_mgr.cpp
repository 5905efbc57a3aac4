/*
 * Keeps the player's switches in memory, writes each change to LocalSave and passes the sound and
 * music ones on to SoundMgr, which in turn reads the switches back when it plays something. Init
 * has to run after SoundMgr::Init, which sets the volumes to their base values and would undo a
 * mute.
 */
#include "game/services/settings_mgr.h"

#include "game/base/send.h"
#include "game/data/local_save.h"
#include "game/services/sound_mgr.h"

namespace kerbside {
namespace {

// The slot is allocated once and not deleted, so it stays usable while other statics are being
// destroyed.
std::unique_ptr<engine::Haptics>& HapticsSlot() {
    static std::unique_ptr<engine::Haptics>* slot = new std::unique_ptr<engine::Haptics>();
    return *slot;
}

}  // namespace

void SettingsMgr::SetHaptics(std::unique_ptr<engine::Haptics> haptics) {
    HapticsSlot() = std::move(haptics);
}

void SettingsMgr::Init() {
    m_openSound = LocalSave::GetBool(SOUND_KEY, true);
    m_openMusic = LocalSave::GetBool(MUSIC_KEY, true);
    m_openVibrate = LocalSave::GetBool(VIBRATE_KEY, true);
    m_colorAid = LocalSave::GetBool(COLOR_AID_KEY, save_defaults::COLOR_AID);
    SoundMgr* sound = SoundMgr::Instance();
    // SoundMgr's parameter means "close", hence the negation here and in the setters.
    sound->SetSoundVo(!m_openSound);
    sound->SetMusicVol(!m_openMusic);
}

void SettingsMgr::SetOpenSound(bool value) {
    m_openSound = value;
    LocalSave::SetBool(SOUND_KEY, value);
    SoundMgr::Instance()->SetSoundVo(!value);
}

void SettingsMgr::SetOpenMusic(bool value) {
    m_openMusic = value;
    LocalSave::SetBool(MUSIC_KEY, value);
    SoundMgr::Instance()->SetMusicVol(!value);
}

void SettingsMgr::SetOpenVibrate(bool value) {
    m_openVibrate = value;
    LocalSave::SetBool(VIBRATE_KEY, value);
}

void SettingsMgr::SetColorAid(bool value) {
    m_colorAid = value;
    LocalSave::SetBool(COLOR_AID_KEY, value);
    Send::SendMsg(SendType::ColorAidChange, Args(value));
}

void SettingsMgr::Vibrate(engine::HapticPreset preset) {
    if (!m_openVibrate) return;
    // The desktop backend is created at the first vibration that finds the slot empty; with the
    // switch off nothing is created.
    if (!HapticsSlot()) HapticsSlot() = engine::Haptics::CreateDesktop();
    HapticsSlot()->Play(preset);
}

}  // namespace kerbside
