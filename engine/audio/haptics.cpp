// The desktop haptics backend: a desktop cannot vibrate, so each preset becomes a log line that
// tests and developers can see.
#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace engine {
namespace {

const char* PresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
    }
    return "Unknown";
}

class DesktopHaptics final : public Haptics {
public:
    void Play(HapticPreset preset) override { Log::InfoF("Haptics: {}", PresetName(preset)); }
};

}  // namespace

std::unique_ptr<Haptics> Haptics::CreateDesktop() {
    return std::make_unique<DesktopHaptics>();
}

}  // namespace engine
