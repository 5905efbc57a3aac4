/*
 * Turns the JSON text of the advert settings into an AdSettings value, starting from the struct's
 * defaults and overwriting a field when its entry passes the checks. Load fetches the text and
 * hands it to Parse, which passes each entry to ReadSeconds or ReadUnit with the field as an
 * in-out argument. A bad entry therefore costs its own field and an error in the log, while the
 * rest still apply.
 */
#include "game/sdk/ad_settings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/json_fields.h"

namespace kerbside {

namespace {

constexpr const char* SETTINGS_PATH = "config/ads";

// On entry `out` holds the default, so returning early keeps it. Both bounds are allowed: with a
// max of 86400, an interstitialInterval of 86400 is taken, while 90000 is logged and 45 stays.
void ReadSeconds(const nlohmann::json& j, const char* name, float max, float& out,
                 const std::string& source) {
    if (!j.contains(name)) return;
    const nlohmann::json& v = j[name];
    // The -1 stands in for a value of another kind, because get<double> would throw on a string;
    // the test below refuses it.
    const double s = v.is_number() ? v.get<double>() : -1.0;
    if (!v.is_number() || !std::isfinite(s) || s < 0.0 || s > max) {
        engine::Log::ErrorF("Ads: {} \"{}\" must be seconds from 0 to {}; using {}", source, name,
                            max, out);
        return;
    }
    out = static_cast<float>(s);
}

void ReadUnit(const nlohmann::json& j, const char* name, std::string& out,
              const std::string& source) {
    if (!j.contains(name)) return;
    const nlohmann::json& v = j[name];
    bool ok = v.is_string() && !v.get<std::string>().empty() &&
              v.get<std::string>().size() <= AdSettings::MAX_UNIT_LENGTH;
    // Bytes 0x21 to 0x7e pass, so a space, a control character or any byte of non-ASCII UTF-8 text
    // refuses the whole name.
    if (ok)
        for (unsigned char c : v.get<std::string>()) ok = ok && c > 0x20 && c < 0x7f;
    if (!ok) {
        engine::Log::ErrorF(
            "Ads: {} \"{}\" must be a unit name of 1 to {} visible characters; "
            "using {}",
            source, name, AdSettings::MAX_UNIT_LENGTH, out);
        return;
    }
    out = v.get<std::string>();
}

}  // namespace

// The zero load time still needs one Update of the desktop network before a unit counts as loaded.
AdSettings AdSettings::Immediate() {
    AdSettings s;
    s.openCountdown = false;
    s.firstOpenCountdown = s.laterOpenCountdown = s.interstitialInterval = 0.f;
    s.desktop = DesktopAdTimings::Instant();
    return s;
}

AdSettings AdSettings::Load() {
    const std::optional<std::string> text = engine::Resources::LoadText(SETTINGS_PATH);
    if (!text) {
        engine::Log::ErrorF("Ads: the setting {} is missing; using the defaults", SETTINGS_PATH);
        return AdSettings{};
    }
    return Parse(*text, SETTINGS_PATH);
}

AdSettings AdSettings::Parse(const std::string& text, const std::string& source) {
    AdSettings s;
    const nlohmann::json j = engine::ParseJsonBounded(text, nullptr);
    // Text that failed to parse arrives as a discarded value; valid JSON such as a list or a
    // number is refused here too, since the lookups below need an object.
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::ErrorF("Ads: {} is not a JSON object; using the defaults", source);
        return s;
    }
    if (j.contains("openCountdown")) {
        if (j["openCountdown"].is_boolean())
            s.openCountdown = j["openCountdown"].get<bool>();
        else
            engine::Log::ErrorF("Ads: {} \"openCountdown\" must be true or false", source);
    }
    ReadSeconds(j, "firstOpenCountdown", MAX_PACING_SECONDS, s.firstOpenCountdown, source);
    ReadSeconds(j, "laterOpenCountdown", MAX_PACING_SECONDS, s.laterOpenCountdown, source);
    ReadSeconds(j, "interstitialInterval", MAX_PACING_SECONDS, s.interstitialInterval, source);
    ReadUnit(j, "interstitialUnit", s.interstitialUnit, source);
    ReadUnit(j, "rewardedUnit", s.rewardedUnit, source);
    if (j.contains("desktop")) {
        const nlohmann::json& d = j["desktop"];
        if (!d.is_object()) {
            engine::Log::ErrorF("Ads: {} \"desktop\" must be an object", source);
        } else {
            // These waits have the tighter limit of 120 seconds, as a player sits through them.
            ReadSeconds(d, "rewardedSeconds", MAX_ADVERT_SECONDS, s.desktop.rewardedSeconds,
                        source);
            ReadSeconds(d, "interstitialSeconds", MAX_ADVERT_SECONDS, s.desktop.interstitialSeconds,
                        source);
            ReadSeconds(d, "loadSeconds", MAX_ADVERT_SECONDS, s.desktop.loadSeconds, source);
        }
    }
    return s;
}

}  // namespace kerbside
