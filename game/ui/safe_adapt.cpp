/*
 * Moves a panel down or up once, when its component wakes, if the system is old enough and the
 * screen narrow enough. Awake reads the version from the system description, caches it for all
 * instances, and then sorts the screen by its proportions. Replacing the description clears that
 * cache, but components that are already awake are not moved again.
 */
#include "game/ui/safe_adapt.h"

#include <SDL2/SDL_platform.h>

#include <cctype>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace kerbside {
namespace {

// Three digits give at most 999, so this value cannot be mistaken for a version that was read, and
// it lies above the limit of 27 in Awake.
constexpr int CURRENT_SYSTEM = 1000;

}  // namespace

std::string& SafeAdapt::OsDescription() {
    static std::string description = SDL_GetPlatform();
    return description;
}

void SafeAdapt::SetOsDescription(std::string description) {
    OsDescription() = std::move(description);
    _sdkVersion = -1;
}

// Reads up to three characters after the first dash. "API-27 (" gives "27 ", and the space ends
// the number at 27; "API-9" gives 9. A letter after a digit also ends the number, while a letter
// or space straight after the dash means no version.
int SafeAdapt::ParseSdkVersion(std::string_view text) {
    size_t dash = text.find('-');
    if (dash == std::string_view::npos) return CURRENT_SYSTEM;
    std::string_view digits = text.substr(dash + 1, 3);
    int value = 0;
    bool any = false;
    for (char c : digits) {
        if (c == ' ' && any) break;
        if (!std::isdigit(static_cast<unsigned char>(c))) return any ? value : CURRENT_SYSTEM;
        value = value * 10 + (c - '0');
        any = true;
    }
    return any ? value : CURRENT_SYSTEM;
}

// Width over height: 1536 x 2048 is 0.75, Ipad; 1080 x 1920 is 0.5625, Phone; 1080 x 2340 is about
// 0.46, PhoneX. Exactly 0.5 counts as PhoneX and exactly 0.7 as Phone. A height of zero is taken
// as a square, hence Ipad, which avoids the division and any shift.
SafeAdapt::Device SafeAdapt::Classify(float width, float height) {
    float ratio = height > 0.f ? width / height : 1.f;
    if (ratio > 0.7f) return Device::Ipad;
    if (ratio > 0.5f) return Device::Phone;
    return Device::PhoneX;
}

void SafeAdapt::Awake() {
    if (_sdkVersion < 0) _sdkVersion = ParseSdkVersion(OsDescription());
    // Newer systems leave before the screen is looked at, so device keeps its default there,
    // whatever the real proportions are.
    if (_sdkVersion > 27) return;
    glm::ivec2 screen = engine::UiSystem::Get().ScreenSize();
    device = Classify(float(screen.x), float(screen.y));
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect) {
        engine::Log::Error("RectTransfrom is null!");
        return;
    }
    if (device == Device::PhoneX) rect->anchoredPosition.y += AdaptMoveY;
}

void SafeAdapt::RegisterFactory() {
    engine::ComponentFactories::Register(
        "SafeAdapt", [](engine::GameObject& object, const nlohmann::json& block) {
            // The shift is needed when the component wakes, so it goes in through the constructor.
            object.AddComponent<SafeAdapt>(engine::JsonFloat(block, "AdaptMoveY", -88.f));
        });
}

}  // namespace kerbside
