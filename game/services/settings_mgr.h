#pragma once
// The player's switches: sound effects, music, vibration and the colour-blind aid. Each is stored
// at once when it changes; the sound and music switches also set their volume (0 when off, the
// base value when on), and the aid announces itself (ColorAidChange) so the lot redraws its signs.
#include <memory>

#include "engine/audio/audio.h"
#include "game/base/singleton.h"

namespace kerbside {

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    static constexpr char SOUND_KEY[] = "OpenSound";
    static constexpr char MUSIC_KEY[] = "OpenMusic";
    static constexpr char VIBRATE_KEY[] = "OpenVibrate";
    static constexpr char COLOR_AID_KEY[] = "ColorAid";

    // Reads the three switches; the volumes follow them.
    void Init();

    bool OpenSound() const { return m_openSound; }
    void SetOpenSound(bool value);
    bool OpenMusic() const { return m_openMusic; }
    void SetOpenMusic(bool value);
    bool OpenVibrate() const { return m_openVibrate; }
    void SetOpenVibrate(bool value);
    // Every bus colour also shows its own shape (on the roofs and the waiting passengers).
    bool ColorAid() const { return m_colorAid; }
    void SetColorAid(bool value);

    // Plays the haptic preset when vibration is on.
    void Vibrate(engine::HapticPreset preset);
    // The haptics the presets play on (the desktop backend, which logs, until one is set).
    static void SetHaptics(std::unique_ptr<engine::Haptics> haptics);

private:
    bool m_openSound = true;
    bool m_openMusic = true;
    bool m_openVibrate = true;
    bool m_colorAid = false;
};

}  // namespace kerbside
