#pragma once
// Shifts an interface panel on tall, narrow phones of older system versions (their notch covers
// the top of the screen). It acts once, when it comes alive: on system versions above 27 nothing
// happens; otherwise a screen narrower than 1:2 (width / height at most 0.5) moves the panel
// vertically by AdaptMoveY.
//
// The version is read from the operating system's description: the three characters after its
// first "-" as a number ("Android OS 8.1.0 / API-27 (OPM1)" → 27). A description with no readable
// version (every desktop) counts as a current system, so nothing moves.
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace kerbside {

class SafeAdapt : public engine::Component {
public:
    enum class Device : int { Phone = 0, PhoneX = 1, Ipad = 2 };

    explicit SafeAdapt(float adaptMoveY = -88.f) : AdaptMoveY(adaptMoveY) {}

    static inline int _sdkVersion = -1;  // -1: not read yet
    Device device = Device::Phone;
    float AdaptMoveY = -88.f;

    void Awake() override;

    // The system version in the description, or a large number when there is none.
    static int ParseSdkVersion(std::string_view osDescription);
    static Device Classify(float width, float height);
    // The description the version is read from (the platform's by default); resets the cache.
    static void SetOsDescription(std::string description);
    // Registers the "SafeAdapt" template block ({"type": "SafeAdapt", "AdaptMoveY": -88}).
    static void RegisterFactory();

private:
    static std::string& OsDescription();
};

}  // namespace kerbside
